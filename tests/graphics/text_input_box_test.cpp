// The text-input box: whole-character editing, the length limit, the caret's
// blink, and composition through the scripted input method.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app_manager.h"
#include "graphics/text_input_box.h"
#include "graphics/text_layer.h"
#include "platform/headless/headless_input_method.h"
#include "platform/imm.h"
#include "tests/graphics/text_kit.h"

using textkit::Sjis;
using textkit::WithApp;

namespace {

// Sends a key-down for vk to the box as if for the application window; a result of 1 means the box
// took the key.
LRESULT Key(CTextInputBox& box, int vk) { return box.OnMessage(CAppManager::GetHWnd(), WM_KEYDOWN, vk, 0); }

TEST(TextInputBox, EditingKeysMoveAndRemoveWholeCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> keys;  // applied after Activate (cursor at the end)
        std::string after;
        int cursor;
    };
    const std::string mixed = Sjis("aあb");  // bytes: a, lead, trail, b
    const std::string strayAfterWide = Sjis("aあ") + "\x82";  // a, lead, trail, a lead byte alone
    // Cursors and lengths count bytes: mixed is 4 bytes, so Activate puts the cursor at 4.
    // Backspace removes b (cursor 3) and then both bytes of the double-byte character (cursor 1);
    // Left steps over the same units.
    const Case cases[] = {
        {"backspace single", mixed, {VK_BACK}, Sjis("aあ"), 3},
        {"backspace double", mixed, {VK_BACK, VK_BACK}, "a", 1},
        {"backspace to empty", mixed, {VK_BACK, VK_BACK, VK_BACK, VK_BACK}, "", 0},
        {"left over both", mixed, {VK_LEFT, VK_LEFT}, mixed, 1},
        {"left at one goes to zero", mixed, {VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT}, mixed, 0},
        {"right stops at the end", mixed, {VK_LEFT, VK_LEFT, VK_LEFT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT}, mixed, 4},
        {"delete at the cursor", mixed, {VK_LEFT, VK_LEFT, VK_DELETE}, "ab", 1},
        {"delete at the end", mixed, {VK_DELETE}, mixed, 4},
        {"backspace in the middle", mixed, {VK_LEFT, VK_BACK}, "ab", 1},
        // A stray lead byte at the end is one character that ends with the text.
        {"delete a stray lead byte", "a\x82", {VK_LEFT, VK_DELETE}, "a", 1},
        {"right over a stray lead byte", "a\x82", {VK_LEFT, VK_RIGHT, VK_RIGHT}, "a\x82", 2},
        // Backspace and Left take a stray lead byte alone, never with the character before it.
        {"backspace a stray lead byte", "a\x82", {VK_BACK}, "a", 1},
        {"backspace a stray lead byte after a double-byte one", strayAfterWide, {VK_BACK}, Sjis("aあ"), 3},
        {"left over a stray lead byte", strayAfterWide, {VK_LEFT}, strayAfterWide, 3},
        {"left then backspace removes the whole character before", strayAfterWide, {VK_LEFT, VK_BACK},
         "a\x82", 1},
    };
    WithApp(32, [&](CTestApp&, CChangeDisplayDDraw&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CTextInputBox box;
            box.SetText(c.text.c_str());
            box.Activate();
            // Each editing key is taken by an active box.
            for (int vk : c.keys) EXPECT_EQ(Key(box, vk), 1);
            EXPECT_EQ(box.GetText(), c.after);
            EXPECT_EQ(box.GetCursor(), c.cursor);
            // The text window shows every whole character.
            const std::string whole = c.after.substr(0, SjisPrefixLength(c.after, c.after.size()));
            EXPECT_EQ(box.GetTextWindow().GetLayerCount(), static_cast<int>(SjisToCodePoints(whole).size()));
        }
    });
}

