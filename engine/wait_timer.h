// The input front the scenes use: the input state behind a block that answers
// 0 to every query for a time (200 ms from creation) or a number of frames.
#pragma once

#include "engine/input_state.h"
#include "engine/timer.h"

class CWaitTimer : public CInputBase {
public:
    CWaitTimer();
    ~CWaitTimer() override;
    CWaitTimer(const CWaitTimer&) = delete;
    CWaitTimer& operator=(const CWaitTimer&) = delete;

    // Counts a frame block down (it ends after its last frame), then polls.
    void Update() override;
    int GetButton(int code) override;
    void Clear() override { m_State->Clear(); }
    // 0 lifts the block.
    void BlockFor(DWORD ms) override;
    void BlockFrames(DWORD frames) override;
    bool IsBlocked() override { return m_TimeBlock || m_FrameBlock; }
    bool IsValid() override { return m_State->IsValid(); }

    CInputState* GetState() { return m_State; }

private:
    CInputState* m_State;
    bool m_TimeBlock = false;
    bool m_FrameBlock = false;
    DWORD m_BlockTime = 200;
    DWORD m_FramesLeft = 0;
    CTimer m_Timer;
};
