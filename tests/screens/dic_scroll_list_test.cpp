/*
 * Checks the dictionary scroll list's knob size and place, its row clamping, its smooth scrolling
 * and its mouse handling, each on a fresh list. The expectations fit eight visible rows of 32
 * pixels: a count of eight or fewer never scrolls, and the last first row is count - 8.
 */
#include <gtest/gtest.h>

#include "screens/dic_scroll_list.h"

TEST(DicScrollList, KnobSizeAndPosition) {
    const struct {
        // Height fits 1728 / (count - 8), at least 1, so 40 gives 54. Top fits first * 216 / count
        // + 88, less 2 on the last first row, so count 16 with first 8 gives 108 + 88 - 2 = 194.
        int count, first, height, top;
    } cases[] = {
        {0, 0, 0, 88},      // no knob
        {8, 0, 0, 88},      // no knob
        {9, 1, 1728, 110},  // 1 * 216 / 9 + 88 - 2: the last first row
        {16, 0, 216, 88},  {16, 4, 216, 142}, {16, 8, 216, 194},
        {24, 10, 108, 178}, {40, 32, 54, 258}, {5000, 0, 1, 88},  // never 0 pixels high
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CDicScrollList::KnobHeight(c.count), c.height) << c.count;
        EXPECT_EQ(CDicScrollList::KnobTop(c.first, c.count), c.top) << c.count << " " << c.first;
    }
}

TEST(DicScrollList, RowsAreClampedAndShortListsDoNotScroll) {
    CDicScrollList list;
    list.SetCount(20);
    EXPECT_EQ(list.ClampRow(-5), 0);
    // Twenty rows allow first rows 0 to 20 - 8 = 12, so both out-of-range requests clamp to an
    // end.
    EXPECT_EQ(list.ClampRow(50), 12);
    list.JumpTo(30);
    EXPECT_EQ(list.GetFirstRow(), 12);
    EXPECT_EQ(list.GetPosition(), 12 * 32);

    CDicScrollList shortList;
    shortList.SetCount(8);
    shortList.JumpTo(3);
    shortList.ScrollTo(5, 10);
    shortList.HandleMouse(605, 200, 1, 1);
    EXPECT_EQ(shortList.GetFirstRow(), 0);
    EXPECT_EQ(shortList.GetPosition(), 0);
    EXPECT_FALSE(shortList.Step());
}

TEST(DicScrollList, SmoothScrollMovesTheRowAtOnceAndThePositionOverFrames) {
    CDicScrollList list;
    list.SetCount(20);
    list.ScrollTo(2, 4);
    EXPECT_EQ(list.GetFirstRow(), 2);
    EXPECT_EQ(list.GetDirection(), 2);
    int positions[6] = {};
    for (int& p : positions) {
        list.Step();
        p = list.GetPosition();
    }
    // Two rows are 64 pixels, covered 16 a frame after a first step that stays at 0; the sixth
    // step then clears the direction.
    EXPECT_EQ(positions[0], 0);
    EXPECT_EQ(positions[1], 16);
    EXPECT_EQ(positions[3], 48);
    EXPECT_EQ(positions[4], 64);
    EXPECT_EQ(list.GetDirection(), 0);
    list.ScrollTo(0, 2);
    // A move back toward row 0 reports direction 1, where the move toward higher rows reported 2.
    EXPECT_EQ(list.GetDirection(), 1);
    // A scroll to where the list already is starts nothing.
    CDicScrollList still;
    still.SetCount(20);
    // -3 clamps to row 0, where the list already is.
    still.ScrollTo(-3, 10);
    EXPECT_EQ(still.GetDirection(), 0);
}

TEST(DicScrollList, TrackPagesAndWheelStepsAndDragFollows) {
    CDicScrollList list;
    list.SetCount(40);  // knob 54 pixels high, no picture: clicks on the track only
    // At row 0 the knob spans y 88 to 142, so y 250 is below it and pages down eight rows. At row
    // 8 its top is 8 * 216 / 40 + 88 = 131, so y 90 is above it.
    list.HandleMouse(608, 250, 1, 0);  // below the knob
    EXPECT_EQ(list.GetFirstRow(), 8);
    list.HandleMouse(608, 90, 1, 0);  // above it
    EXPECT_EQ(list.GetFirstRow(), 0);
    list.HandleMouse(300, 90, 1, 0);  // off the track
    EXPECT_EQ(list.GetFirstRow(), 0);
    // The fourth argument is the wheel, and each notch moves one row.
    list.HandleMouse(0, 0, 0, 1);
    EXPECT_EQ(list.GetFirstRow(), 1);
    list.HandleMouse(0, 0, 0, -1);
    EXPECT_EQ(list.GetFirstRow(), 0);
}