TEST(TextInputBox, InactiveBoxesIgnoreKeysAndCompositionMessages) {
    WithApp(32, [&](CTestApp&, CChangeDisplayDDraw&) {
        CTextInputBox box;
        box.SetText("abc");
        HWND hwnd = CAppManager::GetHWnd();
        // An inactive box passes keys and composition start and end on, and the text stays as it
        // was.
        EXPECT_EQ(Key(box, VK_BACK), 0);
        EXPECT_EQ(box.OnMessage(hwnd, WM_IME_STARTCOMPOSITION, 0, 0), 0);
        EXPECT_EQ(box.OnMessage(hwnd, WM_IME_ENDCOMPOSITION, 0, 0), 0);
        EXPECT_FALSE(box.IsComposing());
        EXPECT_EQ(box.GetText(), "abc");
        // The open request is handled active or not.
        EXPECT_EQ(box.OnMessage(hwnd, CTextInputBox::kImeOpenMessage, 0, 1), 1);
        box.Activate();
        // Keys the box does not edit return 0 even while it is active.
        EXPECT_EQ(Key(box, 'A'), 0);  // other keys go on
        // Candidate notifications are taken, while an open-status change is passed on.
        for (WPARAM n : {IMN_CHANGECANDIDATE, IMN_CLOSECANDIDATE, IMN_OPENCANDIDATE})
            EXPECT_EQ(box.OnMessage(hwnd, WM_IME_NOTIFY, n, 0), 1);
        EXPECT_EQ(box.OnMessage(hwnd, WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0), 0);
    });
}

TEST(TextInputBox, TheCaretBlinksTwentyOneOnAndTwentyOff) {
    WithApp(32, [&](CTestApp&, CChangeDisplayDDraw&) {
        CTextInputBox box;
        // The caret is hidden until Activate and shown as soon as it runs.
        EXPECT_FALSE(box.IsCaretShown());
        box.Activate();
        EXPECT_TRUE(box.IsCaretShown());
        std::vector<int> runs;  // lengths of equal runs, starting with "on"
        bool last = true;
        int run = 0;
        // 83 updates: the caret is on for 21 updates and off for 20 in turn, and the last update
        // turns it on again, which closes the fourth run; the run still being counted is never
        // pushed.
        for (int i = 0; i < 21 + 20 + 21 + 20 + 1; ++i) {
            box.Update();
            bool on = box.IsCaretShown();
            if (on == last) {
                ++run;
            } else {
                runs.push_back(run);
                run = 1;
                last = on;
            }
        }
        EXPECT_EQ(runs, (std::vector<int>{21, 20, 21, 20}));
        // An arrow key shows it and starts the count again.
        for (int i = 0; i < 25; ++i) box.Update();
        EXPECT_FALSE(box.IsCaretShown());
        // An arrow key shows the caret and restarts the count, so it stays on for 21 more updates
        // and turns off on the 22nd.
        Key(box, VK_LEFT);
        EXPECT_TRUE(box.IsCaretShown());
        for (int i = 0; i < 21; ++i) box.Update();
        EXPECT_TRUE(box.IsCaretShown());
        box.Update();
        EXPECT_FALSE(box.IsCaretShown());
        box.Deactivate();
        // Once deactivated, the caret stays hidden however many updates follow.
        for (int i = 0; i < 50; ++i) box.Update();
        EXPECT_FALSE(box.IsCaretShown());
    });
}

TEST(TextInputBox, ActivateOpensTheInputMethodAndDeactivateClosesIt) {
    WithApp(32, [&](CTestApp& app, CChangeDisplayDDraw&) {
        CHeadlessInputMethod* ime = GetHeadlessInputMethod();
        ASSERT_NE(ime, nullptr);
        CTextInputBox box;
        box.Activate();
        // Activate posts its open request, so the input method opens only when the queue is
        // pumped; Deactivate works the same way.
        EXPECT_FALSE(ime->IsOpenFor());  // the request is posted
        app.PumpAll();
        EXPECT_TRUE(ime->IsOpenFor());
        box.Deactivate();
        app.PumpAll();
        EXPECT_FALSE(ime->IsOpenFor());
        // One reset for each request, from Activate and from Deactivate.
        EXPECT_EQ(ime->GetResetCount(), 2);  // every request cancels a composition first
    });
}

