// The tool's file front. CFile hides where the bytes of a name come from: a
// plain file, a member of the nearest "<folder>.pak" archive, a single packed
// file, or, for a relative name found nowhere, the same name under the game
// data folder of a CD-ROM drive ("gamedata", or the "DiskDirectory" setting of
// the application object). CFileImpl chooses the implementation.
#pragma once

#include <memory>
#include <string>

#include "update/file_base.h"

namespace trevlin {

class CFileImpl : public CFileBase {
public:
    ~CFileImpl() override { Close(); }

    // A plain file through its full path; a failure is a diagnostic line.
    bool Create(const std::string& name, bool truncate) override;
    // 1 when found (plain, packed, or on a CD-ROM drive for relative names), else 0.
    int Open(const std::string& name) override;
    void Close() override { m_Impl.reset(); }
    std::uint32_t Read(void* buffer, std::uint32_t itemSize, std::uint32_t count) override;
    std::uint32_t Write(const void* buffer, std::uint32_t itemSize, std::uint32_t count) override;
    std::uint32_t GetSize() override;
    bool Seek(std::int32_t offset, int origin) override;
    std::uint32_t Tell() override;
    bool Rewind() override;
    bool IsOpen() override;

    // The implementation for a full name: 0 plain file (it exists), 2 single
    // packed file (recognised), else 1 archive member.
    int SelectImpl(const std::string& full);

private:
    bool _SearchDiscs(const std::string& name);

    std::unique_ptr<CFileBase> m_Impl;
};

class CFile : public CFileBase {
public:
    ~CFile() override { Close(); }

    bool Create(const std::string& name, bool truncate) override;
    int Open(const std::string& name) override;
    void Close() override;
    std::uint32_t Read(void* buffer, std::uint32_t itemSize, std::uint32_t count) override;
    std::uint32_t Write(const void* buffer, std::uint32_t itemSize, std::uint32_t count) override;
    std::uint32_t GetSize() override;
    bool Seek(std::int32_t offset, int origin) override;
    std::uint32_t Tell() override;
    bool Rewind() override;
    bool IsOpen() override;

    // Takes the file of name from the prefetch service (opened ahead by its
    // thread, or now); Close hands it back there. 1 when it is open, else 0.
    int OpenPrefetched(const std::string& name);

private:
    // Deletes the implementation, or hands it back to the prefetch service.
    using ImplPtr = std::unique_ptr<CFileImpl, void (*)(CFileImpl*)>;
    static void _DeleteImpl(CFileImpl* impl);
    static void _ReleaseImpl(CFileImpl* impl);

    ImplPtr m_Impl{nullptr, &_DeleteImpl};
    // True only while the implementation belongs to the prefetch service.
    bool m_Async = false;
};

// Forgets which drives are CD-ROM drives and the drive that served last.
void ResetDiscSearch();

}  // namespace trevlin
