/*
 * Plays the training period: a white backdrop, four trainee windows sliding in one by one while
 * their animations play, then a banner that drops, pulses in width and reveals the morning or
 * afternoon label. Update drives _RunStage, a stage machine that takes one step per frame, starts
 * the slides and counts down m_Wait. _SyncSlides then moves each sliding window along its two
 * tweens, and CTrainingBanner::Step runs the banner once stage 8 has started it. Stage 12 hands
 * control back with _ReturnToFlow.
 */
#include "game/training_scene.h"

#include "game/training_names.h"
#include "platform/wintypes.h"

namespace {

constexpr int kBannerX = 160;
constexpr int kBannerY = 144;
constexpr int kLabelX = 145;
constexpr int kLabelY = 110;
constexpr int kHeld = 3;

}  // namespace

// Kind 7 speeds up when any of the three buttons is held. Kind 8 speeds up on right or Ctrl, and
// on left only while a transition runs. Kind 9 needs right or Ctrl, and any other kind never
// speeds up. For example, kind 8 with only left held outside a transition gives false.
bool IsTrainingFastHold(int kind, int left, int right, int ctrl, bool inTransition) {
    const bool rightOrCtrl = right == kHeld || ctrl == kHeld;
    switch (kind) {
        case 7:
            return left == kHeld || rightOrCtrl;
        case 8:
            return rightOrCtrl || (inTransition && left == kHeld);
        case 9:
            return rightOrCtrl;
        default:
            return false;
    }
}

// Step 1 puts the banner a full height above the top of the screen, makes it opaque and tweens its
// y down to 144. Steps 3 and 4 pulse it by tweening an offset from 0 to 50 and back. Steps 0 and 6
// do nothing.
void CTrainingBanner::Step(CFrameWidget& banner, CFrameWidget& label, CTrainingScene& scene) {
    int w = 0, h = 0;
    banner.GetImageSize(w, h);
    int value = 0;
    switch (m_Step) {
        case 1:
            banner.SetPosition(0, -h);
            banner.SetAlpha(256);
            m_Tween.Start(-h, kBannerY, 10);
            m_Step = 2;
            break;
        case 2:
            if (m_Tween.Next(value)) {
                banner.SetPosition(kBannerX, kBannerY);
                m_Tween.Start(0, 50, 4);
                m_Step = 3;
            } else {
                banner.SetPosition(kBannerX, value);
            }
            break;
        case 3:
        case 4: {
            const bool done = m_Tween.Next(value);
            // The offset widens the banner on both sides and lowers its top while the bottom stays
            // put. At 50 the rect runs from (110, 194) to (210 + w, 144 + h).
            banner.SetDestRect(kBannerX - value, kBannerY + value, kBannerX + w + value, kBannerY + h);
            if (done) {
                if (m_Step == 3) {
                    m_Tween.Start(50, 0, 3);
                    m_Step = 4;
                } else {
                    banner.SetPosition(kBannerX, kBannerY);
                    m_Step = 5;
                }
            }
            break;
        }
        case 5:
            scene.PlayBannerSound();
            label.SetAlpha(256);
            m_Step = 6;
            break;
        default:
            break;
    }
}

void CTrainingScene::Start(CSurfaceBase*) {
    m_White.SetRect(0, 0, kScreenWidth, kScreenHeight);
    m_White.SetColor(RGB(255, 255, 255));
    m_Root.AddChild(&m_White);
    for (int t = 0; t < training::kTrainees; ++t) {
        m_Windows[t].Load(t, 1, false);
        m_Root.AddChild(&m_Windows[t].panel);
    }
    m_BannerWidget.LoadImage(training::kStartBanner, true);
    m_BannerWidget.SetPosition(kBannerX, kBannerY);
    m_BannerWidget.SetAlpha(0);
    m_Root.AddChild(&m_BannerWidget);
    m_Label.LoadImage(_Value(221) != 0 ? training::kAfternoonLabel : training::kMorningLabel, true);
    m_Label.SetPosition(kLabelX, kLabelY);
    m_Label.SetAlpha(0);
    m_Root.AddChild(&m_Label);
    m_Root.InvalidateAll();
    _ResetLimiter();
}

