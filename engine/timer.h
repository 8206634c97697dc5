// Millisecond clocks and the CTimer handle over them. The clock kind is chosen
// once per process: the multimedia clock when the host offers a timer period
// below 8 ms, else the tick count.
#pragma once

#include "platform/wintypes.h"

class CClockBase {
public:
    virtual ~CClockBase() = default;
    // Process-wide timer-period bookkeeping (nothing for the tick-count clock).
    virtual void Begin() {}
    virtual void End() {}
    virtual void Reset() { m_Start = 0; }
    // start := now; returns now.
    virtual DWORD Restart();
    // now - start, in 32-bit unsigned arithmetic (correct across the wrap).
    virtual DWORD Elapsed() { return Now() - m_Start; }

protected:
    virtual DWORD Now() = 0;
    DWORD m_Start = 0;
};

class CTickCountTimer : public CClockBase {
protected:
    DWORD Now() override;
};

class CMultimediaTimer : public CClockBase {
public:
    // The first live instance asks for the host's minimum timer period; the last
    // one gives it back.
    CMultimediaTimer() { Begin(); }
    ~CMultimediaTimer() override { End(); }
    void Begin() override;
    void End() override;

protected:
    DWORD Now() override;

private:
    bool m_Begun = false;
};

class CTimer : public CClockBase {
public:
    enum class Kind { Unchosen, TickCount, Multimedia };

    CTimer() = default;
    ~CTimer() override { Release(); }
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;
    CTimer(CTimer&& other) noexcept : m_Clock(other.m_Clock) { other.m_Clock = nullptr; }

    // Replaces the clock with a new one of the process's kind.
    void Create();
    void Release();
    void Begin() override;
    void End() override;
    void Reset() override;
    DWORD Restart() override;
    DWORD Elapsed() override;

    // The kind the process uses, chosen at the first Create.
    static Kind GetKind();
    // The choice itself: multimedia when a period below 8 ms is offered.
    static Kind ChooseKind(bool devCapsOk, UINT periodMin);

protected:
    DWORD Now() override { return 0; }

private:
    CClockBase* m_Clock = nullptr;
};
