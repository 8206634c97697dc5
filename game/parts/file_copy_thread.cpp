/*
 * Copies one file in 1024-byte blocks on its own thread and publishes the outcome through two
 * atomic flags.
 */
#include "game/parts/file_copy_thread.h"

#include "engine/file.h"

// Joined on destruction so the thread never outlives the paths it reads.
CFileCopyThread::~CFileCopyThread() { Join(); }

bool CFileCopyThread::SetPaths(const std::string& source, const std::string& destination) {
    // Both paths are checked before either is stored, so a refusal changes neither.
    if (source.size() > kMaxPath || destination.size() > kMaxPath) return false;
    m_Source = source;
    m_Destination = destination;
    return true;
}

void CFileCopyThread::ThreadProc() {
    CFile in;
    CFile out;
    bool ok = false;
    if (!m_Source.empty() && !m_Destination.empty() && in.Load(m_Source) && out.Create(m_Destination)) {
        ok = true;
        const long size = in.GetSize();
        char block[1024];
        // A non-positive size copies nothing and succeeds if the output closes without error.
        for (long left = size > 0 ? size : 0; left > 0 && ok;) {
            const std::size_t want = left < 1024 ? static_cast<std::size_t>(left) : sizeof block;
            const std::size_t got = in.Read(block, 1, want);
            // A short read or a short write stops the loop and marks the copy failed.
            ok = got == want && out.Write(block, 1, got) == got;
            left -= static_cast<long>(got);
        }
        in.Close();
        ok = out.Close() == 0 && ok;
    }
    // Success is stored before finished, so an owner that sees finished also sees the result.
    m_Succeeded.store(ok);
    m_Finished.store(true);
}
