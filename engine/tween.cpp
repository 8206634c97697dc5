/*
 * Next asks the class's ValueAt for the value at the counter and then advances it, and each
 * ValueAt hands any time at or past the duration to _EndRule. The curved tweens set m_K in Start
 * so the curve spans exactly the distance between the endpoints. The Neg variants run the parent
 * curve on negated endpoints and negate what Next returns.
 */
#include "engine/tween.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

int Clamp32(std::int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int>(v);
}

// Saturates, so INT32_MIN negates to INT32_MAX instead of overflowing.
int Negate(int v) { return Clamp32(-static_cast<std::int64_t>(v)); }

double Distance(int a, int b) { return static_cast<double>(std::llabs(static_cast<std::int64_t>(b) - a)); }

// start + trunc(offset), saturated to 32 bits.
int Offset(int start, double offset) { return Clamp32(start + static_cast<std::int64_t>(std::trunc(offset))); }

}  // namespace

void CTweenBase::_Store(int start, int end, unsigned duration) {
    m_Start = start;
    m_End = end;
    m_Duration = duration == 0 ? 1 : duration;
    m_Counter = 0;
}

void CTweenBase::Start(int start, int end, unsigned duration) { _Store(start, end, duration); }

bool CTweenBase::Next(int& value) {
    bool finished = ValueAt(value, m_Counter);
    ++m_Counter;
    return finished;
}

bool CTweenBase::ValueAt(int&, unsigned) { return true; }

bool CTweenBase::_EndRule(int& value) {
    value = m_End;
    if (m_RepeatCount < 1) return true;
    --m_RepeatCount;
    return false;
}

void CTween::Start(int start, int end, unsigned duration) {
    _Store(start, end, duration);
    m_RepeatCount = 1;
}

bool CTween::ValueAt(int& value, unsigned t) {
    if (t >= m_Duration) return _EndRule(value);
    std::int64_t delta = static_cast<std::int64_t>(m_End) - m_Start;
    // Example: 0 to 100 over 4 gives 0, 25, 50, 75. Division truncates toward zero, so 100 to 0
    // over 3 gives 67 at t 1.
    value = Clamp32(m_Start + static_cast<std::int64_t>(t) * delta / static_cast<std::int64_t>(m_Duration));
    return false;
}

void CLogTween::Start(int start, int end, unsigned duration) {
    _Store(start, end, duration);
    // k times ln 80 equals the distance, which the curve nears as f nears 80.
    m_K = static_cast<float>(Distance(start, end) / std::log(80.0));
}

bool CLogTween::ValueAt(int& value, unsigned t) {
    if (t >= m_Duration) return _EndRule(value);
    double f = 80.0 * static_cast<double>(t) / static_cast<double>(m_Duration);
    double k = static_cast<double>(m_K);
    if (m_End > m_Start) {
        // Example: 0 to 100 over 10 gives k about 22.82; t 1 has f 8 and value 47, and t 5 has f
        // 40 and value 84.
        value = f <= 1.0 ? m_Start : Offset(m_Start, k * std::log(f));
        return false;
    }
    double g = 80.0 - f;
    if (g <= 0.0) return _EndRule(value);
    // Falling reads the curve on the mirrored time: 100 to 0 over 10 gives 84 at t 5 and 47 at t
    // 9.
    value = Offset(m_End, k * std::log(g));
    return false;
}

void CNegLogTween::Start(int start, int end, unsigned duration) {
    CLogTween::Start(start, end, duration);
    m_Start = Negate(start);
    // m_K is the same for both signs; GetStart, GetEnd and a direct ValueAt call see the negated
    // pair.
    m_End = Negate(end);
}

bool CNegLogTween::Next(int& value) {
    bool finished = CLogTween::Next(value);
    value = Negate(value);
    return finished;
}

void CQuadTween::Start(int start, int end, unsigned duration) {
    _Store(start, end, duration);
    double scale = static_cast<double>(m_Scale);
    m_K = static_cast<float>(Distance(start, end) / (scale * scale));
}

bool CQuadTween::ValueAt(int& value, unsigned t) {
    if (t >= m_Duration) return _EndRule(value);
    // u runs from 0 to below m_Scale, and the product is formed in 64 bits, so it cannot overflow.
    auto u = static_cast<std::uint32_t>(static_cast<std::uint32_t>(m_Scale) * static_cast<std::uint64_t>(t) / m_Duration);
    double k = static_cast<double>(m_K);
    if (m_End > m_Start) {
        double uu = static_cast<double>(u);
        // At half the duration u is half the scale, so a rising tween has covered about a quarter
        // of the distance and a falling one about three quarters.
        value = Offset(m_Start, k * uu * uu);
    } else {
        double rest = static_cast<double>(m_Scale) - static_cast<double>(u);
        value = Offset(m_End, k * rest * rest);
    }
    return false;
}

void CNegQuadTween::Start(int start, int end, unsigned duration) {
    CQuadTween::Start(start, end, duration);
    m_Start = Negate(start);
    m_End = Negate(end);
}

bool CNegQuadTween::Next(int& value) {
    bool finished = CQuadTween::Next(value);
    value = Negate(value);
    return finished;
}
