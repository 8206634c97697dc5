/*
 * Opens engine files through one of three implementations and writes files through a temporary
 * copy. CFile::Load resolves the full path and opens it with a plain file, with a CCompOnceFile
 * when a '.dat' file of that name exists, or else with a CCompFile. If that open returns 0 and the
 * fallback is on, Load looks in a data folder on each CD-ROM drive, trying first the drive that
 * served last. Names found nowhere are passed to a registered listener. CPlainFile writes into a
 * '.tmp' file and moves it over the real name only on Close.
 */
#include "engine/file.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

#include "engine/comp_file.h"
#include "engine/error_mode_guard.h"
#include "platform/find_file.h"
#include "engine/utility.h"
#include "platform/drives.h"
#include "platform/files.h"

namespace {

// The CD-ROM fallback: whether it is on, whether the drives have been scanned,
// which letters are CD-ROM drives, and the drive that served last.
struct CdFallback {
    // Atomic so it can be switched without the scan lock; the other fields are read and written
    // only under lock.
    std::atomic<bool> enabled{true};
    std::mutex lock;
    bool scanned = false;
    bool isCdRom[26] = {};
    char remembered = 0;
};

CdFallback& GetCdFallback() {
    static CdFallback state;
    return state;
}

const char kCdDataFolder[] = "data\\kep_game";

// Told each name that Load finds nowhere.
struct MissingListener {
    std::mutex lock;
    std::function<void(const std::string&)> listener;
};

MissingListener& GetMissingListener() {
    static MissingListener state;
    return state;
}

// The listener runs while its lock is held, so it must not call SetMissingListener.
void ReportMissing(const std::string& name) {
    MissingListener& m = GetMissingListener();
    std::lock_guard<std::mutex> lock(m.lock);
    if (m.listener) m.listener(name);
}

}  // namespace

// Writes go to name plus '.tmp'; a non-empty m_CommitName tells Close to commit that file.
bool CPlainFile::Create(const std::string& name) {
    Close();
    if (name.empty()) return false;
    m_TempName = name + ".tmp";
    m_Stream = OpenEngineFile(m_TempName, "w+b");
    if (!m_Stream) {
        m_TempName.clear();
        return false;
    }
    m_CommitName = name;
    return true;
}

int CPlainFile::Open(const std::string& name) {
    Close();
    m_Stream = OpenEngineFile(name, "rb");
    // 1 when opened and 0 when not, the codes Load checks on every implementation.
    return m_Stream ? 1 : 0;
}

