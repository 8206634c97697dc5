// Modal dialogs described in code: a template of group boxes, check boxes, edit
// boxes and push buttons, and a procedure that gets WM_INITDIALOG once and then
// WM_COMMAND (control id in the low word) for every button or check-box click.
// The procedure reads and changes its controls through CDialog and ends the
// dialog with CDialog::End. Closing the window counts as a click on IDCANCEL.
// Texts are Shift-JIS. The desktop shows a GTK window; the headless backend
// replays scripted actions (platform/headless/headless_dialog_box.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

enum class EDialogControl { Group, CheckBox, Edit, Button };

struct SDialogControl {
    EDialogControl kind = EDialogControl::Button;
    int id = 0;        // 0 for group boxes nobody addresses
    std::string text;  // Shift-JIS
    RECT rect{};       // in dialog units, relative to the dialog's client area
};

struct SDialogTemplate {
    std::string caption;  // Shift-JIS
    std::string font;     // Shift-JIS face name
    int fontSize = 9;
    int width = 0;
    int height = 0;
    std::vector<SDialogControl> controls;
};

class CDialog {
public:
    virtual ~CDialog() = default;
    // The dialog's window, as the owner of dialogs opened from it.
    virtual HWND GetHWnd() = 0;
    virtual bool IsChecked(int id) = 0;
    virtual void SetChecked(int id, bool checked) = 0;
    virtual bool IsEnabled(int id) = 0;
    virtual void Enable(int id, bool enabled) = 0;
    virtual std::string GetText(int id) = 0;
    virtual void SetText(int id, const std::string& text) = 0;
    // Closes the dialog once the procedure returns; DialogBoxIndirect returns result.
    virtual void End(int result) = 0;
};

using DialogProcedure = std::function<bool(CDialog& dialog, UINT msg, WPARAM wParam, LPARAM lParam)>;

// Runs the dialog modally; returns the value given to End, or IDCANCEL when the
// dialog could not be shown. After an end signal (platform/end_signals.h) the
// dialog is not shown and an open one closes as its Cancel: IDCANCEL.
int DialogBoxIndirect(HWND owner, const SDialogTemplate& dialogTemplate, const DialogProcedure& procedure);
