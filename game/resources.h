// The program's resources: the window menu and the window icon, registered
// with the window layer at start-up.
#pragma once

#include "platform/wintypes.h"

inline constexpr WORD IDR_MAIN_MENU = 101;
inline constexpr WORD IDI_MAIN_ICON = 102;
inline constexpr UINT IDM_EXIT = 40002;
inline constexpr UINT IDM_SYSTEM_SETTINGS = 40004;

// Registers menu 101 and icon 102 (again, harmlessly, when called twice).
void RegisterGameResources();
