// The installation side of CSetupManager: the install thread, the uninstall
// list, uninstalling and rolling back.
#include <algorithm>
#include <cstdio>

#include "platform/dialogs.h"
#include "platform/file_attributes.h"
#include "platform/file_handles.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/shell_folders.h"
#include "update/file.h"
#include "update/folder_utility.h"
#include "update/format.h"
#include "update/path_utility.h"
#include "update/setup_manager.h"
#include "update/shell_utility.h"
#include "update/shortcut.h"
#include "update/text_table.h"

namespace trevlin {

namespace {

// Copy buffer size, 0x4000 = 16384 bytes: a 40000-byte file is copied as 16384, 16384 and 7232
// bytes, with progress published after each chunk.
constexpr std::uint32_t kChunk = 0x4000;

std::string WithoutTrailingBackslash(std::string folder) {
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

// Sets SEM_FAILCRITICALERRORS for its lifetime so a failing drive fails the call instead of
// showing the system's critical-error box, then restores the previous mode however ThreadProc
// returns.
class CErrorModeGuard {
public:
    CErrorModeGuard() : m_Previous(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
    ~CErrorModeGuard() { SetErrorMode(m_Previous); }

private:
    UINT m_Previous;
};

}  // namespace

// Each setter and getter takes m_Lock, since the install thread reads the settings and writes the
// progress fields while another thread polls them.
void CSetupManager::SetOwnerWindow(HWND owner) {
    CCriticalLock lock(&m_Lock);
    m_hOwnerWnd = owner;
}
void CSetupManager::SetProductName(const std::string& name) {
    CCriticalLock lock(&m_Lock);
    m_ProductName = name;
}
void CSetupManager::SetSourceFolder(const std::string& folder) {
    CCriticalLock lock(&m_Lock);
    m_SourceFolder = WithoutTrailingBackslash(folder);
}
void CSetupManager::SetInstallFolder(const std::string& folder) {
    CCriticalLock lock(&m_Lock);
    m_InstallFolder = WithoutTrailingBackslash(folder);
}
void CSetupManager::SetRequiredSize(std::uint32_t low, std::uint32_t high) {
    CCriticalLock lock(&m_Lock);
    // high forms the upper 32 bits: high 1 and low 0x10 give 0x100000010, that is 4294967312
    // bytes.
    m_RequiredSize = (static_cast<std::uint64_t>(high) << 32) | low;
}
std::uint64_t CSetupManager::GetRequiredSize() {
    CCriticalLock lock(&m_Lock);
    return m_RequiredSize;
}
std::uint64_t CSetupManager::GetCopiedSize() {
    CCriticalLock lock(&m_Lock);
    return m_CopiedSize;
}
std::string CSetupManager::GetCurrentSource() {
    CCriticalLock lock(&m_Lock);
    return m_CurrentSource;
}
std::string CSetupManager::GetCurrentTarget() {
    CCriticalLock lock(&m_Lock);
    return m_CurrentTarget;
}
bool CSetupManager::IsDone() {
    CCriticalLock lock(&m_Lock);
    return m_Done;
}
bool CSetupManager::IsAborted() {
    CCriticalLock lock(&m_Lock);
    return m_Aborted;
}
int CSetupManager::GetUninstallProgress() {
    CCriticalLock lock(&m_Lock);
    return m_UninstallProgress;
}
std::string CSetupManager::GetSourcePath(const std::string& relative) {
    CCriticalLock lock(&m_Lock);
    return CollapseBackslashes(m_SourceFolder + "\\" + relative);
}
std::string CSetupManager::GetTargetPath(const std::string& relative) {
    CCriticalLock lock(&m_Lock);
    return CollapseBackslashes(m_InstallFolder + "\\" + relative);
}
void CSetupManager::AddFile(const SFile& file) {
    CCriticalLock lock(&m_Lock);
    m_Files.push_back(file);
}
void CSetupManager::AddInstalledFile(const std::string& path) {
    CCriticalLock lock(&m_Lock);
    if (std::find(m_InstalledFiles.begin(), m_InstalledFiles.end(), path) == m_InstalledFiles.end())
        m_InstalledFiles.push_back(path);
}
bool CSetupManager::AddInstalledFolder(const std::string& path) {
    CCriticalLock lock(&m_Lock);
    // False on a duplicate; StartInstallWithPump uses this to skip climbing from a folder already
    // recorded.
    if (std::find(m_InstalledFolders.begin(), m_InstalledFolders.end(), path) != m_InstalledFolders.end()) return false;
    m_InstalledFolders.push_back(path);
    return true;
}

namespace {

std::string Programs() { return GetSpecialFolderPath(CSIDL_PROGRAMS); }
std::string ProgramLink(const std::string& relative) {
    return CollapseBackslashes(Programs() + "\\" + relative + ".lnk");
}
std::string DesktopLink(const std::string& name) { return CollapseBackslashes(GetDesktopPath() + "\\" + name + ".lnk"); }
std::string ProgramGroup(const std::string& group) { return CollapseBackslashes(Programs() + "\\" + group); }

}  // namespace

void CSetupManager::AddInstalledProgramShortcut(const std::string& relative) { AddInstalledFile(ProgramLink(relative)); }
void CSetupManager::AddInstalledDesktopShortcut(const std::string& name) { AddInstalledFile(DesktopLink(name)); }
void CSetupManager::AddInstalledProgramGroup(const std::string& group) { AddInstalledFolder(ProgramGroup(group)); }
bool CSetupManager::CreateDesktopShortcut(const std::string& target, const std::string& name) {
    return CreateShortcut(DesktopLink(name), target);
}
bool CSetupManager::CreateProgramGroup(const std::string& group) { return CreateFolderChain(ProgramGroup(group)); }
bool CSetupManager::CreateProgramShortcut(const std::string& target, const std::string& relative) {
    std::string link = ProgramLink(relative);
    // The link's folder is made first since it may be a new group; only the shortcut's result is
    // returned.
    CreateFolderChain(GetParentFolder(link));
    return CreateShortcut(link, target);
}
bool CSetupManager::DeleteDesktopShortcut(const std::string& name) {
    return DeleteFileA(DesktopLink(name).c_str()) != FALSE;
}
bool CSetupManager::DeleteProgramShortcut(const std::string& relative) {
    return DeleteFileA(ProgramLink(relative).c_str()) != FALSE;
}
bool CSetupManager::RemoveProgramGroup(const std::string& group) { return RemoveFolder(ProgramGroup(group)); }

bool CSetupManager::StartInstall() {
    std::vector<SFile> files;
    std::string installFolder;
    {
        CCriticalLock lock(&m_Lock);
        // The list and folder are copied under the lock and walked without it; each Add call takes
        // the lock itself.
        files = m_Files;
        installFolder = m_InstallFolder;
    }
    // Only files flagged uninstallable are recorded; the others are still copied by ThreadProc.
    for (const auto& f : files)
        if (f.uninstallable) AddInstalledFile(GetTargetPath(f.relativePath));
    // Every folder between a recorded file and the install folder. One walk per
    // file reaches them all; the text repeats it once per file.
    for (const auto& f : files) {
        if (!f.uninstallable) continue;
        std::string folder = GetParentFolder(GetTargetPath(f.relativePath));
        // Climbs from the file's folder until the install folder, an empty result, or a parent
        // equal to its child, which stops the walk at a path's root.
        while (!folder.empty() && folder != installFolder) {
            AddInstalledFolder(folder);
            std::string parent = GetParentFolder(folder);
            if (parent == folder) break;
            folder = parent;
        }
    }
    AddInstalledFolder(installFolder);
    // The copy runs in ThreadProc on the started thread; this returns Start's result at once.
    return Start(THREAD_PRIORITY_TIME_CRITICAL);
}

bool CSetupManager::StartInstallWithPump(HWND dialog) {
    std::vector<SFile> files;
    std::string installFolder;
    {
        CCriticalLock lock(&m_Lock);
        files = m_Files;
        installFolder = m_InstallFolder;
    }
    // One pass: a file's folders are walked only when its own folder is new,
    // and the dialog's messages are pumped after each recorded file.
    for (const auto& f : files) {
        if (!f.uninstallable) continue;
        std::string target = GetTargetPath(f.relativePath);
        AddInstalledFile(target);
        std::string folder = GetParentFolder(target);
        // A false AddInstalledFolder means this folder was recorded with its ancestors on an
        // earlier climb, so the climb is skipped; two files in one folder climb once.
        if (!folder.empty() && folder != installFolder && AddInstalledFolder(folder)) {
            for (;;) {
                std::string parent = GetParentFolder(folder);
                if (parent == folder || parent.empty() || parent == installFolder) break;
                folder = parent;
                AddInstalledFolder(folder);
            }
        }
        // Messages are pumped after each file so the dialog keeps responding during a long list.
        PumpDialogMessages(dialog);
    }
    PumpDialogMessages(dialog);
    AddInstalledFolder(installFolder);
    return Start(THREAD_PRIORITY_TIME_CRITICAL);
}

bool CSetupManager::_AskRetry(const std::string& text, const char* caption) {
    HWND owner;
    {
        CCriticalLock lock(&m_Lock);
        owner = m_hOwnerWnd;
    }
    // MB_RETRYCANCEL gives IDRETRY for Retry only; Cancel or closing the box returns false.
    return MessageBoxA(owner, text.c_str(), caption, MB_ICONERROR | MB_RETRYCANCEL) == IDRETRY;
}

void CSetupManager::ThreadProc() {
    CErrorModeGuard errorMode;
    std::vector<SFile> files;
    std::string installFolder;
    std::uint64_t required;
    HWND owner;
    {
        CCriticalLock lock(&m_Lock);
        // Settings are copied once under the lock; changes made after the thread starts are not
        // seen by this copy.
        files = m_Files;
        installFolder = m_InstallFolder;
        required = m_RequiredSize;
        owner = m_hOwnerWnd;
    }
    std::uint64_t available = 0;
    // The free space must exceed the requirement: 1000 bytes free for 1000 required aborts, as
    // does a failed query. The two early returns set m_Aborted but leave m_Done false.
    if (!GetDiskFreeBytes(installFolder.c_str(), available) || available <= required) {
        MessageBoxA(owner,
                    Sjis("インストール先の容量が不足しています。\n十分な容量を確保してから再度インストールを試みてください。")
                        .c_str(),
                    Sjis("容量不足").c_str(), MB_ICONERROR);
        CCriticalLock lock(&m_Lock);
        m_Aborted = true;
        return;
    }
    if (!IsSetupInformationOpen()) {
        MessageBoxA(owner, Sjis("レジストリファイルがオープンできません。").c_str(), Sjis("エラー").c_str(), MB_ICONERROR);
        CCriticalLock lock(&m_Lock);
        m_Aborted = true;
        return;
    }
    std::vector<std::uint8_t> buffer(kChunk);
    std::uint64_t total = 0;
    for (const auto& f : files) {
        // A stop request is checked between files and marks the installation aborted.
        if (!IsRunning()) {
            CCriticalLock lock(&m_Lock);
            m_Aborted = true;
            break;
        }
        bool cancelled = false;
        std::uint64_t size = 0;
        // The file objects live inside this loop, so each Retry reopens both and copies the file
        // again from its first byte.
        for (;;) {  // one entry; Retry starts it again
            std::string source = GetSourcePath(f.relativePath), target = GetTargetPath(f.relativePath);
            {
                CCriticalLock lock(&m_Lock);
                m_CurrentSource = source;
                m_CurrentTarget = target;
            }
            CWin32File in, out;
            bool sourceOpen = in.OpenRead(source);
            if (sourceOpen) {
                CreateFolderChain(GetParentFolder(target));
                out.SetWriteThrough(true);
                out.Create(target, true);
            }
            // The caption tells which side failed: FileLoadError when the source did not open,
            // FileCreateError when the target did not.
            if (!sourceOpen || !out.IsOpen()) {
                std::string text = source + "\n" + Sjis("ファイル読み込みに失敗しました。[Error::CreateFile]\n") +
                                   "WindowsError:" + FormatSystemMessage(GetLastError());
                if (_AskRetry(text, sourceOpen ? "FileCreateError" : "FileLoadError")) continue;
                cancelled = true;
                break;
            }
            size = in.GetSize64();
            if (size == ~std::uint64_t{0}) {
                if (_AskRetry(Sjis("ファイル情報読み込みに失敗しました。[Error::GetFileSize]"), "GetFileSizeError")) continue;
                cancelled = true;
                break;
            }
            std::uint64_t done = 0;
            bool retry = false;
            while (IsRunning() && done < size) {
                // The last chunk is the remainder, below 16384 bytes unless the size is a multiple
                // of it; an empty file copies nothing.
                auto chunk = static_cast<std::uint32_t>(std::min<std::uint64_t>(size - done, kChunk));
                bool readOk = in.Read(buffer.data(), chunk);
                if (readOk && out.Write(buffer.data(), chunk)) {
                    done += chunk;
                    CCriticalLock lock(&m_Lock);
                    // Progress is the sum of finished files plus this file's bytes so far.
                    m_CopiedSize = total + done;
                    continue;
                }
                std::string text = readOk ? Sjis("ファイル書き込みに失敗しました。[Error::WriteFile]\n") + "WindowsError:" +
                                                FormatSystemMessage(GetLastError())
                                          : source + "\n" + Sjis("ファイル読み込みに失敗しました。[Error::ReadFile]\n") +
                                                "WindowsError:" + FormatSystemMessage(GetLastError());
                // Retry leaves the chunk loop to reopen the file; Cancel marks the abort and calls
                // RequestStop, and the chunk loop ends either way.
                if (_AskRetry(text, readOk ? "WriteFileError" : "ReadFileError")) {
                    retry = true;
                } else {
                    {
                        CCriticalLock lock(&m_Lock);
                        m_Aborted = true;
                    }
                    RequestStop();
                }
                break;
            }
            if (retry) {
                CCriticalLock lock(&m_Lock);
                // The restarted file's bytes are taken out of progress, which falls back to the
                // finished files' total.
                m_CopiedSize = total;
                continue;
            }
            break;
        }
        if (cancelled) {
            CCriticalLock lock(&m_Lock);
            m_Aborted = true;
            break;
        }
        total += size;
    }
    CCriticalLock lock(&m_Lock);
    // Reached after a full copy and after a cancel or stop inside the loop: progress is shown full
    // and m_Done set either way, so callers check IsAborted to tell them apart.
    m_CopiedSize = m_RequiredSize;
    m_Done = true;
}

bool CSetupManager::WriteUninstallList(const std::string& fileName) {
    std::string path;
    {
        CCriticalLock lock(&m_Lock);
        path = CollapseBackslashes(m_InstallFolder + "\\" + fileName);
    }
    // The list records its own path, so it appears among the files an uninstall deletes.
    AddInstalledFile(path);
    CFile file;
    if (!file.Create(path, false)) return false;
    std::string text;
    {
        CCriticalLock lock(&m_Lock);
        // Lines end in CRLF; the blocks are #AppName,product then #UninstallFile and
        // #UninstallDirectory, each closed by ##, the layout Uninstall parses.
        text = "#AppName," + m_ProductName + "\r\n#UninstallFile\r\n";
        for (const auto& f : m_InstalledFiles) text += f + "\r\n";
        text += "##\r\n#UninstallDirectory\r\n";
        for (const auto& d : m_InstalledFolders) text += d + "\r\n";
        text += "##\r\n";
    }
    file.Write(text.data(), 1, static_cast<std::uint32_t>(text.size()));
    file.Close();
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(path.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
    return true;
}

int CSetupManager::Uninstall(const std::string& listPath) {
    {
        CCriticalLock lock(&m_Lock);
        m_UninstallProgress = 0;
    }
    CTextTable table;
    table.SetSpaceSeparates(false);
    if (!table.Load(listPath)) return 0;
    std::vector<std::string> files, folders, installFolders, names;
    std::string fields[2];
    // Each call reads the next record into fields and is false at the end of the list.
    auto next = [&] { return table.ReadFields(2, fields); };
    bool more = next();
    // The loop stops at the first record that is not #AppName, so anything after the blocks is
    // ignored.
    while (more && fields[0] == "#AppName") {
        CSetupEntry entry;
        if (!FindProduct(fields[1], entry)) return -2;
        names.push_back(fields[1]);
        installFolders.push_back(entry.m_InstallDirectory);
        auto resolve = [&](const std::string& line) {
            // Relative lines are taken against the product's recorded install folder, not the
            // list's own folder.
            return IsAbsolutePath(line) ? line : CollapseBackslashes(entry.m_InstallDirectory + "\\" + line);
        };
        // Parsing finishes before any deletion, so a -1 or -2 result leaves every file and record
        // in place.
        if (!next() || fields[0] != "#UninstallFile") return -1;
        for (;;) {
            if (!next()) return -1;
            if (fields[0] == "##") break;
            files.push_back(resolve(fields[0]));
        }
        if (!next() || fields[0] != "#UninstallDirectory") return -1;
        for (;;) {
            if (!next()) return -1;
            if (fields[0] == "##") break;
            folders.push_back(resolve(fields[0]));
        }
        more = next();
    }
    // Folders count squared: their pass repeats once per folder. In 64 bits.
    const std::uint64_t steps = static_cast<std::uint64_t>(folders.size()) * folders.size() + files.size() +
                                installFolders.size() + names.size();
    std::uint64_t done = 0;
    // With 3 folders, 5 files, one install folder and one name, steps is 9 + 5 + 1 + 1 = 16, and
    // after 8 steps progress is 100 * 8 / 16 = 50; zero steps shows 100.
    auto step = [&] {
        ++done;
        CCriticalLock lock(&m_Lock);
        m_UninstallProgress = steps ? static_cast<int>(100 * done / steps) : 100;
    };
    for (const auto& f : files) {
        // Results are ignored: a file already gone still counts as a step.
        DeleteFileA(f.c_str());
        step();
    }
    // RemoveDirectoryA removes only empty folders, so the list is swept once per folder: a chain
    // nested n deep, listed parents first, empties one level per pass.
    for (std::size_t pass = 0; pass < folders.size(); ++pass)
        for (const auto& d : folders) {
            RemoveDirectoryA(d.c_str());
            step();
        }
    for (const auto& n : names) {
        RemoveProduct(n);
        step();
    }
    // The list is deleted before the install folders, since one written by WriteUninstallList lies
    // in the install folder and would keep it from being empty.
    DeleteFileA(listPath.c_str());
    for (const auto& d : installFolders) {
        RemoveDirectoryA(d.c_str());
        step();
    }
    CCriticalLock lock(&m_Lock);
    m_UninstallProgress = 100;
    return 1;
}

void CSetupManager::Rollback() {
    {
        CCriticalLock lock(&m_Lock);
        // m_Aborted is set for pollers before waiting; Join then waits for the install thread, so
        // no file is still being written when deletion starts.
        m_Aborted = true;
    }
    Join();
    std::vector<SFile> files;
    std::string installFolder;
    {
        CCriticalLock lock(&m_Lock);
        files = m_Files;
        installFolder = m_InstallFolder;
    }
    std::vector<std::string> folders;
    for (const auto& f : files) {
        if (!f.uninstallable) continue;
        std::string target = GetTargetPath(f.relativePath);
        DeleteFileA(target.c_str());
        // Collects each distinct folder between the file and the install folder, climbing as
        // StartInstall does.
        for (std::string folder = GetParentFolder(target); !folder.empty() && folder != installFolder;) {
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
            std::string parent = GetParentFolder(folder);
            if (parent == folder) break;
            folder = parent;
        }
    }
    // Longer paths first: a sub-folder's path is always longer than its parent's, so children are
    // removed before parents in one sweep; stable_sort keeps equal lengths in collection order.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const auto& d : folders) RemoveDirectoryA(d.c_str());
    RemoveFolder(installFolder);
}

}  // namespace trevlin
