// Entering the story's in-game host and asking it for an in-game scene, as
// the day schedule would.
#pragma once

#include <gtest/gtest.h>

#include "engine/game_state.h"
#include "game/game_scene_host.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "game/screen_ids.h"
#include "tests/support/game_runner.h"
#include "tests/support/test_app.h"

namespace in_game {

// The host of the story once screen 20 runs; null when it was not reached.
// The schedule is set past its last step, so the day-schedule controller
// waits and leaves the scenes under test alone.
inline CGameSceneHost* ReachStory(CGameRunner& r) {
    r.Frame(2);
    r.MoveMouse(320, 240);  // the pointer in the window, as a player's is
    r.Game().GetGameState()->SetValue(2, 40);
    r.Switcher().RequestScene(kScreenGame);
    if (!r.WaitForScreen(kScreenGame, 10)) return nullptr;
    CGameSceneHost* host = nullptr;
    r.FrameUntil([&] {
        host = CGameSceneHost::GetCurrentHost();
        return host && host->GetCurrentType() == kGameSceneFlow &&
               !r.Game().GetSceneManager()->IsTransitionRunning();
    }, 60);
    r.Frame(1);
    return host;
}

// Asks the host for an in-game scene type (2..12), as the schedule does: the
// scene once it runs and the transition into it has ended, or null.
template <class Scene>
Scene* Enter(CGameRunner& r, CGameSceneHost& host, int type) {
    host.RequestGameScene(type);
    if (!r.FrameUntil([&] {
            return host.GetCurrentType() == type && !r.Game().GetSceneManager()->IsTransitionRunning();
        }, 60))
        return nullptr;
    return dynamic_cast<Scene*>(host.GetCurrentScene());
}

// Back to the flow controller after a right click.
inline bool RightClickBackToFlow(CGameRunner& r, CGameSceneHost& host) {
    Headless().Click(3);
    return r.FrameUntil([&] { return host.GetCurrentType() == kGameSceneFlow; }, 30);
}

}  // namespace in_game
