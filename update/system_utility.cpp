/*
 * Answers system questions for the framework on this host. It gives the local time through
 * localtime_r, a fixed version, rectangle tests on half-open bounds, and the texture memory of the
 * application window's DirectDraw device.
 */
#include "update/system_utility.h"

#include <ctime>

#include "platform/direct_draw.h"
#include "update/app_manager.h"
#include "update/direct_draw.h"

namespace trevlin {

bool GetLocalDateTime(int& year, int& month, int& day, int& hour, int& minute, int& second) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return false;
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted; tm_mon 0 gives month 1.
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
    return true;
}

int GetWindowsVersion(DWORD* servicePack) {
    if (servicePack) *servicePack = 0;
    return kWindowsVersionCode;
}

bool IsWindowsNT() { return true; }

// The right and bottom edges are outside: in {0,0,10,10}, (0,0) is inside and (10,5) is not.
bool PointInRect(const RECT& rect, const POINT& point) {
    return rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom;
}

bool RectsIntersect(const RECT& a, const RECT& b) {
    // Empty rectangles intersect nothing, as IntersectRect reports.
    if (a.left >= a.right || a.top >= a.bottom || b.left >= b.right || b.top >= b.bottom) return false;
    // Rectangles that only touch do not intersect: a.right 10 with b.left 10 fails b.left <
    // a.right.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool GetAvailableVideoMemory(DWORD& total, DWORD& available) {
    total = 0;
    available = 0;
    CDirectDrawManager& manager = CDirectDrawManager::Instance();
    HWND window = CAppManager::Instance().GetHWnd();
    bool madeHere = false;
    if (!manager.Find(window)) {
        if (!manager.Initialize(window)) return false;
        madeHere = true;
    }
    bool done = false;
    if (CDirectDraw* device = manager.Find(window); device && device->GetInterface())
        done = device->GetInterface()->GetAvailableVidMem(DDSCAPS_TEXTURE, &total, &available);
    // Only a device made for this call is removed; a device the window already had is left in
    // place.
    if (madeHere) manager.Remove(window);
    if (!done) total = available = 0;
    return done;
}

}  // namespace trevlin
