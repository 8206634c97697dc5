// The framework's log of diagnostics: "log.txt" in the user's data folder, in
// runs that start with a header line and end with a footer line and an empty
// line (Shift-JIS, CR LF), and the debugger output (standard error). Each line
// is on disk when DebugPrint returns. When
// the log is opened and holds more than 10 runs, it is cut to the last 10
// through "backup_log.txt" first. The debug window is a list box on a thread
// of its own that shows each line as it comes, the newest selected; closing it
// never ends the program.
#pragma once

#include <string>

#include "update/app_base.h"
#include "update/critical_section.h"
#include "update/file.h"

namespace trevlin {

class CDebugLog {
public:
    // The process's log object, made on first use; DebugPrint writes to it.
    static CDebugLog& Instance();
    // A log of its own (tests): its paths are fixed now, from the user's data folder.
    CDebugLog();
    ~CDebugLog();

    // Turns the window on and starts it when it does not exist yet.
    void EnableDebugWindow();
    bool IsDebugWindowEnabled();
    // Empties the window's list.
    void ClearDebugWindow();
    // The window application (its window is the list box).
    CAppBase& GetWindowApp() { return m_Window; }
    // Turns the log on and opens it (a new run).
    void EnableDebugLog();
    bool IsDebugLogEnabled();
    // Where DebugPrint's lines go: to the window while it is on; to the
    // debugger output and the file while the log is on.
    void Output(const std::string& text);
    // Ends the run: the footer and an empty line, then the file is closed.
    void CloseLog();

    const std::string& GetLogPath() const { return m_LogPath; }
    const std::string& GetLogFolder() const { return m_LogFolder; }

private:
    void _OpenLog();
    void _SetOn(bool on);
    void _WriteLine(const std::string& text);
    // Starts the window outside the lock: its thread may print meanwhile.
    void _StartWindow(CCriticalLock& lock);

    class CDebugWindow : public CAppBase {
    public:
        CDebugWindow() { SetEndsProcess(false); }
        ~CDebugWindow() override;
        void SetupWindow(CWindowDesc& desc) override;
    };

    CDebugWindow m_Window;
    CCriticalSection m_Lock;
    CFile m_File;
    bool m_WindowEnabled = false;
    bool m_WindowStarting = false;
    bool m_LogEnabled = false;
    bool m_ProcessLog = false;
    std::string m_LogPath;
    std::string m_LogFolder;
};

void EnableDebugLog();
bool IsDebugLogEnabled();
void EnableDebugWindow();
bool IsDebugWindowEnabled();
void ClearDebugWindow();

}  // namespace trevlin
