// Copies one file of the game's data (plain file, ".dat" file or archive
// member) to a plain file, on a thread of its own. It touches only its two
// files; the owner starts it, asks whether it has finished and joins it.
#pragma once

#include <atomic>
#include <string>

#include "engine/thread.h"

class CFileCopyThread : public CThread {
public:
    // Windows path buffers hold 260 bytes and the terminator.
    static constexpr std::size_t kMaxPath = 260;

    CFileCopyThread() = default;
    ~CFileCopyThread() override;

    // False (nothing changed) for a path longer than the buffer holds.
    bool SetPaths(const std::string& source, const std::string& destination);
    const std::string& GetSource() const { return m_Source; }
    const std::string& GetDestination() const { return m_Destination; }

    void ThreadProc() override;
    // True once the body has returned.
    bool IsFinished() const { return m_Finished.load(); }
    // True when the whole file was written.
    bool Succeeded() const { return m_Succeeded.load(); }

private:
    std::string m_Destination;
    std::string m_Source;
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_Succeeded{false};
};
