/*
 * Describes the system settings dialog in code and runs it modally over a CSystemSettings object.
 * The template is built once, on the first call, with every caption converted from UTF-8 to
 * Shift-JIS. RunSystemSettingsDialog hands it to DialogBoxIndirect with a lambda procedure. That
 * procedure fills the controls from the settings on WM_INITDIALOG, keeps a browsed folder in a
 * local string, and writes everything back only on OK.
 */
#include "game/settings_dialog.h"

#include <string>

#include "engine/utility.h"
#include "game/game_app_main.h"
#include "game/system_settings.h"
#include "platform/encoding.h"

const SDialogTemplate& GetSystemSettingsTemplate() {
    // An immediately called lambda builds the template into a function-local static, so the
    // conversions run once and later calls return the same template.
    static const SDialogTemplate dialog = [] {
        SDialogTemplate t;
        t.caption = Utf8ToSjis("システム設定");
        t.font = Utf8ToSjis("ＭＳ Ｐゴシック");
        t.fontSize = 10;
        t.width = 230;
        t.height = 172;
        auto add = [&t](EDialogControl kind, int id, const char* utf8, LONG l, LONG top, LONG r, LONG b) {
            t.controls.push_back({kind, id, Utf8ToSjis(utf8), RECT{l, top, r, b}});
        };
        // Group boxes take id 0; the folder group lies inside the bonus group's rectangle (82 to
        // 138 within 52 to 144).
        add(EDialogControl::Group, 0, "演出", 7, 4, 223, 48);
        add(EDialogControl::CheckBox, IDC_NO_STAGING_WAITS, "演出上のウエイトをかけない", 15, 16, 215, 28);
        add(EDialogControl::CheckBox, IDC_SKIP_MINI_GAMES, "ミニゲームをスキップする", 15, 31, 215, 43);
        add(EDialogControl::Group, 0, "おまけ", 7, 52, 223, 144);
        add(EDialogControl::CheckBox, IDC_BONUS_EXPORT, "おまけデータ獲得処理を行う", 15, 64, 215, 76);
        add(EDialogControl::Group, 0, "おまけデータ作成フォルダ指定", 15, 82, 215, 138);
        add(EDialogControl::Edit, IDC_FOLDER_EDIT, "", 22, 96, 208, 110);
        add(EDialogControl::Button, IDC_FOLDER_BROWSE, "参照", 158, 118, 208, 132);
        add(EDialogControl::Button, IDOK, "OK", 173, 150, 223, 166);
        return t;
    }();
    return dialog;
}

int RunSystemSettingsDialog(HWND owner, CSystemSettings& settings) {
    static const std::string browseTitle = Utf8ToSjis("フォルダを指定して下さい");
    // Only a folder chosen with the browser (or the one shown at the start) is
    // stored: what is typed into the edit box is not read back.
    std::string pending;
    auto procedure = [&](CDialog& dialog, UINT msg, WPARAM wParam, LPARAM) -> bool {
        if (msg == WM_INITDIALOG) {
            // The first two boxes are worded as negatives, so each shows the inverse of its
            // setting; OK inverts them back.
            dialog.SetChecked(IDC_NO_STAGING_WAITS, !settings.GetStagingWaits());
            dialog.SetChecked(IDC_SKIP_MINI_GAMES, !settings.GetMiniGames());
            dialog.SetChecked(IDC_BONUS_EXPORT, settings.GetBonusExport());
            // The mini-game box is enabled only when IsSystemVoiceInstalled returns true, yet its
            // checked state is still written on OK.
            dialog.Enable(IDC_SKIP_MINI_GAMES, IsSystemVoiceInstalled());
            pending = settings.GetFolder();
            dialog.SetText(IDC_FOLDER_EDIT, pending);
            return true;
        }
        if (msg != WM_COMMAND) return false;
        switch (LOWORD(wParam)) {
            case IDC_FOLDER_BROWSE: {
                // The size test below allows at most 263 bytes, the same bound SetFolder keeps, so
                // the SetFolder call on OK accepts whatever is stored here.
                std::string chosen;
                // A folder the settings file cannot hold whole is refused, not cut.
                if (BrowseForFolder(dialog.GetHWnd(), browseTitle, chosen) &&
                    chosen.size() < CSystemSettings::kFolderSize)
                    pending = chosen;
                return true;
            }
            case IDOK:
                settings.SetFolder(pending);
                settings.SetStagingWaits(!dialog.IsChecked(IDC_NO_STAGING_WAITS));
                settings.SetMiniGames(!dialog.IsChecked(IDC_SKIP_MINI_GAMES));
                settings.SetBonusExport(dialog.IsChecked(IDC_BONUS_EXPORT));
                dialog.End(IDOK);
                return true;
            case IDCANCEL:
                dialog.End(IDCANCEL);
                return true;
            // Checkbox clicks are reported as handled with nothing done; their states are read
            // only when OK is pressed.
            case IDC_NO_STAGING_WAITS:
            case IDC_SKIP_MINI_GAMES:
            case IDC_BONUS_EXPORT:
                return true;
            default:
                return false;
        }
    };
    return DialogBoxIndirect(owner, GetSystemSettingsTemplate(), procedure);
}
