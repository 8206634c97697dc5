/*
 * Implements the file front: CFile owns a CFileImpl either outright or on loan from the prefetch
 * service, and forwards each operation to it. CFileImpl::Open makes the name a full path and lets
 * SelectImpl pick a plain, single-packed or archive-member reader. If that reader reports not
 * found for a relative name, Open walks the CD-ROM drives through _SearchDiscs. All files share
 * one SDiscSearch under its mutex, holding the drive table and the next drive to start from.
 * ResetDiscSearch makes the next search read drive types again and start at A.
 */
#include "update/file.h"

#include <mutex>

#include "platform/drives.h"
#include "platform/files.h"
#include "update/application.h"
#include "update/debug_print.h"
#include "update/file_prefetcher.h"
#include "update/format.h"
#include "update/path_utility.h"
#include "update/raw_file.h"
#include "update/zip_file.h"

namespace trevlin {

namespace {

// The CD-ROM search of the process: which letters are CD-ROM drives (read
// once), and the letter that served last.
struct SDiscSearch {
    std::mutex lock;
    bool filled = false;
    bool cdrom[26] = {};
    // Where the next search starts: the CD-ROM drive the latest search tried last, which is the
    // one that served when it succeeded.
    char remembered = 'A';
};

SDiscSearch& Discs() {
    static SDiscSearch discs;
    return discs;
}

class CErrorModeGuard {
public:
    // SEM_FAILCRITICALERRORS stops the system from showing its own error box for a drive without a
    // disc while paths are probed; the destructor puts back the mode in force before.
    CErrorModeGuard() : m_Previous(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
    ~CErrorModeGuard() { SetErrorMode(m_Previous); }

private:
    UINT m_Previous;
};

// True for any match of path, folder or file alike.
bool Exists(const std::string& path) {
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(path.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

}  // namespace

void ResetDiscSearch() {
    std::lock_guard<std::mutex> lock(Discs().lock);
    Discs().filled = false;
    Discs().remembered = 'A';
}

bool CFileImpl::Create(const std::string& name, bool truncate) {
    // Closing first means a failed create leaves the object closed rather than bound to an earlier
    // file; the reader is kept only after its create succeeded.
    Close();
    auto raw = std::make_unique<CRawFile>();
    if (!raw->Create(GetFullPath(name), truncate)) {
        DebugPrint(Sjis("error：ファイルの作成に失敗しました。<%s> [CFileImpl::Create()]").c_str(), name.c_str());
        return false;
    }
    m_Impl = std::move(raw);
    return true;
}

// Only an existing path that is not a folder gets the plain reader; a folder or missing path goes
// to the packed readers. The choice replaces m_Impl, dropping any reader held before.
int CFileImpl::SelectImpl(const std::string& full) {
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(full.c_str(), &data);
    bool isFile = search != INVALID_HANDLE_VALUE && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    if (isFile) {
        m_Impl = std::make_unique<CRawFile>();
        return 0;
    }
    if (CZipSingleFile::Recognise(full)) {
        m_Impl = std::make_unique<CZipSingleFile>();
        return 2;
    }
    m_Impl = std::make_unique<CZipArchiveFile>();
    return 1;
}

int CFileImpl::Open(const std::string& name) {
    Close();
    // An empty name is never found and leaves no reader held.
    if (name.empty()) return 0;
    CErrorModeGuard errorMode;
    std::string full = GetFullPath(name);
    SelectImpl(full);
    // Readers answer 1 opened, 0 not there, -1 found but failed; only 0 for a relative name goes
    // on to the CD-ROM search, e.g. a missing "data\a.bin" is then sought under the game data
    // folder of each CD-ROM drive.
    int result = m_Impl->Open(full);
    if (result == 1) return 1;
    if (result == -1 || IsAbsolutePath(name)) {
        Close();
        return 0;
    }
    return _SearchDiscs(name) ? 1 : 0;
}

bool CFileImpl::_SearchDiscs(const std::string& name) {
    SDiscSearch& discs = Discs();
    std::unique_lock<std::mutex> lock(discs.lock);
    // Drive types are read for all 26 letters once, and again only after ResetDiscSearch, so later
    // searches make no drive queries for letters that are not CD-ROM drives.
    if (!discs.filled) {
        for (int i = 0; i < 26; ++i) {
            char root[4] = {static_cast<char>('A' + i), ':', '\\', 0};
            discs.cdrom[i] = GetDriveTypeA(root) == DRIVE_CDROM;
        }
        discs.filled = true;
    }
    const std::string setting = GetSetting("DiskDirectory");
    const std::string folderName = setting.empty() ? std::string("gamedata") : setting;
    int letter = discs.remembered - 'A';
    // The mutex is dropped before drives are probed so other files can search meanwhile; it is
    // retaken only to move remembered.
    lock.unlock();
    // The walk starts at the remembered letter and wraps past Z, visiting each letter once;
    // remembered 'E' tries E to Z, then A to D.
    for (int visited = 0; visited < 26; ++visited, letter = (letter + 1) % 26) {
        if (!discs.cdrom[letter]) continue;
        {
            std::lock_guard<std::mutex> remember(discs.lock);
            // The letter is stored before its folder is checked, so after a failed search the next
            // one starts at the last CD-ROM drive tried.
            discs.remembered = static_cast<char>('A' + letter);
        }
        std::string root = FormatString("%c:\\", 'A' + letter);
        std::string folder = CollapseBackslashes(root + "\\" + folderName);
        if (!Exists(folder)) continue;
        std::string path = CollapseBackslashes(folder + "\\" + name);
        // The reader is chosen afresh for each candidate path; any answer but 1, including -1,
        // moves the search to the next drive.
        SelectImpl(path);
        if (m_Impl->Open(path) == 1) return true;
    }
    // Nothing found: the last reader tried is dropped, so IsOpen reports false.
    Close();
    return false;
}

// With no reader held, every operation returns 0 or false.
std::uint32_t CFileImpl::Read(void* buffer, std::uint32_t itemSize, std::uint32_t count) {
    return m_Impl ? m_Impl->Read(buffer, itemSize, count) : 0;
}
std::uint32_t CFileImpl::Write(const void* buffer, std::uint32_t itemSize, std::uint32_t count) {
    return m_Impl ? m_Impl->Write(buffer, itemSize, count) : 0;
}
std::uint32_t CFileImpl::GetSize() { return m_Impl ? m_Impl->GetSize() : 0; }
bool CFileImpl::Seek(std::int32_t offset, int origin) { return m_Impl && m_Impl->Seek(offset, origin); }
std::uint32_t CFileImpl::Tell() { return m_Impl ? m_Impl->Tell() : 0; }
bool CFileImpl::Rewind() { return m_Impl && m_Impl->Rewind(); }
bool CFileImpl::IsOpen() { return m_Impl && m_Impl->IsOpen(); }

void CFile::_DeleteImpl(CFileImpl* impl) { delete impl; }

// A loaned implementation is not deleted here; the service closes and frees it with its last
// reference.
void CFile::_ReleaseImpl(CFileImpl* impl) { CFilePrefetcher::Instance().Release(impl); }

bool CFile::Create(const std::string& name, bool truncate) {
    Close();
    // Create and Open always build a fresh owned implementation with the deleting deleter, after
    // Close has handed back the earlier one through its own deleter.
    m_Impl = ImplPtr(new CFileImpl, &_DeleteImpl);
    return m_Impl->Create(name, truncate);
}

int CFile::Open(const std::string& name) {
    Close();
    m_Impl = ImplPtr(new CFileImpl, &_DeleteImpl);
    // Any result but 1 closes again, so a failed Open holds no implementation.
    if (m_Impl->Open(name) == 1) return 1;
    Close();
    return 0;
}

int CFile::OpenPrefetched(const std::string& name) {
    Close();
    CFileImpl* impl = CFilePrefetcher::Instance().Acquire(name);
    // Acquire gives null only for an empty name; otherwise a reference is held even when the open
    // failed, and the Close below returns it.
    if (!impl) return 0;
    m_Impl = ImplPtr(impl, &_ReleaseImpl);
    m_Async = true;
    if (m_Impl->IsOpen()) return 1;
    Close();
    return 0;
}

void CFile::Close() {
    // reset runs the deleter stored with the pointer, so one Close serves owned and loaned
    // implementations alike.
    m_Impl.reset();
    m_Async = false;
}

std::uint32_t CFile::Read(void* buffer, std::uint32_t itemSize, std::uint32_t count) {
    return m_Impl ? m_Impl->Read(buffer, itemSize, count) : 0;
}
std::uint32_t CFile::Write(const void* buffer, std::uint32_t itemSize, std::uint32_t count) {
    return m_Impl ? m_Impl->Write(buffer, itemSize, count) : 0;
}
std::uint32_t CFile::GetSize() { return m_Impl ? m_Impl->GetSize() : 0; }
bool CFile::Seek(std::int32_t offset, int origin) { return m_Impl && m_Impl->Seek(offset, origin); }
std::uint32_t CFile::Tell() { return m_Impl ? m_Impl->Tell() : 0; }
bool CFile::Rewind() { return m_Impl && m_Impl->Rewind(); }
bool CFile::IsOpen() { return m_Impl && m_Impl->IsOpen(); }

}  // namespace trevlin
