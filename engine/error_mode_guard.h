// Keeps the system from asking about empty drives while files are probed:
// sets the critical-error mode for its lifetime and restores the previous one.
#pragma once

#include "platform/files.h"

class CErrorModeGuard {
public:
    CErrorModeGuard() : m_Previous(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
    ~CErrorModeGuard() { SetErrorMode(m_Previous); }
    CErrorModeGuard(const CErrorModeGuard&) = delete;
    CErrorModeGuard& operator=(const CErrorModeGuard&) = delete;

private:
    UINT m_Previous;
};
