// The interface of everything a scene shows: pictures, cell sprites, buttons,
// text, and containers of them. A scene updates its parts once per frame, asks
// which screen rectangles changed, and draws them into a target clipped to a
// rectangle. Coordinates are pixels of the 640x480 screen; opacity (alpha) runs
// from 0 to 256, 256 opaque.
#pragma once

#include "platform/wintypes.h"

class CSurfaceBase;

class CDisplayPart {
public:
    virtual ~CDisplayPart() = default;

    virtual void Update() = 0;
    // Draws what lies inside the rectangle, then forgets the own dirty rectangles.
    virtual void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) = 0;
    // Draws everything within the screen and keeps the dirty rectangles.
    virtual void DrawAll(CSurfaceBase* target) = 0;
    virtual int GetDirtyRectCount() = 0;
    // An index outside 0..count-1 gives the empty rectangle.
    virtual void GetDirtyRect(RECT& rect, int index) = 0;
    virtual void SetClipRect(int, int, int, int) {}
    virtual void SetPosition(int, int) {}
    virtual void SetAlpha(int) {}
    virtual void GetClipRect(RECT& rect) { rect = RECT{}; }
    virtual void GetPosition(int& x, int& y) { x = y = 0; }
    virtual int GetAlpha() { return 0; }
};

// The screen every display part lives on.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr RECT kScreenRect{0, 0, kScreenWidth, kScreenHeight};
