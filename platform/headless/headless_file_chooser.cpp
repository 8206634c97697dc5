/*
 * Answers file choosers from a queue of scripted paths, each popped once under m_Lock. Every
 * request is recorded in the order it was made, whether or not it was answered. An empty queue and
 * a queued nullopt both cancel and leave path unchanged.
 */
#include "platform/headless/headless_file_chooser.h"

bool CHeadlessFileChooser::Choose(HWND, const SFileChooserRequest& request, std::string& path) {
    std::optional<std::string> answer;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Requests.push_back(request);
        if (!m_Answers.empty()) {
            answer = std::move(m_Answers.front());
            m_Answers.pop_front();
        }
    }
    if (!answer) return false;
    path = *answer;
    return true;
}

void CHeadlessFileChooser::Script(std::optional<std::string> path) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Answers.push_back(std::move(path));
}

std::vector<SFileChooserRequest> CHeadlessFileChooser::GetRequests() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Requests;
}

void CHeadlessFileChooser::Clear() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Answers.clear();
    m_Requests.clear();
}

CHeadlessFileChooser& GetHeadlessFileChooser() {
    static CHeadlessFileChooser chooser;
    return chooser;
}