int CPlainFile::Close() {
    if (!m_Stream) return 0;
    // The stream's error state is read before fclose; an error there or a failed fclose both make
    // the result EOF.
    bool failed = std::ferror(m_Stream) != 0;
    int result = std::fclose(m_Stream);
    if (failed) result = EOF;
    m_Stream = nullptr;
    if (!m_CommitName.empty()) {
        // A write that failed leaves the previous file as it was.
        if (result != 0 || !MoveFileExA(m_TempName.c_str(), m_CommitName.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            DeleteFileA(m_TempName.c_str());
            result = EOF;
        }
        // The names are cleared whether or not the move succeeded, so the next Close of this
        // object does not try to commit again.
        m_CommitName.clear();
        m_TempName.clear();
    }
    return result;
}

long CPlainFile::GetSize() {
    if (!m_Stream) return 0;
    // Measures by seeking to the end and back to the saved position; any failure reads as size 0.
    long position = std::ftell(m_Stream);
    if (position < 0 || std::fseek(m_Stream, 0, SEEK_END) != 0) return 0;
    long size = std::ftell(m_Stream);
    std::fseek(m_Stream, position, SEEK_SET);
    return size < 0 ? 0 : size;
}

std::size_t CPlainFile::Read(void* buffer, std::size_t itemSize, std::size_t count) {
    if (!m_Stream || !buffer || itemSize == 0) return 0;
    return std::fread(buffer, itemSize, count, m_Stream);
}

std::size_t CPlainFile::Write(const void* buffer, std::size_t itemSize, std::size_t count) {
    if (!m_Stream || !buffer || itemSize == 0) return 0;
    return std::fwrite(buffer, itemSize, count, m_Stream);
}

bool CPlainFile::Seek(long offset, int origin) {
    // origin is an index, 0 to 2, mapped to SEEK_SET, SEEK_CUR and SEEK_END; any other value
    // fails.
    if (!m_Stream || origin < 0 || origin > 2) return false;
    static constexpr int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return std::fseek(m_Stream, offset, kOrigins[origin]) == 0;
}

long CPlainFile::Tell() { return m_Stream ? std::ftell(m_Stream) : 0; }

void CPlainFile::Rewind() {
    if (m_Stream) std::rewind(m_Stream);
}

bool CFile::Create(const std::string& name) {
    m_Impl = std::make_unique<CPlainFile>();
    // Writing always uses the plain implementation, whatever form the file is read in.
    if (!m_Impl->Create(GetFullPath(name))) {
        m_Impl.reset();
        return false;
    }
    return true;
}

// Returns 0 for a plain file, 1 for the '.dat' form and 2 when neither exists; callers then open
// whatever object is left in m_Impl.
int CFile::SelectImpl(const std::string& fullName) {
    m_Impl.reset();
    if (CFindFile::Exists(fullName)) {
        m_Impl = std::make_unique<CPlainFile>();
        return 0;
    }
    if (CFindFile::Exists(fullName + ".dat")) {
        m_Impl = std::make_unique<CCompOnceFile>();
        return 1;
    }
    m_Impl = std::make_unique<CCompFile>();
    return 2;
}

bool CFile::_TryCdDrive(char letter, const std::string& name) {
    std::string root = std::string(1, letter) + ":\\" + kCdDataFolder;
    // Drives without the data folder are skipped before any implementation is made.
    if (!CFindFile::Exists(root)) return false;
    std::string path = root + "\\" + name;
    SelectImpl(path);
    return m_Impl->Open(path) == 1;
}

bool CFile::Load(const std::string& name) {
    m_Impl.reset();
    if (name.empty()) return false;
    // Keeps the system from asking about empty drives while the probes below run.
    CErrorModeGuard errorMode;
    std::string full = GetFullPath(name);
    SelectImpl(full);
    int result = m_Impl->Open(full);
    if (result == 1) return true;
    // Only result 0 leads to the fallback; any other failing result goes straight to the missing
    // report.
    if (result == 0 && IsCDFallbackEnabled()) {
        CdFallback& cd = GetCdFallback();
        std::lock_guard<std::mutex> lock(cd.lock);
        // Drive types are read once per scan. The fallback lock stays held through all the tries
        // that follow.
        if (!cd.scanned) {
            cd.scanned = true;
            for (int i = 0; i < 26; ++i) {
                char root[] = {static_cast<char>('A' + i), ':', '\\', 0};
                cd.isCdRom[i] = GetDriveTypeA(root) == DRIVE_CDROM;
            }
        }
        char remembered = cd.remembered;
        // The remembered drive goes first unless the scan no longer lists it as a CD-ROM drive. A
        // success on any other drive becomes the new remembered drive.
        if (remembered && cd.isCdRom[remembered - 'A'] && _TryCdDrive(remembered, name)) return true;
        for (int i = 0; i < 26; ++i) {
            if (!cd.isCdRom[i]) continue;
            if (_TryCdDrive(static_cast<char>('A' + i), name)) {
                cd.remembered = static_cast<char>('A' + i);
                return true;
            }
        }
    }
    // On failure CFile holds no implementation, so every accessor returns 0 or false.
    m_Impl.reset();
    ReportMissing(name);
    return false;
}

int CFile::Close() {
    if (!m_Impl) return 0;
    int result = m_Impl->Close();
    m_Impl.reset();
    return result;
}

long CFile::GetSize() { return m_Impl ? m_Impl->GetSize() : 0; }

std::size_t CFile::Read(void* buffer, std::size_t itemSize, std::size_t count) {
    return m_Impl ? m_Impl->Read(buffer, itemSize, count) : 0;
}

std::size_t CFile::Write(const void* buffer, std::size_t itemSize, std::size_t count) {
    return m_Impl ? m_Impl->Write(buffer, itemSize, count) : 0;
}

bool CFile::Seek(long offset, int origin) { return m_Impl ? m_Impl->Seek(offset, origin) : false; }

long CFile::Tell() { return m_Impl ? m_Impl->Tell() : 0; }

void CFile::Rewind() {
    if (m_Impl) m_Impl->Rewind();
}

void CFile::SetMissingListener(std::function<void(const std::string&)> listener) {
    MissingListener& m = GetMissingListener();
    std::lock_guard<std::mutex> lock(m.lock);
    m.listener = std::move(listener);
}

void CFile::SetCDFallbackEnabled(bool enabled) { GetCdFallback().enabled.store(enabled); }

bool CFile::IsCDFallbackEnabled() { return GetCdFallback().enabled.load(); }

// The next Load that falls back scans the drives again and starts with no remembered drive.
void CFile::ResetDriveScan() {
    CdFallback& cd = GetCdFallback();
    std::lock_guard<std::mutex> lock(cd.lock);
    cd.scanned = false;
    cd.remembered = 0;
    for (bool& flag : cd.isCdRom) flag = false;
}
