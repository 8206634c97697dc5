// Headless dialogs of dialog_box.h: each dialog opened takes the next scripted
// list of actions and plays it against the procedure: WM_INITDIALOG, then the
// actions in order until the procedure ends the dialog. A dialog still open
// when its actions run out is closed (IDCANCEL, as the window's close box). A
// dialog with no script is closed at once. Every dialog is recorded with its
// controls as they stood when it ended.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dialog_box.h"
#include "platform/dialog_state.h"

struct SDialogAction {
    enum EKind { Click, SetCheck, Type } kind = Click;
    int id = 0;
    bool checked = false;  // SetCheck: the box ends in this state; a click is sent only when it changes
    std::string text;      // Type: replaces the edit box's text (Shift-JIS), no command is sent

    static SDialogAction MakeClick(int id) { return {Click, id, false, {}}; }
    static SDialogAction MakeCheck(int id, bool checked) { return {SetCheck, id, checked, {}}; }
    static SDialogAction MakeType(int id, std::string text) { return {Type, id, false, std::move(text)}; }
};

class CHeadlessDialogs {
public:
    struct SRecord {
        std::string caption;  // Shift-JIS
        std::map<int, SDialogControlState> controls;
        int result = 0;
    };

    int Run(HWND owner, const SDialogTemplate& dialogTemplate, const DialogProcedure& procedure);

    void Script(std::vector<SDialogAction> actions);
    std::vector<SRecord> GetRecords() const;
    void Clear();

private:
    mutable std::mutex m_Lock;
    std::deque<std::vector<SDialogAction>> m_Scripts;
    std::vector<SRecord> m_Records;
};

CHeadlessDialogs& GetHeadlessDialogs();
