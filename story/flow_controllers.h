// The story flow's controllers: the in-game scene of type 1, made by the
// in-game host (which sets its host pointer right after construction) and
// ended and deleted by it when another type is chosen. Each step decides,
// from the save state, which script or story scene comes next and asks the
// host (RequestGameScene) or the scene switcher for it.
#pragma once

#include "story/day_flow_controller.h"
#include "story/replay_flow_controller.h"
#include "story/scene_replay_flow_controller.h"
