// One file search, and the existence test every file lookup of the engine and
// the updater uses (true for folders as well as files).
#pragma once

#include <string>

#include "platform/files.h"

class CFindFile {
public:
    CFindFile() = default;
    ~CFindFile() { Close(); }
    CFindFile(const CFindFile&) = delete;
    CFindFile& operator=(const CFindFile&) = delete;

    // Starts a search (closing any previous one); true when something matches.
    bool Find(const std::string& pattern, WIN32_FIND_DATAA& data);
    // The next match of the open search; false without one.
    bool FindNext(WIN32_FIND_DATAA& data);
    void Close();

    static bool Exists(const std::string& pattern);

private:
    HANDLE m_Handle = INVALID_HANDLE_VALUE;
};
