// The visit pick (in-game type 8): the four trainees' windows with their
// second animations; pointing at a trainee not visited yet highlights her
// window, a click visits her (value 157 = t, visited flag 149 + t set), and
// the none button visits nobody (157 = 4). Each window carries a status
// picture that hops or breathes.
#pragma once

#include "engine/tween.h"
#include "game/trainee_window.h"
#include "game/training_base.h"
#include "graphics/button.h"
#include "graphics/color_fill_part.h"
#include "graphics/frame_widget.h"

class CTrainingVisitScene : public CTrainingSceneBase {
public:
    enum StatusMode { kStatusNone = 0, kStatusHop = 1, kStatusBreathe = 2 };

    CTrainingVisitScene();
    ~CTrainingVisitScene() override;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    int GetStatusMode(int t) const { return m_Mode[t]; }
    bool IsHighlighted(int t) const { return m_Highlighted[t]; }
    CButton& GetNoneButton() { return m_None; }
    CFrameWidget& GetStatusImage(int t, int which) { return m_Status[t][which]; }
    CFrameWidget& GetKindImage(int t) { return m_Kind[t]; }
    CTraineeWindow& GetWindow(int t) { return m_Windows[t]; }
    CTrainingPanel& GetSecondWindow(int t) { return m_Second[t]; }
    // The none button's listener.
    void OnNone(bool hover);

private:
    class CListener;
    void _Highlight(int t, bool on);
    void _StepHop(int t);
    void _StepBreathe(int t);

    CColorFillPart m_White;
    CTraineeWindow m_Windows[4];
    CTrainingPanel m_Second[4];
    CFrameWidget m_SecondFrame[4];
    CAnimeObject m_SecondAnim[4];
    CFrameWidget m_Status[4][2];
    CFrameWidget m_Kind[4];
    CFrameWidget m_Mark[4];
    CButton m_None;
    CListener* m_Listener = nullptr;
    int m_Mode[4] = {};
    bool m_Highlighted[4] = {};
    // Hop: the leg (0 up, 1 down, 2 squash, 3 back) and its tween.
    int m_HopLeg[4] = {};
    CTween m_HopTween[4];
    int m_Breath[4] = {};
    bool m_Done = false;
};
