// Shell helpers over the host: elevated starts through a stand-in pkexec put
// first on the PATH, free space, and the version the framework reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include "platform/folders.h"
#include "platform/headless/headless_file_chooser.h"
#include "tests/update/update_kit.h"
#include "update/bitmap_headers.h"
#include "update/folder_utility.h"
#include "update/shell_utility.h"
#include "update/system_utility.h"
#include "update/thread_store.h"

using namespace trevlin;
using namespace std::string_literals;

namespace {

// PATH starts with the folder for the life of the object.
class CPathFirst {
public:
    // Keeps the old PATH, or an empty one if it was unset, and puts the folder first so programs
    // written there are found before the host's own; the destructor puts the old value back.
    explicit CPathFirst(const std::string& folder) {
        const char* old = std::getenv("PATH");
        m_Old = old ? old : "";
        setenv("PATH", (folder + ":" + m_Old).c_str(), 1);
    }
    ~CPathFirst() { setenv("PATH", m_Old.c_str(), 1); }

private:
    std::string m_Old;
};

// Writes a POSIX shell script with the body as its only line and makes it executable (0755) so it
// can be run from PATH.
void WriteScript(const std::string& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
}

}  // namespace

TEST(UpdateShell, ElevatedStartsGoThroughPkexecWithTheHostPath) {
    update_kit::CUpdateFolder folder;
    std::string bin = folder.GetPath() + "/bin";
    mkdir(bin.c_str(), 0755);
    // The pkexec script writes each argument it gets, followed by |, into the asked file, so the
    // whole command line compares as one string.
    WriteScript(bin + "/pkexec", "printf '%s|' \"$@\" > \"" + folder.GetPath() + "/asked\"");
    // A program name with a space shows whether the path reaches pkexec as a single argument.
    WriteScript(folder.GetPath() + "/setup prog", "exit 0");
    CPathFirst path(bin);
    // FindHostProgram searches PATH and returns an engine path.
    EXPECT_EQ(FindHostProgram("pkexec"), folder.Engine("bin/pkexec"));
    EXPECT_EQ(GetWindowsVersion(), 11);
    ASSERT_TRUE(RunProgramElevated(folder.Engine("setup prog"), true, "", "/quiet"));
    // pkexec received the host path of the program as one argument, then the parameters.
    EXPECT_EQ(folder.ReadFile("asked"), folder.GetPath() + "/setup prog|/quiet|");
    EXPECT_FALSE(RunProgramElevated("", true, "", ""));
    EXPECT_TRUE(FindHostProgram("no-such-program-here").empty());
}

TEST(UpdateShell, FreeSpaceAndProcesses) {
    // Five billion is above the 32-bit range, so the full 64-bit value must come back unchanged.
    SetDiskFreeBytesForTesting(true, 5'000'000'000ull);
    EXPECT_EQ(GetDiskFreeSpace64("Z:\\"), 5'000'000'000ull);
    SetDiskFreeBytesForTesting(false, 0);
    // With the override off, the real free space of the host folder that Z:\tmp maps to is
    // returned, and it is positive.
    EXPECT_GT(GetDiskFreeSpace64("Z:\\tmp"), 0u);
    EXPECT_EQ(RunProgramGetProcess("", false, ""), 0u);
    // Administrator means an effective user id of 0.
    EXPECT_EQ(IsAdministrator(), geteuid() == 0);
}

TEST(UpdateShell, BitmapHeadersAreWrittenLittleEndianAndReadByImageMagick) {
    update_kit::CUpdateFolder folder;
    BITMAPFILEHEADER fileHeader;
    // bfSize: 54 header bytes plus 2 x 3 pixels of 4 bytes each = 78.
    fileHeader.bfSize = 54 + 2 * 4 * 3;
    BITMAPINFOHEADER info;
    info.biSize = 40;
    info.biWidth = 2;
    info.biHeight = 3;
    info.biPlanes = 1;
    info.biBitCount = 32;
    ASSERT_TRUE(WriteBitmapHeaders(folder.Engine("h.bmp"), fileHeader, info));
    std::string bytes = folder.ReadFile("h.bmp");
    // A 14-byte file header plus a 40-byte info header.
    ASSERT_EQ(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // Low byte of bfSize, little-endian: 78.
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 78u);
    // bfOffBits, not set by the test, comes out as 54, right after the headers.
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]), 54u);
    // biWidth sits at offset 18 and biHeight at 22.
    EXPECT_EQ(static_cast<unsigned char>(bytes[18]), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[22]), 3u);
    // With its pixels appended, another reader takes the file as a 2 x 3 picture.
    std::ofstream(folder.GetPath() + "/h.bmp", std::ios::app) << std::string(24, '\x7f');
    std::string command = "identify -format '%w %h' '" + folder.GetPath() + "/h.bmp' > '" + folder.GetPath() + "/id'";
    // Skipped when identify is missing or fails, so the test does not depend on it being
    // installed.
    if (std::system(command.c_str()) == 0) {
        EXPECT_EQ(folder.ReadFile("id"), "2 3");
    }
    // A folder that does not exist makes the write fail.
    EXPECT_FALSE(WriteBitmapHeaders(folder.Engine("missing/dir/h.bmp"), fileHeader, info));
}

