/*
 * Plays scripted user actions against a dialog procedure without any window. Run takes the next
 * action list, builds a CDialogState from the template and sends WM_INITDIALOG. It then turns each
 * action into state changes and WM_COMMAND messages until the procedure ends the dialog. A dialog
 * still open afterwards is cancelled, and its final controls and result are recorded. Scripts and
 * records share m_Lock, which is not held while the procedure runs.
 */
#include "platform/headless/headless_dialog_box.h"

namespace {

// Sends a control's command the way a click would: the id goes in the low word of wParam with a
// zero notification code (BN_CLICKED). The return value tells whether the procedure ended the
// dialog.
bool Send(CDialogState& state, const DialogProcedure& procedure, int id) {
    procedure(state, WM_COMMAND, static_cast<WPARAM>(id & 0xFFFF), 0);
    return state.IsEnded();
}

}  // namespace

int CHeadlessDialogs::Run(HWND, const SDialogTemplate& dialogTemplate, const DialogProcedure& procedure) {
    std::vector<SDialogAction> actions;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // With no script left the action list stays empty, so the dialog is only initialised and
        // then cancelled.
        if (!m_Scripts.empty()) {
            actions = std::move(m_Scripts.front());
            m_Scripts.pop_front();
        }
    }
    CDialogState state(dialogTemplate);
    procedure(state, WM_INITDIALOG, 0, 0);
    for (const SDialogAction& action : actions) {
        if (state.IsEnded()) break;
        // Disabled controls take no input, as on screen.
        if (!state.IsEnabled(action.id)) continue;
        switch (action.kind) {
            case SDialogAction::Click:
                // A click on a check box flips it before the command is sent, so the procedure
                // reads the new state.
                if (state.GetControls().at(action.id).kind == EDialogControl::CheckBox)
                    state.SetChecked(action.id, !state.IsChecked(action.id));
                Send(state, procedure, action.id);
                break;
            case SDialogAction::SetCheck:
                // Nothing is sent when the box already holds the wanted state; for example,
                // checking an already checked box is a no-op.
                if (state.IsChecked(action.id) != action.checked) {
                    state.SetChecked(action.id, action.checked);
                    Send(state, procedure, action.id);
                }
                break;
            case SDialogAction::Type:
                // Typing only changes the stored text; the procedure sees it when it reads the
                // control during a later command.
                state.SetText(action.id, action.text);
                break;
        }
    }
    // IDCANCEL is first offered to the procedure so its own cancel handling runs. If the procedure
    // still does not end the dialog, the dialog is ended with IDCANCEL directly.
    if (!state.IsEnded()) {
        procedure(state, WM_COMMAND, IDCANCEL, 0);
        if (!state.IsEnded()) state.End(IDCANCEL);
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Records.push_back({dialogTemplate.caption, state.GetControls(), state.GetResult()});
    return state.GetResult();
}

void CHeadlessDialogs::Script(std::vector<SDialogAction> actions) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Scripts.push_back(std::move(actions));
}

std::vector<CHeadlessDialogs::SRecord> CHeadlessDialogs::GetRecords() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Records;
}

void CHeadlessDialogs::Clear() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Scripts.clear();
    m_Records.clear();
}

CHeadlessDialogs& GetHeadlessDialogs() {
    static CHeadlessDialogs dialogs;
    return dialogs;
}
