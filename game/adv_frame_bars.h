// The message window of the adventure scene: a top bar and a bottom bar that
// slide in and out together, and the system bar of thirteen buttons along the
// bottom edge (save, load, history back and forward, skip, auto advance, text
// speed, voice replay, the second page with the heroine's voices, the options
// page, closing the program and quitting to the title).
#pragma once

#include <array>
#include <memory>

#include "engine/tween.h"
#include "game/adv_scene_part.h"
#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "graphics/widget.h"

class CAdvSystemBar;

// Slide states shared by both bars.
enum EAdvSlide : int { kSlideHidden = 0, kSlideIn = 1, kSlideOut = 2, kSlideShown = 3 };

class CAdvSystemBar : public CDisplayPart, public CAdvScenePart {
public:
    static constexpr int kButtons = 13;
    static constexpr int kSlideSteps = 10;

    CAdvSystemBar();
    ~CAdvSystemBar() override;
    CAdvSystemBar(const CAdvSystemBar&) = delete;
    CAdvSystemBar& operator=(const CAdvSystemBar&) = delete;

    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override {
        m_Root.Draw(target, left, top, right, bottom);
    }
    void DrawAll(CSurfaceBase* target) override { m_Root.DrawAll(target); }
    int GetDirtyRectCount() override { return m_Root.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Root.GetDirtyRect(rect, index); }

    virtual void SetPage(bool pageB);
    virtual void SlideIn();
    virtual void SlideOut();
    virtual void HideNow();
    // Buttons 0..9: state 0 or 1 normal, 2 on, 3 disabled.
    virtual void SetButtonState(int button, int state);
    virtual bool IsCursorOver() { return m_CursorOver; }
    virtual bool IsPageB() { return m_PageB; }

    void OnPress(int button);
    void OnClick(int button);
    void OnHover();

    CButton& GetButton(int i) { return *m_Buttons[static_cast<unsigned>(i) % kButtons]; }
    int GetSlideState() const { return m_State; }
    // Where button i stands for the bar's offset a (640 hidden, 320 shown).
    static POINT ButtonPlace(int i, bool pageB, int a);

private:
    class CListener : public CButtonListener {
    public:
        CListener(CAdvSystemBar* bar, int index) : m_Bar(bar), m_Index(index) {}
        void OnClick() override { m_Bar->OnPress(m_Index); }
        void OnClickDone() override { m_Bar->OnClick(m_Index); }
        void OnHover() override { m_Bar->OnHover(); }

    private:
        CAdvSystemBar* m_Bar;
        int m_Index;
    };

    void _Place(int a);
    void _PlaySystem(int channel);

    CWidget m_Root;
    CTween m_Tween;
    int m_Step = 0;
    int m_State = kSlideHidden;
    bool m_PressArmed = false;
    bool m_ClickArmed = false;
    bool m_HoverArmed = false;
    std::array<std::unique_ptr<CButton>, kButtons> m_Buttons;
    std::array<std::unique_ptr<CListener>, kButtons> m_Listeners;
    bool m_PageB = false;
    std::array<int, 9> m_SavedStates{};
    bool m_CursorOver = false;
};

class CAdvFrameBars : public CDisplayPart, public CAdvScenePart {
public:
    static constexpr int kSlideSteps = 10;

    CAdvFrameBars();
    ~CAdvFrameBars() override;
    CAdvFrameBars(const CAdvFrameBars&) = delete;
    CAdvFrameBars& operator=(const CAdvFrameBars&) = delete;

    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override {
        m_Widget.Draw(target, left, top, right, bottom);
    }
    void DrawAll(CSurfaceBase* target) override { m_Widget.DrawAll(target); }
    int GetDirtyRectCount() override { return m_Widget.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Widget.GetDirtyRect(rect, index); }
    // The bars' opacity when shown (0..256).
    void SetAlpha(int alpha) override;
    int GetAlpha() override { return m_ShownAlpha; }

    virtual void SlideIn();
    virtual void SlideOut();
    virtual void HideNow();
    virtual void SetBarButtonState(int button, int state) {
        if (m_Bar) m_Bar->SetButtonState(button, state);
    }
    // The bar's buttons report to the scene.
    virtual void CreateSystemBar(CAdvScene* scene);
    virtual void DeleteSystemBar();
    virtual bool IsSliding() { return m_State == kSlideIn || m_State == kSlideOut; }
    virtual bool IsShown() { return m_State == kSlideShown; }
    virtual bool IsCursorOverBar() { return m_Bar && m_Bar->IsCursorOver(); }
    virtual void SetBarPage(bool pageB) {
        if (m_Bar) m_Bar->SetPage(pageB);
    }
    virtual bool IsBarPageB() { return m_Bar && m_Bar->IsPageB(); }

    CAdvSystemBar* GetSystemBar() { return m_Bar.get(); }
    int GetSlideState() const { return m_State; }

private:
    void _Place();

    CWidget m_Widget;
    CFrameWidget m_Top;
    CFrameWidget m_Bottom;
    CTween m_TopY, m_BottomY, m_AlphaTween;
    int m_State = kSlideHidden;
    int m_Step = 0;
    int m_ShownAlpha = 256;
    int m_TopHeight = 0;
    std::unique_ptr<CAdvSystemBar> m_Bar;
};
