/*
 * Checks and records display mode changes. Each call is logged under g_Lock for
 * GetLastDisplaySettingsRequest. A request whose depth the window system offers becomes the depth
 * that GetDisplaySettingsDepth reports, unless CDS_TEST asked only for a check.
 */
#include "platform/display_settings.h"

#include <algorithm>
#include <mutex>

#include "platform/window_system.h"

namespace {

std::mutex g_Lock;
int g_Depth = 0;
DisplaySettingsRequest g_Last;

}  // namespace

LONG ChangeDisplaySettingsA(const DEVMODEA* mode, DWORD flags) {
    std::lock_guard<std::mutex> lock(g_Lock);
    ++g_Last.calls;
    g_Last.reset = mode == nullptr;
    g_Last.mode = mode ? *mode : DEVMODEA{};
    g_Last.flags = flags;
    if (!mode) {
        g_Depth = 0;
        return DISP_CHANGE_SUCCESSFUL;
    }
    // A mode without DM_BITSPERPEL keeps the depth in effect, and falls back to the desktop's when
    // none is set. So a size-only request is checked at the current depth.
    int depth = (mode->dmFields & DM_BITSPERPEL) ? static_cast<int>(mode->dmBitsPerPel) : GetDisplaySettingsDepth();
    if (depth == 0) depth = GetWindowSystem().GetDesktopDepth();
    if (((mode->dmFields & DM_PELSWIDTH) && mode->dmPelsWidth == 0) ||
        ((mode->dmFields & DM_PELSHEIGHT) && mode->dmPelsHeight == 0))
        return DISP_CHANGE_BADMODE;
    std::vector<int> offered = GetWindowSystem().GetOfferedDepths();
    if (std::find(offered.begin(), offered.end(), depth) == offered.end()) return DISP_CHANGE_BADMODE;
    if (!(flags & CDS_TEST)) g_Depth = depth;
    return DISP_CHANGE_SUCCESSFUL;
}

int GetDisplaySettingsDepth() { return g_Depth; }

int GetDisplayRefreshRate() { return 60; }

DisplaySettingsRequest GetLastDisplaySettingsRequest() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Last;
}
