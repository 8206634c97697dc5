#include "graphics/transition_table.h"

#include "transitions/cross_fade_effect.h"
#include "transitions/transition_effect.h"

namespace {

// Effects 0 and 1: the driver's checks and locks, and no drawing.
class CNoEffect : public CEffectDriver<CNoEffect> {};

constexpr EffectFunc kNone = &CNoEffect::Blend3;
constexpr EffectFunc kFade = &CCrossFadeEffect::Blend3;

}  // namespace

// Effects 3 to 38 draw the cross-fade until their own kernels exist.
const EffectFunc TransitionEffectTable[kTransitionEffectCount] = {
    kNone, kNone, kFade, kFade, kFade, kFade, kFade, kFade, kFade, kFade,  // 0-9
    kFade, kFade, kFade, kFade, kFade, kFade, kFade, kFade, kFade, kFade,  // 10-19
    kFade, kFade, kFade, kFade, kFade, kFade, kFade, kFade, kFade, kFade,  // 20-29
    kFade, kFade, kFade, kFade, kFade, kFade, kFade, kFade, kFade,         // 30-38
};

// No effect keeps anything between frames yet.
const TransitionCallback TransitionBeginTable[kTransitionEffectCount] = {};
const TransitionCallback TransitionEndTable[kTransitionEffectCount] = {};
