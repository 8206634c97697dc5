/*
 * Wraps the handle of one FindFirstFileA search so that it is closed before a new search starts
 * and when the object goes away; Exists runs a throwaway search and reports only whether it
 * matched.
 */
#include "platform/find_file.h"

bool CFindFile::Find(const std::string& pattern, WIN32_FIND_DATAA& data) {
    Close();
    m_Handle = FindFirstFileA(pattern.c_str(), &data);
    return m_Handle != INVALID_HANDLE_VALUE;
}

bool CFindFile::FindNext(WIN32_FIND_DATAA& data) {
    if (m_Handle == INVALID_HANDLE_VALUE) return false;
    return FindNextFileA(m_Handle, &data) != FALSE;
}

void CFindFile::Close() {
    if (m_Handle != INVALID_HANDLE_VALUE) FindClose(m_Handle);
    m_Handle = INVALID_HANDLE_VALUE;
}

bool CFindFile::Exists(const std::string& pattern) {
    CFindFile search;
    WIN32_FIND_DATAA data;
    return search.Find(pattern, data);
}
