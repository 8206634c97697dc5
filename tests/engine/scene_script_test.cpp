/*
 * Tests StartSceneScript and LoadSceneScript against scripts written into a temporary folder.
 * CTestScriptScene hands them the script, the read-flag slot, the game state and the edition level
 * they work on. The tests cover which file is chosen, what Start records and replaces, and that
 * Load only loads.
 */
#include <gtest/gtest.h>

#include "engine/adv_script.h"
#include "engine/already_read_flags.h"
#include "engine/game_state.h"
#include "engine/scene_script.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/script_writer.h"

namespace {

class CTestScriptScene : public CSceneScriptOwner {
public:
    CAdvScript& GetAdvScript() override { return m_Script; }
    // The slot is returned by reference so StartSceneScript can replace the flags or set them to
    // null.
    std::unique_ptr<CAlreadyReadFlags>& GetReadFlags() override { return m_Flags; }
    CGameState* GetGameState() override { return &m_State; }
    int GetEditionLevel() override { return m_Edition; }

    CAdvScript m_Script;
    std::unique_ptr<CAlreadyReadFlags> m_Flags;
    CGameState m_State;
    int m_Edition = 0;
};

// A one-command script whose code tells which file it came from.
std::string ScriptWithCode(int code) {
    // A single record whose code identifies the file that was read.
    RawScriptFile file;
    file.records.resize(1);
    file.records[0].code = code;
    return file.ToBytes();
}

}  // namespace

TEST(SceneScript, TheFileChosenByEditionAndCopies) {
    struct Case {
        int edition;
        bool copyPresent;
        const char* name;
        int expectedCode;
    };
    // Edition 0 never reads the scr_anm copy, while editions 1 and 2 do. Only the lowercase "scr\"
    // prefix is redirected, and a missing copy falls back to the base file.
    const Case cases[] = {
        {0, true, "scr\\a.scr", 1},    // the base game never reads the add-on copy
        {1, true, "scr\\a.scr", 2},
        {2, true, "scr\\a.scr", 2},
        {2, false, "scr\\a.scr", 1},   // missing copy: the base script
        {2, true, "res\\a.scr", 3},    // outside "scr\": never redirected
        {2, true, "SCR\\a.scr", 4},    // the prefix is case-sensitive
    };
    for (const auto& c : cases) {
        // A fresh folder for each case, so a copy written for an earlier case cannot be found by a
        // case that has none.
        CTempFolder folder;
        folder.WriteFile("scr/a.scr", ScriptWithCode(1));
        folder.WriteFile("res/a.scr", ScriptWithCode(3));
        folder.WriteFile("SCR/a.scr", ScriptWithCode(4));
        if (c.copyPresent) {
            folder.WriteFile("scr_anm/a.scr", ScriptWithCode(2));
        }
        CTestScriptScene scene;
        scene.m_Edition = c.edition;
        StartSceneScript(scene, c.name);
        ASSERT_EQ(scene.m_Script.GetCount(), 1) << c.name;
        EXPECT_EQ(scene.m_Script.GetRecord(1)->code, c.expectedCode) << c.edition << " " << c.name;
    }
}

TEST(SceneScript, StartRecordsTheScriptAndReplacesTheReadFlags) {
    CTempFolder folder;
    RawScriptFile file;
    file.records.resize(20);
    folder.WriteFile("scr/a.scr", file.ToBytes());
    CTestScriptScene scene;
    StartSceneScript(scene, "scr\\a.scr");
    EXPECT_EQ(scene.m_Script.GetCurrentIndex(), 1);
    EXPECT_EQ(scene.m_State.GetText(0), "scr\\a.scr");
    // Start sets values 10 to 12 to 1; the Load test below shows that Load leaves value 10 at 0.
    for (int i : {10, 11, 12}) EXPECT_EQ(scene.m_State.GetValue(i), 1);
    ASSERT_NE(scene.m_Flags, nullptr);
    // The flags hold one byte for every 8 bytes of the script file.
    EXPECT_EQ(scene.m_Flags->GetByteCount(), file.ToBytes().size() / 8);
    // Record n sets bit n%8 of byte n/8. Records 1 and 2 give byte 0 the value 0x06, and record 9
    // gives byte 1 the value 0x02, which is what the saved file must begin with below.
    scene.m_Flags->SetRead(1, 1);
    scene.m_Flags->SetRead(2, 1);
    scene.m_Flags->SetRead(9, 1);

    // A missing script: empty program, the old flags saved, no new flags, the name still recorded.
    StartSceneScript(scene, "scr\\missing.scr");
    EXPECT_EQ(scene.m_Script.GetCount(), 0);
    EXPECT_EQ(scene.m_Flags, nullptr);
    EXPECT_EQ(scene.m_State.GetText(0), "scr\\missing.scr");
    EXPECT_EQ(folder.ReadFile("save/read/scr/a.scr").substr(0, 2), "\x06\x02");
}

TEST(SceneScript, LoadLeavesTheSaveStateAlone) {
    CTempFolder folder;
    folder.WriteFile("scr/b.scr", ScriptWithCode(5));
    CTestScriptScene scene;
    // Load reads the script and creates flags, but records neither the name nor values 10 to 12.
    LoadSceneScript(scene, "scr\\b.scr");
    EXPECT_EQ(scene.m_Script.GetCount(), 1);
    EXPECT_EQ(scene.m_State.GetText(0), "");
    EXPECT_EQ(scene.m_State.GetValue(10), 0);
    EXPECT_NE(scene.m_Flags, nullptr);
}
