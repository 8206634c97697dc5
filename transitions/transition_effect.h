// The shared driver of the transition effects. Each effect is one class with one
// static instance; its pixel kernels are plain methods, chosen by the depth of
// the pictures: Kernel16 (15 and 16 bits, or 16 only when the class also has a
// Kernel15), Kernel24, Kernel32, or one Compose for every depth. The driver checks
// the surfaces, clips the rectangles, maps them to memory rows, locks the three
// surfaces around the kernel and unlocks them whether a kernel ran or not.
#pragma once

#include "graphics/surface_base.h"
#include "platform/wintypes.h"

class CTransitionEffect {
public:
    virtual ~CTransitionEffect() = default;

    // Validates and clips one frame's rectangles: dst is cut to clip and to the
    // target, and the three areas are cut alike so that dst's width and height,
    // read from the sources' top-left corners, stay inside both pictures. Then
    // dst and clip are mapped to the target's memory rows and each source to its
    // picture's. False when nothing is to be drawn.
    static bool PrepareFrame(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT& dst,
                             RECT& oldSrc, RECT& newSrc, RECT& clip);
    // The depth a kernel draws at, with the three surfaces locked: the old
    // picture's when it is opaque, 15, 16, 24 or 32 bits, the same in all three,
    // and every surface gives pixels whose rows hold its width; else 0.
    static int GetKernelDepth(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage);
};

// Locks the old picture, the new picture and the target, in this order, and
// unlocks them in the same order.
class CEffectLock {
public:
    CEffectLock(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage)
        : m_Target(target), m_Old(oldImage), m_New(newImage) {
        m_Old->Lock();
        m_New->Lock();
        m_Target->Lock();
    }
    ~CEffectLock() {
        m_Old->Unlock();
        m_New->Unlock();
        m_Target->Unlock();
    }
    CEffectLock(const CEffectLock&) = delete;
    CEffectLock& operator=(const CEffectLock&) = delete;

private:
    CSurfaceBase* m_Target;
    CSurfaceBase* m_Old;
    CSurfaceBase* m_New;
};

// Effect is the class deriving from this; Blend3 is its table entry.
template <class Effect>
class CEffectDriver : public CTransitionEffect {
public:
    // The one instance whose kernels run.
    static Effect& GetInstance() {
        static Effect instance;
        return instance;
    }

    static void Blend3(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst, RECT oldSrc,
                       RECT newSrc, RECT clip, int progress) {
        if (!PrepareFrame(target, oldImage, newImage, dst, oldSrc, newSrc, clip)) return;
        CEffectLock lock(target, oldImage, newImage);
        const int bpp = GetKernelDepth(target, oldImage, newImage);
        if (bpp == 0) return;
        Effect& e = GetInstance();
        if constexpr (requires { e.Compose(target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress); }) {
            e.Compose(target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress);
        } else if (bpp == 15 || bpp == 16) {
            if constexpr (requires { e.Kernel15(target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress); }) {
                if (bpp == 15) {
                    e.Kernel15(target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress);
                    return;
                }
            }
            if constexpr (requires { e.Kernel16(target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress); })
                e.Kernel16(target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress);
        } else if (bpp == 24) {
            if constexpr (requires { e.Kernel24(target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress); })
                e.Kernel24(target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress);
        } else {
            if constexpr (requires { e.Kernel32(target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress); })
                e.Kernel32(target, oldImage, newImage, dst, oldSrc, newSrc, clip, progress);
        }
    }
};

// Clamps a progress into 0..256, as most kernels do first.
inline int ClampProgress(int progress) { return progress < 0 ? 0 : progress > 256 ? 256 : progress; }
