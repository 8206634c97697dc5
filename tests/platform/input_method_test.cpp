// The input-method bridge: host composition events become composition
// messages, and what the engine reads follows the message it is handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/encoding.h"
#include "platform/headless/headless_input_method.h"
#include "platform/headless/headless_window_system.h"
#include "platform/imm.h"
#include "platform/window.h"
#include "tests/support/test_app.h"

namespace {

// Leaves every message to DefWindowProcA, so the window adds no behaviour of its own.
LRESULT QuietProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProcA(hwnd, msg, wParam, lParam); }

// What the engine sees of one handed-out message.
struct Seen {
    UINT message = 0;
    LPARAM flags = 0;
    std::string composition;  // UTF-8
    int cursor = 0;
    std::string result;  // UTF-8
    // Defaulted equality compares all five fields, so a whole expected message is checked at once.
    friend bool operator==(const Seen&, const Seen&) = default;
};

// googletest finds this overload to print a Seen when an expectation fails, with the message shown
// in hex.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << std::hex << s.message << std::dec << " flags " << s.flags << " comp '" << s.composition << "' @" << s.cursor
        << " result '" << s.result << "'";
}

class InputMethod : public testing::Test {
protected:
    void SetUp() override {
        // Resets the headless display first, then registers the class and creates the visible
        // window whose input context the tests use.
        ResetHeadlessDisplay();
        WNDCLASSEXA wc;
        wc.lpfnWndProc = &QuietProc;
        wc.lpszClassName = "ImeTest";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        m_Hwnd = CreateWindowExA(0, "ImeTest", "ime", WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_Hwnd, nullptr);
        m_Ime = GetHeadlessInputMethod();
        ASSERT_NE(m_Ime, nullptr);
    }
    void TearDown() override {
        // A test may already have destroyed the window, so it is destroyed only if IsWindow still
        // knows it.
        if (IsWindow(m_Hwnd)) DestroyWindow(m_Hwnd);
    }
    void Open(bool open) {
        // Every ImmGetContext in this fixture is paired with ImmReleaseContext before the function
        // returns.
        HIMC context = ImmGetContext(m_Hwnd);
        ASSERT_NE(context, nullptr);
        EXPECT_TRUE(ImmSetOpenStatus(context, open));
        ImmReleaseContext(m_Hwnd, context);
    }
    static std::string Read(HIMC context, DWORD index) {
        // A null buffer asks only for the size in bytes. A negative result gives an empty string,
        // and the Shift-JIS bytes are turned into UTF-8 for comparison.
        LONG size = ImmGetCompositionStringA(context, index, nullptr, 0);
        std::string bytes(static_cast<std::size_t>(std::max<LONG>(size, 0)), '\0');
        if (size > 0) ImmGetCompositionStringA(context, index, bytes.data(), static_cast<DWORD>(size));
        return SjisToUtf8(bytes);
    }
    // Hands out every queued message and reads the composition as each arrives.
    std::vector<Seen> Drain() {
        std::vector<Seen> out;
        MSG m;
        // Reading the context after each PM_REMOVE shows what it reports while that message is the
        // one being handled, rather than the state after the whole queue.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            HIMC context = ImmGetContext(m.hwnd);
            Seen s;
            s.message = m.message;
            // lParam carries change flags only on WM_IME_COMPOSITION, and other messages record 0.
            s.flags = m.message == WM_IME_COMPOSITION ? m.lParam : 0;
            s.composition = Read(context, GCS_COMPSTR);
            // With a null buffer, GCS_CURSORPOS returns the cursor as a Shift-JIS byte offset
            // rather than a size.
            s.cursor = ImmGetCompositionStringA(context, GCS_CURSORPOS, nullptr, 0);
            s.result = Read(context, GCS_RESULTSTR);
            ImmReleaseContext(m.hwnd, context);
            out.push_back(s);
        }
        return out;
    }

    HWND m_Hwnd = nullptr;
    CHeadlessInputMethod* m_Ime = nullptr;
};

// The flags a composition change carries, against those of a commit below.
constexpr LPARAM kChange = GCS_COMPSTR | GCS_COMPATTR | GCS_COMPCLAUSE | GCS_CURSORPOS | GCS_DELTASTART;
constexpr LPARAM kCommit = GCS_RESULTSTR | GCS_RESULTCLAUSE;

}  // namespace

TEST_F(InputMethod, ACompositionAndItsCommitArriveInOrderWithShiftJisOffsets) {
    Open(true);
    m_Ime->StartComposition();
    // Cursors are given in characters: 3 characters of 2 bytes each become byte offset 6, and
    // cursor 1 in the next call becomes 2.
    m_Ime->SetComposition("てすと", 3);
    m_Ime->SetComposition("テスト", 1);
    m_Ime->Commit("テスト");
    m_Ime->EndComposition();  // the host's own end after its commit adds nothing
    // Nothing was handed out yet: every message still describes its own moment.
    const std::vector<Seen> expected = {
        {WM_IME_STARTCOMPOSITION, 0, "", 0, ""},
        {WM_IME_COMPOSITION, kChange, "てすと", 6, ""},
        {WM_IME_COMPOSITION, kChange, "テスト", 2, ""},
        {WM_IME_COMPOSITION, kCommit, "", 0, "テスト"},
        {WM_IME_ENDCOMPOSITION, 0, "", 0, "テスト"},
    };
    EXPECT_EQ(Drain(), expected);
}

