// The training period (in-game type 7): the four trainees' windows slide in
// one after another and their training animations play, then a banner drops
// in with the morning or afternoon label. It ends by itself; holding a mouse
// button or Ctrl runs it at 120 frames a second, and holding the right button
// skips the wait for the animations.
#pragma once

#include "engine/tween.h"
#include "game/trainee_window.h"
#include "game/training_base.h"
#include "graphics/color_fill_part.h"
#include "graphics/frame_widget.h"

// The banner's drop and width pulse, shared with nothing else but kept apart
// from the stage machine.
class CTrainingBanner {
public:
    // Steps 1..5 run the drop, the pulse and the label; 0 idle, 6 done.
    void Start() { m_Step = 1; }
    // One frame; plays the sound and shows the label at step 5.
    void Step(CFrameWidget& banner, CFrameWidget& label, class CTrainingScene& scene);
    int GetStep() const { return m_Step; }

private:
    int m_Step = 0;
    CTween m_Tween;
};

class CTrainingScene : public CTrainingSceneBase {
public:
    static constexpr int kLastStage = 12;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    int GetStage() const { return m_Stage; }
    int GetBannerStep() const { return m_Banner.GetStep(); }
    CFrameWidget& GetBannerWidget() { return m_BannerWidget; }
    CFrameWidget& GetLabel() { return m_Label; }
    CTraineeWindow& GetWindow(int t) { return m_Windows[t]; }
    bool IsSliding(int t) const { return m_Sliding[t]; }
    void PlayBannerSound() { _PlaySystem(48); }

private:
    void _StartSlide(int t);
    void _SyncSlides();
    void _RunStage();
    bool _Wait();

    CColorFillPart m_White;
    CTraineeWindow m_Windows[4];
    CFrameWidget m_BannerWidget;
    CFrameWidget m_Label;
    CTrainingBanner m_Banner;
    CTween m_BackTweens[4];
    CTween m_AnimTweens[4];
    bool m_Sliding[4] = {};
    int m_Stage = 0;
    int m_Wait = 0;
};

// The frame rate the training scenes ask for: 120 while the buttons that
// speed the scene up are held, else 30. kind: 7, 8 or 9.
bool IsTrainingFastHold(int kind, int left, int right, int ctrl, bool inTransition);
