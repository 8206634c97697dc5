/*
 * Keeps the process log and its window behind one recursive section. Output adds each line to the
 * list box while the window is on. While the log is on, it also sends the line to the debugger
 * output and appends it to the file, which _OpenLog opens on demand as a new run with a dated
 * header. Two atomic flags mirror the process instance's state, so DebugPrint and the free
 * functions can test it without making the log object.
 */
#include "update/debug_log.h"

#include <atomic>
#include <mutex>

#include "platform/debug_output.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/window_controls.h"
#include "update/application.h"
#include "update/folder_utility.h"
#include "update/format.h"
#include "update/path_utility.h"
#include "update/system_utility.h"
#include "update/text_table.h"

namespace trevlin {

namespace {

constexpr int kKeptRuns = 10;

std::string Stamp(const char* format) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    GetLocalDateTime(year, month, day, hour, minute, second);
    return FormatString(format, year, month, day, hour, minute, second);
}

}  // namespace

// DebugPrint asks these before it touches the log object, which allocates.
std::atomic<bool> g_DebugLogOn{false};
std::atomic<bool> g_DebugWindowOn{false};

CDebugLog::CDebugWindow::~CDebugWindow() {
    Stop();
}

void CDebugLog::CDebugWindow::SetupWindow(CWindowDesc& desc) {
    desc.m_ClassName = "LISTBOX";
    desc.m_Title = Utf8ToSjis("デバッグ表示");
    desc.m_Style = 0x10EF0100;  // WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_VSCROLL | LBS_NOINTEGRALHEIGHT
    desc.m_X = 0;
    desc.m_Y = 0;
    desc.m_Width = 300;
    desc.m_Height = 150;
    desc.m_Centre = false;
    desc.m_ClientSize = false;
}

CDebugLog& CDebugLog::Instance() {
    static CDebugLog log;
    static std::once_flag once;
    // Only the instance made here drives the global flags, and m_ProcessLog is set before any
    // caller gets the reference.
    std::call_once(once, [] {
        log.m_ProcessLog = true;
        // The window closes when the program ends.
        AddEndHook([] {
            log.m_Window.Quit();
            log.m_Window.Stop();
        });
    });
    return log;
}

void CDebugLog::_SetOn(bool on) {
    m_LogEnabled = on;
    if (m_ProcessLog) g_DebugLogOn = on;
}

CDebugLog::CDebugLog()
    : m_LogPath(CollapseBackslashes(GetUserDataFolder() + "\\log.txt")), m_LogFolder(GetUserDataFolder()) {}

CDebugLog::~CDebugLog() {
    // The flags drop first, so a DebugPrint raised during teardown no longer reaches Instance.
    if (m_ProcessLog) {
        g_DebugLogOn = false;
        g_DebugWindowOn = false;
    }
    CloseLog();
    m_Window.Stop();
}

void CDebugLog::_StartWindow(CCriticalLock& lock) {
    // m_WindowStarting stops a second start by a call that takes the lock while Run is in progress
    // with the lock given up.
    if (m_WindowStarting || m_Window.GetWindow()) return;
    m_WindowStarting = true;
    lock.Leave();
    m_Window.Run();
    lock.Enter();
    m_WindowStarting = false;
}

void CDebugLog::EnableDebugWindow() {
    CCriticalLock lock(&m_Lock);
    m_WindowEnabled = true;
    if (m_ProcessLog) g_DebugWindowOn = true;
    _StartWindow(lock);
}

bool CDebugLog::IsDebugWindowEnabled() {
    CCriticalLock lock(&m_Lock);
    return m_WindowEnabled;
}

void CDebugLog::ClearDebugWindow() {
    CCriticalLock lock(&m_Lock);
    if (!m_WindowEnabled) return;
    _StartWindow(lock);
    if (HWND list = m_Window.GetHWnd()) SendMessageA(list, LB_RESETCONTENT, 0, 0);
}

void CDebugLog::EnableDebugLog() {
    CCriticalLock lock(&m_Lock);
    _SetOn(true);
    _OpenLog();
}

bool CDebugLog::IsDebugLogEnabled() {
    CCriticalLock lock(&m_Lock);
    return m_LogEnabled;
}

