// The set-up manager: the installer engine of the framework. It keeps the
// setup-information file ("Information.reg" under the user's application data)
// open for its whole life and reads and rewrites the product records in it.
//
// Information.reg, little-endian: a u32 record count, then 1044-byte records of
// four 260-byte NUL-terminated Shift-JIS texts (name, install folder, program
// path, second program path) and a u32 flag (0 or 1; anything else reads as
// set). Bytes after the last counted record are left behind by removals and
// ignored; an empty file holds no records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "update/critical_section.h"
#include "update/thread.h"
#include "update/win32_file.h"

namespace trevlin {

struct CSetupEntry {
    std::string m_Name;
    std::string m_InstallDirectory;
    std::string m_ProgramPath;
    std::string m_SubProgramPath;
    bool m_Flag = false;
};

inline constexpr std::uint32_t kSetupFieldSize = 260;
inline constexpr std::uint32_t kSetupRecordSize = 4 * kSetupFieldSize + 4;

class CSetupManager : public CThread {
public:
    // Opens (or creates, empty and hidden) the setup-information file.
    CSetupManager();
    ~CSetupManager() override;

    // "\Mottel\SetupInformation" under the user's application data, and the file in it.
    static std::string GetSetupInformationFolder();
    static std::string GetSetupInformationPath();

    bool OpenSetupInformation();
    void CloseSetupInformation();
    bool IsSetupInformationOpen();

    // The first installed record (its program file exists) named exactly name.
    bool FindProduct(const std::string& name, CSetupEntry& out);
    bool IsProductInstalled(const std::string& name);
    // Starts the found product's program (or second program) in its install
    // folder without waiting; false when the product is not found.
    bool RunProductProgram(const std::string& name);
    bool RunProductSubProgram(const std::string& name);
    // Replaces every record named as entry, or appends it. False (nothing
    // written) when the file is not open or unreadable, or a text of entry is
    // longer than 259 bytes.
    bool AddProduct(CSetupEntry entry);
    // Removes the first record of that name; the file keeps its length.
    bool RemoveProduct(const std::string& name);

    // Joins the install thread and clears the installation's settings.
    void Reset();

    // The installation: files copied from the source folder into the install
    // folder on the install thread; the flagged ones are recorded for uninstall.
    struct SFile {
        std::string relativePath;
        bool uninstallable = true;
    };
    void SetOwnerWindow(HWND owner);
    void SetProductName(const std::string& name);
    // One trailing backslash is removed.
    void SetSourceFolder(const std::string& folder);
    void SetInstallFolder(const std::string& folder);
    void SetRequiredSize(std::uint32_t low, std::uint32_t high);
    std::uint64_t GetRequiredSize();
    std::uint64_t GetCopiedSize();
    std::string GetCurrentSource();
    std::string GetCurrentTarget();
    bool IsDone();
    bool IsAborted();
    bool IsStillRunning() { return IsRunning(); }
    int GetUninstallProgress();
    std::string GetSourcePath(const std::string& relative);
    std::string GetTargetPath(const std::string& relative);
    void AddFile(const SFile& file);
    void AddInstalledFile(const std::string& path);
    bool AddInstalledFolder(const std::string& path);
    // Shortcuts: <Programs>\rel.lnk, <Desktop>\name.lnk and program groups,
    // recorded for uninstall, created and removed.
    void AddInstalledProgramShortcut(const std::string& relative);
    void AddInstalledDesktopShortcut(const std::string& name);
    void AddInstalledProgramGroup(const std::string& group);
    bool CreateDesktopShortcut(const std::string& target, const std::string& name);
    bool CreateProgramGroup(const std::string& group);
    bool CreateProgramShortcut(const std::string& target, const std::string& relative);
    bool DeleteDesktopShortcut(const std::string& name);
    bool DeleteProgramShortcut(const std::string& relative);
    bool RemoveProgramGroup(const std::string& group);
    // Records the uninstall data and starts the install thread (time-critical).
    bool StartInstall();
    // The same in one pass, pumping the dialog's messages as it goes.
    bool StartInstallWithPump(HWND dialog);
    // Appends an uninstall block to the install folder's fileName; true when it opened.
    bool WriteUninstallList(const std::string& fileName);
    // 1 done, 0 list unreadable, -2 a product of the list is not installed,
    // -1 the list is malformed.
    int Uninstall(const std::string& listPath);
    // Stops the installation and removes what it copied and the folders it made.
    void Rollback();

    // The install thread.
    void ThreadProc() override;

private:
    // Every record of the file in order (the installed ones only when asked);
    // false when the count cannot be read.
    bool _ReadRecords(bool installedOnly, std::vector<CSetupEntry>& records);
    bool _WriteRecords(const std::vector<CSetupEntry>& records);
    // Retry (true) or Cancel after a failed step of the copy.
    bool _AskRetry(const std::string& text, const char* caption);

    std::vector<SFile> m_Files;
    std::vector<std::string> m_InstalledFiles;
    std::vector<std::string> m_InstalledFolders;

    HWND m_hOwnerWnd = nullptr;
    std::string m_ProductName;
    std::string m_SourceFolder;
    std::string m_InstallFolder;
    std::string m_CurrentSource;
    std::string m_CurrentTarget;
    std::uint64_t m_RequiredSize = 0;
    std::uint64_t m_CopiedSize = 0;
    bool m_Done = false;
    bool m_Aborted = false;
    int m_UninstallProgress = 0;
    CWin32File m_SetupInformation;
    CCriticalSection m_Lock;
};

}  // namespace trevlin