void CTrainingScene::End(CSurfaceBase*) { _SetFps(kNormalFps); }

// Windows 0 to 2 enter from the left, with the animation starting one width to the left of the
// panel. Window 3 starts with its background right-aligned in the panel and its animation just
// past the right edge. All tweens here have length 12.
void CTrainingScene::_StartSlide(int t) {
    CTraineeWindow& w = m_Windows[t];
    const training::TraineeWindow& place = training::kWindows[t];
    int animW = 0, animH = 0;
    w.animation.GetSize(animW, animH);
    if (t == 3) {
        // The last window enters from the right.
        int panelW = 0, panelH = 0, backW = 0, backH = 0;
        w.panel.GetSize(panelW, panelH);
        w.background.GetImageSize(backW, backH);
        m_BackTweens[t].Start(panelW - backW, place.backgroundRestX, 12);
        m_AnimTweens[t].Start(panelW, place.animationRestX, 12);
    } else {
        m_BackTweens[t].Start(0, place.backgroundRestX, 12);
        m_AnimTweens[t].Start(-animW, place.animationRestX, 12);
    }
    m_Sliding[t] = true;
}

void CTrainingScene::_SyncSlides() {
    for (int t = 0; t < training::kTrainees; ++t) {
        if (!m_Sliding[t]) continue;
        CTraineeWindow& w = m_Windows[t];
        const training::TraineeWindow& place = training::kWindows[t];
        int x = 0;
        const bool backDone = m_BackTweens[t].Next(x);
        w.background.SetPosition(x, place.backgroundY);
        const bool animDone = m_AnimTweens[t].Next(x);
        w.animation.SetPosition(x, place.animationY);
        if (backDone || animDone) {
            w.animation.SetPlayMode(1);
            m_Sliding[t] = false;
        }
    }
}

// It decrements before testing, so a wait of 3 returns true on the fourth call (2, 1, 0, -1).
bool CTrainingScene::_Wait() { return --m_Wait < 0; }

void CTrainingScene::_RunStage() {
    // Even stages start something and set a wait, odd ones wait it out.
    static constexpr int kSlideOrder[4] = {0, 3, 1, 2};
    // Windows enter in the order 0, 3, 1, 2. The wait after each slide start comes from
    // kSlideWaits, and the longest is the one before the banner.
    static constexpr int kSlideWaits[4] = {3, 3, 3, 12};
    switch (m_Stage) {
        case 0:
        case 2:
        case 4:
        case 6:
            _StartSlide(kSlideOrder[m_Stage / 2]);
            m_Wait = kSlideWaits[m_Stage / 2];
            ++m_Stage;
            break;
        case 1:
        case 3:
        case 5:
        case 7:
        case 10:
            if (_Wait()) ++m_Stage;
            break;
        case 8:
            m_Banner.Start();
            ++m_Stage;
            break;
        case 9:
            // The 40-frame wait begins the frame after the banner starts, so the banner's steps
            // run while stage 10 counts down.
            m_Wait = 40;
            ++m_Stage;
            break;
        case 11: {
            bool playing = false;
            for (CTraineeWindow& w : m_Windows) playing = playing || w.animation.IsPlaying();
            if (!playing || _Held(VK_RBUTTON)) ++m_Stage;
            break;
        }
        case 12:
            _ReturnToFlow();
            ++m_Stage;
            break;
        default:
            break;
    }
}

// The frame rate is chosen even during a transition, but nothing else advances until the
// transition ends. _RunStage runs before _SyncSlides, so a slide started this frame takes its
// first tween step at once.
void CTrainingScene::Update(CSurfaceBase*) {
    const bool moving = _InTransition();
    _SetFps(IsTrainingFastHold(7, _Button(VK_LBUTTON), _Button(VK_RBUTTON), _Button(VK_CONTROL), moving) ? kFastFps
                                                                                                         : kNormalFps);
    if (moving) return;
    m_Root.Update();
    _RunStage();
    _SyncSlides();
    m_Banner.Step(m_BannerWidget, m_Label, *this);
}
