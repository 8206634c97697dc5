// Rectangle helpers with the host's usual rules: right and bottom are exclusive,
// and a rectangle whose right <= left or bottom <= top is empty.
#pragma once

#include <algorithm>

#include "platform/wintypes.h"

inline bool IsRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The common part of a and b; an empty result is (0, 0, 0, 0) and gives false.
inline bool IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(r)) r = RECT{0, 0, 0, 0};
    *out = r;
    return !IsRectEmpty(r);
}

inline RECT MakeRect(int left, int top, int right, int bottom) {
    return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
}