TEST_F(InputMethod, QueuedCommitsKeepTheirOwnResults) {
    Open(true);
    // Each commit outside a composition posts a start, the commit and an end, 3 messages each and
    // 6 in all.
    m_Ime->Commit("あ");
    m_Ime->Commit("い");
    std::vector<Seen> seen = Drain();
    ASSERT_EQ(seen.size(), 6u);
    // A plain commit is a whole composition of its own.
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_IME_STARTCOMPOSITION));
    // Both commits were queued before draining, yet each end message reads its own result.
    EXPECT_EQ(seen[2], (Seen{WM_IME_ENDCOMPOSITION, 0, "", 0, "あ"}));
    EXPECT_EQ(seen[5], (Seen{WM_IME_ENDCOMPOSITION, 0, "", 0, "い"}));
}

TEST_F(InputMethod, AClosedContextIgnoresTheHost) {
    HIMC context = ImmGetContext(m_Hwnd);
    // A fresh context starts closed, so the host's commit and change below post nothing.
    EXPECT_FALSE(ImmGetOpenStatus(context));
    m_Ime->Commit("あ");
    m_Ime->SetComposition("か", 1);
    EXPECT_TRUE(Drain().empty());
    Open(true);
    EXPECT_TRUE(ImmGetOpenStatus(context));
    EXPECT_TRUE(m_Ime->IsOpenFor());
    m_Ime->SetComposition("か", 1);  // a change opens the composition by itself
    // The 2 messages are a start and the change.
    EXPECT_EQ(Drain().size(), 2u);
    // Closing ends the composition with nothing committed.
    Open(false);
    std::vector<Seen> seen = Drain();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Seen{WM_IME_ENDCOMPOSITION, 0, "", 0, ""}));
    ImmReleaseContext(m_Hwnd, context);
}

TEST_F(InputMethod, CancelResetsTheHostAndEndsWithoutAResult) {
    Open(true);
    m_Ime->Commit("前");
    m_Ime->SetComposition("あと", 2);
    HIMC context = ImmGetContext(m_Hwnd);
    // The cancel succeeds and resets the host once, while a complete returns false here.
    EXPECT_TRUE(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
    EXPECT_FALSE(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
    EXPECT_EQ(m_Ime->GetResetCount(), 1);
    std::vector<Seen> seen = Drain();
    ASSERT_FALSE(seen.empty());
    // The last message ends the composition with no result, even though '前' was committed earlier
    // in the queue.
    EXPECT_EQ(seen.back(), (Seen{WM_IME_ENDCOMPOSITION, 0, "", 0, ""}));
    // Nothing is composing any more: a second cancel posts nothing.
    ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
    EXPECT_TRUE(Drain().empty());
    ImmReleaseContext(m_Hwnd, context);
}

TEST_F(InputMethod, CharactersShiftJisCannotHoldAreDropped) {
    Open(true);
    // Characters with no Shift-JIS form are dropped from both the text and the cursor. Of 'a', the
    // emoji, 'b' and the Hangul syllable before cursor 4, only 'a' and 'b' remain, one byte each.
    m_Ime->SetComposition("a\xF0\x9F\x98\x80" "b한c", 4);  // an emoji and a Hangul syllable
    m_Ime->Commit("x\xF0\x9F\x98\x80y");
    m_Ime->Commit("\xF0\x9F\x98\x80");  // nothing left: no composition at all
    std::vector<Seen> seen = Drain();
    // The messages are start, change, the commit of 'xy' and end. The third commit is empty after
    // dropping and posts nothing.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].composition, "abc");
    EXPECT_EQ(seen[1].cursor, 2);  // "a", "b" before the cursor
    EXPECT_EQ(seen[3].result, "xy");
}

TEST_F(InputMethod, CompositionStringsCopyWholeCharactersOnly) {
    Open(true);
    m_Ime->SetComposition("aあい", 9);  // a cursor past the end is the end
    MSG m;
    // Removes the start and the change, so the context is read after the change.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    HIMC context = ImmGetContext(m_Hwnd);
    char buffer[8] = {};
    // 'a' is 1 byte and each kana 2, so the full string is 5 bytes.
    EXPECT_EQ(ImmGetCompositionStringA(context, GCS_COMPSTR, nullptr, 0), 5);
    EXPECT_EQ(ImmGetCompositionStringA(context, GCS_COMPSTR, buffer, 4), 3);  // "a" and "あ", not half of "い"
    EXPECT_EQ(SjisToUtf8(std::string(buffer, 3)), "aあ");
    EXPECT_EQ(ImmGetCompositionStringA(context, GCS_CURSORPOS, nullptr, 0), 5);
    // Attributes also come to 5, one per byte of the string.
    EXPECT_EQ(ImmGetCompositionStringA(context, GCS_COMPATTR, nullptr, 0), 5);
    EXPECT_EQ(ImmGetCompositionStringA(context, 0x4000, buffer, 8), IMM_ERROR_GENERAL);
    ImmReleaseContext(m_Hwnd, context);
    // A null window has no context, and a null context makes the read fail with IMM_ERROR_GENERAL.
    EXPECT_EQ(ImmGetContext(nullptr), nullptr);
    EXPECT_EQ(ImmGetCompositionStringA(nullptr, GCS_COMPSTR, nullptr, 0), IMM_ERROR_GENERAL);
}

TEST_F(InputMethod, KeysTakenByTheInputMethodArriveAsProcessKey) {
    // ProcessKey posts a key-down and key-up pair, and the key-down carries VK_PROCESSKEY.
    m_Ime->ProcessKey();
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(VK_PROCESSKEY));
    // TranslateMessage returns FALSE for the VK_PROCESSKEY key-down.
    EXPECT_FALSE(TranslateMessage(&m));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYUP));
}
