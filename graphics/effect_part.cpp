/*
 * Runs mode-driven effects. Start stores the mode and calls the subclass hook, and each Update
 * steps a running effect until the step reports done. CButtonEffect tweens an inset from a sixth
 * of its size down to zero, optionally with a fade.
 */
#include "graphics/effect_part.h"

void CEffectPart::Update() {
    if (IsRunning() && _Step()) Stop();
}

void CEffectPart::Init(int width, int height) {
    m_Width = width;
    m_Height = height;
    m_Mode = kStopped;
    m_Rect = RECT{};
    m_SourceRect = RECT{};
    m_Alpha = 0;
}

void CEffectPart::Start(int mode) {
    m_Mode = mode;
    _OnStart();
}

void CButtonEffect::_OnStart() {
    // A negative duration is clamped to zero.
    const unsigned duration = static_cast<unsigned>(m_Duration < 0 ? 0 : m_Duration);
    m_InsetX.Start(m_Width / 6, 0, duration);
    m_InsetY.Start(m_Height / 6, 0, duration);
    if (m_Mode == kFadeIn) m_Fade.Start(0, 256, duration);
    if (m_Mode == kFadeOut) m_Fade.Start(256, 0, duration);
}

bool CButtonEffect::_Step() {
    int dx = 0, dy = 0, alpha = 256;
    bool finished = m_InsetX.Next(dx);
    // Next is called before the || on purpose, so every tween advances even when an earlier one
    // has finished.
    finished = m_InsetY.Next(dy) || finished;
    if (m_Mode != kPop) finished = m_Fade.Next(alpha) || finished;
    m_SourceRect = RECT{0, 0, m_Width, m_Height};
    m_Rect = RECT{-dx, dy, m_Width + dx, m_Height - dy};
    m_Alpha = alpha;
    return finished;
}
