#include "graphics/transition_table.h"

#include "transitions/band_phase_wipe_effect.h"
#include "transitions/band_split_wipe_effect.h"
#include "transitions/band_wipe_down_effect.h"
#include "transitions/band_wipe_left_effect.h"
#include "transitions/band_wipe_up_effect.h"
#include "transitions/column_blinds_effect.h"
#include "transitions/cross_fade_effect.h"
#include "transitions/dither16_effect.h"
#include "transitions/dither8_effect.h"
#include "transitions/interlaced_wipe_effect.h"
#include "transitions/mosaic_effect.h"
#include "transitions/noise_dissolve_effect.h"
#include "transitions/row_blinds_effect.h"
#include "transitions/row_phase_wipe_effect.h"
#include "transitions/rule_blend_effect.h"
#include "transitions/streak_effect.h"
#include "transitions/transition_effect.h"

namespace {

// Effects 0 and 1: the driver's checks and locks, and no drawing.
class CNoEffect : public CEffectDriver<CNoEffect> {};

constexpr EffectFunc kNone = &CNoEffect::Blend3;
constexpr EffectFunc kFade = &CCrossFadeEffect::Blend3;

}  // namespace

// Effects without kernels of their own yet draw the cross-fade.
const EffectFunc TransitionEffectTable[kTransitionEffectCount] = {
    kNone,  // 0
    kNone,  // 1
    kFade,  // 2
    &CRuleBlendEffect::Blend3,  // 3
    &CStreakEffect::Blend3,  // 4
    &CNoiseDissolveEffect::Blend3,  // 5
    &CMosaicEffect::Blend3,  // 6
    &CInterlacedWipeEffect::Blend3,  // 7
    &CRowPhaseWipeEffect::Blend3,  // 8
    &CBandSplitWipeEffect::Blend3,  // 9
    &CBandPhaseWipeEffect::Blend3,  // 10
    &CDither8Effect::Blend3,  // 11
    &CDither16Effect::Blend3,  // 12
    &CRowBlindsEffect::Blend3,  // 13
    &CColumnBlindsEffect::Blend3,  // 14
    &CBandWipeUpEffect::Blend3,  // 15
    &CBandWipeLeftEffect::Blend3,  // 16
    &CBandWipeDownEffect::Blend3,  // 17
    kFade,  // 18
    kFade,  // 19
    kFade,  // 20
    kFade,  // 21
    kFade,  // 22
    kFade,  // 23
    kFade,  // 24
    kFade,  // 25
    kFade,  // 26
    kFade,  // 27
    kFade,  // 28
    kFade,  // 29
    kFade,  // 30
    kFade,  // 31
    kFade,  // 32
    kFade,  // 33
    kFade,  // 34
    kFade,  // 35
    kFade,  // 36
    kFade,  // 37
    kFade,  // 38
};

// No effect keeps anything between frames yet.
const TransitionCallback TransitionBeginTable[kTransitionEffectCount] = {};
const TransitionCallback TransitionEndTable[kTransitionEffectCount] = {};