void CDebugLog::Output(const std::string& text) {
    CCriticalLock lock(&m_Lock);
    if (m_WindowEnabled) {
        _StartWindow(lock);
        // Lines printed while the window is being made are not shown in it.
        if (HWND list = m_WindowStarting ? nullptr : m_Window.GetHWnd()) {
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
            // The selection moves to the last entry (count - 1); LB_ERR leaves it unchanged.
            if (count != LB_ERR) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(count - 1), 0);
        }
    }
    if (!m_LogEnabled) return;
    // If an earlier reopen failed, this opens the file again, and the reopened file begins a new
    // run with a fresh header.
    _OpenLog();
    // The debugger output (standard error here) takes every line as well.
    OutputDebugStringA((text + "\r\n").c_str());
    _WriteLine(text);
}

void CDebugLog::_WriteLine(const std::string& text) {
    if (!m_File.IsOpen()) return;
    std::string line = text + "\r\n";
    m_File.Write(line.data(), 1, static_cast<std::uint32_t>(line.size()));
    // Closing and reopening without truncating puts each line on disk at once. The folder is made
    // again in case it was removed. If the reopen fails, the file stays closed until the next
    // Output.
    m_File.Close();
    CreateFolderChain(m_LogFolder);
    m_File.Create(m_LogPath, false);
}

void CDebugLog::_OpenLog() {
    if (!m_LogEnabled || m_File.IsOpen()) return;
    // Off while opening: diagnostics raised meanwhile are dropped.
    _SetOn(false);
    CTextTable table;
    if (table.Load(m_LogPath)) {
        int runs = 0;
        std::string first[1];
        // Counts the lines whose first field is "###", one per run header.
        while (table.ReadFields(1, first))
            if (first[0] == "###") ++runs;
        if (runs > kKeptRuns) {
            std::string backupPath = CollapseBackslashes(m_LogFolder + "\\backup_log.txt");
            CFile backup;
            if (backup.Create(backupPath, true)) {
                table.Rewind(0);
                // counter starts one above runs and drops at each header, so copying begins at the
                // header where it reaches kKeptRuns. With 12 runs it goes 13, 12, 11, then 10 at
                // the third header, so runs 3 to 12 are kept.
                int counter = runs + 1;
                std::string line;
                while (table.ReadLine(line)) {
                    if (line.size() > 5 && line.compare(0, 4, "### ") == 0) --counter;
                    if (counter <= kKeptRuns) {
                        line += "\r\n";
                        backup.Write(line.data(), 1, static_cast<std::uint32_t>(line.size()));
                    }
                }
                backup.Close();
                // The trimmed copy replaces the log; if the backup cannot be created, the log is
                // kept whole.
                DeleteFileA(m_LogPath.c_str());
                MoveFileExA(backupPath.c_str(), m_LogPath.c_str(), 0);
            }
        }
        // A failed open returns with the log switched off, so Output ignores lines until
        // EnableDebugLog is called again.
        if (!m_File.Create(m_LogPath, false)) return;
    } else {
        CreateFolderChain(m_LogFolder);
        if (!m_File.Create(m_LogPath, true)) return;
    }
    _SetOn(true);
    _WriteLine(Stamp("### --------------%04d/%02d/%02d %02d:%02d:%02d-------------- ###"));
}

void CDebugLog::CloseLog() {
    CCriticalLock lock(&m_Lock);
    // With no open file, both lines are skipped. Otherwise the footer's reopen keeps the file open
    // for the empty line before Close.
    _WriteLine(Stamp(" ---------end of process %04d/%02d/%02d %02d:%02d:%02d--------- "));
    _WriteLine("");
    m_File.Close();
}

void EnableDebugLog() { CDebugLog::Instance().EnableDebugLog(); }
// These read the flags only, so asking never creates the log. ClearDebugWindow reaches Instance
// only while the window is on.
bool IsDebugLogEnabled() { return g_DebugLogOn.load(); }
void EnableDebugWindow() { CDebugLog::Instance().EnableDebugWindow(); }
bool IsDebugWindowEnabled() { return g_DebugWindowOn.load(); }
void ClearDebugWindow() {
    if (IsDebugWindowEnabled()) CDebugLog::Instance().ClearDebugWindow();
}

}  // namespace trevlin
