// Walking the sample game into the story and on to an in-game scene, as a
// player does: through the boot screens and the main menu, then a row of the
// flow controller's card.
#pragma once

#include <gtest/gtest.h>

#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "tests/support/game_runner.h"
#include "tests/support/test_app.h"

namespace in_game {

// The host of the story once screen 20 runs; null when it was not reached.
inline CGameSceneHost* ReachStory(CGameRunner& r) {
    r.Frame(10);
    for (int next : {kScreenNotice, kScreenTitle, kScreenMainMenu}) {
        r.ClickAt(320, 300);
        if (!r.WaitForScreen(next, 20)) return nullptr;
        r.Frame(30);
    }
    r.ClickAt(320, 165);  // the main menu's first row: a new game
    if (!r.WaitForScreen(kScreenGame, 20)) return nullptr;
    CGameSceneHost* host = nullptr;
    r.FrameUntil([&] {
        host = CGameSceneHost::GetCurrentHost();
        return host && host->GetCurrentType() == kGameSceneFlow;
    }, 60);
    r.Frame(25);  // past the transition into the story
    return host;
}

// From the flow controller's card to an in-game scene type (2..12): the
// scene once it runs, or null.
template <class Scene>
Scene* Enter(CGameRunner& r, CGameSceneHost& host, int type) {
    r.ClickAt(320, 156 + (type - 2) * 25 + 10);
    if (!r.FrameUntil([&] { return host.GetCurrentType() == type; }, 30)) return nullptr;
    return dynamic_cast<Scene*>(host.GetCurrentScene());
}

// Back to the flow controller after a right click.
inline bool RightClickBackToFlow(CGameRunner& r, CGameSceneHost& host) {
    Headless().Click(3);
    return r.FrameUntil([&] { return host.GetCurrentType() == kGameSceneFlow; }, 30);
}

}  // namespace in_game
