// The setup-information file of CSetupManager.
#include <cstring>

#include "platform/encoding.h"
#include "platform/file_attributes.h"
#include "platform/files.h"
#include "platform/find_file.h"
#include "platform/shell_folders.h"
#include "update/folder_utility.h"
#include "update/path_utility.h"
#include "update/program_utility.h"
#include "update/setup_manager.h"

namespace trevlin {

namespace {

// An empty path is false without a file-system lookup, so FindProduct treats a record with no
// program path as not installed.
bool FileExists(const std::string& path) { return !path.empty() && CFindFile::Exists(path); }

// Adds the hidden bit to the current attributes; a path whose attributes cannot be read is left as
// it is.
void AddHidden(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(path.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
}

// A field's text: the bytes before its NUL, never past the field.
std::string FieldText(const char* field) {
    // strnlen caps the scan at 260 bytes, so a field with no NUL gives all 260 bytes as its text.
    return std::string(field, strnlen(field, kSetupFieldSize));
}

// A field as stored: the text, its NUL, zeros after. A text read from a field
// that held no NUL is cut to fit, at a whole character.
void PutField(char* field, const std::string& text) {
    // Zeroing first makes the NUL and every byte after the text zero, so a shorter text leaves
    // nothing of the previous record in the buffer.
    std::memset(field, 0, kSetupFieldSize);
    std::size_t length = SjisPrefixLength(text, kSetupFieldSize - 1);
    std::memcpy(field, text.data(), length);
}

// Each text must leave one byte for its NUL: 259 bytes fit and 260 do not, so AddProduct never
// relies on PutField cutting a text.
bool Fits(const CSetupEntry& e) {
    for (const std::string* text : {&e.m_Name, &e.m_InstallDirectory, &e.m_ProgramPath, &e.m_SubProgramPath})
        if (text->size() > kSetupFieldSize - 1) return false;
    return true;
}

}  // namespace

std::string CSetupManager::GetSetupInformationFolder() {
    std::string appData = GetSpecialFolderPath(CSIDL_APPDATA);
    if (appData.empty()) return {};
    return CollapseBackslashes(appData + "\\Mottel\\SetupInformation");
}

std::string CSetupManager::GetSetupInformationPath() {
    std::string folder = GetSetupInformationFolder();
    return folder.empty() ? std::string() : folder + "\\Information.reg";
}

bool CSetupManager::OpenSetupInformation() {
    CCriticalLock lock(&m_Lock);
    // Without the user's data folder the path would start at the root of the
    // current drive; nothing is created there and the file stays closed.
    std::string folder = GetSetupInformationFolder();
    if (folder.empty()) return false;
    std::string file = folder + "\\Information.reg";
    // The folder chain is made before the file, which cannot be created in a missing folder; the
    // flag passed to Create is true only when the file is not there yet.
    CreateFolderChain(folder);
    if (!m_SetupInformation.Create(file, !FileExists(file))) return false;
    AddHidden(folder);
    AddHidden(file);
    return true;
}

void CSetupManager::CloseSetupInformation() {
    CCriticalLock lock(&m_Lock);
    m_SetupInformation.Close();
}

bool CSetupManager::IsSetupInformationOpen() {
    CCriticalLock lock(&m_Lock);
    return m_SetupInformation.IsOpen();
}

bool CSetupManager::_ReadRecords(bool installedOnly, std::vector<CSetupEntry>& records) {
    records.clear();
    // A zero-length file, as made on first open, is an empty list rather than a failed count read.
    if (m_SetupInformation.GetSize() == 0) return true;
    if (!m_SetupInformation.SeekToBegin()) return false;
    std::uint32_t count = 0;
    if (!m_SetupInformation.Read(&count, sizeof(count))) return false;
    // The count is not trusted: the records end at the first one the file
    // does not hold in full.
    char record[kSetupRecordSize];
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!m_SetupInformation.Read(record, sizeof(record))) break;
        CSetupEntry entry;
        entry.m_Name = FieldText(record);
        entry.m_InstallDirectory = FieldText(record + kSetupFieldSize);
        entry.m_ProgramPath = FieldText(record + 2 * kSetupFieldSize);
        entry.m_SubProgramPath = FieldText(record + 3 * kSetupFieldSize);
        std::uint32_t flag = 0;
        // The flag sits after the four texts, at byte 1040 of the 1044-byte record, read as a u32.
        std::memcpy(&flag, record + 4 * kSetupFieldSize, sizeof(flag));
        entry.m_Flag = flag != 0;
        // Records whose program file is gone or empty are skipped only when installedOnly is set;
        // AddProduct and RemoveProduct read with it clear, so their rewrite keeps such records.
        if (installedOnly && !FileExists(entry.m_ProgramPath)) continue;
        records.push_back(std::move(entry));
    }
    return true;
}

