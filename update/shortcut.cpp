/*
 * Writes a shortcut as desktop launcher text at the link path, and finds the desktop folder by
 * trying the registry first and the shell folder second.
 */
#include "update/shortcut.h"

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/shell_folders.h"
#include "update/debug_print.h"
#include "update/file.h"
#include "update/folder_utility.h"
#include "update/format.h"
#include "update/path_utility.h"
#include "update/registry_key.h"

namespace trevlin {

// Name comes from the name part of the link's file, converted from Shift-JIS to UTF-8. Exec quotes
// the target's host path, and Path is the target's own host folder, so the program starts there.
bool CreateShortcut(const std::string& linkPath, const std::string& target) {
    CreateFolderChain(GetParentFolder(linkPath));
    std::string hostTarget, hostFolder;
    ResolveHostPath(target, hostTarget);
    ResolveHostPath(GetParentFolder(target), hostFolder);
    std::string folder, file, name, extension;
    SplitDirectory(linkPath, folder, file);
    SplitFileName(file, name, extension);
    // A launcher is UTF-8 text.
    std::string text = "[Desktop Entry]\nType=Application\nName=" + SjisToUtf8(name) + "\nExec=\"" + hostTarget +
                       "\"\nPath=" + hostFolder + "\nTerminal=false\n";
    CFile link;
    if (link.Create(linkPath, true)) link.Write(text.data(), 1, static_cast<std::uint32_t>(text.size()));
    return true;
}

std::string GetDesktopPath() {
    CRegistryKey key(HKEY_CURRENT_USER);
    std::string desktop;
    // Either failure is only logged and leaves desktop empty, which leads to the fallback below.
    if (!key.Open("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", KEY_READ)) {
        DebugPrint("%s", Sjis("GetDesktopPath() レジストリオープンに失敗").c_str());
    } else if (!key.GetString("Desktop", desktop)) {
        DebugPrint("%s", Sjis("GetDesktopPath() レジストリ値取得に失敗").c_str());
    }
    // Nothing on this desktop writes that value: the user's desktop stands in.
    return desktop.empty() ? GetShellFolder(CSIDL_DESKTOPDIRECTORY) : desktop;
}

}  // namespace trevlin
