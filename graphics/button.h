// Buttons: display objects that show one cell of a sprite per state, react to
// the mouse through a hit test the owning scene calls once per frame, and report
// clicks and hovers to a listener. Push buttons stay pressed until the scene
// releases them (state buttons release themselves after a few updates); toggle
// buttons switch on and off. The effect variants pop when hovered.
#pragma once

#include <string>

#include "graphics/effect_part.h"
#include "graphics/sprite.h"

// What a scene implements per button (one listener object per button).
class CButtonListener {
public:
    virtual void OnClick() {}
    virtual void OnClickDone() {}
    virtual void OnHover() {}
    virtual ~CButtonListener() = default;
};

class CButton : public CDisplayPart {
public:
    enum State { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3, kOnHover = 4, kDisabledOn = 5 };
    static constexpr int kStateCount = 6;

    CButton() = default;

    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override {
        m_Sprite.Draw(target, left, top, right, bottom);
    }
    void DrawAll(CSurfaceBase* target) override { m_Sprite.DrawAll(target); }
    int GetDirtyRectCount() override { return m_Sprite.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Sprite.GetDirtyRect(rect, index); }
    void SetClipRect(int left, int top, int right, int bottom) override {
        m_Sprite.SetClipRect(left, top, right, bottom);
    }
    void SetPosition(int x, int y) override;
    void SetAlpha(int alpha) override;
    void GetClipRect(RECT& rect) override { m_Sprite.GetClipRect(rect); }
    void GetPosition(int& x, int& y) override {
        x = m_X;
        y = m_Y;
    }
    int GetAlpha() override { return m_Alpha; }

    // Called by the scene once per frame with the cursor and whether a click
    // happened. Inside means strictly inside both the sprite's clip rectangle
    // and the current cell at the button's position: the edges are outside.
    virtual void HitTest(int x, int y, bool clicked);
    virtual void Click();
    virtual void Unclick();
    virtual void SetOn();
    virtual void SetOff();
    virtual void Disable();
    virtual void Enable();
    virtual void Disable2();
    virtual void Enable2();
    // Ignores the mouse for frames updates; 0 (or less) until Unlock.
    virtual void Lock(int frames);
    virtual void Unlock() { m_LockCount = 0; }
    virtual bool IsLocked() { return m_LockCount != 0; }
    virtual int GetState() { return m_State; }
    // 0, 0 for a state outside 0..5.
    virtual void GetStateCell(int state, int& column, int& row);
    virtual bool IsOn() { return m_State == kPressed || m_State == kOnHover || m_State == kDisabledOn; }
    // The hit test's rectangle check at the cursor.
    virtual bool IsMouseOver();
    // Loads the strip of cells and shows the button at (0, 0), opaque.
    virtual bool Load(const std::string& name, int columns, int rows, bool colorKey);
    virtual void SetListener(CButtonListener* listener) { m_Listener = listener; }
    // Ignored for a state outside 0..5.
    virtual void SetStateCell(int state, int column, int row);
    virtual void ReleaseImage() { m_Sprite.ReleaseImage(); }
    // Updates the pressed cell is shown before a state button reports the end
    // of its click.
    virtual void SetClickDelay(int) {}

    // As Load, with a borrowed picture.
    void SetImage(CSurfaceBase* image, int columns, int rows);
    // Enters a state: its hook runs (still seeing the old state), then its
    // animation plays over the following updates. Outside 0..5 nothing happens.
    void SetState(int state);
    // Takes a state at once, showing its cell, without hook or animation.
    void SetStateQuietly(int state);
    CSprite& GetSprite() { return m_Sprite; }
    CButtonListener* GetListener() const { return m_Listener; }
    int GetLockCount() const { return m_LockCount; }

protected:
    // The hook run on entering a state: the sprite takes the button's place and opacity.
    virtual void _StateHook(int state);
    // One update of a state's animation; true when done.
    virtual bool _StateAnimation(int state);
    // Push buttons: false once the click countdown is armed instead.
    virtual bool _ReportsDoneAtOnce() { return true; }
    virtual void _ArmClickCountdown() {}
    virtual void _CountDownClick() {}
    virtual bool _IsToggle() { return false; }

    bool _IsInside(int x, int y);
    void _ShowStateCell(int state);
    void _NotifyClick() {
        if (m_Listener) m_Listener->OnClick();
    }
    void _NotifyClickDone() {
        if (m_Listener) m_Listener->OnClickDone();
    }
    void _NotifyHover() {
        if (m_Listener) m_Listener->OnHover();
    }

    CButtonListener* m_Listener = nullptr;
    CSprite m_Sprite;
    int m_Cells[kStateCount][2] = {};
    int m_PendingAnimation = 0;  // the entered state + 1
    int m_State = kNormal;
    int m_SavedState = kNormal;
    int m_LockCount = 0;
    int m_X = 0;
    int m_Y = 0;
    int m_Alpha = 256;

private:
    void _PushHitTest(int x, int y, bool clicked);
    void _ToggleHitTest(int x, int y, bool clicked);
};

// The pop of the effect variants on entering the hover state.
class CButtonPop {
public:
    void Begin(CButton& button);
    // True when done.
    bool Step(CButton& button);

private:
    CButtonEffect m_Effect;
};

class CEffectButton : public CButton {
protected:
    void _StateHook(int state) override;
    bool _StateAnimation(int state) override;

private:
    CButtonPop m_Pop;
};

// A push button that shows its pressed cell for the click delay before it
// reports the end of the click and goes back to normal or hover by itself.
class CStateButton : public CButton {
public:
    void SetClickDelay(int frames) override { m_ClickDelay = frames; }
    int GetClickCountdown() const { return m_ClickCountdown; }

protected:
    bool _ReportsDoneAtOnce() override { return false; }
    void _ArmClickCountdown() override { m_ClickCountdown = m_ClickDelay; }
    void _CountDownClick() override;

    int m_ClickCountdown = 0;
    int m_ClickDelay = 4;
};

class CEffectStateButton : public CStateButton {
protected:
    void _StateHook(int state) override;
    bool _StateAnimation(int state) override;

private:
    CButtonPop m_Pop;
};

class CToggleButton : public CButton {
public:
    void Click() override;
    void Unclick() override;
    void SetOn() override;

protected:
    bool _IsToggle() override { return true; }
};

class CEffectToggleButton : public CToggleButton {
protected:
    void _StateHook(int state) override;
    bool _StateAnimation(int state) override;

private:
    CButtonPop m_Pop;
};