bool CSetupManager::_WriteRecords(const std::vector<CSetupEntry>& records) {
    // Writes from the start over the old contents: a shorter list leaves old bytes after the new
    // last record, which the count hides.
    m_SetupInformation.SeekToBegin();
    auto count = static_cast<std::uint32_t>(records.size());
    m_SetupInformation.Write(&count, sizeof(count));
    char record[kSetupRecordSize];
    for (const auto& e : records) {
        PutField(record, e.m_Name);
        PutField(record + kSetupFieldSize, e.m_InstallDirectory);
        PutField(record + 2 * kSetupFieldSize, e.m_ProgramPath);
        PutField(record + 3 * kSetupFieldSize, e.m_SubProgramPath);
        std::uint32_t flag = e.m_Flag ? 1 : 0;
        std::memcpy(record + 4 * kSetupFieldSize, &flag, sizeof(flag));
        m_SetupInformation.Write(record, sizeof(record));
    }
    return true;
}

bool CSetupManager::FindProduct(const std::string& name, CSetupEntry& out) {
    CCriticalLock lock(&m_Lock);
    if (!m_SetupInformation.IsOpen()) return false;
    std::vector<CSetupEntry> records;
    // Reading with installedOnly set means a record whose program file has been deleted is not
    // found, even when its name matches.
    if (!_ReadRecords(true, records)) return false;
    for (const auto& e : records)
        if (e.m_Name == name) {
            out = e;
            return true;
        }
    return false;
}

bool CSetupManager::IsProductInstalled(const std::string& name) {
    // The found record is discarded; only whether one was found matters.
    CSetupEntry scratch;
    return FindProduct(name, scratch);
}

bool CSetupManager::RunProductProgram(const std::string& name) {
    CSetupEntry entry;
    if (!FindProduct(name, entry)) return false;
    return RunProgram(entry.m_ProgramPath, false, entry.m_InstallDirectory);
}

bool CSetupManager::RunProductSubProgram(const std::string& name) {
    CSetupEntry entry;
    if (!FindProduct(name, entry)) return false;
    return RunProgram(entry.m_SubProgramPath, false, entry.m_InstallDirectory);
}

bool CSetupManager::AddProduct(CSetupEntry entry) {
    CCriticalLock lock(&m_Lock);
    if (!m_SetupInformation.IsOpen() || !Fits(entry)) return false;
    std::vector<CSetupEntry> records;
    if (!_ReadRecords(false, records)) return false;
    bool replaced = false;
    // Every record with the name is overwritten, so duplicates all take the new texts and flag and
    // the count stays the same.
    for (auto& e : records)
        if (e.m_Name == entry.m_Name) {
            e = entry;
            replaced = true;
        }
    if (!replaced) records.push_back(std::move(entry));
    return _WriteRecords(records);
}

bool CSetupManager::RemoveProduct(const std::string& name) {
    CCriticalLock lock(&m_Lock);
    if (!m_SetupInformation.IsOpen()) return false;
    std::vector<CSetupEntry> records;
    if (!_ReadRecords(false, records)) return false;
    // Only the first match is erased; the list is rewritten even when nothing matched, which
    // writes the same records back.
    for (auto it = records.begin(); it != records.end(); ++it)
        if (it->m_Name == name) {
            records.erase(it);
            break;
        }
    return _WriteRecords(records);
}

}  // namespace trevlin
