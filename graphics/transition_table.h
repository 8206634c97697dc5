// The screen-transition effects by number (0 to 38) and the callbacks run when a
// transition with an effect begins and ends. The tables are declared here, for
// the scene manager and the transition manager, and filled in transitions/.
#pragma once

#include "platform/wintypes.h"

class CSurfaceBase;

// Draws one frame of an effect into target: the mix of oldImage and newImage at
// progress 0 (only the old picture) to 256 (only the new one). dst is the area of
// target, oldSrc and newSrc the matching areas of the two pictures, clip a
// rectangle on target. Rectangles are top-down, as the caller sees the pictures.
using EffectFunc = void (*)(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, RECT dst,
                            RECT oldSrc, RECT newSrc, RECT clip, int progress);
// Prepares or releases what an effect keeps between the frames of a transition.
using TransitionCallback = void (*)();

inline constexpr int kTransitionEffectCount = 39;

extern const EffectFunc TransitionEffectTable[kTransitionEffectCount];
// Null where an effect needs nothing.
extern const TransitionCallback TransitionBeginTable[kTransitionEffectCount];
extern const TransitionCallback TransitionEndTable[kTransitionEffectCount];

inline bool IsTransitionEffect(int effect) { return effect >= 0 && effect < kTransitionEffectCount; }
// The table entries; null for a number outside 0..38.
inline EffectFunc GetTransitionEffect(int effect) {
    return IsTransitionEffect(effect) ? TransitionEffectTable[effect] : nullptr;
}
inline TransitionCallback GetTransitionBegin(int effect) {
    return IsTransitionEffect(effect) ? TransitionBeginTable[effect] : nullptr;
}
inline TransitionCallback GetTransitionEnd(int effect) {
    return IsTransitionEffect(effect) ? TransitionEndTable[effect] : nullptr;
}
