/*
 * Checks how CTouchReactionList reads touch-reaction files. The fixture writes UTF-8 text through
 * BuildDefinitionText into a temporary folder and loads it with one list, a view table over its
 * own globals, a game state and an object loader. Loading a scene block picks the picture's
 * variant through the view table and sets a global; loading writes the block kind into the state,
 * and a picture block also writes its animated object's position and size there. Every Load reuses
 * the same list, so each call replaces the last result, and a failed load leaves the list empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/game_state.h"
#include "engine/global_variables.h"
#include "game/touch_reaction.h"
#include "game/view_table.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/text_writer.h"

namespace {

class TouchReactionTest : public testing::Test {
protected:
    // Files are written under forward-slash paths relative to the folder, while Load names them
    // with backslashes.
    void Write(const std::string& relative, const std::string& utf8) {
        Bytes text = BuildDefinitionText(utf8);
        m_Folder.WriteFile(relative, std::string(text.begin(), text.end()));
    }
    bool Load(const std::string& utf8) {
        Write("res/t.txt", utf8);
        return m_List.Load("res\\t.txt", m_Views, m_State, m_Loader);
    }

    CTempFolder m_Folder;
    CGlobalVariables m_Globals;
    CViewTable m_Views{m_Globals};
    CGameState m_State;
    std::string m_Loaded;
    // Only "anm\\obj" is known, at 64 by 48; any other name fails. m_Loaded records the last name
    // asked for, whether or not it was found.
    CTouchReactionList::ObjectLoader m_Loader = [this](const std::string& name, int& width, int& height) {
        m_Loaded = name;
        if (name != "anm\\obj") return false;
        width = 64;
        height = 48;
        return true;
    };
    CTouchReactionList m_List;
};

// One scene block: the header gives the picture and the number 5, then four entries of index, text
// and an optional voice; the third entry has none.
const char* kFourEntries =
    "#sc_click,sc\\f01_3x.txt,5\n"
    "0,ひとつ,voice\\a.ogg\n"
    "1,ふたつ,voice\\b.ogg\n"
    "2,みっつ\n"
    "3,よっつ,voice\\d.ogg\n";

}  // namespace

TEST_F(TouchReactionTest, SceneBlocksFoldTheVariantAndCountSpeakersFromOne) {
    // With view 40 registered for "sc\\f01_1x.txt", the block's "sc\\f01_3x.txt" loads as the _1x
    // picture and global 40 becomes 1.
    m_Views.Append(40, "sc\\f01_1x.txt", "");
    ASSERT_TRUE(Load(std::string(kFourEntries) + "##\n#sc_click,sc\\ab.txt,6\n7,x,y\n##\n"));
    ASSERT_EQ(m_List.GetReactions().size(), 2u);
    const TouchReaction& first = m_List.GetReactions().front();
    EXPECT_EQ(first.kind, 0);
    EXPECT_EQ(first.number, 5);
    EXPECT_EQ(first.picture, "sc\\f01_1x.txt");
    // For scene blocks the speaker is the last entry's index plus one: 3 gives 4 here and 7 gives
    // 8 in the second block, while the picture block below keeps 3.
    EXPECT_EQ(first.speaker, 4);
    ASSERT_EQ(first.entryCount, 4);
    EXPECT_EQ(first.entries[0].voice, "voice\\a.ogg");
    EXPECT_EQ(first.entries[2].voice, "");
    EXPECT_EQ(first.entries[3].voice, "voice\\d.ogg");
    const TouchReaction& second = m_List.GetReactions().back();
    EXPECT_EQ(second.picture, "sc\\ab.txt");  // too short to carry a variant
    EXPECT_EQ(second.speaker, 8);
    EXPECT_EQ(m_Globals.Get(40), 1);
    // The scene kind, 0, is written into the state's kind value.
    EXPECT_EQ(m_State.GetValue(CTouchReactionList::kKindValue), 0);
    EXPECT_EQ(m_List.GetPath(), "res\\t.txt");
}

TEST_F(TouchReactionTest, MisplacedLinesAndMissingFilesGiveNoReactions) {
    // Each text must fail and leave the list empty: an empty file, a line outside any block after
    // "##", and a block with five entries where four is the most taken.
    const char* bad[] = {
        "",                                                        // no block
        "#cg_click,cg\\a.txt\n0,t,v\n##\nstray,line\n",            // not a block start
        "#sc_click,sc\\a.txt,1\n0,a\n1,b\n2,c\n3,d\n4,fifth\n##\n",  // a fifth entry
    };
    for (const char* text : bad) {
        EXPECT_FALSE(Load(text)) << text;
        EXPECT_TRUE(m_List.IsEmpty());
    }
    EXPECT_FALSE(m_List.Load("res\\none.txt", m_Views, m_State, m_Loader));
    EXPECT_TRUE(m_List.IsEmpty());
    // A last block may end with the file.
    EXPECT_TRUE(Load(kFourEntries));
}

TEST_F(TouchReactionTest, PictureBlocksNeedTheirAnimatedObject) {
    // Only an #anime_obj line after #bg_bast_anime is used, so the loader is asked for "anm\\obj"
    // and not "anm\\early".
    Write("cg/ev.txt",
          "#anime_obj,anm\\early,1,1\n"  // before the animation section: not taken
          "#bg_bast_anime\n"
          "#other,1\n"
          "#anime_obj,anm\\obj,120,-30\n");
    ASSERT_TRUE(Load("#cg_click,cg\\ev.txt\n3,見て,voice\\v.ogg\n##\n"));
    EXPECT_EQ(m_Loaded, "anm\\obj");
    EXPECT_EQ(m_List.GetReactions().front().kind, 1);
    EXPECT_EQ(m_List.GetReactions().front().speaker, 3);
    EXPECT_EQ(m_State.GetValue(CTouchReactionList::kKindValue), 1);
    // Values 121 to 124 receive x and y from the line and width and height from the loader: 120,
    // -30, 64 and 48.
    EXPECT_EQ(m_State.GetValue(121), 120);
    EXPECT_EQ(m_State.GetValue(122), -30);
    EXPECT_EQ(m_State.GetValue(123), 64);
    EXPECT_EQ(m_State.GetValue(124), 48);

    // A picture file whose animated object the loader rejects fails the load, and so does a
    // picture file that does not exist.
    Write("cg/plain.txt", "#bg_bast_anime\n#anime_obj,anm\\gone,0,0\n");
    EXPECT_FALSE(Load("#cg_click,cg\\plain.txt\n##\n"));
    EXPECT_TRUE(m_List.IsEmpty());
    EXPECT_FALSE(Load("#cg_click,cg\\missing.txt\n##\n"));
}
