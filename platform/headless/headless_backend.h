// The headless backend: no display, a clock stepped by hand, and dialogs whose
// answers the caller scripts in advance. Tests and `quorvan --headless` use it.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

class CHeadlessBackend : public CBackend {
public:
    struct MessageBoxRecord {
        std::string text;     // Shift-JIS
        std::string caption;  // Shift-JIS
        UINT flags = 0;
        int answer = 0;
        bool scripted = false;
    };

    CHeadlessBackend();

    const char* GetName() const override { return "headless"; }
    bool IsHeadless() const override { return true; }

    // Clock: starts at 0, moves only by SetClock, AdvanceClock and Sleep.
    DWORD GetMilliseconds() override { return m_Clock.load(); }
    void SleepMilliseconds(DWORD ms) override { AdvanceClock(ms); }
    UINT GetTimerPeriodMin() override { return m_TimerPeriodMin.load(); }
    void SetClock(DWORD ms) { m_Clock.store(ms); }
    void AdvanceClock(DWORD ms) { m_Clock.fetch_add(ms); }
    void SetTimerPeriodMin(UINT ms) { m_TimerPeriodMin.store(ms); }

    // Message boxes take scripted answers in order. A box with no answer left is
    // reported to the unscripted handler and answered with its first button.
    int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) override;
    void ScriptMessageBox(int answer);
    std::vector<MessageBoxRecord> GetMessageBoxes() const;
    std::size_t GetPendingMessageBoxAnswers() const;
    void ClearMessageBoxes();
    // Called with a description of an unscripted box; tests turn it into a failure.
    void SetUnscriptedHandler(std::function<void(const std::string&)> handler);

    // Folder chooser: scripted answers in order (nullopt cancels); unscripted cancels.
    bool ChooseFolder(HWND owner, const std::string& title, std::string& path) override;
    void ScriptFolder(std::optional<std::string> path);
    std::vector<std::string> GetFolderTitles() const;

    // File choosers answer from GetHeadlessFileChooser()'s script; there are
    // no other programs' windows.
    bool ChooseFile(HWND owner, const SFileChooserRequest& request, std::string& path) override;
    bool ActivateProgramWindow(const std::string&) override { return false; }

private:
    void _ReportUnscripted(const std::string& what);

    std::atomic<DWORD> m_Clock{0};
    std::atomic<UINT> m_TimerPeriodMin{1};
    mutable std::mutex m_Lock;
    std::deque<int> m_MessageBoxAnswers;
    std::vector<MessageBoxRecord> m_MessageBoxes;
    std::deque<std::optional<std::string>> m_FolderAnswers;
    std::vector<std::string> m_FolderTitles;
    std::function<void(const std::string&)> m_Unscripted;
};

// The installed backend when it is the headless one, else null.
CHeadlessBackend* GetHeadlessBackend();
