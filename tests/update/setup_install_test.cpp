// The installer side of the set-up manager, on the headless backend: message
// boxes answered by script, the free space fixed by the test.
#include <gtest/gtest.h>

#include <thread>

#include "platform/folders.h"
#include "platform/window.h"
#include "tests/update/update_kit.h"
#include "update/setup_manager.h"

using namespace update_kit;
using trevlin::CSetupEntry;
using trevlin::CSetupManager;

namespace {

// Overrides the free space the disk query reports for as long as the object lives; the destructor
// turns the override off again, so no figure leaks into the next test.
class CFreeSpace {
public:
    explicit CFreeSpace(std::uint64_t bytes) { SetDiskFreeBytesForTesting(true, bytes); }
    ~CFreeSpace() { SetDiskFreeBytesForTesting(false, 0); }
};

// Captions of the message boxes the headless backend has recorded, turned from Shift-JIS into
// UTF-8 by SjisToUtf8 so they compare directly with the UTF-8 literals in the tests.
std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : GetHeadlessBackend()->GetMessageBoxes()) out.push_back(SjisToUtf8(b.caption));
    return out;
}

// The install thread's run flag falls when its body has returned; a Join would
// ask it to stop instead.
void WaitForInstall(CSetupManager& manager) {
    while (manager.IsStillRunning()) std::this_thread::yield();
    // By now the body has returned, so the join only reclaims the thread.
    manager.Join();
}

// Points the manager at src and dest inside the test folder as engine paths and sets the byte
// total the install must find room for; the source folder carries a trailing backslash, the
// install folder none, and the second size argument stays zero.
void Prepare(CSetupManager& manager, CUpdateFolder& folder, std::uint32_t required) {
    manager.SetProductName("Game");
    manager.SetSourceFolder(folder.Engine("src") + "\\");
    manager.SetInstallFolder(folder.Engine("dest"));
    manager.SetRequiredSize(required, 0);
}

}  // namespace

TEST(UpdateInstall, FilesAreCopiedInChunksIntoTheirFolders) {
    CUpdateFolder folder;
    // One gibibyte free, far more than the 32769 bytes the two files need.
    CFreeSpace space(1 << 30);
    // The second file is one byte longer than the first, so the content checks also cover a length
    // that does not stop on the same boundary.
    const std::string one(16384, 'a'), two(16385, 'b');
    folder.WriteFile("src/one.bin", one);
    folder.WriteFile("src/sub/deep/two.bin", two);
    folder.WriteFile("src/empty.txt", "");
    CSetupManager manager;
    // Required size is 16384 + 16385 = 32769; the empty file adds nothing.
    Prepare(manager, folder, static_cast<std::uint32_t>(one.size() + two.size()));
    // The flag in each entry marks whether Rollback removes the file: both data files are flagged,
    // the empty text file is not.
    manager.AddFile({"one.bin", true});
    manager.AddFile({"sub\\deep\\two.bin", true});
    manager.AddFile({"empty.txt", false});
    ASSERT_TRUE(manager.StartInstall());
    WaitForInstall(manager);
    EXPECT_TRUE(manager.IsDone());
    EXPECT_FALSE(manager.IsAborted());
    // Both read 32769 once every file has been copied.
    EXPECT_EQ(manager.GetCopiedSize(), manager.GetRequiredSize());
    EXPECT_TRUE(folder.ReadFile("dest/one.bin") == one);
    EXPECT_TRUE(folder.ReadFile("dest/sub/deep/two.bin") == two);
    EXPECT_TRUE(folder.Exists("dest/empty.txt"));
    // The current target is left at the last file handled, built as the install folder, a
    // backslash and the relative name.
    EXPECT_EQ(manager.GetCurrentTarget(), folder.Engine("dest") + "\\empty.txt");
    // No message box is raised when every file copies.
    EXPECT_TRUE(Boxes().empty());

    manager.Rollback();  // the flagged files and the folders made for them go
    EXPECT_FALSE(folder.Exists("dest/one.bin"));
    EXPECT_FALSE(folder.Exists("dest/sub"));
    EXPECT_TRUE(folder.Exists("dest/empty.txt"));  // not flagged: stays, and so does its folder
}

