#include <gtest/gtest.h>

#include <string>

#include "engine/game_state.h"
#include "engine/scene_script.h"
#include "engine/sound_manager.h"
#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "game/system_config.h"
#include "game/text_history.h"
#include "graphics/scene_manager.h"
#include "graphics/screen.h"
#include "platform/encoding.h"
#include "tests/support/game_runner.h"
#include "tests/support/test_app.h"
#include "tools/datagen/demo/adventure.h"

namespace {

// The game on screen 20 with the adventure scene current and the sample
// scenario started.
struct AdvKit {
    explicit AdvKit(CGameRunner& runner) : r(runner) {
        CTextHistory::Global().Clear();
        r.Frame(2);
        r.Switcher().RequestScene(kScreenGame);
        EXPECT_TRUE(r.WaitForScreen(kScreenGame));
        host = CGameSceneHost::GetCurrentHost();
        adv = host->GetAdvScene();
        StartSceneScript(*adv, demo::kAdvScript);
        host->RequestGameScene(kGameSceneAdventure);
        Idle();
    }
    CGameState& State() { return *r.Game().GetGameState(); }
    CSystemConfig& Options() { return *r.Game().GetSystemConfig(); }
    // Frames until no screen transition runs.
    void Idle() {
        r.FrameUntil([&] { return r.Game().GetSceneManager()->GetState() == CSceneManager::kIdle; }, 60);
    }
    // Frames until the next message stands fully typed and waits for a click.
    bool UntilWaiting(int limit = 200) {
        return r.FrameUntil([&] { return adv->IsMessageShown() && !adv->GetMessageText().IsBusy(); }, limit);
    }
    void Left() {
        Headless().Click(1);
        r.Frame(2);
    }
    void Right() {
        Headless().Click(3);
        r.Frame(2);
    }
    std::string Newest() { return CTextHistory::Global().GetText(0); }
    CGameRunner& r;
    CGameSceneHost* host = nullptr;
    CAdvScene* adv = nullptr;
};

std::string Sjis(int message) { return Utf8ToSjis(demo::kAdvMessages[message]); }

}  // namespace

TEST(AdvScene, PlaysTheSampleScenarioWithClicksHistoryAndHiddenWindow) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        AdvKit kit(r);
        r.MoveMouse(320, 200);
        // The first message types in once the window has slid in.
        ASSERT_TRUE(r.FrameUntil([&] { return kit.adv->IsMessageShown() && kit.adv->GetFrameBars().IsShown(); }));
        r.Frame(6);
        ASSERT_TRUE(kit.adv->GetMessageText().IsBusy());
        r.SaveFrame("adv_typing");
        EXPECT_EQ(kit.Newest(), Sjis(0));
        // A click while typing shows the whole message and does not step.
        const int position = kit.State().GetValue(12);
        kit.Left();
        EXPECT_FALSE(kit.adv->GetMessageText().IsBusy());
        EXPECT_EQ(kit.State().GetValue(12), position);
        EXPECT_EQ(CTextHistory::Global().GetCount(), 1);
        // The next click steps to the second message and records where it is.
        kit.Left();
        EXPECT_EQ(kit.Newest(), Sjis(1));
        EXPECT_EQ(kit.State().GetValue(10), position);
        EXPECT_EQ(kit.State().GetValue(11), position);
        EXPECT_EQ(kit.State().GetValue(12), position + 1);
        EXPECT_TRUE(kit.adv->GetReadFlags()->IsRead(position));
        ASSERT_TRUE(kit.UntilWaiting());
        // Wheel up: the first page is the previous message.
        Headless().Wheel(1);
        r.Frame(2);
        ASSERT_TRUE(kit.adv->IsHistoryOpen());
        EXPECT_EQ(kit.adv->GetHistoryIndex(), 1);
        // Back is disabled on the oldest record.
        EXPECT_EQ(kit.adv->GetFrameBars().GetSystemBar()->GetButton(2).GetState(), CButton::kDisabled);
        r.Frame(3);
        r.SaveFrame("adv_history");
        // Wheel down past the newest page leaves the history.
        Headless().Wheel(-1);
        r.Frame(2);
        EXPECT_FALSE(kit.adv->IsHistoryOpen());
        EXPECT_EQ(kit.adv->GetFrameBars().GetSystemBar()->GetButton(3).GetState(), CButton::kDisabled);
        // A right click hides the window with a 5-frame transition; the next
        // click only shows it again.
        kit.Right();
        EXPECT_TRUE(kit.adv->IsUiHidden());
        kit.Idle();
        r.Frame(2);
        r.SaveFrame("adv_hidden");
        kit.Left();
        EXPECT_FALSE(kit.adv->IsUiHidden());
        EXPECT_EQ(kit.Newest(), Sjis(1));
        kit.Idle();
        // On to the end: the scene asks its host for the flow.
        kit.Left();
        ASSERT_TRUE(kit.UntilWaiting());
        EXPECT_EQ(kit.Newest(), Sjis(2));
        kit.Left();
        EXPECT_TRUE(r.FrameUntil([&] { return kit.host->GetCurrentType() == kGameSceneFlow; }, 60));
    });
}
