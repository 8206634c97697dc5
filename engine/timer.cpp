/*
 * CClockBase keeps a start time and subtracts it from Now. The clocks differ in their time source,
 * and each begun multimedia clock also holds one count of a process-wide timer-period request
 * guarded by g_PeriodLock. CTimer owns one clock of the kind GetKind picks and forwards each call
 * to it.
 */
#include "engine/timer.h"

#include <atomic>
#include <mutex>

#include "platform/system.h"

DWORD CClockBase::Restart() {
    m_Start = Now();
    return m_Start;
}

DWORD CTickCountTimer::Now() { return GetTickCount(); }

namespace {
std::mutex g_PeriodLock;
// Counts clocks between Begin and End; the period is requested when this goes from 0 to 1 and
// returned when it goes back to 0.
int g_PeriodUsers = 0;
UINT g_Period = 0;
}  // namespace

void CMultimediaTimer::Begin() {
    // m_Begun keeps a repeated Begin or End on one clock from moving the shared count.
    if (m_Begun) return;
    m_Begun = true;
    std::lock_guard<std::mutex> lock(g_PeriodLock);
    if (g_PeriodUsers++ == 0) {
        TIMECAPS caps;
        if (timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR) {
            g_Period = caps.wPeriodMin;
            timeBeginPeriod(g_Period);
        }
    }
}

void CMultimediaTimer::End() {
    if (!m_Begun) return;
    m_Begun = false;
    std::lock_guard<std::mutex> lock(g_PeriodLock);
    if (--g_PeriodUsers == 0 && g_Period != 0) timeEndPeriod(g_Period);
}

DWORD CMultimediaTimer::Now() { return timeGetTime(); }

CTimer::Kind CTimer::ChooseKind(bool devCapsOk, UINT periodMin) {
    // Example: periodMin 1 gives Multimedia; 10, or a failed query, gives TickCount.
    return devCapsOk && periodMin < 8 ? Kind::Multimedia : Kind::TickCount;
}

CTimer::Kind CTimer::GetKind() {
    // A function-local static, so the host is queried only once.
    static const Kind kind = [] {
        TIMECAPS caps;
        bool ok = timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR;
        return ChooseKind(ok, caps.wPeriodMin);
    }();
    return kind;
}

void CTimer::Create() {
    Release();
    if (GetKind() == Kind::Multimedia) {
        m_Clock = new CMultimediaTimer();
    } else {
        m_Clock = new CTickCountTimer();
    }
}

void CTimer::Release() {
    delete m_Clock;
    m_Clock = nullptr;
}

void CTimer::Begin() {
    if (m_Clock) m_Clock->Begin();
}

void CTimer::End() {
    if (m_Clock) m_Clock->End();
}

void CTimer::Reset() {
    if (m_Clock) m_Clock->Reset();
}

DWORD CTimer::Restart() { return m_Clock ? m_Clock->Restart() : 0; }

DWORD CTimer::Elapsed() { return m_Clock ? m_Clock->Elapsed() : 0; }