TEST(UpdateInstall, RefusedWithoutRoomOrWithoutTheSetupFile) {
    CUpdateFolder folder;
    folder.WriteFile("src/a.bin", "abc");
    {
        CFreeSpace space(100);  // exactly what is needed: not enough
        CSetupManager manager;
        Prepare(manager, folder, 100);
        manager.AddFile({"a.bin", true});
        // The space shortage raises one box; the scripted IDOK answers it so the install thread
        // can end.
        GetHeadlessBackend()->ScriptMessageBox(IDOK);
        ASSERT_TRUE(manager.StartInstall());
        WaitForInstall(manager);
        EXPECT_TRUE(manager.IsAborted());
        EXPECT_FALSE(manager.IsDone());
        // Exactly one box, the one for too little space, and no file was copied.
        EXPECT_EQ(Boxes(), std::vector<std::string>{"容量不足"});
        EXPECT_FALSE(folder.Exists("dest/a.bin"));
    }
    // Cleared so the second run's list holds only its own captions.
    GetHeadlessBackend()->ClearMessageBoxes();
    // 101 bytes is one more than the 100 required, so the space check passes and the failure below
    // comes from the setup-information file.
    CFreeSpace space(101);
    CSetupManager holder;  // holds Information.reg
    // With no files listed, the only box is the error raised while the holder still has the
    // information file.
    CSetupManager manager;
    Prepare(manager, folder, 100);
    GetHeadlessBackend()->ScriptMessageBox(IDOK);
    ASSERT_TRUE(manager.StartInstall());
    WaitForInstall(manager);
    EXPECT_TRUE(manager.IsAborted());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"エラー"});
}

TEST(UpdateInstall, AnEmptyListFinishesAtOnceAndAMissingSourceOffersRetry) {
    CUpdateFolder folder;
    CFreeSpace space(1000);
    {
        CSetupManager manager;
        Prepare(manager, folder, 500);
        ASSERT_TRUE(manager.StartInstall());
        WaitForInstall(manager);
        EXPECT_TRUE(manager.IsDone());
        // Nothing was copied, yet the copied size reads the full 500 required, so progress shows
        // complete.
        EXPECT_EQ(manager.GetCopiedSize(), 500u);
    }
    CSetupManager manager;
    Prepare(manager, folder, 10);
    manager.AddFile({"missing.bin", true});
    manager.AddFile({"never.bin", true});
    // Two scripted answers for the two load errors expected below: retry first, then cancel, which
    // ends the install.
    GetHeadlessBackend()->ScriptMessageBox(IDRETRY);
    GetHeadlessBackend()->ScriptMessageBox(IDCANCEL);
    ASSERT_TRUE(manager.StartInstall());
    WaitForInstall(manager);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"FileLoadError", "FileLoadError"}));
    EXPECT_TRUE(manager.IsAborted());
    // A cancelled copy leaves both aborted and done set, unlike the space refusal, which sets only
    // aborted.
    EXPECT_TRUE(manager.IsDone());
}

