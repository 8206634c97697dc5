/*
 * Checks the bounds of the effect table and the CEffectDriver template the effects are built on.
 * Probe effects whose kernels only record their arguments in g_calls show which kernel the driver
 * picks for a depth, how it cuts and flips the four rectangles, that the target is locked once
 * while the kernel runs, and which surfaces make it draw nothing. Each test clears the shared
 * record before calling the driver. The last test checks effect 2 pixel by pixel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "transitions/transition_table.h"
#include "tests/graphics/surface_kit.h"
#include "transitions/transition_effect.h"

namespace {

// One recorded kernel call: the id from PROBE_KERNEL, the four rectangles and the progress exactly
// as the kernel got them, and the target's lock count at that moment.
struct Call {
    int kernel;
    RECT dst, oldSrc, newSrc, clip;
    int progress;
    int lockCount;  // of the target, inside the kernel
};
// Shared by every probe kernel; an empty record after a call means no kernel ran.
std::vector<Call> g_calls;

void Note(int kernel, CSurfaceBase* target, RECT dst, RECT oldSrc, RECT newSrc, RECT clip, int progress) {
    g_calls.push_back({kernel, dst, oldSrc, newSrc, clip, progress, static_cast<CDIBSurface*>(target)->GetLockCount()});
}

// Defines a kernel with the driver's argument list that only records the call under a fixed id:
// 15, 16, 24 and 32 match the kernel names, and 1 marks Compose.
#define PROBE_KERNEL(name, id)                                                                                      \
    void name(CSurfaceBase* t, CSurfaceBase*, CSurfaceBase*, RECT d, RECT o, RECT n, RECT c, int p) {              \
        Note(id, t, d, o, n, c, p);                                                                                \
    }

class CProbeEffect : public CEffectDriver<CProbeEffect> {
public:
    PROBE_KERNEL(Kernel16, 16)
    PROBE_KERNEL(Kernel24, 24)
    PROBE_KERNEL(Kernel32, 32)
};
// Has a 15-bit kernel but none for 24 or 32 bits, so a case can see a depth with no kernel at all.
class CProbe15Effect : public CEffectDriver<CProbe15Effect> {
public:
    PROBE_KERNEL(Kernel15, 15)
    PROBE_KERNEL(Kernel16, 16)
};
class CComposeEffect : public CEffectDriver<CComposeEffect> {
public:
    PROBE_KERNEL(Compose, 1)
};

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct Trio {
    std::unique_ptr<CDIBSurface> target, oldImage, newImage;
    Trio(int bpp, int w = 8, int h = 6)
        : target(kit::MakeSurface(w, h, bpp)), oldImage(kit::MakeSurface(w, h, bpp)),
          newImage(kit::MakeSurface(w, h, bpp)) {}
};

const RECT kAll{0, 0, 8, 6};

}  // namespace

// Every number below the count must give an effect; 39, -1 and the far extremes must give null
// from the effect, begin and end lookups alike.
TEST(EffectTable, HoldsThirtyNineEntriesAndRefusesOtherNumbers) {
    for (int n = 0; n < kTransitionEffectCount; ++n) EXPECT_NE(GetTransitionEffect(n), nullptr) << n;
    for (int n : {-1, 39, 1000, INT32_MIN}) {
        EXPECT_EQ(GetTransitionEffect(n), nullptr) << n;
        EXPECT_EQ(GetTransitionBegin(n), nullptr) << n;
        EXPECT_EQ(GetTransitionEnd(n), nullptr) << n;
    }
}

// Only the new picture is filled, so 0x123456 surviving at (3, 3) shows that neither effect wrote
// the target, even at mid progress 128.
TEST(EffectTable, EffectsZeroAndOneLeaveTheTargetAndBalanceTheirLocks) {
    for (int effect : {0, 1}) {
        Trio s(32);
        kit::PutAll(*s.target, 0x123456);
        kit::PutAll(*s.newImage, 0xABCDEF);
        TransitionEffectTable[effect](s.target.get(), s.oldImage.get(), s.newImage.get(), kAll, kAll, kAll, kAll, 128);
        EXPECT_EQ(kit::Get(*s.target, 3, 3), 0x123456u);
        EXPECT_EQ(s.target->GetLockCount(), 0);
        EXPECT_EQ(s.oldImage->GetLockCount(), 0);
    }
}

TEST(EffectDriver, ChoosesTheKernelByDepth) {
    struct Case {
        EffectFunc effect;
        int bpp;
        int kernel;  // 0: none runs
    };
    // A 15-bit surface gets Kernel16 when the effect has no Kernel15; with no 24-bit kernel
    // nothing runs, and Compose runs at whatever depth.
    const Case cases[] = {
        {&CProbeEffect::Blend3, 15, 16},   {&CProbeEffect::Blend3, 16, 16}, {&CProbeEffect::Blend3, 24, 24},
        {&CProbeEffect::Blend3, 32, 32},   {&CProbe15Effect::Blend3, 15, 15}, {&CProbe15Effect::Blend3, 16, 16},
        {&CProbe15Effect::Blend3, 24, 0},  {&CComposeEffect::Blend3, 15, 1}, {&CComposeEffect::Blend3, 24, 1},
    };
    for (const auto& c : cases) {
        g_calls.clear();
        Trio s(c.bpp);
        // Progress 300 lies past 256, so the check below sees whether it reaches the kernel
        // unchanged.
        c.effect(s.target.get(), s.oldImage.get(), s.newImage.get(), kAll, kAll, kAll, kAll, 300);
        if (c.kernel == 0) {
            EXPECT_TRUE(g_calls.empty());
            continue;
        }
        ASSERT_EQ(g_calls.size(), 1u) << c.bpp;
        EXPECT_EQ(g_calls[0].kernel, c.kernel) << c.bpp;
        EXPECT_EQ(g_calls[0].progress, 300);  // the kernel clamps, not the driver
        EXPECT_EQ(g_calls[0].lockCount, 1);
        EXPECT_EQ(s.target->GetLockCount(), 0);
    }
}

TEST(EffectDriver, RefusesSurfacesItCannotDraw) {
    // Each lambda spoils one surface of a fresh 16-bit trio: a colour key, an alpha plane request,
    // a new or target picture of another depth, or a released picture.
    auto keyed = [](Trio& s) { s.oldImage->SetColorKey(0); };
    auto alpha = [](Trio& s) { s.oldImage->GetAlphaPlane(); };
    auto mixedNew = [](Trio& s) { s.newImage->SetBpp(24); };
    auto mixedTarget = [](Trio& s) { s.target->SetBpp(15); };
    auto invalid = [](Trio& s) { s.newImage->Release(); };
    for (auto spoil : {+keyed, +alpha, +mixedNew, +mixedTarget, +invalid}) {
        g_calls.clear();
        Trio s(16);
        spoil(s);
        CProbeEffect::Blend3(s.target.get(), s.oldImage.get(), s.newImage.get(), kAll, kAll, kAll, kAll, 10);
        EXPECT_TRUE(g_calls.empty());
        EXPECT_EQ(s.oldImage->GetLockCount(), 0);
    }
    g_calls.clear();
    Trio s(16);
    CProbeEffect::Blend3(nullptr, s.oldImage.get(), s.newImage.get(), kAll, kAll, kAll, kAll, 10);
    // This clip starts at x = 8, the target's right edge, so nothing of the area is left to draw.
    CProbeEffect::Blend3(s.target.get(), s.oldImage.get(), s.newImage.get(), kAll, kAll, kAll, {8, 0, 20, 6}, 10);
    EXPECT_TRUE(g_calls.empty());
}

TEST(EffectDriver, CutsTheAreasAlikeAndMapsThemToMemoryRows) {
    struct Case {
        RECT dst, oldSrc, newSrc, clip;
        RECT expDst, expOld, expNew;  // top-down, before the bottom-up flip
    };
    // In the second case the destination is cut to 4 x 4 and both sources lose the same right and
    // bottom part, to {0, 0, 4, 4}; in the fourth, the old source's 2 columns and 1 row below zero
    // come off the left and top of all three.
    const Case cases[] = {
        // The clip cuts 3 columns on the left: every area moves by 3.
        {{0, 0, 8, 6}, {0, 0, 8, 6}, {0, 0, 8, 6}, {3, 0, 8, 6}, {3, 0, 8, 6}, {3, 0, 8, 6}, {3, 0, 8, 6}},
        // The target cuts a destination that runs off its bottom-right corner.
        {{4, 2, 12, 9}, {0, 0, 8, 7}, {0, 0, 8, 7}, {-5, -5, 99, 99}, {4, 2, 8, 6}, {0, 0, 4, 4}, {0, 0, 4, 4}},
        // The new source runs off its picture: the other two shrink with it.
        {{0, 0, 8, 6}, {0, 0, 8, 6}, {2, 1, 10, 7}, {0, 0, 8, 6}, {0, 0, 6, 5}, {0, 0, 6, 5}, {2, 1, 8, 6}},
        // A negative old source: all three are cut from the left and top.
        {{0, 0, 8, 6}, {-2, -1, 6, 5}, {0, 0, 8, 6}, {0, 0, 8, 6}, {2, 1, 8, 6}, {0, 0, 6, 5}, {2, 1, 8, 6}},
        // Areas of different sizes draw their common size.
        {{0, 0, 8, 6}, {0, 0, 3, 6}, {0, 0, 8, 2}, {0, 0, 8, 6}, {0, 0, 3, 2}, {0, 0, 3, 2}, {0, 0, 3, 2}},
    };
    for (const auto& c : cases) {
        g_calls.clear();
        Trio s(32);
        CProbeEffect::Blend3(s.target.get(), s.oldImage.get(), s.newImage.get(), c.dst, c.oldSrc, c.newSrc, c.clip, 0);
        ASSERT_EQ(g_calls.size(), 1u);
        // The kernel gets rows in the memory order of the kit's 6-row surfaces, so each expected
        // rect is flipped: {4, 2, 8, 6} becomes {4, 0, 8, 4}.
        auto flip = [](RECT r) { return RECT{r.left, 6 - r.bottom, r.right, 6 - r.top}; };
        EXPECT_TRUE(SameRect(g_calls[0].dst, flip(c.expDst))) << g_calls[0].dst.left << "," << g_calls[0].dst.top;
        EXPECT_TRUE(SameRect(g_calls[0].oldSrc, flip(c.expOld)));
        EXPECT_TRUE(SameRect(g_calls[0].newSrc, flip(c.expNew)));
    }
}

TEST(CrossFade, BlendsByProgressAtEveryDepth) {
    struct Case {
        int bpp;
        DWORD oldPixel, newPixel, half;
    };
    const Case cases[] = {
        {15, 0x0000, 0x7FFF, 0x4210},  // level 16 of 31 per channel
        {16, 0x0000, 0xFFFF, 0x841 * 16},
        {24, 0x000000, 0xFFFFFF, 0x7F7F7F},    // 255 * 128 / 256, truncated
        {32, 0x00000000, 0x00FFFFFF, 0x00808080},  // 255 * 128 / 255 by the multiply tables
    };
    // Both CPU flags are pinned off, as in the non-MMX runs of the hash test, and the blend tables
    // are built before any blend reads them.
    kit::CPinnedCpu cpu(false, false);
    CBlendTables::BuildAll();
    for (const auto& c : cases) {
        Trio s(c.bpp);
        kit::PutAll(*s.oldImage, c.oldPixel);
        kit::PutAll(*s.newImage, c.newPixel);
        TransitionEffectTable[2](s.target.get(), s.oldImage.get(), s.newImage.get(), kAll, kAll, kAll, kAll, 128);
        EXPECT_EQ(kit::Get(*s.target, 5, 5), c.half) << c.bpp;
        // The start of the transition shows the old picture only.
        TransitionEffectTable[2](s.target.get(), s.oldImage.get(), s.newImage.get(), kAll, kAll, kAll, kAll, 0);
        EXPECT_EQ(kit::Get(*s.target, 0, 0), c.oldPixel) << c.bpp;
    }
    // Pictures of another depth than the target's are not drawn.
    Trio s(16);
    s.target->SetBpp(15);
    // The new picture is white and progress 256 would show only it, so a zero pixel means nothing
    // was drawn.
    kit::PutAll(*s.newImage, 0xFFFF);
    TransitionEffectTable[2](s.target.get(), s.oldImage.get(), s.newImage.get(), kAll, kAll, kAll, kAll, 256);
    EXPECT_EQ(kit::Get(*s.target, 1, 1), 0u);
}
