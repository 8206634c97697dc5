// The bilinear stretch blits pinned byte for byte: hashes of their output over
// several sizes, clips, kinds and depths, recorded from the straightforward
// per-pixel loop. A faster loop must give exactly the same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "graphics/blt_smooth_stretch.h"
#include "surface_kit.h"

namespace {

using kit::Rect;

// Smooth is the plain bilinear blit. The two alpha variants differ only in the SSE flag passed to
// kit::CPinnedCpu by HashOf.
enum class EOp { Smooth, SmoothAlphaSse, SmoothAlphaPlain };

// Surface sizes, plus the destination, source and clip rectangles, handed to the blit unchanged.
struct CGeometry {
    int srcW, srcH, dstW, dstH;
    RECT dstRect, srcRect, clip;
};

// Up and down by uneven ratios, a source rectangle away from the corner, a
// destination partly outside its clip, and thin sources that are all edge.
const CGeometry kGeometries[] = {
    {40, 30, 100, 75, Rect(1, 1, 98, 72), Rect(3, 2, 40, 30), Rect(0, 0, 100, 75)},
    {64, 48, 30, 20, Rect(0, 0, 27, 19), Rect(0, 0, 64, 48), Rect(0, 0, 30, 20)},
    {33, 21, 80, 60, Rect(-5, -3, 70, 58), Rect(1, 1, 32, 20), Rect(2, 2, 50, 40)},
    {3, 17, 41, 9, Rect(0, 0, 41, 9), Rect(1, 0, 3, 17), Rect(0, 0, 41, 9)},
    {1, 5, 7, 13, Rect(0, 0, 7, 13), Rect(0, 0, 1, 5), Rect(0, 0, 7, 13)},
};

std::uint64_t Fnv(std::uint64_t h, const BYTE* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// Output of one blit over every geometry, hashed.
std::uint64_t HashOf(EOp op, int kind, int bpp) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    // The seed uses only kind and depth, so all three operations see the same pixels for a given
    // pair.
    std::mt19937 random(static_cast<unsigned>(kind * 100 + bpp));
    // MMX stays pinned on, and SSE is off only for SmoothAlphaPlain.
    kit::CPinnedCpu pin(true, op != EOp::SmoothAlphaPlain);
    for (const CGeometry& g : kGeometries) {
        auto src = kit::MakeSurface(g.srcW, g.srcH, bpp);
        auto dst = kit::MakeSurface(g.dstW, g.dstH, bpp);
        // Pure green at each depth, matching the default key, so the keyed pixels really are
        // skipped.
        const DWORD key = bpp == 15 ? 0x03E0 : bpp == 16 ? 0x07E0 : 0x00FF00;
        for (int y = 0; y < g.srcH; ++y)
            for (int x = 0; x < g.srcW; ++x) kit::Put(*src, x, y, random() % 16 == 0 && kind == 2 ? key : random());
        // The destination gets noise, so the hash also covers pixels that are clipped, keyed out
        // or fully transparent.
        for (int y = 0; y < g.dstH; ++y)
            for (int x = 0; x < g.dstW; ++x) kit::Put(*dst, x, y, random());
        if (kind == 2) src->SetColorKey(kDefaultColorKey);
        if (kind == 3)
            for (int y = 0; y < g.srcH; ++y)
                for (int x = 0; x < g.srcW; ++x) {
                    // About a quarter of the plane bytes are 0 and a quarter are 255, covering the
                    // skip and full paths. The rest take a random value for partial blends.
                    unsigned r = random() % 4;
                    kit::PutPlane(*src, x, y, static_cast<BYTE>(r == 0 ? 0 : r == 1 ? 255 : random()));
                }
        // Only the last decimal digit of GetKind must equal the kind.
        EXPECT_EQ(src->GetKind() % 10, kind);
        // Smooth runs at opacity 0 and the alpha variants at 200. These values belong to the
        // recorded hashes.
        if (op == EOp::Smooth)
            CBltSmoothStretch::Blt(dst.get(), src.get(), g.dstRect, g.srcRect, g.clip, 0);
        else
            CBltSmoothStretchAlpha::Blt(dst.get(), src.get(), g.dstRect, g.srcRect, g.clip, 200);
        // Each row hashes only width times bytes per pixel from its first pixel, so any row
        // padding stays out of the hash. Rows are taken in order y = 0 upward.
        const std::size_t row = static_cast<std::size_t>(g.dstW) * BytesPerPixel(bpp);
        for (int y = 0; y < g.dstH; ++y) h = Fnv(h, kit::PixelAt(*dst, 0, y), row);
    }
    return h;
}

// One recorded hash for an operation, kind and depth.
struct CGolden {
    EOp op;
    int kind;
    int bpp;
    std::uint64_t hash;
};

const CGolden kGolden[] = {
    {EOp::Smooth, 1, 15, 0x596114B82199B79Eull},
    {EOp::Smooth, 1, 16, 0x93CFB33196CFA7B1ull},
    {EOp::Smooth, 1, 24, 0x2923B0F7DCAE1FF6ull},
    {EOp::Smooth, 1, 32, 0xD078DE0876155F43ull},
    {EOp::Smooth, 2, 15, 0x720150697364C460ull},
    {EOp::Smooth, 2, 16, 0xB58908347AD77325ull},
    {EOp::Smooth, 2, 24, 0xA24169883639FA93ull},
    {EOp::Smooth, 2, 32, 0x5BAB9D1B6B43FA9Cull},
    {EOp::Smooth, 3, 15, 0xD8DFBB0C8C68814Aull},
    {EOp::Smooth, 3, 16, 0xEA1994695747CF83ull},
    {EOp::Smooth, 3, 24, 0xD5EFC53AB320F008ull},
    {EOp::Smooth, 3, 32, 0xD4CA1FFD51BEE578ull},
    {EOp::SmoothAlphaSse, 1, 15, 0xB868EC77EBBC9862ull},
    {EOp::SmoothAlphaSse, 1, 16, 0x7DE5A3AA96E5C90Bull},
    {EOp::SmoothAlphaSse, 1, 24, 0xA5A06F66FFB184DDull},
    {EOp::SmoothAlphaSse, 1, 32, 0xBEFED0CC6DB1943Full},
    {EOp::SmoothAlphaSse, 2, 15, 0x65AFE839A55E2089ull},
    {EOp::SmoothAlphaSse, 2, 16, 0xDAF5E9FACC020B00ull},
    {EOp::SmoothAlphaSse, 2, 24, 0x5401B0B677DC96A4ull},
    {EOp::SmoothAlphaSse, 2, 32, 0xA81A9F42F39C77CCull},
    {EOp::SmoothAlphaSse, 3, 15, 0x5047D889B8D1D0C1ull},
    {EOp::SmoothAlphaSse, 3, 16, 0xAB650288DE7B39D6ull},
    {EOp::SmoothAlphaSse, 3, 24, 0x42648BD29BE9C565ull},
    {EOp::SmoothAlphaSse, 3, 32, 0x72A288C06D4A57EBull},
    {EOp::SmoothAlphaPlain, 1, 15, 0x5FAE79381376DCBFull},
    {EOp::SmoothAlphaPlain, 1, 16, 0x8F9A86E1AAD0285Aull},
    {EOp::SmoothAlphaPlain, 1, 24, 0x37F24A913BC2085Aull},
    {EOp::SmoothAlphaPlain, 1, 32, 0x6D468BD2295DE41Full},
    {EOp::SmoothAlphaPlain, 2, 15, 0x691563BABF55234Bull},
    {EOp::SmoothAlphaPlain, 2, 16, 0x41537C595B460548ull},
    {EOp::SmoothAlphaPlain, 2, 24, 0x6E285CA6FC208FA1ull},
    {EOp::SmoothAlphaPlain, 2, 32, 0x259631807967487Aull},
    {EOp::SmoothAlphaPlain, 3, 15, 0x5DA54D11F9E676D9ull},
    {EOp::SmoothAlphaPlain, 3, 16, 0xF34B0901A6CA77FFull},
    {EOp::SmoothAlphaPlain, 3, 24, 0x0400C9F00F930D75ull},
    {EOp::SmoothAlphaPlain, 3, 32, 0x72A288C06D4A57EBull},
};

TEST(SmoothStretchGolden, EveryLoopGivesTheRecordedBytes) {
    CBlendTables::BuildAll();
    // The AVX2 loop (where the host has it) and the portable loop.
    for (int widest : {1, 0}) {
        const int was = CBltSmoothStretch::LimitVectors(widest);
        for (const CGolden& g : kGolden)
            EXPECT_EQ(HashOf(g.op, g.kind, g.bpp), g.hash)
                << "op " << static_cast<int>(g.op) << " kind " << g.kind << " depth " << g.bpp << " vectors " << widest;
        CBltSmoothStretch::LimitVectors(was);
    }
}

}  // namespace
