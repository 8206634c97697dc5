// The tweens live in engine/tween.h, below the graphics, because the sound
// manager's fades step them too.
#pragma once

#include "engine/tween.h"
