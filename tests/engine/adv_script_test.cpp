/*
 * Tests CAdvScript's loading, saving, stepping and editing, using script files built in memory by
 * RawScriptFile and written into a temporary folder. CTableHandlers stands in for the handler set:
 * it answers each command code with a fixed step result, can make another position current while a
 * command runs, and logs the positions run. Positions and stored links are 1-based record numbers.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/adv_script.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/script_writer.h"

namespace {

// Handlers that answer from a table per code and log the positions they ran at.
class CTableHandlers : public CScriptHandlerSet {
public:
    // A single handler serves every known code. It logs the position, applies any jump through
    // SetCurrent on the script, and returns that code's result.
    struct CTableHandler : CScriptHandler {
        CTableHandlers* owner = nullptr;
        std::int32_t Execute(CAdvCommand& command) override {
            owner->m_Ran.push_back(command.GetPosition());
            auto jump = owner->m_Jumps.find(command.GetPosition());
            if (jump != owner->m_Jumps.end()) owner->m_Script->SetCurrent(jump->second);
            return owner->m_Results[command.code];
        }
    };
    explicit CTableHandlers(CAdvScript* script) : m_Script(script) { m_Handler.owner = this; }
    // Counts every lookup, null answers included. A code missing from m_Results gets null, so the
    // script sees that command as having no handler, and StepProtocol expects m_Gets to equal
    // m_Releases after each step.
    CScriptHandler* GetHandler(std::int32_t code) override {
        ++m_Gets;
        return m_Results.count(code) ? &m_Handler : nullptr;
    }
    void ReleaseHandler(CScriptHandler*) override { ++m_Releases; }

    std::map<std::int32_t, std::int32_t> m_Results;  // code -> step result
    std::map<int, int> m_Jumps;                      // position -> position made current
    std::vector<int> m_Ran;
    int m_Gets = 0;
    int m_Releases = 0;
    CAdvScript* m_Script;
    CTableHandler m_Handler;
};

// A chain of commands with the given codes, each linked to the next.
RawScriptFile Chain(std::vector<std::int32_t> codes) {
    RawScriptFile file;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        RawScriptRecord r;
        r.code = codes[i];
        // Record i (0-based) links to number i + 2, the next record, and the last links to -1:
        // Chain({5, 1}) gives links 2 and -1.
        r.link[0] = i + 1 < codes.size() ? static_cast<std::int32_t>(i + 2) : -1;
        file.records.push_back(r);
    }
    return file;
}

class AdvScriptTest : public testing::Test {
protected:
    // Writes under a slash path and loads the backslash form of it; each call overwrites the same
    // file.
    bool LoadBytes(const std::string& bytes) {
        folder.WriteFile("scr/t.scr", bytes);
        return script.Load("scr\\t.scr");
    }
    CTempFolder folder;
    CAdvScript script;
};

}  // namespace

// With 3 records, 0, negative numbers, 4 (N + 1) and -1 all resolve to null, while 1 to 3 resolve
// to those records; loading makes record 1 current.
TEST_F(AdvScriptTest, LinksResolveToCommandsOrNull) {
    RawScriptFile file = Chain({0, 0, 0});
    file.records[0].link = {0, -5, 4, -1, 1, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2};
    ASSERT_TRUE(LoadBytes(file.ToBytes()));
    CAdvCommand* first = script.GetRecord(1);
    EXPECT_EQ(first->link[0], nullptr);
    EXPECT_EQ(first->link[1], nullptr);
    EXPECT_EQ(first->link[2], nullptr);  // N + 1
    EXPECT_EQ(first->link[3], nullptr);
    EXPECT_EQ(first->link[4], script.GetRecord(1));
    EXPECT_EQ(first->link[5], script.GetRecord(3));
    EXPECT_EQ(first->link[15], script.GetRecord(2));
    EXPECT_EQ(script.GetCurrentIndex(), 1);
}

// strLen counts the NUL: "third" gives 6 and 1023 characters give 1024. Slots that were never set
// read as empty.
TEST_F(AdvScriptTest, StringsFollowTheirLengthsInSlotOrder) {
    RawScriptFile file = Chain({7});
    file.records[0].SetString(0, "first");
    file.records[0].SetString(2, "third");
    file.records[0].SetString(5, std::string(1023, 'x'));  // the longest a slot holds
    ASSERT_TRUE(LoadBytes(file.ToBytes()));
    CAdvCommand* c = script.GetRecord(1);
    EXPECT_EQ(c->str[0], "first");
    EXPECT_EQ(c->str[1], "");
    EXPECT_EQ(c->str[2], "third");
    EXPECT_EQ(c->str[5], std::string(1023, 'x'));
    EXPECT_EQ(c->strLen[2], 6);
    EXPECT_EQ(c->strLen[5], 1024);
}

TEST(AdvCommand, CreateMakesAnEmptyCommandThatFreeReleases) {
    CAdvCommand* command = CAdvCommand::Create();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->code, 0);
    for (int s = 0; s < CAdvCommand::kSlots; ++s) {
        EXPECT_EQ(command->param[s], 0);
        EXPECT_EQ(command->strLen[s], 0);
        EXPECT_EQ(command->str[s], "");
        EXPECT_EQ(command->link[s], nullptr);
    }
    command->str[3] = std::string(2000, 'y');  // released with the command (the leak check sees it)
    CAdvCommand::Free(command);
    // Free accepts null as well.
    CAdvCommand::Free(nullptr);
}

// A valid two-record program is loaded first, and every bad file must then fail and leave it in
// place. The bad cases are a wrong magic, string lengths over 1024 or negative, a huge count,
// strings or the record table running past the end, strings without their NUL, a bare magic and a
// truncated file.
TEST_F(AdvScriptTest, BadFilesAreRefusedAndKeepTheProgram) {
    ASSERT_TRUE(LoadBytes(Chain({1, 2}).ToBytes()));
    RawScriptFile wrongMagic = Chain({9});
    wrongMagic.magic = std::string("DIZODAV_ADVSCRIPX") + '\0';
    RawScriptFile tooLong = Chain({9});
    tooLong.records[0].strLen[0] = 1025;
    tooLong.records[0].strings = std::string(1025, 'x');
    RawScriptFile negative = Chain({9});
    negative.records[0].strLen[3] = -1;
    RawScriptFile bigCount = Chain({9});
    bigCount.count = 0x10000000;
    RawScriptFile shortStrings = Chain({9, 9});
    shortStrings.records[1].strLen[0] = 100;  // the file ends first
    RawScriptFile noNul = Chain({9});
    noNul.records[0].strLen[5] = 4;  // stored without its NUL
    noNul.records[0].strings = "abcd";
    RawScriptFile fullNoNul = Chain({9});
    fullNoNul.records[0].strLen[0] = 1024;  // a whole slot, no NUL in it
    fullNoNul.records[0].strings = std::string(1024, 'x');
    RawScriptFile countBeyondFile = Chain({9, 9});
    countBeyondFile.count = 3;  // its table of records does not fit in the file
    const std::string cases[] = {
        wrongMagic.ToBytes(), tooLong.ToBytes(), negative.ToBytes(), bigCount.ToBytes(),
        shortStrings.ToBytes(), noNul.ToBytes(), fullNoNul.ToBytes(), countBeyondFile.ToBytes(),
        std::string("DIZODAV_ADVSCRIP"), Chain({9, 9}).ToBytes().substr(0, 100),
    };
    for (const auto& bytes : cases) {
        EXPECT_FALSE(LoadBytes(bytes));
        EXPECT_EQ(script.GetCount(), 2);
        EXPECT_EQ(script.GetRecord(2)->code, 2);
    }
    EXPECT_FALSE(script.Load("scr\\missing.scr"));
    EXPECT_EQ(script.GetCount(), 2);
}

// A file with no records loads and leaves nothing current; StepQuiet reports the end without
// asking for any handler.
TEST_F(AdvScriptTest, AnEmptyProgramHasEndedAtOnce) {
    ASSERT_TRUE(LoadBytes(RawScriptFile{}.ToBytes()));
    CTableHandlers handlers(&script);
    script.SetHandlerSet(&handlers);
    EXPECT_EQ(script.GetCurrentIndex(), -1);
    EXPECT_TRUE(script.StepQuiet());
    EXPECT_EQ(handlers.m_Gets, 0);
}

// Read together, the cases show how step results act. Result 2 runs on to the linked command
// within the same call, and 1 stops with the linked command current. Any other value stays on the
// command, and 4 runs on from whatever the handler made current.
TEST_F(AdvScriptTest, StepProtocol) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> codes;
        std::map<std::int32_t, std::int32_t> results;
        std::map<int, int> jumps;
        std::vector<int> ran;  // positions run by the first call
        bool ended;            // first call's result
        int current;           // position current after it
    };
    // With a missing handler, record 2 is skipped with result 2 still in force, so ran is {1, 3}.
    // A jump to 0 leaves nothing current, and a jump onto a record without a handler stops there.
    // A jump back to itself forms a cycle, so Step returns with record 1 current and the run count
    // left unchecked.
    const Case cases[] = {
        {"2, 2, 1 run in one call", {2, 2, 1, 0}, {{2, 2}, {1, 1}, {0, 1}}, {}, {1, 2, 3}, false, 4},
        {"another result stays", {5, 1}, {{5, 0}, {1, 1}}, {}, {1}, false, 1},
        {"a null link ends the script", {1}, {{1, 1}}, {}, {1}, false, -1},
        {"a missing handler keeps the previous result", {2, 99, 1}, {{2, 2}, {1, 1}}, {}, {1, 3}, false, -1},
        {"4 runs on from the chosen command", {4, 0, 0, 1}, {{4, 4}, {0, 0}, {1, 1}}, {{1, 4}}, {1, 4}, false, -1},
        {"4 with nothing chosen ends the step", {4, 1}, {{4, 4}}, {{1, 0}}, {1}, false, -1},
        {"4 reaching a command without a handler stops on it", {4, 99, 1}, {{4, 4}, {1, 1}}, {{1, 2}}, {1}, false, 2},
        {"a 2/4 cycle gives the frame back", {4, 1}, {{4, 4}}, {{1, 1}}, {}, false, 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(LoadBytes(Chain(c.codes).ToBytes())) << c.name;
        CTableHandlers handlers(&script);
        handlers.m_Results = c.results;
        handlers.m_Jumps = c.jumps;
        script.SetHandlerSet(&handlers);
        int position = -99;
        EXPECT_EQ(script.Step(position), c.ended) << c.name;
        if (!c.ran.empty()) {
            EXPECT_EQ(handlers.m_Ran, c.ran) << c.name;
        }
        EXPECT_EQ(script.GetCurrentIndex(), c.current) << c.name;
        EXPECT_EQ(handlers.m_Gets, handlers.m_Releases) << c.name;
        // Detaches the handlers before this iteration's CTableHandlers is destroyed.
        script.SetHandlerSet(nullptr);
    }
}

// Result 7 keeps record 1 current, so the next Step runs it again. With result 1, Step reports
// position 1, the command it ran, and makes record 2 current. Record 2's null link then leaves
// nothing current, yet that Step still returns false, and only the following one reports the end.
TEST_F(AdvScriptTest, TheEndIsSeenOneCallLateAndRepeatsRunAgain) {
    ASSERT_TRUE(LoadBytes(Chain({3, 1}).ToBytes()));
    CTableHandlers handlers(&script);
    handlers.m_Results = {{3, 7}, {1, 1}};
    script.SetHandlerSet(&handlers);
    int position = 0;
    EXPECT_FALSE(script.Step(position));
    EXPECT_FALSE(script.Step(position));  // the waiting command runs again
    EXPECT_EQ(handlers.m_Ran, (std::vector<int>{1, 1}));
    handlers.m_Results[3] = 1;
    EXPECT_FALSE(script.Step(position));
    EXPECT_EQ(position, 1);  // where the handler left the program, before the step moved on
    EXPECT_FALSE(script.Step(position));  // the last command runs; nothing is current after it
    EXPECT_EQ(position, 2);
    EXPECT_EQ(script.GetCurrentIndex(), -1);
    EXPECT_TRUE(script.Step(position));
    script.SetHandlerSet(nullptr);
    script.SetCurrent(1);
    // With no handler set, StepQuiet reports the end even though record 1 is current.
    EXPECT_TRUE(script.StepQuiet());  // detached handlers: ended
}

// Links are compared by index because the two scripts hold different command objects. The saved
// file must match the source bytes exactly, and a script with nothing loaded refuses to save.
TEST_F(AdvScriptTest, SaveAndLoadRoundTrip) {
    RawScriptFile file = Chain({10, 20, 30});
    file.records[1].param[15] = -7;
    file.records[1].SetString(3, "\x83\x51\x81\x5B");  // Shift-JIS text
    file.records[2].link[9] = 1;
    ASSERT_TRUE(LoadBytes(file.ToBytes()));
    ASSERT_TRUE(script.Save("copy.scr"));
    CAdvScript copy;
    ASSERT_TRUE(copy.Load("copy.scr"));
    ASSERT_EQ(copy.GetCount(), 3);
    for (int i = 1; i <= 3; ++i) {
        CAdvCommand* a = script.GetRecord(i);
        CAdvCommand* b = copy.GetRecord(i);
        EXPECT_EQ(a->code, b->code);
        EXPECT_EQ(a->param, b->param);
        EXPECT_EQ(a->strLen, b->strLen);
        EXPECT_EQ(a->str, b->str);
        for (int s = 0; s < 16; ++s) EXPECT_EQ(script.IndexOf(a->link[s]), copy.IndexOf(b->link[s]));
    }
    EXPECT_EQ(folder.ReadFile("copy.scr"), file.ToBytes());
    CAdvScript empty;
    EXPECT_FALSE(empty.Save("empty.scr"));
}

// SetCurrent(0) and SetCurrent(4) give null, and the first also clears the current command.
// RemoveAt(2) turns record 1's link to the removed command into null and renumbers record 3 as 2.
// AppendCopy adds at the end, and RemoveCurrent leaves nothing current.
TEST_F(AdvScriptTest, PositionsAndEditing) {
    ASSERT_TRUE(LoadBytes(Chain({1, 2, 3}).ToBytes()));
    EXPECT_EQ(script.SetCurrent(0), nullptr);
    EXPECT_EQ(script.GetCurrentIndex(), -1);
    EXPECT_EQ(script.SetCurrent(4), nullptr);
    EXPECT_EQ(script.SetCurrent(2)->code, 2);
    EXPECT_EQ(script.Next()->code, 3);
    EXPECT_EQ(script.Next(), nullptr);
    script.SetCurrent(1);
    EXPECT_EQ(script.Prev(), nullptr);
    CAdvCommand* second = script.GetRecord(2);
    script.RemoveAt(2);
    EXPECT_EQ(script.GetCount(), 2);
    EXPECT_EQ(script.GetRecord(1)->link[0], nullptr);  // its link to the removed command
    EXPECT_EQ(script.GetRecord(2)->code, 3);
    EXPECT_EQ(script.IndexOf(script.GetRecord(2)), 2);
    (void)second;
    CAdvCommand* copy = script.AppendCopy(*script.GetRecord(1));
    EXPECT_EQ(script.IndexOf(copy), 3);
    script.SetCurrentCommand(copy);
    script.RemoveCurrent();
    EXPECT_EQ(script.GetCurrent(), nullptr);
    EXPECT_EQ(script.GetCount(), 2);
}
