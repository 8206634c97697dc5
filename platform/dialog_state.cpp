/*
 * Keeps every addressed control of a dialog template in a map keyed by id, seeded with its kind
 * and text. Unknown ids read as unchecked, disabled and empty, and setters ignore them. Each
 * applied change is reported through m_OnChange, and End only records the result.
 */
#include "platform/dialog_state.h"

CDialogState::CDialogState(const SDialogTemplate& dialogTemplate, HWND hwnd) : m_HWnd(hwnd) {
    for (const SDialogControl& control : dialogTemplate.controls) {
        // Controls with id 0 are skipped; a duplicate id shares one entry, which takes its kind
        // and text from the last such control.
        if (control.id == 0) continue;
        SDialogControlState& state = m_Controls[control.id];
        state.kind = control.kind;
        state.text = control.text;
    }
}

SDialogControlState* CDialogState::_Find(int id) {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? nullptr : &it->second;
}

bool CDialogState::IsChecked(int id) {
    SDialogControlState* state = _Find(id);
    return state && state->checked;
}

void CDialogState::SetChecked(int id, bool checked) {
    SDialogControlState* state = _Find(id);
    // Only check boxes take a check; any other control stays as it was and no change is reported.
    if (!state || state->kind != EDialogControl::CheckBox) return;
    state->checked = checked;
    if (m_OnChange) m_OnChange(id);
}

bool CDialogState::IsEnabled(int id) {
    SDialogControlState* state = _Find(id);
    return state && state->enabled;
}

void CDialogState::Enable(int id, bool enabled) {
    SDialogControlState* state = _Find(id);
    if (!state) return;
    state->enabled = enabled;
    if (m_OnChange) m_OnChange(id);
}

std::string CDialogState::GetText(int id) {
    SDialogControlState* state = _Find(id);
    return state ? state->text : std::string();
}

void CDialogState::SetText(int id, const std::string& text) {
    SDialogControlState* state = _Find(id);
    if (!state) return;
    state->text = text;
    if (m_OnChange) m_OnChange(id);
}

void CDialogState::End(int result) {
    // This only records the result; nothing here closes a window.
    m_Ended = true;
    m_Result = result;
}
