/*
 * Stands in for the platform's dialogs under the headless backend. Message boxes and folder
 * choosers each pop the next queued answer, record what was asked and fall back to a default when
 * their queue is empty. A message box with no answer is reported through a replaceable handler,
 * which prints to stderr unless a test installs another. The queues, records and handler share one
 * mutex, while text conversion and the handler call run outside it.
 */
#include "platform/headless/headless_backend.h"

#include <cstdio>

#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/headless/headless_file_chooser.h"

CHeadlessBackend::CHeadlessBackend() {
    // The default handler only prints, so an unscripted box does not stop a headless run.
    m_Unscripted = [](const std::string& what) { std::fprintf(stderr, "headless: %s\n", what.c_str()); };
}

int CHeadlessBackend::ShowMessageBox(HWND, const std::string& text, const std::string& caption, UINT flags) {
    // answer and scripted start as 0 and false and are filled in below, either from the queue or
    // from the default.
    MessageBoxRecord record{text, caption, flags, 0, false};
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_MessageBoxAnswers.empty()) {
            record.answer = m_MessageBoxAnswers.front();
            record.scripted = true;
            m_MessageBoxAnswers.pop_front();
        }
    }
    // The default answer and the report are made outside the lock, so a handler that calls back
    // into this backend does not block on the non-recursive mutex.
    if (!record.scripted) {
        record.answer = DefaultMessageBoxAnswer(flags);
        _ReportUnscripted("unscripted message box \"" + SjisToUtf8(caption) + "\": " + SjisToUtf8(text));
    }
    // The record is stored after its answer is chosen, so GetMessageBoxes lists every box,
    // scripted or not, with the answer it returned, in the order the boxes were shown.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_MessageBoxes.push_back(record);
    return record.answer;
}

void CHeadlessBackend::ScriptMessageBox(int answer) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_MessageBoxAnswers.push_back(answer);
}

std::vector<CHeadlessBackend::MessageBoxRecord> CHeadlessBackend::GetMessageBoxes() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_MessageBoxes;
}

std::size_t CHeadlessBackend::GetPendingMessageBoxAnswers() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_MessageBoxAnswers.size();
}

// Scripted answers not yet used are dropped together with the records.
void CHeadlessBackend::ClearMessageBoxes() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_MessageBoxes.clear();
    m_MessageBoxAnswers.clear();
}

void CHeadlessBackend::SetUnscriptedHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Unscripted = std::move(handler);
}

bool CHeadlessBackend::ChooseFile(HWND owner, const SFileChooserRequest& request, std::string& path) {
    return GetHeadlessFileChooser().Choose(owner, request, path);
}

// The title is recorded even when no answer is queued, so a chooser that cancelled by default
// still shows up in GetFolderTitles.
bool CHeadlessBackend::ChooseFolder(HWND, const std::string& title, std::string& path) {
    std::optional<std::string> answer;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_FolderTitles.push_back(title);
        if (!m_FolderAnswers.empty()) {
            answer = m_FolderAnswers.front();
            m_FolderAnswers.pop_front();
        }
    }
    // An empty queue and a scripted nullopt both cancel and leave path as it was.
    if (!answer) return false;
    path = *answer;
    return true;
}

void CHeadlessBackend::ScriptFolder(std::optional<std::string> path) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_FolderAnswers.push_back(std::move(path));
}

std::vector<std::string> CHeadlessBackend::GetFolderTitles() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_FolderTitles;
}

void CHeadlessBackend::_ReportUnscripted(const std::string& what) {
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // The handler is copied under the lock and called after the lock is released, so it may
        // replace itself or use the other locked members.
        handler = m_Unscripted;
    }
    if (handler) handler(what);
}

std::unique_ptr<CBackend> CreateHeadlessBackend() { return std::make_unique<CHeadlessBackend>(); }

CHeadlessBackend* GetHeadlessBackend() {
    CBackend& backend = GetBackend();
    // The cast is chosen by IsHeadless alone, whereas the audio look-up checks its object with
    // dynamic_cast.
    return backend.IsHeadless() ? static_cast<CHeadlessBackend*>(&backend) : nullptr;
}