TEST(UpdateInstall, UninstallListsOfTwoProductsRemoveBoth) {
    CUpdateFolder folder;
    folder.WriteFile("a/Game.exe", "a");
    folder.WriteFile("a/data/x.dat", "x");
    folder.WriteFile("b/Other.exe", "b");
    const std::string a = folder.Engine("a"), b = folder.Engine("b");
    {
        CSetupManager manager;
        // Registered in their own scope so that manager is gone before the next one is built, as a
        // living manager keeps the information file.
        ASSERT_TRUE(manager.AddProduct(CSetupEntry{"Game", a, a + "\\Game.exe", "", false}));
        ASSERT_TRUE(manager.AddProduct(CSetupEntry{"Other", b, b + "\\Other.exe", "", false}));
    }
    // Per product: an #AppName line, then files under #UninstallFile and folders under
    // #UninstallDirectory, each list closed by ## and every line ending CRLF; files are given
    // either as full engine paths or by a name relative to the product's folder, and Other lists
    // no folders.
    const std::string list = "#AppName,Game\r\n#UninstallFile\r\n" + a + "\\Game.exe\r\ndata\\x.dat\r\n##\r\n"
                             "#UninstallDirectory\r\n" + a + "\\data\r\n##\r\n"
                             "#AppName,Other\r\n#UninstallFile\r\nOther.exe\r\n##\r\n#UninstallDirectory\r\n##\r\n";
    folder.WriteFile("uninstall.txt", list);
    CSetupManager manager;
    // 1 is success; the progress then reads 100.
    EXPECT_EQ(manager.Uninstall(folder.Engine("uninstall.txt")), 1);
    EXPECT_EQ(manager.GetUninstallProgress(), 100);
    EXPECT_FALSE(folder.Exists("a"));
    // Folder b goes too although Other lists no folders, and the list file itself is deleted as
    // well.
    EXPECT_FALSE(folder.Exists("b"));
    EXPECT_FALSE(folder.Exists("uninstall.txt"));
    EXPECT_FALSE(manager.IsProductInstalled("Game"));

    struct Case {
        const char* what;
        std::string text;
        int result;
    };
    // -2 for a product that is not registered, -1 for a list whose marker is missing or that ends
    // before ##.
    const Case cases[] = {
        {"unknown product", "#AppName,Nobody\r\n#UninstallFile\r\n##\r\n#UninstallDirectory\r\n##\r\n", -2},
        {"missing marker", "#AppName,Kept\r\n#UninstallDirectory\r\n##\r\n", -1},
        {"cut short", "#AppName,Kept\r\n#UninstallFile\r\nx\r\n", -1},
    };
    folder.WriteFile("k/Kept.exe", "k");
    const std::string k = folder.Engine("k");
    // Kept is registered so the last two cases fail only on the list's form.
    ASSERT_TRUE(manager.AddProduct(CSetupEntry{"Kept", k, k + "\\Kept.exe", "", false}));
    for (const auto& c : cases) {
        folder.WriteFile("list.txt", c.text);
        EXPECT_EQ(manager.Uninstall(folder.Engine("list.txt")), c.result) << c.what;
    }
    // A list file that does not exist gives 0.
    EXPECT_EQ(manager.Uninstall(folder.Engine("none.txt")), 0);
}

TEST(UpdateInstall, TheUninstallListNamesItselfAndReadsBack) {
    CUpdateFolder folder;
    CFreeSpace space(1 << 20);
    folder.WriteFile("src/f.txt", "f");
    folder.WriteFile("src/d/g.txt", "g");
    CSetupManager manager;
    Prepare(manager, folder, 2);
    manager.AddFile({"f.txt", true});
    manager.AddFile({"d\\g.txt", true});
    ASSERT_TRUE(manager.StartInstall());
    WaitForInstall(manager);
    const std::string dest = folder.Engine("dest");
    // The product's folder is dest, which is where the relative list name below is written.
    ASSERT_TRUE(manager.AddProduct(CSetupEntry{"Game", dest, dest + "\\f.txt", "", false}));
    ASSERT_TRUE(manager.WriteUninstallList("uninst.lst"));
    // Files in the order they were added, then the list itself, then the folders made during the
    // install deepest first, ending with dest; every entry is a full engine path.
    EXPECT_EQ(folder.ReadFile("dest/uninst.lst"),
              "#AppName,Game\r\n#UninstallFile\r\n" + dest + "\\f.txt\r\n" + dest + "\\d\\g.txt\r\n" + dest +
                  "\\uninst.lst\r\n##\r\n#UninstallDirectory\r\n" + dest + "\\d\r\n" + dest + "\r\n##\r\n");
    // Reading the list back removes everything, dest included.
    EXPECT_EQ(manager.Uninstall(dest + "\\uninst.lst"), 1);
    EXPECT_FALSE(folder.Exists("dest"));
}

