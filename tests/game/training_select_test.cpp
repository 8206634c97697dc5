#include <gtest/gtest.h>

#include "game/training_select_scene.h"
#include "tests/game/training_kit.h"

using namespace training_kit;

namespace {

// Four trainees able to take every kind but 7 and 8.
void SetStrongStats(CGameRunner& r) {
    for (int t = 0; t < 4; ++t) SetValues(r, {{200 + t, 85}, {205 + t, 70}, {210 + t, 85}, {222 + t, 1}});
    SetValues(r, {{220, 30}, {221, 0}});
}

}  // namespace

TEST(TrainingSelect, PicksForEveryTraineeThenFocusAndConfirm) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        SetStrongStats(r);
        auto* scene = Open<CTrainingSelectScene>(r, host, 6);
        ASSERT_NE(scene, nullptr);
        r.Frame(30);
        EXPECT_EQ(scene->GetSlideStep(), 4);
        r.SaveFrame("training_select_start");
        for (int t = 0; t < 4; ++t) {
            int x = 0, y = 0;
            CTrainingSelectScene::TraineeButtonRestPos(t, x, y);
            r.ClickAt(x + 40, y + 40);
            r.Frame(8);
            EXPECT_EQ(scene->GetCurrent(), t);
            CTrainingSelectScene::KindButtonPos(6, x, y);
            r.ClickAt(x + 70, y + 12);
            r.Frame(8);
            EXPECT_EQ(Value(r, 140 + t), 6);
        }
        r.SaveFrame("training_select_kinds_done");
        EXPECT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseFocus);
        r.ClickAt(120 + 92 * 2 + 40, 60);
        r.Frame(8);
        EXPECT_EQ(scene->GetPhase(), CTrainingSelectScene::kPhaseConfirm);
        EXPECT_EQ(Value(r, 148), 2);
        r.SaveFrame("training_select_confirm");
        r.ClickAt(351 + 60, 262 + 12);
        r.Frame(3);
        EXPECT_EQ(host->GetCurrentType(), kGameSceneFlow);
    });
}
