// Paces the main loop: each WaitFrame sleeps out the rest of the frame, keeping
// the sub-millisecond part of the frame length so that fps frames average one
// second, and flags whether the loop is on time (late frames skip drawing; more
// than 250 ms behind is forgiven rather than caught up).
#pragma once

#include "engine/timer.h"
#include "platform/wintypes.h"

class CFrameLimiter {
public:
    // An fps of 0 acts as 1.
    explicit CFrameLimiter(DWORD fps = 30);
    virtual ~CFrameLimiter() = default;

    virtual DWORD RestartFrameClock();
    // Time since RestartFrameClock; past two frames the limiter resets and the
    // frame length is returned instead.
    virtual DWORD GetFrameClock();
    virtual void WaitFrame();
    virtual bool IsOnTime() const { return m_OnTime; }
    // Restarts the pacing from now; returns the frame length (16.16 ms).
    virtual DWORD Reset();
    // Nothing when unchanged or 0.
    virtual void SetFps(DWORD fps);
    virtual DWORD GetFps() const { return m_Fps; }

    DWORD GetFrameLength() const { return m_FrameLength; }

private:
    DWORD m_Fps;
    DWORD m_FrameStart = 0;
    DWORD m_FrameLength = 0;  // ms in 16.16 fixed point
    DWORD m_Accumulator = 0;  // high 16 bits: whole ms of this frame; low: carried fraction
    bool m_OnTime = true;
    CTimer m_FrameClock;
    CTimer m_SecondClock;
};

// Tells whether a period of 1000 / fps ms has passed (an engine helper the game
// itself does not use).
class CIntervalCheck {
public:
    explicit CIntervalCheck(DWORD fps);
    void Reset();
    // While the period has not passed: the elapsed time, with the due flag
    // cleared. After it: restarts and sets the flag.
    DWORD Check();
    bool IsDue() const { return m_Due; }

private:
    DWORD m_Fps;
    bool m_Due = true;
    DWORD m_Period;
    CTimer m_Timer;
};
