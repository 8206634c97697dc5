// The framework's log of diagnostics: "log.txt" in the user's data folder, in
// runs that start with a header line and end with a footer line and an empty
// line (Shift-JIS, CR LF). Each line is on disk when DebugPrint returns. When
// the log is opened and holds more than 10 runs, it is cut to the last 10
// through "backup_log.txt" first.
#pragma once

#include <string>

#include "tools/update/critical_section.h"
#include "tools/update/file.h"

namespace trevlin {

class CDebugLog {
public:
    // The process's log object, made on first use; DebugPrint writes to it.
    static CDebugLog& Instance();
    // A log of its own (tests): its paths are fixed now, from the user's data folder.
    CDebugLog();
    ~CDebugLog();

    // Turns the log on and opens it (a new run).
    void EnableDebugLog();
    bool IsDebugLogEnabled();
    // Where DebugPrint's lines go while the log is on.
    void Output(const std::string& text);
    // Ends the run: the footer and an empty line, then the file is closed.
    void CloseLog();

    const std::string& GetLogPath() const { return m_LogPath; }
    const std::string& GetLogFolder() const { return m_LogFolder; }

private:
    void _OpenLog();
    void _SetOn(bool on);
    void _WriteLine(const std::string& text);

    CCriticalSection m_Lock;
    CFile m_File;
    bool m_LogEnabled = false;
    bool m_ProcessLog = false;
    std::string m_LogPath;
    std::string m_LogFolder;
};

void EnableDebugLog();
bool IsDebugLogEnabled();

}  // namespace trevlin
