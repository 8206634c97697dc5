// The screen-transition effects by number (0 to 38) and the callbacks run when a
// transition with an effect begins and ends. The scene manager and the transition
// manager look them up in the tables in use, which the program hands in at start
// (the effects themselves live in transitions/, a library above this one).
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

// Three tables of kTransitionEffectCount entries each; the callbacks are null
// where an effect needs nothing.
struct TransitionTables {
    const EffectFunc* effects = nullptr;
    const TransitionCallback* begin = nullptr;
    const TransitionCallback* end = nullptr;
};

// The tables in use. Until the program sets them no effect is known, and every
// change of picture shows at once.
void SetTransitionTables(const TransitionTables& tables);
const TransitionTables& GetTransitionTables();

inline bool IsTransitionEffect(int effect) { return effect >= 0 && effect < kTransitionEffectCount; }
// The entries of the tables in use; null for a number outside 0..38.
inline EffectFunc GetTransitionEffect(int effect) {
    const EffectFunc* table = GetTransitionTables().effects;
    return IsTransitionEffect(effect) && table ? table[effect] : nullptr;
}
inline TransitionCallback GetTransitionBegin(int effect) {
    const TransitionCallback* table = GetTransitionTables().begin;
    return IsTransitionEffect(effect) && table ? table[effect] : nullptr;
}
inline TransitionCallback GetTransitionEnd(int effect) {
    const TransitionCallback* table = GetTransitionTables().end;
    return IsTransitionEffect(effect) && table ? table[effect] : nullptr;
}
