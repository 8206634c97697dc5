/*
 * Checks the screen factory: each id from 1 to 22 must yield a scene of the expected dynamic type
 * that is bound to the game. Mode-menu ids 8 to 16 must also preset state values 0 and 4 for the
 * extras pages. Relay ids must point three ids on, and host scenes must keep their own id. Ids
 * outside 1 to 22 must yield null. The second test checks that the relay draws black and holds
 * back its switch until the scene manager's transition has gone idle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "app/relay_scene.h"
#include "app/screen_factory.h"
#include "engine/game_state.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "screens/dic_contents_scene.h"
#include "screens/dic_word_scene.h"
#include "screens/logo_scene.h"
#include "screens/main_menu_scene.h"
#include "screens/mode_menu.h"
#include "screens/notice_scene.h"
#include "screens/title_scene.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"

TEST(ScreenFactory, MakesEachScreenAndPresetsTheExtrasPages) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameApp& game = r.Game();
        CGameState& state = *game.GetGameState();
        CScreenFactory factory(&game);
        struct Case {
            int id;
            const std::type_info& type;
            // The presets 55 and 77 written before each Create survive when the factory leaves a
            // value alone; id 9, for example, must overwrite them with 1 and 0.
            int value0, value4;  // after creation; value 4 starts at 77
        };
        const Case cases[] = {
            {1, typeid(CLogoScene), 55, 77},         {2, typeid(CNoticeScene), 55, 77},
            {3, typeid(CTitleScene), 55, 77},        {4, typeid(CMainMenuScene), 55, 77},
            {5, typeid(CModeMenu), 55, 77},          {6, typeid(CDicWordScene), 55, 77},
            {7, typeid(CDicContentsScene), 55, 77},  {8, typeid(CModeMenu), 1, 1},
            {9, typeid(CModeMenu), 1, 0},            {10, typeid(CModeMenu), 2, 0},
            {11, typeid(CModeMenu), 3, 77},          {12, typeid(CModeMenu), 4, 77},
            {13, typeid(CModeMenu), 5, 77},          {14, typeid(CModeMenu), 6, 77},
            {15, typeid(CModeMenu), 7, 77},          {16, typeid(CModeMenu), 8, 77},
            {17, typeid(CRelayScene), 55, 77},       {18, typeid(CRelayScene), 55, 77},
            {19, typeid(CRelayScene), 55, 77},       {20, typeid(CGameSceneHost), 55, 77},
            {21, typeid(CGameSceneHost), 55, 77},    {22, typeid(CGameSceneHost), 55, 77},
        };
        for (const Case& c : cases) {
            // The values are reset every round so that one id's presets cannot make the next id's
            // expectations pass.
            state.SetValue(0, 55);
            state.SetValue(4, 77);
            std::unique_ptr<CScene> scene(factory.Create(c.id));
            ASSERT_NE(scene, nullptr) << c.id;
            const CScene& made = *scene;  // typeid of a reference: no expression with effects
            EXPECT_EQ(typeid(made), c.type) << c.id;
            EXPECT_EQ(static_cast<CSceneBase*>(scene.get())->GetGame(), &game) << c.id;
            EXPECT_EQ(state.GetValue(0), c.value0) << c.id;
            EXPECT_EQ(state.GetValue(4), c.value4) << c.id;
            // Relay ids 17, 18 and 19 must target 20, 21 and 22, which are exactly the host ids of
            // the table.
            if (auto* relay = dynamic_cast<CRelayScene*>(scene.get())) {
                EXPECT_EQ(relay->GetTarget(), c.id + 3);
            }
            if (auto* host = dynamic_cast<CGameSceneHost*>(scene.get())) {
                EXPECT_EQ(host->GetScreenId(), c.id);
            }
        }
        // Ids 0 and 23 sit just outside the valid range, while -1 and 1000 lie far outside it.
        for (int id : {0, 23, -1, 1000}) EXPECT_EQ(factory.Create(id), nullptr) << id;
    });
}

TEST(ScreenFactory, TheRelayShowsBlackAndWaitsForARunningTransition) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(3);
        CSceneManager& manager = *r.Game().GetSceneManager();
        CScreenFactory factory(&r.Game());
        std::unique_ptr<CScene> relay(factory.Create(kScreenRelaySceneReplay));
        relay->Start(nullptr);
        // Start alone must already paint the back buffer black, sampled here at the centre pixel.
        EXPECT_EQ(pictures::GetRgb(*r.Game().GetScreen()->GetBackBuffer(), 320, 240), 0u);
        // Running (2), then finished (3): the relay waits.
        ASSERT_TRUE(manager.StartTransition(2, 2));
        // Taking the draw target is what lets the started transition run; the next assertion
        // depends on it.
        r.Game().GetDrawTarget();
        ASSERT_EQ(manager.GetState(), CSceneManager::kRunning);
        relay->Update(nullptr);
        EXPECT_EQ(r.Switcher().GetChangeState(), CSceneSwitcher::kNone);
        while (manager.GetState() == CSceneManager::kRunning) manager.Update();
        ASSERT_EQ(manager.GetState(), CSceneManager::kFinished);
        relay->Update(nullptr);
        EXPECT_EQ(r.Switcher().GetChangeState(), CSceneSwitcher::kNone);
        // A finished transition becomes idle only after one Draw and one Update, so the relay must
        // still be waiting here.
        manager.Draw();
        manager.Update();
        ASSERT_EQ(manager.GetState(), CSceneManager::kIdle);
        // Idle: it asks for its host and starts transition 2.
        relay->Update(nullptr);
        EXPECT_EQ(r.Switcher().GetChangeState(), CSceneSwitcher::kSwitch);
        EXPECT_EQ(r.Switcher().GetNextId(), kScreenGameSceneReplay);
        EXPECT_EQ(manager.GetState(), CSceneManager::kStarted);
        EXPECT_EQ(manager.GetEffect(), 2);
        // The requested switch and transition need frames to complete before the replay host
        // becomes the current screen.
        r.Frame(30);
        EXPECT_EQ(r.GetScreenId(), kScreenGameSceneReplay);
    });
}
