// Tweens: an integer that moves from a start value to an end value over a number
// of updates, in a straight line or along a logarithmic or quadratic curve.
// Values are computed in 64 bits, so falling tweens and wide ranges stay exact.
#pragma once

class CTweenBase {
public:
    virtual ~CTweenBase() = default;

    // Duration 0 is stored as 1; the next evaluation is at time 0.
    virtual void Start(int start, int end, unsigned duration);
    // Evaluates the value at the counter, then advances it; true when finished.
    virtual bool Next(int& value);
    // The value at time t; true when finished. At t >= duration the value is the
    // end value, and the result is "finished" only once the repeat count has run
    // out (so the end value comes twice: not finished, then finished).
    virtual bool ValueAt(int& value, unsigned t);

    int GetStart() const { return m_Start; }
    int GetEnd() const { return m_End; }
    unsigned GetDuration() const { return m_Duration; }
    unsigned GetCounter() const { return m_Counter; }

protected:
    // Sets value to the end value; true when the tween is finished now.
    bool _EndRule(int& value);
    void _Store(int start, int end, unsigned duration);

    int m_Start = 0;
    int m_End = 0;
    unsigned m_Duration = 1;
    unsigned m_Counter = 0;
    int m_RepeatCount = 1;
};

class CTween : public CTweenBase {
public:
    // Also re-arms the repeat count; the curved tweens keep theirs, so a second
    // run of a curved tween finishes one update earlier.
    void Start(int start, int end, unsigned duration) override;
    bool ValueAt(int& value, unsigned t) override;
};

// Rising: rushes away from the start and settles on the end. Falling: the reverse.
class CLogTween : public CTweenBase {
public:
    void Start(int start, int end, unsigned duration) override;
    bool ValueAt(int& value, unsigned t) override;

protected:
    float m_K = 0.0f;
};

// The logarithmic curve on the negated pair, with the result negated: the curve
// shapes of rising and falling are exchanged.
class CNegLogTween : public CLogTween {
public:
    void Start(int start, int end, unsigned duration) override;
    bool Next(int& value) override;
};

// Rising: slow start, fast end. Falling: fast start, slow end.
class CQuadTween : public CTweenBase {
public:
    void Start(int start, int end, unsigned duration) override;
    bool ValueAt(int& value, unsigned t) override;
    // Only the scale enters the curve.
    void SetCurve(int scale, float factor) {
        m_Scale = scale;
        m_Factor = factor;
    }

protected:
    float m_K = 0.0f;
    int m_Scale = 8000;
    float m_Factor = 1.0f;
};

class CNegQuadTween : public CQuadTween {
public:
    void Start(int start, int end, unsigned duration) override;
    bool Next(int& value) override;
};
