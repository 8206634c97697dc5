// The desktop backend: the host's monotonic clock, real sleeping, and GTK
// dialogs, shown on the GTK thread for whichever thread asks.
#pragma once

#include "platform/backend.h"

class CDesktopBackend : public CBackend {
public:
    CDesktopBackend();

    const char* GetName() const override { return "desktop"; }
    bool IsHeadless() const override { return false; }

    DWORD GetMilliseconds() override;
    void SleepMilliseconds(DWORD ms) override;
    UINT GetTimerPeriodMin() override { return 1; }

    int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) override;
    bool ChooseFolder(HWND owner, const std::string& title, std::string& path) override;
    bool ChooseFile(HWND owner, const SFileChooserRequest& request, std::string& path) override;
    bool ActivateProgramWindow(const std::string& programNameUtf8) override;

    // True when GTK found a display; dialogs fall back to standard error without one.
    bool HasDisplay() const { return m_HasDisplay; }

private:
    bool m_HasDisplay = false;
};
