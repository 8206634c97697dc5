#include "graphics/transition_table.h"

#include "transitions/cross_fade_effect.h"
#include "transitions/band_wipe_right_effect.h"
#include "transitions/box_wipe_in_effect.h"
#include "transitions/box_wipe_out_effect.h"
#include "transitions/jitter_horizontal_effect.h"
#include "transitions/jitter_vertical_effect.h"
#include "transitions/ragged_wipe_left_effect.h"
#include "transitions/ragged_wipe_right_effect.h"
#include "transitions/slide_in_down_effect.h"
#include "transitions/slide_in_right_effect.h"
#include "transitions/strip_overlay_effect.h"
#include "transitions/trail_push_left_effect.h"
#include "transitions/trail_push_right_effect.h"
#include "transitions/wave_shake_horizontal_effect.h"
#include "transitions/wave_shake_vertical_effect.h"
#include "transitions/white_flash_effect.h"
#include "transitions/wipe_down_effect.h"
#include "transitions/wipe_left_effect.h"
#include "transitions/wipe_right_effect.h"
#include "transitions/wipe_up_effect.h"
#include "transitions/zoom_in_effect.h"
#include "transitions/zoom_out_effect.h"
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
    kFade,  // 3
    kFade,  // 4
    kFade,  // 5
    kFade,  // 6
    kFade,  // 7
    kFade,  // 8
    kFade,  // 9
    kFade,  // 10
    kFade,  // 11
    kFade,  // 12
    kFade,  // 13
    kFade,  // 14
    kFade,  // 15
    kFade,  // 16
    kFade,  // 17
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
const TransitionCallback TransitionEndTable[kTransitionEffectCount] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 0-9
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 10-19
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 20-29
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                                      // 30-35
    &CTrailPushRightEffect::OnEnd,                                                             // 36
    &CTrailPushLeftEffect::OnEnd,                                                              // 37
    &CStripOverlayEffect::OnEnd,                                                               // 38
};
