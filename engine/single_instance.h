// The single-instance guard: a lock named after the program's path, held for the
// whole run. A second copy of the program sees it taken and is not first.
#pragma once

class CSingleInstance {
public:
    CSingleInstance() = default;
    virtual ~CSingleInstance() { Close(); }
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // Releases a lock already held, then takes the one named after the program's
    // path (with "/" separators).
    void Create();
    void Close();
    bool IsFirstInstance() const { return m_First; }

private:
    int m_Handle = -1;
    bool m_First = false;
};
