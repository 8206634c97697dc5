/*
 * Fills the three tables that the transition code looks effects up in, all indexed by effect
 * number from 0 to 38: the drawing entry for each frame, and the callbacks for a transition's
 * start and end. Every drawing entry is the static Blend3 that an effect gets from its driver
 * base, so each frame goes through the same checks, clipping and locking before that effect's
 * kernel runs. A row means the same effect in all three tables, so a new effect needs an entry at
 * the same index in each of them. Effects 0 and 1 share one entry that draws nothing, and
 * UseTransitionTables hands the three arrays over together.
 */
#include "transitions/transition_table.h"

#include "transitions/band_phase_wipe_effect.h"
#include "transitions/band_split_wipe_effect.h"
#include "transitions/band_wipe_down_effect.h"
#include "transitions/band_wipe_left_effect.h"
#include "transitions/band_wipe_right_effect.h"
#include "transitions/band_wipe_up_effect.h"
#include "transitions/box_wipe_in_effect.h"
#include "transitions/box_wipe_out_effect.h"
#include "transitions/column_blinds_effect.h"
#include "transitions/cross_fade_effect.h"
#include "transitions/dither16_effect.h"
#include "transitions/dither8_effect.h"
#include "transitions/interlaced_wipe_effect.h"
#include "transitions/jitter_horizontal_effect.h"
#include "transitions/jitter_vertical_effect.h"
#include "transitions/mosaic_effect.h"
#include "transitions/noise_dissolve_effect.h"
#include "transitions/ragged_wipe_left_effect.h"
#include "transitions/ragged_wipe_right_effect.h"
#include "transitions/row_blinds_effect.h"
#include "transitions/row_phase_wipe_effect.h"
#include "transitions/rule_blend_effect.h"
#include "transitions/slide_in_down_effect.h"
#include "transitions/slide_in_right_effect.h"
#include "transitions/streak_effect.h"
#include "transitions/strip_overlay_effect.h"
#include "transitions/trail_push_left_effect.h"
#include "transitions/trail_push_right_effect.h"
#include "transitions/transition_effect.h"
#include "transitions/wave_shake_horizontal_effect.h"
#include "transitions/wave_shake_vertical_effect.h"
#include "transitions/white_flash_effect.h"
#include "transitions/wipe_down_effect.h"
#include "transitions/wipe_left_effect.h"
#include "transitions/wipe_right_effect.h"
#include "transitions/wipe_up_effect.h"
#include "transitions/zoom_in_effect.h"
#include "transitions/zoom_out_effect.h"

namespace {

// Effects 0 and 1: the driver's checks and locks, and no drawing.
class CNoEffect : public CEffectDriver<CNoEffect> {};

// CNoEffect declares no Compose and no kernel, so every if constexpr branch of its Blend3 is
// empty. The frame is still clipped and the three surfaces are locked and unlocked, but no pixel
// is written.
constexpr EffectFunc kNone = &CNoEffect::Blend3;
constexpr EffectFunc kFade = &CCrossFadeEffect::Blend3;

}  // namespace

// Aggregate initialisation gives 39 entries here. If kTransitionEffectCount were larger, the
// remaining slots would be null pointers; if it were smaller, the array would not compile. The
// count and this list must therefore change together.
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
    &CBandWipeRightEffect::Blend3,  // 18
    &CSlideInDownEffect::Blend3,  // 19
    &CSlideInRightEffect::Blend3,  // 20
    &CBoxWipeInEffect::Blend3,  // 21
    &CBoxWipeOutEffect::Blend3,  // 22
    &CZoomInEffect::Blend3,  // 23
    &CZoomOutEffect::Blend3,  // 24
    &CWipeDownEffect::Blend3,  // 25
    &CWipeUpEffect::Blend3,  // 26
    &CWipeRightEffect::Blend3,  // 27
    &CWipeLeftEffect::Blend3,  // 28
    &CRaggedWipeRightEffect::Blend3,  // 29
    &CRaggedWipeLeftEffect::Blend3,  // 30
    &CWhiteFlashEffect::Blend3,  // 31
    &CWaveShakeHorizontalEffect::Blend3,  // 32
    &CWaveShakeVerticalEffect::Blend3,  // 33
    &CJitterHorizontalEffect::Blend3,  // 34
    &CJitterVerticalEffect::Blend3,  // 35
    &CTrailPushRightEffect::Blend3,  // 36
    &CTrailPushLeftEffect::Blend3,  // 37
    &CStripOverlayEffect::Blend3,  // 38
};

// Effects 36 to 38 keep a work image or a strip for the length of a transition.
const TransitionCallback TransitionBeginTable[kTransitionEffectCount] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 0-9
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 10-19
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 20-29
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                                      // 30-35
    &CTrailPushRightEffect::OnBegin,                                                           // 36
    &CTrailPushLeftEffect::OnBegin,                                                            // 37
    &CStripOverlayEffect::OnBegin,                                                             // 38
};
// Lines up row for row with the begin table: its only non-null entries are the three effects that
// also have a begin callback, at the same indices 36 to 38.
const TransitionCallback TransitionEndTable[kTransitionEffectCount] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 0-9
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 10-19
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 20-29
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                                      // 30-35
    &CTrailPushRightEffect::OnEnd,                                                             // 36
    &CTrailPushLeftEffect::OnEnd,                                                              // 37
    &CStripOverlayEffect::OnEnd,                                                               // 38
};

void UseTransitionTables() {
    // The arrays are const and have static storage duration, so the pointers passed here stay
    // valid for the rest of the run.
    SetTransitionTables(TransitionTables{TransitionEffectTable, TransitionBeginTable, TransitionEndTable});
}