TEST(UpdateShell, ComIsInitialisedForTheScope) {
    int before = GetComCount();
    {
        CComInitializer com;
        EXPECT_TRUE(com.IsInitialized());
        // Each initializer adds one to the count and its destructor takes it back.
        EXPECT_EQ(GetComCount(), before + 1);
    }
    EXPECT_EQ(GetComCount(), before);
}

TEST(UpdateShell, WallpaperIsSetThroughGsettingsWithAFileUri) {
    update_kit::CUpdateFolder folder;
    const std::string bin = folder.GetPath() + "/bin";
    mkdir(bin.c_str(), 0755);
    std::ofstream(folder.GetPath() + "/壁紙 1.bmp") << "BM";
    const std::string picture = folder.Engine("壁紙 1.bmp");
    // The host path with the UTF-8 bytes of the name percent-encoded and the space written as %20.
    const std::string uri = "file://" + folder.GetPath() + "/%E5%A3%81%E7%B4%99%201.bmp";
    const std::string asked = folder.GetPath() + "/asked";
    // Both keys set; only the dark key fails, still true; the light key fails, so false and the
    // dark one is never asked; a missing file or a folder, false before gsettings runs; no
    // gsettings on the PATH, false.
    struct SCase {
        std::string script;  // the stand-in gsettings; empty: none on the PATH
        std::string path;
        bool result;
        std::string recorded;
    } cases[] = {
        {"printf '%s|' \"$@\" >> \"" + asked + "\"; echo >> \"" + asked + "\"", picture, true,
         "set|org.gnome.desktop.background|picture-uri|" + uri + "|\nset|org.gnome.desktop.background|picture-uri-dark|" +
             uri + "|\n"},
        // Without a dark picture the light one still counts.
        {"case \"$3\" in *dark) exit 1;; esac; echo \"$3\" >> \"" + asked + "\"", picture, true, "picture-uri\n"},
        {"echo \"$3\" >> \"" + asked + "\"; exit 1", picture, false, "picture-uri\n"},
        {"echo called >> \"" + asked + "\"", folder.Engine("missing.bmp"), false, ""},
        {"echo called >> \"" + asked + "\"", folder.Engine(), false, ""},
        {"", picture, false, ""},
    };
    const char* old = std::getenv("PATH");
    const std::string oldPath = old ? old : "";
    for (const SCase& c : cases) {
        // Record and script are reset for every case so nothing carries over.
        std::remove(asked.c_str());
        std::remove((bin + "/gsettings").c_str());
        if (!c.script.empty()) WriteScript(bin + "/gsettings", c.script);
        setenv("PATH", bin.c_str(), 1);  // only the stand-in, never the desktop's own
        const bool result = SetWallpaper(c.path);
        setenv("PATH", oldPath.c_str(), 1);
        EXPECT_EQ(result, c.result) << c.path;
        std::ifstream in(asked);
        std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(recorded, c.recorded) << c.path;
    }
}

TEST(UpdateShell, FileChoosersAskFromTheFullInitialFolderAndKeepTheCurrentOne) {
    update_kit::CUpdateFolder folder;
    CHeadlessFileChooser& chooser = GetHeadlessFileChooser();
    chooser.Clear();
    const std::string current = GetCurrentFolder();
    // The s suffix keeps the embedded NULs, which a plain literal would stop at.
    const std::string filter = "Text\0*.txt\0All\0*.*\0\0"s;
    const std::string title = update_kit::Sjis("保存先");
    // Three answers in order: a file for the save, the same for the first open, and a cancel.
    chooser.Script(current + "\\report");
    chooser.Script(current + "\\report");
    chooser.Script(std::nullopt);
    // The save adds the default extension txt to the chosen name; the open below does not.
    EXPECT_EQ(GetSavePath(nullptr, filter, "txt", "logs", "report.txt", title), current + "\\report.txt");
    EXPECT_EQ(GetOpenFilePath(nullptr, filter, "txt", "", "", ""), current + "\\report");
    // A cancelled dialog returns an empty string.
    EXPECT_EQ(GetOpenFilePath(nullptr, filter, "", "Z:/tmp//x", "", ""), "");
    EXPECT_EQ(GetCurrentFolder(), current);
    const auto requests = chooser.GetRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[0].save);
    // A relative initial folder is resolved against the current one.
    EXPECT_EQ(requests[0].initialFolder, current + "\\logs");
    EXPECT_EQ(requests[0].initialFile, "report.txt");
    EXPECT_EQ(requests[0].title, title);
    EXPECT_EQ(requests[0].filter, filter);
    EXPECT_EQ(requests[0].defaultExtension, "txt");
    EXPECT_FALSE(requests[1].save);
    EXPECT_EQ(requests[1].initialFolder, "");
    // Slashes become backslashes and the doubled separator is collapsed.
    EXPECT_EQ(requests[2].initialFolder, "Z:\\tmp\\x");
    chooser.Clear();
    // No display headless: no other program's window to bring to the front.
    EXPECT_FALSE(ActivateRunningProgram("Z:\\usr\\bin\\quorvan.exe"));
    EXPECT_FALSE(ActivateRunningProgram(""));
}
