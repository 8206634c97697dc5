// The controls of a running dialog as plain state, shared by the desktop and
// headless implementations of dialog_box.h.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/dialog_box.h"

struct SDialogControlState {
    EDialogControl kind = EDialogControl::Button;
    bool checked = false;
    bool enabled = true;
    std::string text;  // Shift-JIS
};

class CDialogState : public CDialog {
public:
    explicit CDialogState(const SDialogTemplate& dialogTemplate, HWND hwnd = nullptr);

    HWND GetHWnd() override { return m_HWnd; }
    bool IsChecked(int id) override;
    void SetChecked(int id, bool checked) override;
    bool IsEnabled(int id) override;
    void Enable(int id, bool enabled) override;
    std::string GetText(int id) override;
    void SetText(int id, const std::string& text) override;
    void End(int result) override;

    bool IsEnded() const { return m_Ended; }
    int GetResult() const { return m_Result; }
    // Controls by id (ids 0 are not kept); unknown ids read as unchecked, empty.
    const std::map<int, SDialogControlState>& GetControls() const { return m_Controls; }
    // Called after any change the procedure makes (the desktop mirrors it on screen).
    std::function<void(int id)> m_OnChange;

private:
    SDialogControlState* _Find(int id);

    HWND m_HWnd;
    std::map<int, SDialogControlState> m_Controls;
    bool m_Ended = false;
    int m_Result = IDCANCEL;
};
