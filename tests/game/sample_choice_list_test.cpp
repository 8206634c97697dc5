// A choice list of the sample game's own story: five entries of a day, each
// row under the pointer highlighted alone, and no cell past the panel.
#include <gtest/gtest.h>

#include <string>

#include "game/choice_list_scene.h"
#include "game/game_scene_host.h"
#include "tests/game/training_kit.h"
#include "tests/support/surface_pictures.h"

using namespace training_kit;

TEST(SampleChoiceList, EachRowOfADayChoiceIsItsOwnAndStaysOnThePanel) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        CGameState& state = *r.Game().GetGameState();
        for (int k = 0; k < 5; ++k)
            state.SetText(CChoiceListScene::kFirstSlot + k, "obj\\x(day_001_020)" + std::to_string(k) + ".bmp");
        state.SetValue(CChoiceListScene::kCountValue, 5);
        state.SetValue(CChoiceListScene::kResultValue, -1);
        auto* scene = Open<CChoiceListScene>(r, host, kGameSceneChoice);
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->IsDecided());
        r.MoveMouse(600, 20);
        r.Frame(20);
        // Right of the cells the panel shows (the panel is 336 wide from x 152).
        const std::uint32_t panel = pictures::GetRgb(BackBuffer(r), 484, 120);
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(pictures::GetRgb(BackBuffer(r), 484, 136 + 32 * row + 14), panel) << "row " << row;
        // Every line of a row, from its top to the last line before the next,
        // highlights that row only (a button takes the pointer strictly inside).
        for (int row = 0; row < 5; ++row)
            for (int dy : {1, 14, 27}) {
                r.MoveMouse(300, 136 + 32 * row + dy);
                r.Frame(2);
                for (int k = 0; k < 5; ++k)
                    EXPECT_EQ(scene->GetButton(k).GetState() == CButton::kHover, k == row)
                        << "pointer on row " << row << " + " << dy << ", entry " << k;
            }
        r.MoveMouse(300, 136 + 32 * 2 + 14);
        r.Frame(2);
        r.SaveFrame("sample_day_choice");
    });
}
