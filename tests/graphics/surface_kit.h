// Small helpers for the graphics tests: surfaces of any depth, pixel access in
// picture coordinates, and pinned processor flags.
#pragma once

#include <cstring>
#include <memory>

#include "graphics/blend_tables.h"
#include "graphics/cpu_info.h"
#include "graphics/dib_surface.h"

namespace kit {

// A w x h surface of the given depth, all zero. 15 and 16 bits are a 32-bit DIB
// relabelled, as the transition work images are.
inline std::unique_ptr<CDIBSurface> MakeSurface(int w, int h, int bpp) {
    auto s = std::make_unique<CDIBSurface>();
    bool ok = s->Create(nullptr, w, h, false, true, bpp == 24 ? 24 : 32);
    if (ok && (bpp == 15 || bpp == 16)) ok = s->SetBpp(bpp);
    return ok ? std::move(s) : nullptr;
}

inline int MemoryRow(CSurfaceBase& s, int y) {
    RECT r{0, y, 1, y + 1};
    s.MapRectToRows(r);
    return r.top;
}

inline BYTE* PixelAt(CSurfaceBase& s, int x, int y) {
    return s.GetPixels() + static_cast<std::ptrdiff_t>(MemoryRow(s, y)) * s.GetPitch() +
           static_cast<std::ptrdiff_t>(x) * BytesPerPixel(s.GetBpp());
}

// The pixel value (16 bits, 0x00RRGGBB at 24 bits, the whole 32 bits at 32).
inline DWORD Get(CSurfaceBase& s, int x, int y) {
    DWORD v = 0;
    std::memcpy(&v, PixelAt(s, x, y), static_cast<std::size_t>(BytesPerPixel(s.GetBpp())));
    return v;
}
inline void Put(CSurfaceBase& s, int x, int y, DWORD v) {
    std::memcpy(PixelAt(s, x, y), &v, static_cast<std::size_t>(BytesPerPixel(s.GetBpp())));
}
inline void PutAll(CSurfaceBase& s, DWORD v) {
    int w = 0, h = 0;
    s.GetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Put(s, x, y, v);
}

// The alpha-plane bytes of pixel (x, y): one, or three at 24 bits.
inline BYTE* PlaneAt(CSurfaceBase& s, int x, int y) {
    int w = 0, h = 0;
    s.GetSize(w, h);
    int per = s.GetBpp() == 24 ? 3 : 1;
    return s.GetAlphaPlane() + (static_cast<std::ptrdiff_t>(MemoryRow(s, y)) * w + x) * per;
}
inline void PutPlane(CSurfaceBase& s, int x, int y, BYTE o) {
    std::memset(PlaneAt(s, x, y), o, s.GetBpp() == 24 ? 3 : 1);
}
inline void PutPlaneAll(CSurfaceBase& s, BYTE o) {
    int w = 0, h = 0;
    s.GetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) PutPlane(s, x, y, o);
}

// Pins the processor flags for the life of the object.
class CPinnedCpu {
public:
    CPinnedCpu(bool mmx, bool sse) : m_Saved(CCpuInfo::GetFlags()) {
        CpuFeatures f;
        f.mmx = mmx;
        f.sse = sse;
        f.sse2 = sse;
        CCpuInfo::SetFlags(f);
    }
    ~CPinnedCpu() { CCpuInfo::SetFlags(m_Saved); }

private:
    CpuFeatures m_Saved;
};

inline RECT Rect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

}  // namespace kit
