// Up to five rectangles of the 640x480 screen that need drawing again. Added
// rectangles are clipped to the screen and merged into the ones already held;
// the region becomes the whole screen once their areas add up to the screen's
// or a sixth rectangle would be needed.
#pragma once

#include "platform/wintypes.h"

class CUpdateRegion {
public:
    static constexpr int kMaxRects = 5;
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;

    CUpdateRegion() = default;
    virtual ~CUpdateRegion() = default;

    virtual void Clear();
    virtual void Add(int left, int top, int right, int bottom);
    virtual void AddRect(int left, int top, int right, int bottom) { Add(left, top, right, bottom); }
    virtual void AddRectSize(int x, int y, int width, int height) { Add(x, y, x + width, y + height); }
    virtual int GetCount() const { return m_Count; }
    // False for an index outside 0..count-1.
    virtual bool GetRect(RECT* rect, int index) const;

    void SetFullIfLarge();
    void SetFull();
    bool IsFull() const { return m_Full; }
    long long GetAreaSum() const { return m_Area; }

private:
    static long long _Area(const RECT& r) {
        return static_cast<long long>(r.right - r.left) * static_cast<long long>(r.bottom - r.top);
    }

    RECT m_Rects[kMaxRects];
    int m_Count = 0;
    long long m_Area = 0;
    bool m_Full = false;
};
