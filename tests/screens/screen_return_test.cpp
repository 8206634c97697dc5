// Screens that the adventure scene calls on top of itself (the save and load
// pages, the options page, the dictionary through a word link) give back a
// scene that shows whole in the first picture after the return: the picture
// that ends the return's transition is the one the player left.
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
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "platform/encoding.h"
#include "platform/headless/headless_window_system.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/test_app.h"
#include "tests/support/word_link_kit.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/script_writer.h"

namespace {

std::uint64_t HashScreen(CGameRunner& r) {
    CSurfaceBase& screen = *r.Game().GetScreen()->GetBackBuffer();
    std::uint64_t hash = 0;
    // All but the corner where the waiting mark turns.
    for (const RECT& part : {RECT{0, 0, 640, 415}, RECT{0, 415, 600, 450}, RECT{0, 450, 640, 480}})
        hash = hash * 1099511628211ULL ^ pictures::HashRegion(screen, part);
    return hash;
}

// The picture once the pointer rests where nothing reacts to it.
std::uint64_t SettledPicture(CGameRunner& r) {
    r.MoveMouse(320, 200);
    r.Frame(40);
    return HashScreen(r);
}

// The first picture after the return: the frame that ends the return's
// transition, with nothing stepped after it.
std::uint64_t FirstPictureBack(CGameRunner& r, int limit) {
    CSceneManager& manager = *r.Game().GetSceneManager();
    bool ended = r.FrameUntil(
        [&] { return r.GetScreenId() == kScreenGame && manager.GetState() == CSceneManager::kIdle; }, limit);
    EXPECT_TRUE(ended) << "the return's transition did not end";
    return HashScreen(r);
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
            ASSERT_NE(ShowWordLinkMessage(r, word), nullptr);
            const std::uint64_t before = SettledPicture(r);
            r.SaveFrame("return_adv_before_" + std::to_string(screen));
            r.Switcher().CallSceneKeeping(screen);  // as the system bar does
            ASSERT_TRUE(r.WaitForScreen(screen, 10));
            r.Frame(40);
            RightClick(r);
            const std::uint64_t after = FirstPictureBack(r, 40);
            r.SaveFrame("return_adv_after_" + std::to_string(screen));
            EXPECT_EQ(after, before) << screen;
        });
    }
}

TEST(ScreenReturn, TheAdventureSceneShowsWholeBackFromAWordLink) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGlossaryEntry word;
        CAdvScene* adv = ShowWordLinkMessage(r, word);
        ASSERT_NE(adv, nullptr);
        ASSERT_FALSE(adv->GetMessageText().GetLinks().empty());
        const CTextPanel::WordLink link = adv->GetMessageText().GetLinks().front();
        const std::uint64_t before = SettledPicture(r);
        r.SaveFrame("return_link_before");
        r.ClickAt((link.left + link.right) / 2, (link.top + link.bottom) / 2);
        ASSERT_TRUE(r.WaitForScreen(kScreenDicWord, 30));
        r.Frame(40);
        RightClick(r);
        const std::uint64_t after = FirstPictureBack(r, 50);
        r.SaveFrame("return_link_after");
        EXPECT_EQ(after, before);
    });
}
