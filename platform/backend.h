// The seam between the engine and the host. A backend is installed once at
// start-up: the programs install the desktop one, tests and `quorvan --headless`
// the headless one. Nothing above platform/ knows which is in use.
#pragma once

#include <memory>
#include <string>

#include "platform/wintypes.h"

struct SFileChooserRequest;

class CBackend {
public:
    virtual ~CBackend() = default;

    virtual const char* GetName() const = 0;
    virtual bool IsHeadless() const = 0;

    // Milliseconds on a 32-bit clock that wraps; monotonic within a run.
    virtual DWORD GetMilliseconds() = 0;
    // Blocks the calling thread for ms milliseconds (the headless clock advances instead).
    virtual void SleepMilliseconds(DWORD ms) = 0;
    // Smallest timer period the host offers, in ms.
    virtual UINT GetTimerPeriodMin() = 0;

    // A modal message box; text and caption are Shift-JIS. Returns IDOK, IDYES, IDNO, ...
    virtual int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) = 0;
    // A folder chooser; title and the chosen path are Shift-JIS engine paths.
    virtual bool ChooseFolder(HWND owner, const std::string& title, std::string& path) = 0;
    // A file chooser (file_chooser.h): the chosen engine path, as chosen.
    virtual bool ChooseFile(HWND owner, const SFileChooserRequest& request, std::string& path) = 0;
    // Brings another running program's window to the front (running_programs.h);
    // the program's file name in UTF-8.
    virtual bool ActivateProgramWindow(const std::string& programNameUtf8) = 0;
};

// Installs the backend for the rest of the run (replacing any earlier one).
void InstallBackend(std::unique_ptr<CBackend> backend);
// The installed backend; installs the headless one when none was installed.
CBackend& GetBackend();

std::unique_ptr<CBackend> CreateDesktopBackend();
std::unique_ptr<CBackend> CreateHeadlessBackend();
