// Headless file chooser of file_chooser.h: each chooser opened takes the next
// scripted answer (a path, or nullopt to cancel); with none left it cancels.
// Every request is recorded as it was made.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_chooser.h"

class CHeadlessFileChooser {
public:
    bool Choose(HWND owner, const SFileChooserRequest& request, std::string& path);

    void Script(std::optional<std::string> path);
    std::vector<SFileChooserRequest> GetRequests() const;
    void Clear();

private:
    mutable std::mutex m_Lock;
    std::deque<std::optional<std::string>> m_Answers;
    std::vector<SFileChooserRequest> m_Requests;
};

CHeadlessFileChooser& GetHeadlessFileChooser();
