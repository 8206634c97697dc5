/*
 * Keeps a list's first visible row and pixel position, and runs its scroll bar. ScrollTo sets
 * m_First at once and starts m_Up or m_Down to carry m_Position there; Step advances that tween by
 * one frame each call. The knob's height and top follow from the entry count and the first row.
 * BuildKnob draws the knob's image, PlaceKnob moves it, and HandleMouse turns clicks, drags and
 * wheel turns into ScrollTo calls. SetCount has to come before BuildKnob, which sizes the knob by
 * m_Count.
 */
#include "screens/dic_scroll_list.h"

#include <algorithm>

#include "graphics/surface_base.h"

int CDicScrollList::KnobHeight(int count) {
    if (count <= kVisibleRows) return 0;
    // A long list would give a knob of no height: keep one row of pixels.
    return std::max(1, 1728 / (count - kVisibleRows));
}

int CDicScrollList::KnobTop(int first, int count) {
    if (count <= kVisibleRows) return kTrackTop;
    // Example: first row 12 of 20 gives 12 * 216 / 20 = 129, plus 88 is 217. Since 12 + 8 = 20,
    // the knob is drawn at 215.
    const int top = first * kTrackHeight / count + kTrackTop;
    return first + kVisibleRows == count ? top - 2 : top;
}

void CDicScrollList::SetCount(int count) {
    m_Count = std::max(0, count);
    // A new count always starts at the top, with any running tween stopped.
    JumpTo(0);
}

int CDicScrollList::ClampRow(int row) const {
    if (!CanScroll()) return 0;
    // For 20 entries, rows run from 0 to 12, so the last page shows rows 12 to 19.
    return std::clamp(row, 0, m_Count - kVisibleRows);
}

void CDicScrollList::JumpTo(int row) {
    m_First = ClampRow(row);
    m_Position = m_First * kRowHeight;
    m_Direction = 0;
    // A list shortened to 8 entries or fewer drops any drag in progress.
    m_Dragging = m_Dragging && CanScroll();
    PlaceKnob();
}

void CDicScrollList::ScrollTo(int row, int frames) {
    if (!CanScroll()) return;
    row = ClampRow(row);
    // m_First moves now, so the knob and later scrolls use the target row while the pixels catch
    // up.
    m_First = row;
    const int target = row * kRowHeight;
    if (target != m_Position) {
        // A smaller position means up: m_Up runs with direction 1, and m_Down with direction 2. If
        // the target equals the current position, no tween starts.
        if (target < m_Position) {
            m_Up.Start(m_Position, target, static_cast<unsigned>(frames));
            m_Direction = 1;
        } else {
            m_Down.Start(m_Position, target, static_cast<unsigned>(frames));
            m_Direction = 2;
        }
    }
    PlaceKnob();
}

bool CDicScrollList::Step() {
    if (m_Direction == 0) return false;
    const int before = m_Position;
    int value = m_Position;
    // Next writes the tweened value and reports whether the tween has ended.
    const bool done = (m_Direction == 1 ? m_Up : m_Down).Next(value);
    m_Position = value;
    if (done) m_Direction = 0;
    return m_Position != before;
}

bool CDicScrollList::BuildKnob(const std::string& picture) {
    // The old image is released first, so any failure below leaves no knob; m_KnobWidth 0 then
    // turns off PlaceKnob and IsOnKnob.
    m_Knob.ReleaseImage();
    m_KnobWidth = 0;
    const int height = KnobHeight(m_Count);
    if (height <= 0) return false;
    CFrameWidget source;
    if (!source.LoadImage(picture, false)) return false;
    int width = 0, pictureHeight = 0;
    source.GetImageSize(width, pictureHeight);
    if (width <= 0 || pictureHeight <= 0 || !m_Knob.CreateImage(width, height)) return false;
    CSurfaceBase* knob = m_Knob.GetImage();
    CSurfaceBase* image = source.GetImage();
    const RECT clip{0, 0, width, height};
    const RECT top{0, 0, width, std::min(height, pictureHeight)};
    knob->Blt(top, image, top, clip);
    // The picture's last row closes the knob, and fills any rows the picture
    // does not reach.
    const RECT lastRow{0, pictureHeight - 1, width, pictureHeight};
    // Example: for a 20-row picture and a 144-row knob, rows 0 to 19 come from the picture, then
    // rows 19 to 143 repeat its last row. For a 10-row knob, only row 9 is replaced by the
    // picture's last row.
    for (int y = std::min(height, pictureHeight) - 1; y < height; ++y) {
        if (y < 0) continue;
        const RECT row{0, y, width, y + 1};
        knob->Blt(row, image, lastRow, clip);
    }
    m_KnobWidth = width;
    m_Knob.SetAlpha(256);
    // A knob higher than the track (lists of 9 to 15 entries) stays on it.
    m_Knob.SetClipRect(kTrackX, kTrackTop, kTrackX + width, kTrackBottom);
    PlaceKnob();
    return true;
}

void CDicScrollList::PlaceKnob() {
    if (m_KnobWidth <= 0) return;
    m_Knob.SetPosition(kTrackX, KnobTop(m_First, m_Count));
}

bool CDicScrollList::IsOnKnob(int x, int y) {
    if (m_KnobWidth <= 0 || !CanScroll()) return false;
    const int top = KnobTop(m_First, m_Count);
    const int bottom = std::min(top + KnobHeight(m_Count), kTrackBottom);
    // The bounds are strict, so a point on the knob's edge counts as outside.
    return x > kTrackX && x < kTrackX + m_KnobWidth && y > top && y < bottom;
}

void CDicScrollList::HandleMouse(int x, int y, int left, int wheel) {
    if (!CanScroll()) {
        m_Dragging = false;
        return;
    }
    if (m_Dragging) {
        if (left == 1 || left == 3) {
            // Example: with 20 entries and the pointer 54 pixels below where the drag began, 54 *
            // 20 / 216 = 5 rows below m_DragRow.
            const int row = m_DragRow + (y - m_DragY) * m_Count / kTrackHeight;
            if (ClampRow(row) != m_First) ScrollTo(row, 5);
        } else {
            // Any state other than pressed or held, such as release (2) or up (0), ends the drag.
            m_Dragging = false;
        }
    } else if (left == 1) {
        if (IsOnKnob(x, y)) {
            m_Dragging = true;
            m_DragY = y;
            m_DragRow = m_First;
        } else if (x > kTrackX && x < kTrackX + 16 && y > kTrackTop && y < kTrackBottom) {
            if (y < KnobTop(m_First, m_Count))
                ScrollTo(m_First - kVisibleRows, 10);
            else
                ScrollTo(m_First + kVisibleRows, 10);
        }
    }
    // The wheel moves one row per reported notch, also during a drag.
    if (wheel != 0) ScrollTo(m_First + wheel, 10);
}
