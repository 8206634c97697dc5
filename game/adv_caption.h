// The small parts of the adventure screen: the speaker caption above the
// message window, the two animated icons at the lower right (waiting for a
// click; touch reactions available) and the date panel, which stays empty.
#pragma once

#include <array>

#include "graphics/frame_widget.h"
#include "graphics/sprite.h"
#include "graphics/widget.h"

class CGameApp;

// Caption n (1..21) of "obj\k_000_015.bmp".."obj\k_000_023.bmp" (1..9) and
// "obj\k_010_000.bmp".."obj\k_010_011.bmp" (10..21); null for other numbers.
const char* GetCaptionImage(int n);

class CAdvCaptionPart : public CDisplayPart {
public:
    static constexpr int kX = 8;
    static constexpr int kY = 320;

    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override {
        m_Frame.Draw(target, left, top, right, bottom);
    }
    void DrawAll(CSurfaceBase* target) override { m_Frame.DrawAll(target); }
    int GetDirtyRectCount() override { return m_Frame.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Frame.GetDirtyRect(rect, index); }

    // 0 clears: with fade-on-clear the caption fades out over four updates,
    // else it goes at once. Numbers above 21 and below 0 show nothing.
    virtual void SetCaption(int n);
    virtual void Appear();
    virtual void Disappear();
    void SetFadeOnClear(bool on) { m_FadeOnClear = on; }

    int GetCaption() const { return m_Caption; }
    bool IsVisible() const { return m_Visible; }
    bool IsFading() const { return m_Fading; }
    CFrameWidget& GetFrame() { return m_Frame; }

private:
    CFrameWidget m_Frame;
    int m_Caption = 0;
    bool m_Visible = false;
    bool m_Fading = false;
    int m_FadeAlpha = 0;
    bool m_FadeOnClear = false;
};

// A row of 16 cells played one cell every second update while visible.
class CAdvIconBase : public CDisplayPart {
public:
    void Update() override;
    virtual void Show();
    virtual void Hide();
    bool IsVisible() const { return m_Visible; }
    int GetCellIndex() const { return m_Cell; }

protected:
    virtual void _SetAlpha(int alpha) = 0;
    virtual void _SetCell(int cell) = 0;
    virtual void _UpdateParts() = 0;

    bool m_Visible = false;
    int m_Cell = 0;
    int m_Delay = 0;
};

class CAdvWaitIcon : public CAdvIconBase {
public:
    CAdvWaitIcon();
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override {
        m_Sprite.Draw(target, left, top, right, bottom);
    }
    void DrawAll(CSurfaceBase* target) override { m_Sprite.DrawAll(target); }
    int GetDirtyRectCount() override { return m_Sprite.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Sprite.GetDirtyRect(rect, index); }

protected:
    void _SetAlpha(int alpha) override { m_Sprite.SetAlpha(alpha); }
    void _SetCell(int cell) override { m_Sprite.SetCell(cell, 0); }
    void _UpdateParts() override { m_Sprite.Update(); }

private:
    CSprite m_Sprite;
};

class CAdvModeIcon : public CAdvIconBase {
public:
    CAdvModeIcon();
    ~CAdvModeIcon() override { m_Widget.RemoveAllChildren(); }
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override {
        m_Widget.Draw(target, left, top, right, bottom);
    }
    void DrawAll(CSurfaceBase* target) override { m_Widget.DrawAll(target); }
    int GetDirtyRectCount() override { return m_Widget.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Widget.GetDirtyRect(rect, index); }

protected:
    void _SetAlpha(int alpha) override {
        for (CSprite& s : m_Sprites) s.SetAlpha(alpha);
    }
    void _SetCell(int cell) override {
        for (CSprite& s : m_Sprites) s.SetCell(cell, 0);
    }
    void _UpdateParts() override { m_Widget.Update(); }

private:
    CWidget m_Widget;
    std::array<CSprite, 3> m_Sprites;
};

// Added to both widget trees and given the game object; nothing asks it to
// show anything.
class CAdvDatePanel : public CDisplayPart {
public:
    void Update() override { m_Widget.Update(); }
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override {
        m_Widget.Draw(target, left, top, right, bottom);
    }
    void DrawAll(CSurfaceBase* target) override { m_Widget.DrawAll(target); }
    int GetDirtyRectCount() override { return m_Widget.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Widget.GetDirtyRect(rect, index); }
    void SetGame(CGameApp* game) { m_Game = game; }

private:
    CWidget m_Widget;
    CGameApp* m_Game = nullptr;
};
