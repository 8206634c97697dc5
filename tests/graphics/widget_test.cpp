/*
 * Tests the widget tree, frame widgets and sprites that draw onto surfaces. A root widget holds
 * display parts as children. It asks them for dirty rectangles, passes Update down to them and
 * draws either everything or only the dirty areas. CProbePart reports a dirty rectangle until it
 * is drawn and can run code inside its own Update, which covers changes to the child list during a
 * walk. GridPicture builds source images whose every cell looks different, so a copy from the
 * wrong cell or offset shows in pixel checks. The last test compares a dirty-only redraw with a
 * full redraw after each of a series of changes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "graphics/color_fill_part.h"
#include "graphics/flip_sprite.h"
#include "graphics/frame_widget.h"
#include "graphics/sprite.h"
#include "graphics/widget.h"
#include "tests/graphics/surface_kit.h"
#include "tests/graphics/text_kit.h"
#include "tests/support/surface_pictures.h"

namespace {

// A part that counts its updates and can run code in them; it reports one dirty
// rectangle when asked to.
class CProbePart : public CDisplayPart {
public:
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    // Drawing clears the reported rectangle, as a real part's would; DrawAll only counts and keeps
    // it.
    void Draw(CSurfaceBase*, int, int, int, int) override {
        ++draws;
        dirty = RECT{};
    }
    void DrawAll(CSurfaceBase*) override { ++draws; }
    // Counts one rectangle only while it has width, so the zeroed RECT means nothing is dirty.
    int GetDirtyRectCount() override { return dirty.right > dirty.left ? 1 : 0; }
    void GetDirtyRect(RECT& rect, int) override { rect = dirty; }

    int updates = 0;
    int draws = 0;
    RECT dirty{};
    std::function<void()> onUpdate;
};

// Gathers a part's dirty rectangles by asking for the count, then for each index.
std::vector<RECT> DirtyRects(CDisplayPart& part) {
    std::vector<RECT> out;
    for (int i = 0; i < part.GetDirtyRectCount(); ++i) {
        RECT r;
        part.GetDirtyRect(r, i);
        out.push_back(r);
    }
    return out;
}

// True only for exactly one rectangle equal to the 640x480 screen.
bool IsWholeScreen(const std::vector<RECT>& rects) {
    return rects.size() == 1 && rects[0].left == 0 && rects[0].top == 0 && rects[0].right == 640 &&
           rects[0].bottom == 480;
}

// A picture with a distinct colour per cell of a columns x rows grid, and a
// gradient inside each cell.
std::unique_ptr<CDIBSurface> GridPicture(int w, int h, int columns, int rows, int bpp) {
    auto s = kit::MakeSurface(w, h, bpp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Cell index is row * columns + column. For example, in a 200x100 picture with 4x2
            // cells, pixel (150,50) lands in cell (50 * 2 / 100) * 4 + 150 * 4 / 200 = 1 * 4 + 3 =
            // 7.
            int cell = (y * rows / h) * columns + x * columns / w;
            DWORD v = static_cast<DWORD>(((cell * 40 + 30) << 16) | ((x * 255 / w) << 8) | (y * 255 / h));
            // 16-bit surfaces get the same colour packed as 565; 32-bit ones take the packed value
            // directly.
            kit::Put(*s, x, y, bpp == 16 ? static_cast<DWORD>(ColorTo565(RGB(v >> 16, v >> 8, v))) : v);
        }
    return s;
}

}  // namespace

TEST(Widget, AddingMarksNothingWhileRemovingAndHidingRedrawTheScreen) {
    CWidget root;
    CProbePart a, b;
    root.AddChild(&a);
    root.AddChild(&b);
    // Adding children marks nothing dirty.
    EXPECT_EQ(root.GetDirtyRectCount(), 0);
    // Hiding a child marks the whole screen.
    root.HideChild(&a);
    EXPECT_TRUE(IsWholeScreen(DirtyRects(root)));
    root.DrawDirty(nullptr);
    EXPECT_EQ(a.draws, 0);  // hidden: never drawn
    EXPECT_EQ(b.draws, 1);
    // Hiding an already hidden child is not a change and marks nothing.
    root.HideChild(&a);  // no change, nothing marked
    EXPECT_EQ(root.GetDirtyRectCount(), 0);
    // A hidden child's rectangles still reach the parent.
    a.dirty = RECT{10, 10, 20, 20};
    EXPECT_EQ(DirtyRects(root).size(), 1u);
    root.DrawDirty(nullptr);
    // Removing a child marks the whole screen again.
    root.RemoveChild(&b);
    EXPECT_TRUE(IsWholeScreen(DirtyRects(root)));
    root.RemoveAllChildren();
    root.DrawDirty(nullptr);
    EXPECT_EQ(root.GetChildCount(), 0);
}

TEST(Widget, AnEmptyWidgetReportsItsOwnRectanglesUntilDrawn) {
    CWidget root, inner;
    root.AddChild(&inner);
    inner.AddDirtyRect(5, 6, 7, 8);
    auto rects = DirtyRects(root);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].left, 5);
    // Reading the rectangles a second time gives the same single rectangle, not a duplicate.
    EXPECT_EQ(DirtyRects(root).size(), 1u);  // asking again adds nothing
    // Drawing the dirty areas clears the inner widget's rectangles, and with them the root's.
    root.DrawDirty(nullptr);
    EXPECT_EQ(inner.GetDirtyRectCount(), 0);
    EXPECT_EQ(root.GetDirtyRectCount(), 0);
}

TEST(Widget, UpdateToleratesChildrenAddedOrRemovedByTheirOwnCode) {
    CWidget root;
    CProbePart first, second, third, added;
    root.AddChild(&first);
    root.AddChild(&second);
    root.AddChild(&third);
    // The frozen third child is skipped by Update until the first child's code unfreezes it.
    root.FreezeChild(&third);
    first.onUpdate = [&] {
        root.RemoveChild(&first);
        root.RemoveChild(&second);
        root.AddChild(&added);
        root.UnfreezeChild(&third);
    };
    root.Update();
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 0);  // removed before its turn
    EXPECT_EQ(third.updates, 1);   // unfrozen before its turn
    EXPECT_EQ(added.updates, 0);   // added during the walk: from the next update on
    // Of the four children only third and added remain.
    EXPECT_EQ(root.GetChildCount(), 2);
    first.onUpdate = nullptr;
    root.Update();
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(added.updates, 1);
    // Clearing everything from inside a walk is safe too.
    added.onUpdate = [&] { root.RemoveAllChildren(); };
    root.Update();
    EXPECT_EQ(root.GetChildCount(), 0);
    // Removing all children also drops the frozen state of third.
    EXPECT_FALSE(root.IsChildFrozen(&third));
}

TEST(FrameWidget, AlphaZeroDrawsNothingBelow255BlendsFrom255Copies) {
    kit::CPinnedCpu cpu(false, false);
    CBlendTables::BuildAll();
    // Black over grey 200: the flooring blend moves every channel by at least one.
    auto black = kit::MakeSurface(4, 4, 32);
    struct Case {
        int alpha;
        DWORD expected;
    };
    // Alpha 0 or below leaves the grey; 255 and above copy black. The values in between match
    // floor(200 * (256 - alpha) / 256): 1 gives 199 (0xC7), 128 gives 100 (0x64) and 254 gives 1.
    const Case cases[] = {{0, 0xC8C8C8}, {-5, 0xC8C8C8}, {1, 0xC7C7C7}, {128, 0x646464},
                          {254, 0x010101}, {255, 0x000000}, {256, 0x000000}, {1000, 0x000000}};
    for (const auto& c : cases) {
        auto target = kit::MakeSurface(8, 8, 32);
        kit::PutAll(*target, 0xC8C8C8);
        CFrameWidget frame;
        frame.SetImage(black.get());
        frame.DrawAll(target.get());
        // A frame given an image but no position draws nothing.
        EXPECT_EQ(kit::Get(*target, 3, 3), 0xC8C8C8u);  // not placed yet: nothing shown
        frame.SetPosition(2, 2);
        frame.SetAlpha(c.alpha);
        frame.DrawAll(target.get());
        EXPECT_EQ(kit::Get(*target, 3, 3) & 0xFFFFFF, c.expected) << c.alpha;
        // Pixel (1,1) lies outside the 4x4 image placed at (2,2), so it stays grey.
        EXPECT_EQ(kit::Get(*target, 1, 1), 0xC8C8C8u);
    }
}

TEST(FrameWidget, ReleasingOrReplacingTheImageRedrawsItsArea) {
    auto picture = kit::MakeSurface(10, 10, 32);
    CFrameWidget frame;
    frame.SetImage(picture.get());
    frame.SetPosition(100, 50);
    // The dirty rectangles from the first SetImage and SetPosition are cleared, so only the second
    // SetImage's marking is checked.
    frame.GetRegion().Clear();
    frame.SetImage(picture.get());  // borrowed: the caller's surface survives
    auto rects = DirtyRects(frame);
    ASSERT_EQ(rects.size(), 1u);
    // The marked area is the image's place: 10x10 at (100,50), so it runs from x 100 and ends at y
    // 60.
    EXPECT_EQ(rects[0].left, 100);
    EXPECT_EQ(rects[0].bottom, 60);
    EXPECT_TRUE(picture->IsValid());
    int w = 0, h = 0;
    frame.GetImageSize(w, h);
    EXPECT_EQ(w, 10);
    // Releasing the image drops its size to 0 but leaves the caller's surface valid.
    frame.ReleaseImage();
    frame.GetImageSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_TRUE(picture->IsValid());
    // Operations that need an image do nothing without one.
    frame.GetRegion().Clear();
    frame.SetPosition(1, 1);
    frame.SetDestRect(0, 0, 5, 5);
    frame.FillImage(0);
    // With no image, moving, setting a destination and filling mark nothing.
    EXPECT_EQ(frame.GetDirtyRectCount(), 0);
}

TEST(FrameWidget, ANewImageStartsWithoutTheFlip) {
    textkit::WithApp(32, [](CTestApp&, CChangeDisplayDDraw&) {
        auto picture = kit::MakeSurface(8, 8, 32);
        kit::PutAll(*picture, 0x123456);
        CFlipSprite flip;
        CFrameWidget frame;
        frame.SetFlipSprite(&flip);
        frame.SetImage(picture.get());
        frame.SetPosition(0, 0);
        // Setting an angle turns on the flip sprite for the current image.
        frame.SetFlipAngle(300);
        ASSERT_TRUE(frame.IsFlipActive());
        for (int made = 0; made < 2; ++made) {
            if (made == 0) {
                ASSERT_TRUE(frame.CreateImage(4, 4));
            } else {
                EXPECT_FALSE(frame.LoadImage("none.bmp", false));
            }
            // Both CreateImage and a failed LoadImage turn the flip off, but keep the stored
            // angle.
            EXPECT_FALSE(frame.IsFlipActive()) << made;
            EXPECT_EQ(frame.GetFlipAngle(), 300) << made;
        }
        // The new image draws plainly once placed.
        ASSERT_TRUE(frame.CreateImage(4, 4));
        // On the 32-bit target this value reads back with red and blue swapped: 0x0000FF becomes
        // 0xFF0000.
        frame.FillImage(0x0000FF);
        frame.SetPosition(2, 2);
        auto target = kit::MakeSurface(8, 8, 32);
        frame.DrawAll(target.get());
        EXPECT_EQ(kit::Get(*target, 2, 2) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(kit::Get(*target, 5, 5) & 0xFFFFFF, 0xFF0000u);
        // The 4x4 image at (2,2) covers pixels 2 to 5, so (6,6) is left untouched.
        EXPECT_EQ(kit::Get(*target, 6, 6), 0u);
    });
}

TEST(Sprite, CellsOfAGridAndTheirPlace) {
    auto picture = GridPicture(200, 100, 4, 2, 32);
    auto target = kit::MakeSurface(640, 480, 32);
    CSprite sprite;
    // A 200x100 picture cut into 4x2 cells gives 50x50 cells; cell (3,1) is the source area from
    // (150,50) to (200,100).
    sprite.SetImage(picture.get(), 4, 2);
    sprite.SetCell(3, 1);
    sprite.SetPosition(300, 200);
    RECT source, dest;
    sprite.GetLoadedFrame()->GetSourceRect(source);
    sprite.GetDestRect(dest);
    EXPECT_EQ(source.left, 150);
    EXPECT_EQ(source.top, 50);
    EXPECT_EQ(source.right, 200);
    EXPECT_EQ(source.bottom, 100);
    // The destination is one cell in size at (300,200), so it ends at (350,250).
    EXPECT_EQ(dest.right, 350);
    EXPECT_EQ(dest.bottom, 250);
    int cw = 0, ch = 0;
    sprite.GetCellSize(cw, ch);
    EXPECT_EQ(cw, 50);
    sprite.DrawAll(target.get());
    EXPECT_EQ(kit::Get(*target, 300, 200), kit::Get(*picture, 150, 50));
    EXPECT_EQ(kit::Get(*target, 349, 249), kit::Get(*picture, 199, 99));
    // Column 350 lies just past the drawn cell and stays 0.
    EXPECT_EQ(kit::Get(*target, 350, 200), 0u);
    // A grid of 0 counts as 1.
    sprite.SetImage(picture.get(), 0, 0);
    sprite.GetCellSize(cw, ch);
    EXPECT_EQ(cw, 200);
    EXPECT_EQ(ch, 100);
}

TEST(Sprite, CrossFadeShowsTheCurrentCellAtZeroAndTheOtherAt256) {
    kit::CPinnedCpu cpu(false, false);
    CBlendTables::BuildAll();
    auto picture = GridPicture(40, 20, 2, 1, 32);
    for (int level : {0, 256}) {
        auto target = kit::MakeSurface(40, 40, 32);
        CSprite sprite;
        sprite.SetImage(picture.get(), 2, 1);
        // At level 0 the fade shows the current cell, column 0; at 256 it shows cell 1, which is
        // 20 pixels to the right in this 40x20 picture.
        sprite.StartCellFade(1, 0, level);
        sprite.Draw(target.get(), 0, 0, 640, 480);
        EXPECT_EQ(kit::Get(*target, 5, 5), kit::Get(*picture, level == 0 ? 5 : 25, 5)) << level;
        int column = -1, row = -1;
        sprite.GetCell(column, row);
        // After drawing, the sprite still reports column 0 as its cell, has alpha 256 and has no
        // dirty rectangles left.
        EXPECT_EQ(column, 0);  // the current cell is put back
        EXPECT_EQ(sprite.GetAlpha(), 256);
        EXPECT_EQ(sprite.GetDirtyRectCount(), 0);
    }
}

TEST(Widget, DrawingTheDirtyRectanglesEqualsDrawingEverything) {
    kit::CPinnedCpu cpu(false, false);
    CBlendTables::BuildAll();
    for (int bpp : {16, 32}) {
        auto background = GridPicture(640, 480, 8, 6, bpp);
        auto cells = GridPicture(160, 80, 4, 2, bpp);
        // The dirty surface keeps its pixels from step to step and gets only DrawDirty; the full
        // surface is cleared and redrawn whole each step. Equal hashes mean the dirty rectangles
        // covered every change.
        auto dirty = kit::MakeSurface(640, 480, bpp);
        auto full = kit::MakeSurface(640, 480, bpp);

        CWidget root, group;
        CFrameWidget back;
        back.SetImage(background.get());
        back.SetPosition(0, 0);
        CSprite s1, s2, s3;
        s1.SetImage(cells.get(), 4, 2);
        s2.SetImage(cells.get(), 4, 2);
        s3.SetImage(cells.get(), 4, 2);
        s1.SetPosition(50, 60);
        s2.SetPosition(300, 100);
        s3.SetPosition(500, 400);
        s2.SetAlpha(128);
        CColorFillPart fill;
        fill.SetRect(20, 300, 120, 340);
        fill.SetColor(RGB(200, 10, 10));
        root.AddChild(&back);
        root.AddChild(&group);
        root.AddChild(&fill);
        group.AddChild(&s1);
        group.AddChild(&s2);
        root.AddChild(&s3);
        // Marking everything makes the first DrawDirty paint the whole dirty surface, so it starts
        // out equal to a full draw.
        root.InvalidateAll();

        const std::function<void()> changes[] = {
            [] {},
            [&] { s1.SetPosition(70, 90); },
            [&] { s2.SetCell(2, 1); },
            [&] { s3.SetPosition(610, 460); },  // partly off the screen
            [&] { group.HideChild(&s1); },
            [&] { s2.StartCellFade(1, 0, 100); },
            [&] { s2.StartCellOverlay(3, 1, 200); },
            [&] { fill.SetRect(0, 0, 30, 30); },
            [&] { s1.SetClipRect(0, 0, 80, 480); group.ShowChild(&s1); },
            [&] { s2.StopCellFade(); s2.SetAlpha(256); },
            [&] { root.RemoveChild(&fill); },
            [&] { s3.SetDestRect(100, 100, 300, 200); },  // stretched
            [&] { fill.SetColor(0); back.SetSourceRect(0, 0, 320, 240); back.SetDestRect(0, 0, 640, 480); },
        };
        int step = 0;
        for (const auto& change : changes) {
            change();
            root.Update();
            full->Fill(0);
            root.DrawAll(full.get());
            root.DrawDirty(dirty.get());
            // ASSERT stops at the first step that differs, so later steps do not compare against a
            // surface that is already wrong.
            ASSERT_EQ(pictures::HashAll(*dirty), pictures::HashAll(*full)) << bpp << " step " << step;
            ++step;
        }
        pictures::SaveBmp(*dirty, pictures::GetPictureDir() + "/widget_tree_" + std::to_string(bpp) + ".bmp");
    }
}
