/*
 * Wraps the input state in two blocks that make GetButton answer 0. One is timed and armed for 200
 * ms at construction; the other counts frames.
 */
#include "engine/wait_timer.h"

CWaitTimer::CWaitTimer() {
    m_Timer.Create();
    m_State = new CInputState();
    m_TimeBlock = true;
    m_BlockTime = 200;
    m_Timer.Restart();
}

CWaitTimer::~CWaitTimer() { delete m_State; }

void CWaitTimer::Update() {
    if (m_FrameBlock) {
        // BlockFrames(3) holds for three updates: left goes 3, 2, 1, and the third update clears
        // the block.
        if (m_FramesLeft <= 1) m_FrameBlock = false;
        if (m_FramesLeft > 0) --m_FramesLeft;
    }
    m_State->Update();
}

int CWaitTimer::GetButton(int code) {
    if (m_TimeBlock) {
        if (m_Timer.Elapsed() < m_BlockTime) return 0;
        m_TimeBlock = false;
    }
    if (m_FrameBlock) return 0;
    return m_State->GetButton(code);
}

void CWaitTimer::BlockFor(DWORD ms) {
    if (ms == 0) {
        m_TimeBlock = false;
        return;
    }
    m_BlockTime = ms;
    m_TimeBlock = true;
    m_Timer.Restart();
}

void CWaitTimer::BlockFrames(DWORD frames) {
    m_FrameBlock = frames != 0;
    m_FramesLeft = frames;
}
