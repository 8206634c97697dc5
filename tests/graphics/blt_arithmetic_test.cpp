// The per-pixel arithmetic of every blit, kind and depth, from worked values.
// Each case blits one row 1:1 (the scaling operations sample every source
// pixel once at equal sizes) and checks every destination pixel.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "graphics/blt_copy.h"
#include "graphics/blt_smooth_stretch.h"
#include "graphics/blt_stretch.h"
#include "surface_kit.h"

namespace {

// Selects which of the six blit entry points RunBlit calls; each table row names one.
enum class EOp { Copy, Alpha, Stretch, StretchAlpha, Smooth, SmoothAlpha };

// Passes every argument unchanged to the chosen class's static Blt. The switch has a return for
// each enumerator, so every value of EOp reaches a blit.
void RunBlit(EOp op, CSurfaceBase* dst, CSurfaceBase* src, RECT d, RECT s, RECT clip, int opacity) {
    switch (op) {
        case EOp::Copy:
            return CBltCopy::Blt(dst, src, d, s, clip, opacity);
        case EOp::Alpha:
            return CBltAlpha::Blt(dst, src, d, s, clip, opacity);
        case EOp::Stretch:
            return CBltStretch::Blt(dst, src, d, s, clip, opacity);
        case EOp::StretchAlpha:
            return CBltStretchAlpha::Blt(dst, src, d, s, clip, opacity);
        case EOp::Smooth:
            return CBltSmoothStretch::Blt(dst, src, d, s, clip, opacity);
        case EOp::SmoothAlpha:
            return CBltSmoothStretchAlpha::Blt(dst, src, d, s, clip, opacity);
    }
}

// Sentinel for CCase::last meaning the last pixel expects the same value as the others. Because of
// it, a row cannot give a tail of 0xFFFFFFFF that differs from expect.
constexpr DWORD kAsHead = 0xFFFFFFFF;

// One worked row: the operation, the surface kind, depth, CPU path and opacity, plus the fill
// values of a one-row source and destination and the value each destination pixel must end with.
struct CCase {
    const char* name;
    EOp op;
    // Kind 2 makes the test set the default colour key and kind 3 fills the alpha plane. Kind 1
    // does neither, and the test body checks the result against GetKind.
    int kind;
    int bpp;
    // Passed as both arguments of kit::CPinnedCpu, so a row is pinned either with both features or
    // with neither.
    bool mmx;
    // Copy, Stretch and Smooth rows pass 0 and still expect drawn pixels, so in these rows only
    // the alpha variants stop at opacity 0 or below.
    int opacity;
    // The 32-bit MMX rows use 9: eight pixels fill one group and pixel 8 falls to the tail, which
    // is why those rows give a separate last value.
    int width;
    DWORD src;
    DWORD dst;
    int plane;     // kind 3: the plane byte of every pixel
    // For example, the 9-wide 32-bit blend at opacity 128 expects 0x7F7F7F7F on pixels 0 to 7 and
    // 0x80808080 on pixel 8.
    DWORD expect;          // every pixel, or all but the last when last is given
    DWORD last = kAsHead;  // the last pixel (the tail of a grouped loop)
};

// Colour-key tests use the default key, pure green: 0x03E0 at 5-5-5.
const CCase kCases[] = {
    // Opacity rules of the unscaled blend.
    {"16-bit opacity 255 is an exact copy", EOp::Alpha, 1, 16, true, 255, 3, 0x1234, 0xFFFF, 0, 0x1234},
    {"15-bit opacity 255 copies bit 15 too", EOp::Alpha, 1, 15, true, 255, 1, 0x9234, 0, 0, 0x9234},
    {"24-bit opacity 255 with MMX gives 254", EOp::Alpha, 1, 24, true, 255, 1, 0xFFFFFF, 0, 0, 0xFEFEFE},
    {"24-bit opacity 255 without MMX lifts 254 to 255", EOp::Alpha, 1, 24, false, 255, 1, 0xFFFFFF, 0, 0, 0xFFFFFF},
    {"32-bit without MMX keeps the fourth byte", EOp::Alpha, 1, 32, false, 255, 1, 0x00FFFFFF, 0xAB000000, 0,
     0xABFFFFFF},
    {"32-bit MMX floors in groups of 8 and truncates the tail", EOp::Alpha, 1, 32, true, 128, 9, 0, 0xFFFFFFFF, 0,
     0x7F7F7F7F, 0x80808080},
    {"24-bit MMX floors every byte", EOp::Alpha, 1, 24, true, 128, 3, 0, 0xFFFFFF, 0, 0x7F7F7F},
    {"opacity 1 at 16 bits changes nothing", EOp::Alpha, 1, 16, true, 1, 1, 0xFFFF, 0x1234, 0, 0x1234},
    {"opacity 7 at 15 bits changes nothing", EOp::Alpha, 1, 15, true, 7, 1, 0x7FFF, 0x1234, 0, 0x1234},
    {"opacity 8 at 16 bits is level 1", EOp::Alpha, 1, 16, true, 8, 1, 0xFFFF, 0, 0, 0x0841},
    {"opacity 300 acts as 255", EOp::Alpha, 1, 16, true, 300, 1, 0x1234, 0xFFFF, 0, 0x1234},
    {"opacity 300 acts as 255 at 24 bits", EOp::Alpha, 1, 24, true, 300, 1, 0xFFFFFF, 0, 0, 0xFEFEFE},
    {"opacity 0 draws nothing", EOp::Alpha, 1, 16, true, 0, 1, 0xFFFF, 0x1234, 0, 0x1234},
    {"opacity -1 draws nothing", EOp::Alpha, 1, 24, false, -1, 1, 0xFFFFFF, 0x123456, 0, 0x123456},
    // Alpha planes under a constant opacity.
    {"plane 127 at opacity 128 draws nothing", EOp::Alpha, 3, 16, true, 128, 1, 0xFFFF, 0, 127, 0},
    {"plane 255 at opacity 128 blends at 128", EOp::Alpha, 3, 16, true, 128, 1, 0xFFFF, 0, 255, 0x8410},
    {"plane 255 at opacity 255 copies at 16 bits", EOp::Alpha, 3, 15, true, 255, 1, 0x7FFF, 0, 255, 0x7FFF},
    {"24-bit plane: groups of 8 bytes floor, the tail byte truncates", EOp::Alpha, 3, 24, true, 128, 3, 0, 0xFFFFFF,
     255, 0x7F7F7F, 0x807F7F},
    {"24-bit plane without MMX lifts 254", EOp::Alpha, 3, 24, false, 255, 1, 0xFFFFFF, 0, 255, 0xFFFFFF},
    {"32-bit plane with MMX blends the fourth byte", EOp::Alpha, 3, 32, true, 255, 1, 0xFFFFFFFF, 0, 255,
     0xFEFEFEFE},
    {"32-bit plane without MMX keeps the fourth byte", EOp::Alpha, 3, 32, false, 128, 1, 0xFFFFFFFF, 0x11000000,
     255, 0x117F7F7F},
    // Colour keys.
    {"5-5-5 copy skips the key with bit 15 set", EOp::Copy, 2, 15, true, 0, 1, 0x83E0, 0x1111, 0, 0x1111},
    {"5-5-5 blend compares all 16 bits", EOp::Alpha, 2, 15, true, 255, 1, 0x83E0, 0x1111, 0, 0x83E0},
    {"5-6-5 copy skips the key", EOp::Copy, 2, 16, true, 0, 1, 0x07E0, 0x1111, 0, 0x1111},
    {"24-bit copy skips the key", EOp::Copy, 2, 24, true, 0, 1, 0x00FF00, 0x111111, 0, 0x111111},
    {"32-bit copy ignores the fourth byte for the key", EOp::Copy, 2, 32, true, 0, 9, 0xAB00FF00, 0x11, 0, 0x11},
    {"32-bit copy writes all four bytes of other pixels", EOp::Copy, 2, 32, true, 0, 9, 0xAB00FE00, 0x11, 0,
     0xAB00FE00},
    {"24-bit keyed blend lifts 254", EOp::Alpha, 2, 24, true, 255, 1, 0xFFFFFF, 0, 0, 0xFFFFFF},
    // Unscaled copy through an alpha plane.
    {"16-bit plane 0 skips", EOp::Copy, 3, 16, true, 0, 1, 0xFFFF, 0x1234, 0, 0x1234},
    {"16-bit plane 128 is level 16", EOp::Copy, 3, 16, true, 0, 1, 0xFFFF, 0, 128, 0x8410},
    {"24-bit plane with MMX floors", EOp::Copy, 3, 24, true, 0, 1, 0, 0xFFFFFF, 128, 0x7F7F7F},
    {"24-bit plane without MMX truncates", EOp::Copy, 3, 24, false, 0, 1, 0, 0xFFFFFF, 128, 0x808080},
    {"32-bit plane with MMX: groups floor, tail truncates", EOp::Copy, 3, 32, true, 0, 9, 0, 0xFFFFFFFF, 128,
     0x7F7F7F7F, 0x80808080},
    {"32-bit plane without MMX uses the multiply tables", EOp::Copy, 3, 32, false, 0, 1, 0x00FFFFFF, 0xAB000000, 128,
     0xAB808080},
    // Point-sampled stretch (at equal sizes).
    {"stretch copies 16-bit pixels", EOp::Stretch, 1, 15, true, 0, 3, 0x8001, 0, 0, 0x8001},
    {"stretch skips the 5-5-5 key with bit 15 set", EOp::Stretch, 2, 15, true, 0, 1, 0x83E0, 0x1111, 0, 0x1111},
    {"stretch through a 24-bit plane lifts 254", EOp::Stretch, 3, 24, true, 0, 1, 0xFFFFFF, 0, 255, 0xFFFFFF},
    {"stretch through a 32-bit plane keeps the fourth byte", EOp::Stretch, 3, 32, true, 0, 1, 0xFFFFFFFF,
     0x11000000, 128, 0x117F7F7F},
    {"stretch with opacity 255 at 16 bits copies", EOp::StretchAlpha, 1, 16, true, 255, 2, 0x1234, 0xFFFF, 0,
     0x1234},
    {"stretch with opacity 255 at 24 bits lifts 254", EOp::StretchAlpha, 1, 24, true, 255, 1, 0xFFFFFF, 0, 0,
     0xFFFFFF},
    {"stretch with opacity 255 at 24 bits is not a copy", EOp::StretchAlpha, 1, 24, true, 255, 1, 0x808080, 0, 0,
     0x7F7F7F},
    {"stretch with opacity: plane + a - 255", EOp::StretchAlpha, 3, 16, true, 128, 1, 0xFFFF, 0, 255, 0x8410},
    {"stretch with opacity: plane 127 at 128 skips", EOp::StretchAlpha, 3, 24, true, 128, 1, 0xFFFFFF, 0x123456,
     127, 0x123456},
    {"stretch with opacity 0 draws nothing", EOp::StretchAlpha, 1, 32, true, 0, 1, 0xFFFFFF, 0x123456, 0, 0x123456},
    // Smooth stretch (at equal sizes every pixel is sampled exactly).
    {"smooth 16-bit plane 0 leaves the destination", EOp::Smooth, 3, 16, true, 0, 3, 0xFFFF, 0x1234, 0, 0x1234},
    {"smooth 24-bit plane uses the multiply tables", EOp::Smooth, 3, 24, true, 0, 3, 0xFFFFFF, 0, 128, 0x808080},
    {"smooth with opacity: plane + a - 256", EOp::SmoothAlpha, 3, 16, true, 128, 3, 0xFFFF, 0, 255, 0x7BCF},
    {"smooth with opacity 255 and plane 255 is level 31", EOp::SmoothAlpha, 3, 16, false, 255, 3, 0x1234, 0xFFFF,
     255, 0x1234},
    {"smooth with opacity uses the multiply tables at 32 bits", EOp::SmoothAlpha, 1, 32, true, 128, 3, 0x11FFFFFF,
     0x22000000, 0, 0x22808080},
    {"smooth with opacity 300 acts as 255", EOp::SmoothAlpha, 1, 24, false, 300, 3, 0x808080, 0, 0, 0x808080},
    {"smooth with opacity -5 draws nothing", EOp::SmoothAlpha, 1, 24, true, -5, 3, 0x808080, 0x123456, 0, 0x123456},
    {"smooth skips key pixels", EOp::Smooth, 2, 16, true, 0, 3, 0x07E0, 0x1111, 0, 0x1111},
};

// Rebuilds the blend tables before every case, so no case depends on another having built them
// first.
class BltArithmetic : public testing::TestWithParam<CCase> {
protected:
    void SetUp() override { CBlendTables::BuildAll(); }
};

TEST_P(BltArithmetic, GivesTheWorkedValues) {
    const CCase& c = GetParam();
    // The pin lasts for this scope, so the MMX and non-MMX rows of one depth run through different
    // loops within the same process.
    kit::CPinnedCpu pin(c.mmx, c.mmx);
    // Source and destination have the same depth and width. The dispatch rejects mismatched
    // depths, and then nothing would be drawn.
    auto src = kit::MakeSurface(c.width, 1, c.bpp);
    auto dst = kit::MakeSurface(c.width, 1, c.bpp);
    ASSERT_TRUE(src && dst);
    kit::PutAll(*src, c.src);
    kit::PutAll(*dst, c.dst);
    // Kind 2 uses the default key. Each keyed row fills the source with that key at its depth, for
    // example 0x07E0 at 5-6-5, so the key comparison decides the result.
    if (c.kind == 2) src->SetColorKey(kDefaultColorKey);
    // Every pixel gets the same plane byte, so one expected value covers the whole row.
    if (c.kind == 3) kit::PutPlaneAll(*src, static_cast<BYTE>(c.plane));
    // Stops the case if the setup did not produce the kind the row claims, so a failure below is
    // about the arithmetic, not the setup.
    ASSERT_EQ(src->GetKind(), c.kind);

    // One rectangle serves as destination, source and clip. The blit is then 1:1 and unclipped,
    // and pixel x of the source lands on pixel x of the destination.
    RECT area{0, 0, c.width, 1};
    RunBlit(c.op, dst.get(), src.get(), area, area, area, c.opacity);
    for (int x = 0; x < c.width; ++x) {
        // Only the final pixel can use last, and only when it was given. For width 9 and last
        // 0x80808080, x = 8 wants 0x80808080 and x = 0 to 7 want expect.
        DWORD want = x == c.width - 1 && c.last != kAsHead ? c.last : c.expect;
        // Prints both values in hex so they read like the table.
        EXPECT_EQ(kit::Get(*dst, x, 0), want) << "pixel " << x << std::hex << " got 0x" << kit::Get(*dst, x, 0)
                                             << " want 0x" << want;
    }
}

// Turns each row's description into its test name. For example, "opacity 0 draws nothing" becomes
// opacity_0_draws_nothing. GoogleTest accepts only letters, digits and underscores in names, and
// every description must map to a different name.
INSTANTIATE_TEST_SUITE_P(Cases, BltArithmetic, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // The cast to unsigned char keeps std::isalnum defined for bytes above 127.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

}  // namespace
