// The two ways a player reaches the dictionary: the main menu's button, and a
// word link in a story message, which opens that word.
#include <gtest/gtest.h>

#include <string>

#include "engine/game_state.h"
#include "engine/glossary.h"
#include "engine/scene_script.h"
#include "game/adv_scene.h"
#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "game/text_history.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "platform/encoding.h"
#include "screens/dic_word_scene.h"
#include "tests/support/game_runner.h"
#include "tests/support/test_app.h"
#include "tests/support/word_link_kit.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/script_writer.h"

TEST(DictionaryCallers, TheMainMenusButtonOpensTheWordDictionary) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(10);
        for (int next : {kScreenNotice, kScreenTitle, kScreenMainMenu}) ASSERT_TRUE(r.ClickUntil(next)) << next;
        r.Frame(40);  // the buttons have slid in
        r.ClickAt(100, 300);  // the dictionary button, fifth row
        ASSERT_TRUE(r.WaitForScreen(kScreenDicWord, 60));
        r.Frame(20);
        r.SaveFrame("dictionary_from_main_menu");
    });
}

TEST(DictionaryCallers, AWordLinkInAStoryMessageOpensThatWord) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        // A story message holding the sample glossary's last word.
        {
            CGlossary words;
            ASSERT_TRUE(words.Load());
            ASSERT_GT(words.GetCount(), 1u);
        }
        CGlossaryEntry word;
        CAdvScene* adv = ShowWordLinkMessage(r, word);
        ASSERT_NE(adv, nullptr);
        ASSERT_FALSE(adv->GetMessageText().GetLinks().empty());
        const CTextPanel::WordLink link = adv->GetMessageText().GetLinks().front();
        EXPECT_EQ(link.word, word.entry);
        r.SaveFrame("dictionary_link_in_message");
        r.ClickAt((link.left + link.right) / 2, (link.top + link.bottom) / 2);
        ASSERT_TRUE(r.WaitForScreen(kScreenDicWord, 30));
        r.Frame(20);
        auto* dictionary = dynamic_cast<CDicWordScene*>(r.Switcher().GetCurrentScene());
        ASSERT_NE(dictionary, nullptr);
        EXPECT_EQ(dictionary->GetSelected(), word.entry);  // the linked word, opened and red
        r.SaveFrame("dictionary_from_link");
    });
}
