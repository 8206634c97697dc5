// The scrolling of the dictionary lists: rows of 32 pixels, 8 visible, a
// first visible row that smooth scrolls move to at once while the pixel
// position follows a tween, and the scroll bar's knob, track paging, dragging
// and wheel. A list of 8 entries or fewer has no knob and does not scroll.
#pragma once

#include <string>

#include "engine/tween.h"
#include "graphics/frame_widget.h"

class CDicScrollList {
public:
    static constexpr int kRowHeight = 32;
    static constexpr int kVisibleRows = 8;
    static constexpr int kTrackX = 600;
    static constexpr int kTrackTop = 88;
    static constexpr int kTrackHeight = 216;
    static constexpr int kTrackBottom = kTrackTop + kTrackHeight;

    // The knob's height for count entries (0: no knob), at least 1 pixel.
    static int KnobHeight(int count);
    // The knob's top for the first row (row + 8 = count sits 2 pixels higher).
    static int KnobTop(int first, int count);

    void SetCount(int count);
    int GetCount() const { return m_Count; }
    bool CanScroll() const { return m_Count > kVisibleRows; }
    // Kept to 0..count - 8 (0 for a list that does not scroll).
    int ClampRow(int row) const;

    // Row and position at once.
    void JumpTo(int row);
    // Row at once, the position over the frames.
    void ScrollTo(int row, int frames);
    // One frame of a running scroll; true when the position changed.
    bool Step();

    int GetFirstRow() const { return m_First; }
    int GetPosition() const { return m_Position; }
    // 0 none, 1 up, 2 down.
    int GetDirection() const { return m_Direction; }
    bool IsDragging() const { return m_Dragging; }

    // Makes the knob's image from the picture: as wide as it, KnobHeight high,
    // the picture drawn at the top and its last row closing the knob (and
    // repeated below the picture when the knob is higher). Without a knob the
    // widget is hidden.
    bool BuildKnob(const std::string& picture);
    void PlaceKnob();
    CFrameWidget& GetKnob() { return m_Knob; }
    // Whether the point is strictly inside the knob as shown.
    bool IsOnKnob(int x, int y);

    // The mouse on the scroll bar, once per frame: left is the left button's
    // state (0 up, 1 pressed, 2 released, 3 held); wheel -1 forward (up),
    // 1 backward (down), 0 none.
    void HandleMouse(int x, int y, int left, int wheel);

private:
    int m_Count = 0;
    int m_First = 0;
    int m_Position = 0;
    int m_Direction = 0;
    CTween m_Up;
    CTween m_Down;
    bool m_Dragging = false;
    int m_DragY = 0;
    int m_DragRow = 0;
    CFrameWidget m_Knob;
    int m_KnobWidth = 0;
};
