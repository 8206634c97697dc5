// The table of the screen-transition effects by number and the callbacks run
// when a transition with an effect begins and ends, filled here with this
// library's effects. The program hands them to the scene and transition managers
// (UseTransitionTables) before the first transition.
#pragma once

#include "graphics/transition_table.h"

extern const EffectFunc TransitionEffectTable[kTransitionEffectCount];
// Null where an effect needs nothing.
extern const TransitionCallback TransitionBeginTable[kTransitionEffectCount];
extern const TransitionCallback TransitionEndTable[kTransitionEffectCount];

// Makes these tables the ones in use.
void UseTransitionTables();
