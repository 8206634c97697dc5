// The end of a training period (in-game type 9): the windows at rest with
// the closing banner, and a sound sweeping from right to left. Ends on a
// click, the right button or Enter, or by itself after 80 frames.
#pragma once

#include "game/trainee_window.h"
#include "game/training_base.h"
#include "graphics/color_fill_part.h"
#include "graphics/frame_widget.h"

class CTrainingResultScene : public CTrainingSceneBase {
public:
    static constexpr int kSweepChannel = 50;
    static constexpr int kMaxFrames = 80;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    int GetFrames() const { return m_Frames; }
    bool IsDone() const { return m_Done; }

private:
    void _Leave();

    CColorFillPart m_White;
    CTraineeWindow m_Windows[4];
    CFrameWidget m_Banner;
    CFrameWidget m_Label;
    int m_Frames = 0;
    bool m_Done = false;
};
