// The game's own maker of the in-game host's scenes: the flow controllers of the
// story, the training, story and bonus scenes, the character room and the
// adventure scene. The program makes it the hosts' default at start.
#pragma once

#include "game/game_scene_host.h"

CGameSceneMaker& GetGameSceneMaker();
