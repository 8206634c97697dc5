// Tween-driven effects that distort a picture for a few updates: the part keeps a
// distortion rectangle (where the picture goes, relative to its place), a source
// rectangle and an opacity, and steps them once per update while it runs.
// CButtonEffect is the pop of a hovered button: the picture starts a third wider
// and a third lower than its cell, centred, and settles to its normal size.
#pragma once

#include "engine/tween.h"
#include "platform/wintypes.h"

class CEffectPart {
public:
    virtual ~CEffectPart() = default;

    // While running: one step; the effect stops when the step reports done.
    virtual void Update();
    // Stopped, both rectangles empty, opacity 0.
    virtual void Init(int width, int height);
    virtual void SetDuration(int frames) { m_Duration = frames; }
    // Stores the mode, then the start hook runs.
    virtual void Start(int mode);
    virtual void Stop() { m_Mode = kStopped; }
    virtual int GetDuration() { return m_Duration; }
    virtual void GetRect(RECT& rect) { rect = m_Rect; }
    virtual void GetSourceRect(RECT& rect) { rect = m_SourceRect; }
    virtual int GetAlpha() { return m_Alpha; }
    virtual bool IsRunning() { return m_Mode != kStopped; }
    virtual int GetMode() { return m_Mode; }
    virtual void GetSize(int& width, int& height) {
        width = m_Width;
        height = m_Height;
    }
    virtual void SetRect(const RECT& rect) { m_Rect = rect; }
    virtual void SetSourceRect(const RECT& rect) { m_SourceRect = rect; }
    virtual void SetAlpha(int alpha) { m_Alpha = alpha; }

    static constexpr int kStopped = -1;

protected:
    virtual void _OnStart() {}
    // True when the effect is done.
    virtual bool _Step() { return true; }

    int m_Width = 0;
    int m_Height = 0;
    int m_Mode = kStopped;
    RECT m_Rect{};
    RECT m_SourceRect{};
    int m_Alpha = 0;
    int m_Duration = 1;
};

class CButtonEffect : public CEffectPart {
public:
    // Modes: 0 the pop alone, 1 the pop fading in, 2 the pop fading out.
    enum Mode { kPop = 0, kFadeIn = 1, kFadeOut = 2 };

protected:
    void _OnStart() override;
    bool _Step() override;

private:
    CQuadTween m_InsetX;
    CQuadTween m_InsetY;
    CTween m_Fade;
};
