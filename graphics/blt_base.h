// The shared part of the six blit operations: checking and clipping the
// rectangles, locking the surfaces and choosing a pixel loop by the source's
// transparency kind and depth; and the pixel helpers the loops share.
#pragma once

#include <cstddef>
#include <cstring>

#include "graphics/blend_tables.h"
#include "graphics/surface_base.h"
#include "platform/wintypes.h"

// A locked surface as the loops see it: rows addressed in picture order (row 0
// at the top) whatever the surface's memory order.
struct CBltImage {
    BYTE* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t pitch = 0;
    bool bottomUp = false;
    // Alpha plane (kind-3 sources): planeBytes opacity bytes per pixel (3 at 24
    // bits, one per colour byte), rows of width * planeBytes in the same order.
    BYTE* plane = nullptr;
    int planeBytes = 0;

    std::ptrdiff_t MemoryRow(int y) const { return bottomUp ? height - 1 - y : y; }
    BYTE* Row(int y) const { return pixels + MemoryRow(y) * pitch; }
    BYTE* PlaneRow(int y) const { return plane + MemoryRow(y) * static_cast<std::ptrdiff_t>(width) * planeBytes; }
};

// One blit after clipping: both rectangles lie inside their images.
struct CBltJob {
    CBltImage dst;
    CBltImage src;
    int dstX = 0, dstY = 0, dstW = 0, dstH = 0;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    int bpp = 0;  // the source's depth (15 picks the 5-5-5 table, 16 the 5-6-5 one)
    COLORREF key = 0;
    int opacity = 0;
};

// The three-image blend after clipping: dstW x dstH pixels from each corner.
struct CBlend3Job {
    CBltImage dst;
    CBltImage first;
    CBltImage second;
    int dstX = 0, dstY = 0;
    int firstX = 0, firstY = 0;
    int secondX = 0, secondY = 0;
    int width = 0, height = 0;
    int bpp = 0;
    int level = 0;
};

using BltWorker = void (*)(const CBltJob& job);
using Blend3Worker = void (*)(const CBlend3Job& job);
// Workers by kind (opaque, colour key, alpha plane) and depth (15, 16, 24, 32).
using BltWorkerTable = BltWorker[3][4];
// For the operations whose three-image entry draws nothing.
inline constexpr Blend3Worker kNoBlend3Workers[4] = {nullptr, nullptr, nullptr, nullptr};

class CBltBase {
public:
    virtual ~CBltBase() = default;

protected:
    // Clips, locks, and calls the worker for the source's kind and depth. Unscaled
    // operations draw min(source, destination) in each dimension from the two
    // top-left corners; scaled ones map the whole source onto the destination.
    static void _Blt(CSurfaceBase* dst, CSurfaceBase* src, RECT dstRect, RECT srcRect, RECT clip, int opacity,
                     const BltWorkerTable& workers, bool unscaled);
    // The three-image entry; worker may be null (the operation draws nothing).
    static void _Blend3(CSurfaceBase* dst, CSurfaceBase* first, CSurfaceBase* second, RECT dstRect, RECT firstRect,
                        RECT secondRect, RECT clip, int level, const Blend3Worker (&workers)[4]);
};

// Pixel helpers shared by the loops.
namespace blt {

// 0 when nothing is drawn, else the opacity limited to 255.
inline int EffectiveOpacity(int a) { return a <= 0 ? 0 : (a > 255 ? 255 : a); }

inline WORD Load16(const BYTE* p) {
    WORD v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void Store16(BYTE* p, WORD v) { std::memcpy(p, &v, 2); }
inline DWORD Load32(const BYTE* p) {
    DWORD v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store32(BYTE* p, DWORD v) { std::memcpy(p, &v, 4); }

// The level table of a 16-bit depth.
inline const WORD (*LevelTable(int bpp))[65536] { return bpp == 15 ? g_alphaTable555 : g_alphaTable565; }

// The 16-bit blend: table[a >> 3][s] + table[(a >> 3) ^ 31][d]. The two never
// carry into each other's channels.
inline WORD Blend16(const WORD (*table)[65536], WORD s, WORD d, int a) {
    int level = a >> 3;
    return static_cast<WORD>(table[level][s] + table[level ^ 31][d]);
}

// d + (((s - d) * a) >> 8), flooring.
inline BYTE Blend8(int s, int d, int a) { return static_cast<BYTE>(d + (((s - d) * a) >> 8)); }
// d + ((s - d) * a) / 256, rounding toward zero.
inline BYTE Blend8Trunc(int s, int d, int a) { return static_cast<BYTE>(d + ((s - d) * a) / 256); }
// Blend8 with 254 and above lifted to 255.
inline BYTE Blend8Lifted(int s, int d, int a) {
    int v = d + (((s - d) * a) >> 8);
    return static_cast<BYTE>(v >= 254 ? 255 : v);
}
// The table blend: s * a / 255 + d * (255 - a) / 255, each part floored.
inline BYTE BlendMul(int s, int d, int a) { return static_cast<BYTE>(g_mulTable[s + 256 * a] + g_mulInvTable[d + 256 * a]); }

// The colour key in a 16-bit source's format.
inline WORD Key16(COLORREF key, int bpp) { return bpp == 15 ? ColorTo555(key) : ColorTo565(key); }
// True when the 16-bit source pixel s is the key (5-5-5 ignores bit 15).
inline bool IsKey16(WORD s, WORD key, int bpp) { return (bpp == 15 ? (s & 0x7FFF) : s) == key; }
// True when the colour bytes B, G, R of a 24/32-bit pixel are the key.
inline bool IsKeyBytes(const BYTE* s, COLORREF key) {
    return s[0] == GetBValue(key) && s[1] == GetGValue(key) && s[2] == GetRValue(key);
}

}  // namespace blt
