/*
 * Runs the training scenes inside the real game through training_kit: each test enters the in-game
 * host, opens a scene type on it (7 is the training period, 8 the visit choice, 9 the result, 10
 * the summary) and drives it with headless mouse moves, clicks, keys and frames. The checks follow
 * each scene's stages, the frame rate it sets, the state values it writes and the frame on which
 * the host goes back to the flow scene. SaveFrame keeps pictures at the points of interest. In the
 * visit scene, 140+t holds trainee t's kind, 149+t whether t was visited and 157 the pick; in the
 * summary, 110+t holds a comment number and 115 the pick.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/frame_limiter.h"
#include "game/adv_scene.h"
#include "game/text_history.h"
#include "game/training_result_scene.h"
#include "game/training_scene.h"
#include "game/training_summary_scene.h"
#include "game/training_visit_scene.h"
#include "tests/game/training_kit.h"
#include "tests/support/surface_pictures.h"

using namespace training_kit;

namespace {

// The frame limiter's current rate, cast to int; the period scene raises it while a fast button is
// held.
int Fps(CGameRunner& r) { return static_cast<int>(r.Game().GetFrameLimiter()->GetFps()); }

}  // namespace

TEST(TrainingPeriod, RunsItsStagesAndReturnsToTheFlow) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        SetValues(r, {{221, 1}});
        auto* scene = Open<CTrainingScene>(r, host, 7);
        ASSERT_NE(scene, nullptr);
        // Six frames in, the first trainee window is still sliding into place.
        r.Frame(6);
        EXPECT_TRUE(scene->IsSliding(0));
        r.SaveFrame("training_period_sliding");
        int frames = 0;
        // The loop stops at stage 9 or after 100 frames; the normal rate of 30 must hold
        // throughout.
        while (scene->GetStage() < 9 && frames < 100) {
            r.Frame(1);
            ++frames;
        }
        EXPECT_EQ(Fps(r), 30);
        ASSERT_EQ(scene->GetStage(), 9);
        EXPECT_EQ(scene->GetBannerStep(), 2);
        // The first trainee's animation has started and steps through its cells.
        CAnimeObject& anime = scene->GetWindow(0).animation;
        EXPECT_TRUE(anime.IsPlaying());
        std::set<int> cells;
        // Twelve frames of cell numbers; at least two different ones show the animation is
        // advancing rather than paused.
        for (int i = 0; i < 12; ++i) {
            cells.insert(anime.GetCurrentCell());
            r.Frame(1);
        }
        EXPECT_GE(cells.size(), 2u);
        // At banner step 6 the label is fully opaque.
        r.FrameUntil([&] { return scene->GetBannerStep() == 6; }, 40);
        EXPECT_EQ(scene->GetLabel().GetAlpha(), 256);
        r.SaveFrame("training_period_banner");
        // Without a held button the scene leaves once every animation has run out.
        EXPECT_TRUE(r.FrameUntil([&] { return host->GetCurrentType() == kGameSceneFlow; }, 80));
    });
}

TEST(TrainingPeriod, HoldingTheRightButtonRunsAt120FramesASecond) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        auto* scene = Open<CTrainingScene>(r, host, 7);
        ASSERT_NE(scene, nullptr);
        // The mouse is placed and one frame run at the normal 30 before button 3 is pressed; three
        // frames later the rate is 120.
        r.MoveMouse(320, 240);
        r.Frame(1);
        EXPECT_EQ(Fps(r), 30);
        Headless().ButtonDown(3);
        r.Frame(3);
        EXPECT_EQ(Fps(r), 120);
        // Every frame until the scene leaves, at most 200, must run at 120.
        bool alwaysFast = true;
        int frames = 0;
        while (host->GetCurrentType() == kGameSceneTraining && frames < 200) {
            alwaysFast = alwaysFast && Fps(r) == 120;
            r.Frame(1);
            ++frames;
        }
        EXPECT_TRUE(alwaysFast);
        EXPECT_EQ(host->GetCurrentType(), kGameSceneFlow);
        // Leaving puts the rate back.
        EXPECT_EQ(Fps(r), 30);
        Headless().ButtonUp(3);
        r.Frame(1);
    });
}

TEST(TrainingVisit, PicksAnUnvisitedTrainee) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        // Trainee 1 was visited; trainee 2 has a flag set; a kind outside 0..8 has no picture.
        SetValues(r, {{140, 2}, {141, 8}, {142, 12}, {143, 0}, {150, 1}, {155, 1}});
        auto* scene = Open<CTrainingVisitScene>(r, host, 8);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetStatusMode(0), CTrainingVisitScene::kStatusBreathe);
        EXPECT_EQ(scene->GetStatusMode(1), CTrainingVisitScene::kStatusNone);
        EXPECT_EQ(scene->GetStatusMode(2), CTrainingVisitScene::kStatusHop);
        EXPECT_NE(scene->GetKindImage(1).GetImage(), nullptr);
        EXPECT_EQ(scene->GetKindImage(2).GetImage(), nullptr);
        // (400, 100) lies over trainee 0: hovering lights it, fades its first panel to alpha 0 and
        // its second window up to 256.
        r.MoveMouse(400, 100);
        r.Frame(3);
        EXPECT_TRUE(scene->IsHighlighted(0));
        EXPECT_EQ(scene->GetWindow(0).panel.GetAlpha(), 0);
        EXPECT_EQ(scene->GetSecondWindow(0).GetAlpha(), 256);
        r.SaveFrame("training_visit_hover");
        r.MoveMouse(400, 300);  // trainee 1: visited already
        r.Frame(3);
        EXPECT_FALSE(scene->IsHighlighted(0));
        EXPECT_FALSE(scene->IsHighlighted(1));
        // A click on a visited trainee leaves the host on the visit scene.
        r.Click();
        r.Frame(3);
        EXPECT_EQ(host->GetCurrentType(), kGameSceneTraining + 1);
        // Clicking trainee 0 stores the pick 0 in 157, marks it visited in 149 and returns to the
        // flow.
        r.ClickAt(400, 100);
        r.Frame(3);
        EXPECT_EQ(Value(r, 157), 0);
        EXPECT_EQ(Value(r, 149), 1);
        EXPECT_EQ(host->GetCurrentType(), kGameSceneFlow);
    });
}

TEST(TrainingVisit, WithEveryoneVisitedOnlyNoneEndsIt) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        // All four are visited and the pick is -1; clicks on each of the four windows leave both
        // unchanged.
        SetValues(r, {{149, 1}, {150, 1}, {151, 1}, {152, 1}, {157, -1}});
        auto* scene = Open<CTrainingVisitScene>(r, host, 8);
        ASSERT_NE(scene, nullptr);
        for (auto [x, y] : {std::pair{400, 100}, {400, 300}, {100, 100}, {100, 300}}) {
            r.ClickAt(x, y);
            r.Frame(3);
            EXPECT_EQ(host->GetCurrentType(), kGameSceneTraining + 1) << x << "," << y;
        }
        EXPECT_EQ(Value(r, 157), -1);
        r.SaveFrame("training_visit_all_visited");
        // A point inside the none button, whose corner is at (256, 452); choosing it stores 4 as
        // the pick.
        r.ClickAt(256 + 60, 452 + 12);
        r.Frame(3);
        EXPECT_EQ(Value(r, 157), 4);
        EXPECT_EQ(host->GetCurrentType(), kGameSceneFlow);
    });
}

TEST(TrainingResult, EndsByItselfAfter80Frames) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        auto* scene = Open<CTrainingResultScene>(r, host, 9);
        ASSERT_NE(scene, nullptr);
        r.Frame(10);
        r.SaveFrame("training_result");
        // After 80 counted frames the scene is still running.
        r.FrameUntil([&] { return scene->GetFrames() == 80; }, 100);
        EXPECT_FALSE(scene->IsDone());
        EXPECT_EQ(host->GetCurrentType(), kGameSceneTraining + 2);
        r.Frame(1);  // the 81st update asks for the flow, which the same frame's drawing brings in
        EXPECT_EQ(host->GetCurrentType(), kGameSceneFlow);
    });
}

TEST(TrainingResult, EnterHeldEndsIt) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        auto* scene = Open<CTrainingResultScene>(r, host, 9);
        ASSERT_NE(scene, nullptr);
        r.Frame(5);
        // Enter is held for three frames and the scene has handed back to the flow by the time it
        // is released.
        Headless().KeyDown(VK_RETURN);
        r.Frame(3);
        Headless().KeyUp(VK_RETURN);
        EXPECT_EQ(host->GetCurrentType(), kGameSceneFlow);
    });
}

TEST(TrainingSummary, HoverShowsTheCardAndCommentAndAClickPicks) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        // Comments: trainee 1 has number 5, trainee 2 one outside the twelve pictures.
        SetValues(r, {{110, 0}, {111, 5}, {112, 40}, {201, 7}, {206, 85}, {211, 120}});
        auto* scene = Open<CTrainingSummaryScene>(r, host, 10);
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(r.FrameUntil([&] { return scene->GetEntranceStep() == 3; }, 40));
        r.MoveMouse(212 + 40, 8 + 40);
        r.Frame(2);
        r.SaveFrame("training_summary_turning");
        EXPECT_EQ(scene->GetCommentShown(), 5);
        EXPECT_EQ(scene->GetCardTable().GetRequestedCard(), 2);
        // A second hover during the turn: the last one wins.
        r.MoveMouse(304 + 40, 8 + 40);
        // Trainee 2's button asks for card 3 while the turn to card 2 is still running.
        r.Frame(2);
        EXPECT_EQ(scene->GetCommentShown(), 5);  // number 40 has no picture
        r.FrameUntil([&] { return scene->GetCardTable().IsIdle(); }, 30);
        // The last hover wins: the turn ends on card 3.
        EXPECT_EQ(scene->GetCardTable().GetShownCard(), 3);
        r.MoveMouse(212 + 40, 8 + 40);
        r.Frame(2);
        r.FrameUntil([&] { return scene->GetCardTable().IsIdle(); }, 30);
        EXPECT_EQ(scene->GetCardTable().GetShownCard(), 2);
        r.Frame(1);
        r.SaveFrame("training_summary_card");
        // The first stat, 7, reads 0 0 7: the hundreds and tens digits are the
        // same picture, the units another; the second row (85) differs from both.
        CSurfaceBase& screen = BackBuffer(r);
        // Each digit is a 10 by 14 cell; the columns at 571, 583 and 595 are hundreds, tens and
        // units, and rows 248 and 268 are the first and second stats.
        const auto digit = [&](int x, int y) { return pictures::HashRegion(screen, RECT{x, y, x + 10, y + 14}); };
        EXPECT_EQ(digit(571, 248), digit(583, 248));
        EXPECT_NE(digit(583, 248), digit(595, 248));
        EXPECT_EQ(digit(571, 248), digit(571, 268));  // 085 starts with 0 too
        EXPECT_NE(digit(595, 248), digit(595, 268));
        // The click picks the hovered trainee 1, stored in 115.
        r.Click();
        r.Frame(3);
        EXPECT_EQ(Value(r, 115), 1);
        EXPECT_EQ(host->GetCurrentType(), kGameSceneFlow);
    });
}

TEST(TrainingSummary, TheStorysHistoryHoldsThePickUntilItIsLeft) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        // The global history is cleared and given one entry, so the wheel has something to open;
        // it is cleared again at the end.
        CTextHistory::Global().Clear();
        CTextHistory::Global().Add(3, "evening");
        auto* scene = Open<CTrainingSummaryScene>(r, host, 10);
        ASSERT_NE(scene, nullptr);
        CAdvScene* story = host->GetAdvScene();
        ASSERT_TRUE(r.FrameUntil([&] { return scene->GetEntranceStep() == 3 && story->GetFrameBars().IsShown(); }, 40));
        r.MoveMouse(212 + 40, 8 + 40);
        r.Frame(2);
        // A wheel turn over the summary opens the story's history.
        Headless().Wheel(1);
        r.Frame(2);
        ASSERT_TRUE(story->IsHistoryOpen());
        r.Frame(3);
        r.SaveFrame("training_summary_history");
        // The click leaves the history and picks nobody.
        SetValues(r, {{115, -1}});
        r.Click();
        r.Frame(3);
        EXPECT_FALSE(story->IsHistoryOpen());
        EXPECT_EQ(Value(r, 115), -1);
        EXPECT_NE(host->GetCurrentType(), kGameSceneFlow);
        // With the history closed, the next click picks trainee 1, still under the mouse.
        r.Click();
        r.Frame(3);
        EXPECT_EQ(Value(r, 115), 1);
        EXPECT_EQ(host->GetCurrentType(), kGameSceneFlow);
        CTextHistory::Global().Clear();
    });
}
