// Small system helpers of the framework: the local date and time, and
// rectangle tests.
#pragma once

#include "platform/wintypes.h"

namespace trevlin {

// Year in full, month 1-12; false when the local time cannot be had.
bool GetLocalDateTime(int& year, int& month, int& day, int& hour, int& minute, int& second);
// left <= x < right and top <= y < bottom.
bool PointInRect(const RECT& rect, const POINT& point);
// The rectangles share at least one pixel.
bool RectsIntersect(const RECT& a, const RECT& b);

}  // namespace trevlin
