// Runs one training scene inside the real in-game host: the game enters the
// host (screen 20), the test sets the values the day flow would have set, and
// asks the host for the scene's type.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "engine/game_state.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "tests/support/game_runner.h"
#include "tests/support/test_app.h"

namespace training_kit {

inline CGameSceneHost* EnterHost(CGameRunner& r) {
    r.Frame(2);
    // A schedule step past the last one: the day-schedule controller then
    // waits and does nothing, so the scenes under test run undisturbed.
    r.Game().GetGameState()->SetValue(2, 40);
    r.Switcher().RequestScene(kScreenGame);
    if (!r.WaitForScreen(kScreenGame, 10)) return nullptr;
    r.FrameUntil([&] { return !r.Game().GetSceneManager()->IsTransitionRunning(); }, 60);
    r.Frame(1);
    return CGameSceneHost::GetCurrentHost();
}

inline void SetValues(CGameRunner& r, std::initializer_list<std::pair<int, int>> values) {
    for (const auto& [index, value] : values) r.Game().GetGameState()->SetValue(index, value);
}

inline int Value(CGameRunner& r, int index) { return r.Game().GetGameState()->GetValue(index); }

// Switches the host to the type and returns the new scene as T (null when
// the host made something else).
template <class T>
T* Open(CGameRunner& r, CGameSceneHost* host, int type) {
    host->RequestGameScene(type);
    r.Frame(1);
    return dynamic_cast<T*>(host->GetCurrentScene());
}

inline CSurfaceBase& BackBuffer(CGameRunner& r) { return *r.Game().GetScreen()->GetBackBuffer(); }

}  // namespace training_kit
