// Small system helpers of the framework: the local date and time, rectangle
// tests and the video memory left.
#pragma once

#include "platform/wintypes.h"

namespace trevlin {

// The Windows version code the framework reports: this host counts as an
// NT 6.x system (11), with no service pack.
inline constexpr int kWindowsVersionCode = 11;
int GetWindowsVersion(DWORD* servicePack = nullptr);
bool IsWindowsNT();

// Year in full, month 1-12; false when the local time cannot be had.
bool GetLocalDateTime(int& year, int& month, int& day, int& hour, int& minute, int& second);
// left <= x < right and top <= y < bottom.
bool PointInRect(const RECT& rect, const POINT& point);
// The rectangles share at least one pixel.
bool RectsIntersect(const RECT& a, const RECT& b);

// The video memory for textures on the application window's DirectDraw device,
// made for the call (and released after) when the window has none yet. False,
// with both 0, when no device can be had.
bool GetAvailableVideoMemory(DWORD& total, DWORD& available);

}  // namespace trevlin
