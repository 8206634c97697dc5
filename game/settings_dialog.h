// The "システム設定" dialog of the window menu: the staging waits, the mini-game
// skip and the bonus export switches, and the bonus export folder chosen with a
// folder browser. OK stores the choices in the settings object (written to disk
// when the process ends); Cancel leaves it alone.
#pragma once

#include "platform/dialog_box.h"
#include "platform/wintypes.h"

class CSystemSettings;

inline constexpr int IDD_SYSTEM_SETTINGS = 105;
inline constexpr int IDC_FOLDER_EDIT = 1003;
inline constexpr int IDC_FOLDER_BROWSE = 1005;
inline constexpr int IDC_NO_STAGING_WAITS = 1009;
inline constexpr int IDC_BONUS_EXPORT = 1010;
inline constexpr int IDC_SKIP_MINI_GAMES = 1011;

// The dialog's layout, built in code.
const SDialogTemplate& GetSystemSettingsTemplate();

// Runs the dialog modally over settings; returns IDOK or IDCANCEL.
int RunSystemSettingsDialog(HWND owner, CSystemSettings& settings);
