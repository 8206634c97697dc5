/*
 * Add clips a rectangle to the screen and then tries, in order: taking it as the first rectangle,
 * dropping it when a held one contains it, replacing a held one it contains, widening the first
 * held one it touches, and appending. m_Area sums the areas of the held rectangles, so overlapping
 * parts count once per rectangle. Once full, the region ignores every Add until Clear.
 */
#include "graphics/update_region.h"

#include <algorithm>

void CUpdateRegion::Clear() {
    m_Count = 0;
    m_Area = 0;
    m_Full = false;
}

void CUpdateRegion::SetFull() {
    m_Rects[0] = RECT{0, 0, kScreenWidth, kScreenHeight};
    m_Count = 1;
    m_Area = static_cast<long long>(kScreenWidth) * kScreenHeight;
    m_Full = true;
}

void CUpdateRegion::SetFullIfLarge() {
    // Overlaps count twice: two 640x300 rectangles sharing rows give 384000, more than the
    // screen's 307200, so the region becomes full.
    if (m_Area >= static_cast<long long>(kScreenWidth) * kScreenHeight) SetFull();
}

bool CUpdateRegion::GetRect(RECT* rect, int index) const {
    if (!rect || index < 0 || index >= m_Count) return false;
    *rect = m_Rects[index];
    return true;
}

void CUpdateRegion::Add(int left, int top, int right, int bottom) {
    if (m_Full) return;
    RECT r{std::max(left, 0), std::max(top, 0), std::min(right, kScreenWidth), std::min(bottom, kScreenHeight)};
    // Nothing of it is on the screen: there is nothing to draw again.
    if (r.right <= r.left || r.bottom <= r.top) return;
    const long long area = _Area(r);
    bool done = false;
    if (m_Count == 0) {
        m_Rects[0] = r;
        m_Count = 1;
        m_Area += area;
        done = true;
    }
    for (int i = 0; i < m_Count && !done; ++i) {
        const RECT& e = m_Rects[i];
        if (r.left >= e.left && r.top >= e.top && r.right <= e.right && r.bottom <= e.bottom) return;
    }
    for (int i = 0; i < m_Count && !done; ++i) {
        RECT& e = m_Rects[i];
        if (e.left >= r.left && e.top >= r.top && e.right <= r.right && e.bottom <= r.bottom) {
            m_Area += area - _Area(e);
            e = r;
            done = true;
        }
    }
    for (int i = 0; i < m_Count && !done; ++i) {
        RECT& e = m_Rects[i];
        // Edges are compared inclusively, so rectangles that only share an edge count as touching.
        bool touchesX = (r.left >= e.left && r.left <= e.right) || (r.right >= e.left && r.right <= e.right);
        bool touchesY = (r.top >= e.top && r.top <= e.bottom) || (r.bottom >= e.top && r.bottom <= e.bottom);
        // One axis is enough: 0..10 x 0..10 and 5..20 x 400..410 merge into 0..20 x 0..410.
        if (touchesX || touchesY) {
            RECT u{std::min(e.left, r.left), std::min(e.top, r.top), std::max(e.right, r.right),
                   std::max(e.bottom, r.bottom)};
            m_Area += _Area(u) - _Area(e);
            e = u;
            done = true;
        }
    }
    if (!done) {
        // A sixth rectangle cannot be held, so the whole screen is marked instead.
        if (m_Count == kMaxRects) {
            SetFull();
            return;
        }
        m_Rects[m_Count++] = r;
        m_Area += area;
    }
    SetFullIfLarge();
}
