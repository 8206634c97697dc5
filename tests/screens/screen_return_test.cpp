// Screens that the adventure scene calls on top of itself (the save and load
// pages, the options page, the dictionary through a word link) give back a
// scene that shows whole in the first picture after the return: the picture
// once things have settled is the one the player left.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/game_state.h"
#include "engine/glossary.h"
#include "engine/scene_script.h"
#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "game/text_history.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "platform/encoding.h"
#include "platform/headless/headless_window_system.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/test_app.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/script_writer.h"

namespace {

// A story message that holds the sample glossary's last word, shown in the
// adventure scene until it has typed in.
CAdvScene* ShowLinkMessage(CGameRunner& r, CGlossaryEntry& word) {
    CGlossary words;
    if (!words.Load() || words.GetCount() < 1) return nullptr;
    word = words.GetEntries().back();
    RawScriptFile script;
    RawScriptRecord message;
    message.code = 3;
    message.SetString(0, Utf8ToSjis("ここに") + word.text + Utf8ToSjis("がある"));
    message.link[0] = 2;
    script.records.push_back(message);
    RawScriptRecord end;
    end.code = 33;
    script.records.push_back(end);
    if (!demo::WriteDataFile(r.Folder().GetPath(), "scr\\link_test", script.ToBytes())) return nullptr;

    CTextHistory::Global().Clear();
    r.Frame(2);
    r.Game().GetGameState()->SetValue(2, 40);  // the schedule waits
    r.MoveMouse(320, 200);
    r.Switcher().RequestScene(kScreenGame);
    if (!r.WaitForScreen(kScreenGame)) return nullptr;
    CGameSceneHost* host = CGameSceneHost::GetCurrentHost();
    if (!host) return nullptr;
    CAdvScene* adv = host->GetAdvScene();
    StartSceneScript(*adv, "scr\\link_test");
    host->RequestGameScene(kGameSceneAdventure);
    if (!r.FrameUntil([&] { return adv->IsMessageShown() && !adv->GetMessageText().IsBusy(); }, 300)) return nullptr;
    return adv;
}

// The picture once the pointer rests where nothing reacts to it, all but the
// corner where the waiting mark turns.
std::uint64_t SettledPicture(CGameRunner& r) {
    r.MoveMouse(320, 200);
    r.Frame(40);
    CSurfaceBase& screen = *r.Game().GetScreen()->GetBackBuffer();
    std::uint64_t hash = 0;
    for (const RECT& part : {RECT{0, 0, 640, 415}, RECT{0, 415, 600, 450}, RECT{0, 450, 640, 480}})
        hash = hash * 1099511628211ULL ^ pictures::HashRegion(screen, part);
    return hash;
}

void RightClick(CGameRunner& r) {
    r.MoveMouse(320, 200);
    Headless().Click(3);
}

}  // namespace

TEST(ScreenReturn, TheAdventureSceneShowsWholeBackFromTheMenuPages) {
    for (int screen : {kScreenSave, kScreenLoad, kScreenOptions}) {
        CGameRunner runner;
        runner.Run([&](CGameRunner& r) {
            CGlossaryEntry word;
            ASSERT_NE(ShowLinkMessage(r, word), nullptr);
            const std::uint64_t before = SettledPicture(r);
            r.SaveFrame("return_adv_before_" + std::to_string(screen));
            r.Switcher().CallSceneKeeping(screen);  // as the system bar does
            ASSERT_TRUE(r.WaitForScreen(screen, 10));
            r.Frame(40);
            RightClick(r);
            ASSERT_TRUE(r.WaitForScreen(kScreenGame, 20));
            const std::uint64_t after = SettledPicture(r);
            r.SaveFrame("return_adv_after_" + std::to_string(screen));
            EXPECT_EQ(after, before) << screen;
        });
    }
}

TEST(ScreenReturn, TheAdventureSceneShowsWholeBackFromAWordLink) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGlossaryEntry word;
        CAdvScene* adv = ShowLinkMessage(r, word);
        ASSERT_NE(adv, nullptr);
        ASSERT_FALSE(adv->GetMessageText().GetLinks().empty());
        const CTextPanel::WordLink link = adv->GetMessageText().GetLinks().front();
        const std::uint64_t before = SettledPicture(r);
        r.SaveFrame("return_link_before");
        r.ClickAt((link.left + link.right) / 2, (link.top + link.bottom) / 2);
        ASSERT_TRUE(r.WaitForScreen(kScreenDicWord, 30));
        r.Frame(40);
        RightClick(r);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 30));
        const std::uint64_t after = SettledPicture(r);
        r.SaveFrame("return_link_after");
        EXPECT_EQ(after, before);
    });
}
