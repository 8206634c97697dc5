/*
 * Checks how an update region clips, merges and drops rectangles on a 640x480 screen, and when it
 * collapses into one full-screen rectangle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/update_region.h"

namespace {

// Reads the held rectangles by index until GetRect reports there are no more.
std::vector<RECT> Rects(const CUpdateRegion& region) {
    std::vector<RECT> out;
    RECT r;
    for (int i = 0; region.GetRect(&r, i); ++i) out.push_back(r);
    return out;
}

}  // namespace

TEST(UpdateRegion, AddsClipsAndMerges) {
    struct Case {
        const char* name;
        std::vector<RECT> added;
        std::vector<RECT> held;
        bool full;
    };
    const RECT screen{0, 0, 640, 480};
    // Right and bottom edges are exclusive, so {5,5,5,9} has zero width. In the "areas adding up"
    // case the three bands leave rows 240 and 299 uncovered, yet the expected result is still the
    // whole screen.
    const Case cases[] = {
        {"clipped to the screen", {{-10, -10, 50, 50}}, {{0, 0, 50, 50}}, false},
        {"inside an earlier one", {{-10, -10, 50, 50}, {10, 10, 20, 20}}, {{0, 0, 50, 50}}, false},
        {"replaces one it covers", {{10, 10, 20, 20}, {0, 0, 50, 50}}, {{0, 0, 50, 50}}, false},
        {"merged with one it touches", {{0, 0, 10, 10}, {10, 100, 20, 110}}, {{0, 0, 20, 110}}, false},
        {"disjoint ones kept apart", {{0, 0, 10, 10}, {100, 100, 110, 110}}, {{0, 0, 10, 10}, {100, 100, 110, 110}}, false},
        {"the whole screen", {{0, 0, 640, 480}}, {screen}, true},
        {"areas adding up to the screen", {{0, 0, 640, 240}, {0, 300, 640, 480}, {0, 241, 640, 299}}, {screen}, true},
        {"wholly off screen is ignored", {{700, 10, 800, 20}, {-50, -50, -10, -10}}, {}, false},
        {"empty is ignored", {{5, 5, 5, 9}}, {}, false},
    };
    for (const auto& c : cases) {
        CUpdateRegion region;
        for (const RECT& r : c.added) region.Add(r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(Rects(region), c.held) << c.name;
        EXPECT_EQ(region.IsFull(), c.full) << c.name;
        // The area sum is never negative, even when every rectangle was dropped.
        EXPECT_GE(region.GetAreaSum(), 0) << c.name;
    }
}

TEST(UpdateRegion, ASixthDisjointRectangleCollapsesToTheScreen) {
    CUpdateRegion region;
    // Five 10x10 rectangles at (0,0), (100,80), (200,160), (300,240) and (400,320); none touches
    // another, so all five are kept.
    for (int i = 0; i < 5; ++i) region.AddRectSize(i * 100, i * 80, 10, 10);
    EXPECT_EQ(region.GetCount(), 5);
    EXPECT_FALSE(region.IsFull());
    // The sixth disjoint rectangle does not get a slot of its own; the region turns into the
    // single full-screen rectangle.
    region.AddRectSize(500, 400, 10, 10);
    EXPECT_TRUE(region.IsFull());
    EXPECT_EQ(Rects(region), std::vector<RECT>{(RECT{0, 0, 640, 480})});
    region.Add(1, 1, 2, 2);  // a full region stays as it is
    EXPECT_EQ(region.GetCount(), 1);
    // Clear resets the count, the full flag and the area sum.
    region.Clear();
    EXPECT_EQ(region.GetCount(), 0);
    EXPECT_FALSE(region.IsFull());
    EXPECT_EQ(region.GetAreaSum(), 0);
}