TEST(TextInputBox, ComposesAndCommitsThroughTheInputMethod) {
    WithApp(32, [&](CTestApp& app, CChangeDisplayDDraw&) {
        CHeadlessInputMethod* ime = GetHeadlessInputMethod();
        CSurface screen;
        ASSERT_TRUE(screen.Create(nullptr, 400, 80, false, true, 0));
        screen.Fill(0x503010);
        CTextInputBox box;
        box.SetPosition(20, 24);
        box.SetText(Sjis("名前：").c_str());
        box.Activate();
        app.PumpAll();
        ime->StartComposition();
        // The composition cursor 2 is in characters; over double-byte text that is byte 4 of the
        // composition.
        ime->SetComposition("てすと", 2);
        app.PumpAll();
        EXPECT_TRUE(box.IsComposing());
        EXPECT_EQ(box.GetComposition(), Sjis("てすと"));
        EXPECT_EQ(box.GetCompositionCursor(), 4);
        // The cursor stays after the committed text, which is three double-byte characters or 6
        // bytes.
        EXPECT_EQ(box.GetCursor(), 6);
        int half = 0, cell = 0;
        box.GetTextWindow().GetTextExtent(" ", half, cell);
        RECT caret;
        box.GetCaret().GetDestRect(caret);
        // x positions are counted in half-width cells, each the width of a space: the caret sits 6
        // + 4 cells from the left edge at 20, while the composition window starts right after the
        // 6 committed bytes.
        EXPECT_EQ(caret.left, 20 + half * (6 + 4));
        int cx = 0, cy = 0;
        box.GetCompositionWindow().GetPosition(cx, cy);
        EXPECT_EQ(cx, 20 + half * 6);
        // Keys do nothing while composing.
        EXPECT_EQ(Key(box, VK_BACK), 0);
        box.DrawAll(&screen);
        // The composition sits on its white ground behind the committed text.
        EXPECT_EQ(textkit::GetRgb(screen, cx + 1, 25), 0xFFFFFFu);
        // Writes the drawn screen out as a picture that can be opened and checked by eye.
        textkit::SavePicture(screen, "text_input_box_composing.bmp");

        ime->SetComposition("テスト", 3);
        ime->Commit("テスト");
        app.PumpAll();
        EXPECT_FALSE(box.IsComposing());
        EXPECT_EQ(box.GetText(), Sjis("名前：テスト"));
        // The committed three characters add 6 bytes, so the cursor and caret move to 12.
        EXPECT_EQ(box.GetCursor(), 12);
        EXPECT_EQ(box.GetComposition(), "");
        box.GetCaret().GetDestRect(caret);
        EXPECT_EQ(caret.left, 20 + half * 12);

        // A cancelled composition inserts nothing.
        ime->SetComposition("あ", 1);
        app.PumpAll();
        // Deactivating during a composition resets it, so nothing from it reaches the text.
        box.Deactivate();
        app.PumpAll();
        EXPECT_EQ(box.GetText(), Sjis("名前：テスト"));
    });
}

TEST(TextInputBox, CommittedTextIsCutToTwiceTheMaximumAtAWholeCharacter) {
    struct Case {
        const char* name;
        std::string before;
        int moveLeft;  // characters left of the end before the commit
        const char* commit;
        std::string after;
        int cursor;
    };
    const std::string a398(398, 'a');
    // The limit is twice the maximum of 200, that is 400 bytes. The text after insertion is cut to
    // 400 bytes and backed off to a whole character, and the cursor ends after the part of the
    // commit that survived: 399 + 2 = 401 drops the double-byte character and leaves the cursor at
    // 399, while 399 + "xy" keeps x and puts the cursor at 400.
    const Case cases[] = {
        {"fits exactly", a398, 0, "あ", a398 + Sjis("あ"), 400},
        {"double would end at 401", a398 + "a", 0, "あ", a398 + "a", 399},
        {"cut inside the commit", a398, 0, "あい", a398 + Sjis("あ"), 400},
        {"insert at the start", std::string(400, 'a'), 400, "あ", Sjis("あ") + a398, 2},
        {"insertion point beyond the limit", a398 + "a", 0, "xy", a398 + "ax", 400},
    };
    WithApp(32, [&](CTestApp& app, CChangeDisplayDDraw&) {
        CHeadlessInputMethod* ime = GetHeadlessInputMethod();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CTextInputBox box;
            EXPECT_EQ(box.GetMaxLength(), 200);
            box.SetText(c.before.c_str());
            box.Activate();
            app.PumpAll();
            // Left moves by whole characters, so 400 presses on single-byte text reach the start.
            for (int i = 0; i < c.moveLeft; ++i) Key(box, VK_LEFT);
            ime->Commit(c.commit);
            app.PumpAll();
            EXPECT_EQ(box.GetText(), c.after);
            EXPECT_EQ(box.GetCursor(), c.cursor);
            EXPECT_LE(box.GetText().size(), 400u);
            // Each box closes, and its request is pumped, before the next case starts.
            box.Deactivate();
            app.PumpAll();
        }
    });
}

}  // namespace
