/*
 * Exercises the transition manager over a headless display. Each test builds a widget tree with
 * one red full-screen fill, hands it to a manager as content and draws it once onto a 640x480
 * target. The test then starts effects, changes the fill and checks the progress values, the
 * pixels and the begin and end callbacks. Callbacks come from two tables in which only effect 2
 * has entries. Those entries append to a shared log that SetUp clears, so each test sees only its
 * own calls in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/change_display.h"
#include "graphics/blend_tables.h"
#include "graphics/color_fill_part.h"
#include "graphics/transition_manager.h"
#include "graphics/widget.h"
#include "tests/graphics/surface_kit.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/test_app.h"

namespace {

// The log of callback calls, in call order, that the tests compare against; SetUp empties it
// before every test.
std::vector<std::string> g_callbacks;
void Begin2() { g_callbacks.push_back("begin 2"); }
void End2() { g_callbacks.push_back("end 2"); }

class TransitionManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // The display is reset and the blend tables are built before any test draws, since the
        // cross-fade blends through those tables.
        ResetHeadlessDisplay();
        CBlendTables::BuildAll();
        g_callbacks.clear();
        // Only entry 2 is filled in; every other entry stays null, so effect 0 and numbers outside
        // the table add nothing to the log.
        m_Begin[2] = &Begin2;
        m_End[2] = &End2;
    }
    // Runs body with a display, a 640x480 display target and a red backdrop as content.
    template <class F>
    void WithContent(F body) {
        // Everything is built inside the app's callback, so the manager is destroyed when the body
        // returns and before Run returns; the restart test relies on this to see the destructor's
        // end callback.
        CTestApp app([&](CTestApp&) {
            CChangeDisplayDDraw changer;
            CSurface target;
            ASSERT_TRUE(target.Create(nullptr, 640, 480, false, true, 0));
            CWidget root;
            CColorFillPart fill;
            fill.SetRect(0, 0, 640, 480);
            fill.SetColor(RGB(255, 0, 0));
            root.AddChild(&fill);
            CTransitionManager manager;
            manager.SetCallbackTables(m_Begin, m_End);
            manager.SetContent(&root);
            // This first draw paints the red old look onto the target and leaves the root with no
            // dirty rectangles, which the first test checks.
            manager.DrawDirty(&target);
            body(manager, root, fill, target);
        });
        app.Run();
    }
    kit::CPinnedCpu m_Cpu{false, false};
    TransitionCallback m_Begin[kTransitionEffectCount] = {};
    TransitionCallback m_End[kTransitionEffectCount] = {};
};

}  // namespace

TEST_F(TransitionManagerTest, EffectZeroShowsTheChangeAtOnce) {
    WithContent([](CTransitionManager& manager, CWidget& root, CColorFillPart& fill, CSurface& target) {
        EXPECT_EQ(pictures::GetRgb(target, 10, 10), 0xFF0000u);
        EXPECT_EQ(root.GetDirtyRectCount(), 0);
        // Effect 0 returns false and runs nothing; it only marks the whole screen, so the next
        // Update and DrawDirty show the blue fill straight away.
        EXPECT_FALSE(manager.Start(0, 30));
        EXPECT_FALSE(manager.IsRunning());
        EXPECT_EQ(root.GetDirtyRectCount(), 1);  // the whole screen
        fill.SetColor(RGB(0, 0, 255));
        manager.Update();
        manager.DrawDirty(&target);
        EXPECT_EQ(pictures::GetRgb(target, 10, 10), 0x0000FFu);
        // A number outside the table acts as 0.
        EXPECT_FALSE(manager.Start(39, 30));
        EXPECT_FALSE(manager.Start(-1, 30));
        EXPECT_TRUE(g_callbacks.empty());
    });
    CTransitionManager empty;
    // Without content even effect 2 refuses to start and marks nothing.
    EXPECT_FALSE(empty.Start(2, 10));  // no content
    EXPECT_EQ(empty.GetDirtyRectCount(), 0);
}

TEST_F(TransitionManagerTest, ACrossFadeGoesFromTheOldLookToTheNew) {
    WithContent([](CTransitionManager& manager, CWidget&, CColorFillPart& fill, CSurface& target) {
        // Start calls effect 2's begin callback at once, before any Update.
        ASSERT_TRUE(manager.Start(2, 4));
        EXPECT_EQ(g_callbacks, (std::vector<std::string>{"begin 2"}));
        fill.SetColor(RGB(0, 0, 255));
        std::vector<int> progress;
        std::vector<std::uint32_t> pixels;
        // The cap of 20 stops the loop should the transition never end.
        while (manager.IsRunning() && progress.size() < 20) {
            manager.Update();
            EXPECT_EQ(manager.GetDirtyRectCount(), 1);
            manager.DrawDirty(&target);
            progress.push_back(manager.GetProgress());
            pixels.push_back(pictures::GetRgb(target, 320, 240));
            if (manager.GetProgress() == 128) {
                pictures::SaveBmp(target, pictures::GetPictureDir() + "/transition_manager_128.bmp");
            }
        }
        // With a length of 4, progress rises by 256 / 4 = 64 per update: 0, 64, 128, 192, 256. One
        // more update still reports 256, and after it IsRunning is false.
        EXPECT_EQ(progress, (std::vector<int>{0, 64, 128, 192, 256, 256}));
        EXPECT_EQ(pixels[0], 0xFF0000u);  // the old look
        // At progress 128 the red channel reads 0x7F and the blue one 0x80.
        EXPECT_EQ(pixels[2], 0x7F0080u);  // halfway
        EXPECT_EQ(pixels[4], 0x0000FFu);  // the new look, drawn whole
        EXPECT_EQ(g_callbacks, (std::vector<std::string>{"begin 2", "end 2"}));
        // Once the transition ends, the end callback has run and the captured new image has been
        // released.
        EXPECT_FALSE(manager.GetNewImage().IsValid());
    });
}

TEST_F(TransitionManagerTest, ARestartEndsTheRunningTransitionFirst) {
    WithContent([](CTransitionManager& manager, CWidget&, CColorFillPart&, CSurface&) {
        manager.Start(2, 10);
        // Starting while running first ends the running transition (end 2), then begins the new
        // one (begin 2).
        manager.Start(2, 10);
        // Effect 0 with length 0 only ends the running one; it has no begin callback of its own.
        manager.Start(0, 0);
        EXPECT_EQ(g_callbacks, (std::vector<std::string>{"begin 2", "end 2", "begin 2", "end 2"}));
        // Left running on purpose, so that destroying the manager has to end it.
        manager.Start(2, 10);
    });
    // Destroyed while running: the end callback still runs.
    EXPECT_EQ(g_callbacks.back(), "end 2");
    // Six entries: the four checked above, plus the begin from the last Start and the end from the
    // destructor.
    EXPECT_EQ(g_callbacks.size(), 6u);
}
