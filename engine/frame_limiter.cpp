/*
 * Paces frames with two CTimer clocks: m_FrameClock holds the schedule that Reset restarts and
 * WaitFrame advances, while m_SecondClock only measures from RestartFrameClock.
 */
#include "engine/frame_limiter.h"

#include "platform/system.h"

CFrameLimiter::CFrameLimiter(DWORD fps) : m_Fps(fps == 0 ? 1 : fps) {
    m_FrameClock.Create();
    m_SecondClock.Create();
    Reset();
}

DWORD CFrameLimiter::Reset() {
    m_FrameClock.Restart();
    m_FrameStart = m_FrameClock.Elapsed();
    m_Accumulator = 0;
    m_OnTime = true;
    // 1000 ms times 65536 over fps, in 16.16: at 30 fps that is 2184533, which is 33 ms plus a
    // fraction of 21845.
    m_FrameLength = 65536000u / m_Fps;
    return m_FrameLength;
}

void CFrameLimiter::SetFps(DWORD fps) {
    if (fps == 0 || fps == m_Fps) return;
    m_Fps = fps;
    Reset();
}

DWORD CFrameLimiter::RestartFrameClock() { return m_SecondClock.Restart(); }

DWORD CFrameLimiter::GetFrameClock() {
    DWORD t = m_SecondClock.Elapsed();
    if (t < 2 * (m_FrameLength >> 16)) return t;
    return Reset();
}

void CFrameLimiter::WaitFrame() {
    // Only the fraction carries over, so at 30 fps the frames run 33, 33, 33, 34 ms and after that
    // one 34 in every three.
    m_Accumulator = m_FrameLength + (m_Accumulator & 0xFFFF);
    DWORD frameMs = m_Accumulator >> 16;
    DWORD now = m_FrameClock.Elapsed();
    DWORD over = now - m_FrameStart;
    if (over > frameMs) {
        DWORD lateness = over - frameMs;
        if (lateness > 250) lateness = 0;
        m_OnTime = lateness < frameMs;
        // Backdating the start by the lateness shortens the next frame so the loop catches up;
        // forgiven lateness restarts the schedule from now.
        m_FrameStart = now - lateness;
    } else {
        if (over != frameMs) Sleep(frameMs - over);
        m_OnTime = true;
        m_FrameStart += frameMs;
    }
}

CIntervalCheck::CIntervalCheck(DWORD fps) : m_Fps(fps == 0 ? 1 : fps), m_Period(1000 / m_Fps) {
    m_Timer.Create();
    Reset();
}

void CIntervalCheck::Reset() {
    m_Due = true;
    m_Timer.Restart();
}

DWORD CIntervalCheck::Check() {
    DWORD elapsed = m_Timer.Elapsed();
    if (elapsed < m_Period) {
        m_Due = false;
        return elapsed;
    }
    m_Timer.Restart();
    m_Due = true;
    return elapsed;
}
