// A surface of a framework DirectDraw object: off-screen (kinds 20 to 25, by
// pixel format) or primary (kind 103), with lock and device-context access and
// blits. Every surface is known to the process-wide `CSurfaceRegistry`, which
// releases or restores all surfaces of one device at once.
#pragma once

#include <list>

#include "platform/direct_draw.h"
#include "platform/gdi.h"
#include "platform/wintypes.h"
#include "update/critical_section.h"

namespace trevlin {

class CDirectDraw;

inline constexpr int kSurfaceRgb888 = 20;
inline constexpr int kSurfaceXrgb8888 = 22;
inline constexpr int kSurfaceRgb565 = 23;
inline constexpr int kSurfaceRgb555 = 24;
inline constexpr int kSurfacePrimary = 103;

// The kind of a bit depth: 15 -> 24, 16 -> 23, 24 -> 20, 32 -> 22; others 0.
int SurfaceKindOfBits(int bits);

class CDirectDrawSurface {
public:
    explicit CDirectDrawSurface(CDirectDraw* owner);
    virtual ~CDirectDrawSurface();
    CDirectDrawSurface(const CDirectDrawSurface&) = delete;
    CDirectDrawSurface& operator=(const CDirectDrawSurface&) = delete;

    virtual void Release();
    virtual void GetSize(int& width, int& height) const;
    virtual int GetKind() const { return SurfaceKindOfBits(m_Bits); }
    virtual bool IsAlphaCapable() const { return false; }
    virtual CDirectDraw* GetOwner() const { return m_Owner; }
    virtual HDC GetDC();
    virtual bool ReleaseDC();
    virtual bool Lock();
    virtual bool Unlock();
    virtual int GetPitch() const;
    virtual void* GetBits() const;
    virtual bool Blt(const RECT* dest, CDirectDrawSurface* source, const RECT* sourceRect, bool colourKeyed);
    virtual bool BltFast(int x, int y, CDirectDrawSurface* source, const RECT* sourceRect, bool colourKeyed);
    virtual bool IsValid() const { return m_Surface != nullptr; }
    virtual bool IsLost() const;
    virtual bool Restore();
    virtual bool IsSystemMemory() const { return m_SystemMemory; }
    virtual IDirectDrawSurface7* GetInterface() const { return m_Surface; }
    // A failed video-memory request is retried once in system memory.
    virtual bool CreateSurface(int width, int height, int kind, bool systemMemory);
    virtual bool Create(int width, int height, int kind, bool systemMemory, DWORD flags, DWORD caps);

    int GetBitsPerPixel() const { return m_Bits; }
    bool IsLocked() const { return m_Locked; }

private:
    CDirectDraw* m_Owner;
    IDirectDrawSurface7* m_Surface = nullptr;
    bool m_SystemMemory = false;
    int m_Bits = 0;
    int m_Width = 0;
    int m_Height = 0;
    DDSURFACEDESC2 m_LockDesc{};
    bool m_Locked = false;
    HDC m_DC = nullptr;
    DDSURFACEDESC2 m_DCDesc{};
};

class CSurfaceRegistry {
public:
    static CSurfaceRegistry& Instance();
    void Register(CDirectDrawSurface* surface, CDirectDraw* owner);
    void Unregister(CDirectDrawSurface* surface);
    void RestoreAll(CDirectDraw* owner);
    void ReleaseAll(CDirectDraw* owner);
    std::size_t GetCount(CDirectDraw* owner);

private:
    struct SEntry {
        CDirectDrawSurface* surface;
        CDirectDraw* owner;
        bool alive;
    };
    void _Walk(CDirectDraw* owner, bool restore);

    std::list<SEntry> m_Entries;
    std::list<SEntry> m_Pending;
    CDirectDrawSurface* m_Calling = nullptr;
    bool m_Walking = false;
    CCriticalSection m_Lock;
};

}  // namespace trevlin
