// Display settings by mode record, as a program without a display device
// changes them: a request is checked against the depths the host offers (any
// size is taken, since full screen is emulated by scaling). The mode set here
// is only recorded; the window that covers the screen goes full screen itself.
#pragma once

#include "platform/wintypes.h"

inline constexpr DWORD DM_BITSPERPEL = 0x00040000;
inline constexpr DWORD DM_PELSWIDTH = 0x00080000;
inline constexpr DWORD DM_PELSHEIGHT = 0x00100000;
inline constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;

inline constexpr DWORD CDS_TEST = 0x0002;
inline constexpr DWORD CDS_FULLSCREEN = 0x0004;

inline constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr LONG DISP_CHANGE_FAILED = -1;
inline constexpr LONG DISP_CHANGE_BADMODE = -2;

inline constexpr int VREFRESH = 116;

struct DEVMODEA {
    DWORD dmFields = 0;
    DWORD dmBitsPerPel = 0;
    DWORD dmPelsWidth = 0;
    DWORD dmPelsHeight = 0;
    DWORD dmDisplayFrequency = 0;
};

// null: back to the desktop's mode. CDS_TEST only checks the request. A depth
// field the host does not offer, or a size of 0, is DISP_CHANGE_BADMODE.
LONG ChangeDisplaySettingsA(const DEVMODEA* mode, DWORD flags);
// The depth set by the last successful change (0: the desktop's mode).
int GetDisplaySettingsDepth();
// The screen's refresh rate in hertz.
int GetDisplayRefreshRate();

// What the last call asked (tests): its record (empty for null) and flags.
struct DisplaySettingsRequest {
    bool reset = false;
    DEVMODEA mode;
    DWORD flags = 0;
    int calls = 0;
};
DisplaySettingsRequest GetLastDisplaySettingsRequest();