TEST(UpdateInstall, ShortcutsAreLaunchersAtTheirLnkPaths) {
    CUpdateFolder folder;
    // Desktop and configuration folders go into the test folder; the program group lands under
    // xdg/applications because CUpdateFolder moved XDG_DATA_HOME there.
    setenv("XDG_DESKTOP_DIR", (folder.GetPath() + "/Desktop").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder.GetPath() + "/config").c_str(), 1);
    folder.WriteFile("game/Game.exe", "#!/bin/sh\n");
    const std::string target = folder.Engine("game/Game.exe");
    CSetupManager manager;
    ASSERT_TRUE(manager.CreateDesktopShortcut(target, "Game"));
    ASSERT_TRUE(manager.CreateProgramGroup("Mottel"));
    ASSERT_TRUE(manager.CreateProgramShortcut(target, "Mottel\\Game"));
    // The .lnk name is kept, but the content is a desktop entry: Exec holds the quoted host path
    // of the target and Path its folder.
    std::string launcher = folder.ReadFile("Desktop/Game.lnk");
    EXPECT_EQ(launcher, "[Desktop Entry]\nType=Application\nName=Game\nExec=\"" + folder.GetPath() +
                            "/game/Game.exe\"\nPath=" + folder.GetPath() + "/game\nTerminal=false\n");
    EXPECT_TRUE(folder.Exists("xdg/applications/Mottel/Game.lnk"));
    EXPECT_TRUE(manager.DeleteProgramShortcut("Mottel\\Game"));
    EXPECT_TRUE(manager.RemoveProgramGroup("Mottel"));
    EXPECT_FALSE(folder.Exists("xdg/applications/Mottel"));
    EXPECT_TRUE(manager.DeleteDesktopShortcut("Game"));
    // A second delete finds nothing and returns false.
    EXPECT_FALSE(manager.DeleteDesktopShortcut("Game"));
    unsetenv("XDG_DESKTOP_DIR");
    unsetenv("XDG_CONFIG_HOME");
}

namespace {
int g_Pumped = 0;
// Counts only WM_USER + 9 and passes every message on to the default handler.
LRESULT CountingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER + 9) ++g_Pumped;
    return DefWindowProcA(h, m, w, l);
}
}  // namespace

TEST(UpdateInstall, ThePumpingStartRecordsTheSameFoldersAndServesTheDialog) {
    CUpdateFolder folder;
    CFreeSpace space(1 << 20);
    folder.WriteFile("src/f.txt", "f");
    folder.WriteFile("src/d/e/g.txt", "g");
    folder.WriteFile("src/d/h.txt", "h");
    WNDCLASSEXA wc;
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "PumpedDialog";
    RegisterClassExA(&wc);
    HWND dialog = CreateWindowExA(0, "PumpedDialog", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    // Posted before the install starts, so only a message loop run inside StartInstallWithPump can
    // deliver it before the count is checked.
    PostMessageA(dialog, WM_USER + 9, 0, 0);

    CSetupManager manager;
    Prepare(manager, folder, 3);
    manager.AddFile({"f.txt", true});
    manager.AddFile({"d\\e\\g.txt", true});
    manager.AddFile({"d\\h.txt", true});
    ASSERT_TRUE(manager.StartInstallWithPump(dialog));
    // Delivered exactly once before StartInstallWithPump returned.
    EXPECT_EQ(g_Pumped, 1);
    WaitForInstall(manager);
    EXPECT_TRUE(manager.IsDone());
    const std::string dest = folder.Engine("dest");
    ASSERT_TRUE(manager.WriteUninstallList("u.lst"));
    // Same shape as the plain start: d\e comes before d, and d before dest, so a nested folder is
    // listed before its parent.
    EXPECT_EQ(folder.ReadFile("dest/u.lst"),
              "#AppName,Game\r\n#UninstallFile\r\n" + dest + "\\f.txt\r\n" + dest + "\\d\\e\\g.txt\r\n" + dest +
                  "\\d\\h.txt\r\n" + dest + "\\u.lst\r\n##\r\n#UninstallDirectory\r\n" + dest + "\\d\\e\r\n" + dest +
                  "\\d\r\n" + dest + "\r\n##\r\n");
    DestroyWindow(dialog);
}
