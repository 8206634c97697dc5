/*
 * Tests the application object and its global readers. Covers how a command line splits into
 * arguments and that every reader is empty while no object exists. Covers settings read from
 * cfg/init.ini, start and end hooks, the change of working folder and the blend tables. The
 * debug-window case runs in a child process, since the log and window belong to the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/window_controls.h"
#include "tests/update/update_kit.h"
#include "update/application.h"
#include "update/blend_tables.h"
#include "update/debug_log.h"
#include "update/debug_print.h"

using namespace trevlin;

TEST(UpdateApplication, CommandLinesSplitAsTheFrameworkReadsThem) {
    struct Case {
        std::string line;
        std::vector<std::string> arguments;
    };
    // A quoted program name keeps its spaces, and two spaces in a row give one empty argument. A
    // quote inside an argument stays when not before a space. An unclosed quote keeps the whole
    // text as one argument, and an empty line gives no arguments.
    const Case cases[] = {
        {"\"C:\\a b\\x.exe\"  -w", {"C:\\a b\\x.exe", "", "-w"}},
        {"x.exe a b", {"x.exe", "a", "b"}},
        {"x.exe \"a\"b c\" z", {"x.exe", "a\"b c", "z"}},  // an inner quote not before a space stays
        {"\"unclosed arg", {"\"unclosed arg"}},
        {"x.exe  ", {"x.exe", ""}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line;
}

// With no CApplication alive, each reader returns an empty string, zero or nullptr.
TEST(UpdateApplication, WithoutTheObjectEveryReaderIsEmpty) {
    EXPECT_EQ(GetInstanceHandle(), nullptr);
    EXPECT_EQ(GetArgumentCount(), 0);
    EXPECT_EQ(GetArgument(0), "");
    EXPECT_EQ(GetSetting("DiskDirectory"), "");
    EXPECT_EQ(GetSettings().GetCount(), 0u);
    EXPECT_EQ(GetAvailableMemory(), 0u);
    EXPECT_EQ(GetProcessThreadCount(), 0u);
}

TEST(UpdateApplication, SettingsArgumentsHooksAndTheProgramsFolder) {
    update_kit::CUpdateFolder folder;
    // Settings lines are "key,value" ending in CRLF; Key appears twice and the first value is the
    // one read.
    folder.WriteFile("cfg/init.ini", "Key,first\r\nNumber,42\r\nKey,second\r\nRatio,2.5\r\n");
    std::vector<std::string> calls;
    AddStartHook([&] { calls.push_back("start"); });
    AddEndHook([&] { calls.push_back("end"); });
    {
        // Construction runs the start hooks, reads the settings, moves to the executable's folder
        // and builds the blend tables; destruction runs the end hooks and clears the arguments.
        CApplication application(nullptr, nullptr, "\"x y.exe\" -a b", 1);
        EXPECT_EQ(GetSetting("Key"), "first");
        EXPECT_EQ(GetSettings().GetSettingInt("Number"), 42);
        EXPECT_DOUBLE_EQ(GetSettings().GetSettingFloat("Ratio"), 2.5);
        // A missing key reads as 0, and an argument index past the end reads as an empty string.
        EXPECT_EQ(GetSettings().GetSettingInt("Missing"), 0);
        EXPECT_EQ(GetArgumentCount(), 3);
        EXPECT_EQ(GetArgument(1), "-a");
        EXPECT_EQ(GetArgument(5), "");
        EXPECT_EQ(GetShowCommand(), 1);
        EXPECT_EQ(calls, std::vector<std::string>{"start"});
        // The program's folder is the current one now.
        EXPECT_EQ(std::filesystem::current_path(),
                  std::filesystem::canonical("/proc/self/exe").parent_path());
        EXPECT_TRUE(AreBlendTablesBuilt());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(GetArgumentCount(), 0);
    // The working folder is put back on the temporary folder, which construction had changed.
    std::filesystem::current_path(folder.GetPath());
}

TEST(UpdateApplication, BlendTables) {
    BuildBlendTables();
    // The level stays in bits 16 and up and scales each 5-bit channel: 31 * 16 / 31 = 16 per
    // channel, giving 16 << 10 | 16 << 5 | 16 = 0x4210.
    EXPECT_EQ(Blend555(16, 0x7FFF), (16u << 16) | 0x4210u);
    EXPECT_EQ(Blend555(16, 0xFFFF) & 0xFFFF, 0x4210u);  // bit 15 ignored
    EXPECT_EQ(Blend555(31, 0x1234) & 0xFFFF, 0x1234u);
    EXPECT_EQ(Blend555(0, 0x7FFF) & 0xFFFF, 0u);
    EXPECT_EQ(Blend565(31, 0xFFFF) & 0xFFFF, 0xFFFFu);
    EXPECT_EQ(Blend565(16, 0xFFFF) & 0xFFFF, (16u << 11) | (32u << 5) | 16u);  // green 63 * 16 / 31 = 32
    // The low byte is first * second / 255 and the high byte is the second: 255 * 128 / 255 = 128
    // and 100 * 255 / 255 = 100.
    EXPECT_EQ(BlendMultiply(255, 128), (128u << 8) | 128u);
    EXPECT_EQ(BlendMultiply(100, 255), (255u << 8) | 100u);
    // The index forms take the level and colour packed in one word; bits above the packed fields
    // pass through unchanged.
    EXPECT_EQ(Blend555Index(0xABC00000u | (16u << 16) | 0x7FFF), (0xABC00000u | (16u << 16)) | 0x4210u);
    EXPECT_EQ(BlendMultiplyIndex(0x12340000u | (255u << 8) | 7), 0x12340000u | (255u << 8) | 7u);
}

namespace {

// Exit code of a child run: 0 when the debug window's list held the earlier
// lines and the application object emptied it.
int ConstructWithTheDebugLogOn() {
    update_kit::CUpdateFolder folder;
    EnableDebugWindow();
    EnableDebugLog();
    DebugPrint("a line of an earlier stage");
    HWND list = CDebugLog::Instance().GetWindowApp().GetHWnd();
    // The list must hold the earlier line before any application object exists.
    if (!list || GetListBoxLines(list).size() != 1) return 1;
    {
        CApplication application(nullptr, nullptr, "x.exe", 1);
        // Each failing step returns its own code, so the child's exit code names the step.
        if (!GetListBoxLines(list).empty()) return 2;
        DebugPrint("a line of this run");
        if (GetListBoxLines(list).size() != 1) return 3;
    }
    std::filesystem::current_path(folder.GetPath());
    return 0;
}

}  // namespace

// The debug log and window are the process's: the case runs in a child process
// of its own, so no other test sees them on.
TEST(UpdateApplication, WithTheDebugLogOnConstructionEmptiesTheDebugWindow) {
    // The threadsafe style runs the child as a fresh run of the test binary; std::_Exit skips
    // destructors and hands the function's result out as the exit code.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(ConstructWithTheDebugLogOn()), testing::ExitedWithCode(0), "");
}
