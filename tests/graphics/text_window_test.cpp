// Text windows: layout into lines of byte columns, per-character overrides,
// the typing cadence, and the reveal as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "graphics/text_layer.h"
#include "graphics/text_window.h"
#include "tests/graphics/text_kit.h"

using textkit::Sjis;
using textkit::WithDisplay;

namespace {

// One character layer's place: line and column come from Layout, and bytes is the length of the
// layer's text, 1 or 2; the defaulted equality lets whole vectors be compared with EXPECT_EQ.
struct Placed {
    int line;    // from the layer's y
    int column;  // in half-width cells, from the layer's x
    int bytes;
    friend bool operator==(const Placed&, const Placed&) = default;
};

// Lets gtest print a mismatched Placed as (line,column,bytes) instead of raw bytes.
void PrintTo(const Placed& p, std::ostream* os) { *os << "(" << p.line << "," << p.column << "," << p.bytes << ")"; }

// Where each character layer landed, in lines and half-width columns.
std::vector<Placed> Layout(CTextWindow& window, int left, int top) {
    int half = 0, cell = 0;
    window.GetTextExtent("A", half, cell);
    std::vector<Placed> out;
    for (int i = 0; i < window.GetLayerCount(); ++i) {
        int x = 0, y = 0;
        window.GetLayer(i)->GetPosition(x, y);
        out.push_back(Placed{(y - top) / (cell + 3), (x - left) / half,
                             static_cast<int>(std::string(window.GetLayer(i)->GetText()).size())});
    }
    return out;
}

// Makes count characters of the given byte length in a row; a double-byte character takes two
// columns, so Chars(0, 4, 1, 2) is the single entry {0, 4, 2}.
std::vector<Placed> Chars(int line, int firstColumn, int count, int bytes) {
    std::vector<Placed> out;
    for (int i = 0; i < count; ++i) out.push_back(Placed{line, firstColumn + i * bytes, bytes});
    return out;
}

std::vector<Placed> operator+(std::vector<Placed> a, const std::vector<Placed>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Counts how many of the window's character layers are currently shown.
int ShownCount(CTextWindow& window) {
    int n = 0;
    for (int i = 0; i < window.GetLayerCount(); ++i) n += window.GetLayer(i)->IsShown();
    return n;
}

TEST(TextWindow, LaysTextOutInLinesOfByteColumns) {
    const std::string a55(55, 'a');
    const std::string kana28 = [] {
        std::string s;
        for (int i = 0; i < 28; ++i) s += Sjis("あ");
        return s;
    }();
    struct Case {
        const char* name;
        std::string text;
        int lineWidth;
        std::vector<Placed> expected;
    };
    // At width 3 the limit is 6: single characters sit at columns 0 to 4 because 4 + 1 < 6, and
    // one at column 5 wraps; a double-byte character stays at column 4 but wraps from column 5.
    // "/n" starts a new line without making a layer, even at the start; a lone "/" is text; a
    // final lead byte with no second byte is dropped; and empty text or width 0 gives no layers.
    const Case cases[] = {
        // A line holds the characters while column + 1 < 2 x line width: 55
        // single-byte ones at width 28 (not 56), or 28 double-byte ones.
        {"55 single", a55 + "bc", 28, Chars(0, 0, 55, 1) + Chars(1, 0, 2, 1)},
        {"28 double", kana28 + Sjis("い"), 28, Chars(0, 0, 28, 2) + Chars(1, 0, 1, 2)},
        {"wrap at the limit", "abcdefgh", 3, Chars(0, 0, 5, 1) + Chars(1, 0, 3, 1)},
        {"double fits at column 4", "abcd" + Sjis("あ"), 3, Chars(0, 0, 4, 1) + Chars(0, 4, 1, 2)},
        {"double at the last column wraps", "abcde" + Sjis("あ"), 3, Chars(0, 0, 5, 1) + Chars(1, 0, 1, 2)},
        {"line break", "ab/ncd", 28, Chars(0, 0, 2, 1) + Chars(1, 0, 2, 1)},
        {"line break first", "/nab", 28, Chars(1, 0, 2, 1)},
        {"two breaks first", "/n/n" + Sjis("あ"), 28, Chars(2, 0, 1, 2)},
        {"slash alone", "a/b", 28, Chars(0, 0, 3, 1)},
        {"lead byte at the end", "ab\x82", 28, Chars(0, 0, 2, 1)},
        {"empty", "", 28, {}},
        {"no line width", "abc", 0, {}},
    };
    WithDisplay(32, [&](CChangeDisplayDDraw&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CTextWindow window;
            // Layout is given the same origin, so the expected places are relative to the window.
            window.SetPosition(20, 30);
            window.SetLineWidth(c.lineWidth);
            window.SetText(c.text.c_str());
            EXPECT_EQ(Layout(window, 20, 30), c.expected);
        }
    });
}

TEST(TextWindow, OverridesStyleTheNextTextOnly) {
    WithDisplay(32, [&](CChangeDisplayDDraw&) {
        CTextWindow window;
        window.SetColor(0xFFFFFF);
        // Overrides name a line and a column: (0, 1) is "b", and (1, 0) is "c", the first
        // character after "/n"; "c" also gets a fade layer while "b" stays plain.
        window.SetCharColor(0, 1, 0x0000FF);
        window.SetCharStyle(1, 0, CTextWindow::kEffectFade, 0x00FF00);
        window.SetText("ab/ncd");
        ASSERT_EQ(window.GetLayerCount(), 4);
        const COLORREF colours[] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFFFFFF};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(window.GetLayer(i)->GetTextColor(), colours[i]) << i;
        EXPECT_NE(dynamic_cast<CFadeTextLayer*>(window.GetLayer(2)), nullptr);
        EXPECT_NE(dynamic_cast<CPlainTextLayer*>(window.GetLayer(1)), nullptr);

        // Laying out the same text again without new overrides returns every character to the
        // window colour and a plain layer, so overrides last for one SetText.
        window.SetText("ab/ncd");
        for (int i = 0; i < 4; ++i) EXPECT_EQ(window.GetLayer(i)->GetTextColor(), 0xFFFFFFu) << i;
        EXPECT_NE(dynamic_cast<CPlainTextLayer*>(window.GetLayer(2)), nullptr);
    });
}

TEST(TextWindow, EveryEffectKindMakesALayer) {
    // Kinds 1 to 5 make effect layers; 0, negative kinds and any larger kind fall back to a plain
    // layer, and none gives null.
    for (int kind : {-1, 0, 1, 2, 3, 4, 5, 6, 1000}) {
        auto layer = CTextWindow::CreateCharLayer(kind);
        ASSERT_NE(layer, nullptr) << kind;
        const bool plain = dynamic_cast<CPlainTextLayer*>(layer.get()) != nullptr;
        EXPECT_EQ(plain, kind < 1 || kind > 5) << kind;
    }
}

TEST(TextWindow, TypingStartsACharacterEveryIntervalUpdates) {
    struct Case {
        int interval;
        std::vector<int> shown;  // after each update
    };
    // Interval 3 starts a character on updates 1, 4, 7 and 10; intervals 1 and 0 start one on
    // every update until all five are shown.
    const Case cases[] = {
        {3, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4}},
        {1, {1, 2, 3, 4, 5, 5, 5}},
        {0, {1, 2, 3, 4, 5, 5}},  // "instant" speed still starts one per update
    };
    WithDisplay(32, [&](CChangeDisplayDDraw&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.interval);
            CTextWindow window;
            window.SetTypingInterval(c.interval);
            window.SetText("abcde");
            window.StartTyping();
            std::vector<int> shown;
            for (std::size_t i = 0; i < c.shown.size(); ++i) {
                window.Update();
                shown.push_back(ShownCount(window));
            }
            EXPECT_EQ(shown, c.shown);
            // IsTyping stays true even once every character has started, as in the cases with
            // intervals 1 and 0.
            EXPECT_TRUE(window.IsTyping());
        }
    });
}

TEST(TextWindow, ShowAllNowEndsTheReveal) {
    WithDisplay(32, [&](CChangeDisplayDDraw&) {
        CTextWindow window;
        window.SetEffectKind(CTextWindow::kEffectFade);
        window.SetEffectDuration(10);
        window.SetText(Sjis("あいう").c_str());
        // Laying out text starts nothing; only StartTyping followed by an update shows the first
        // character and makes the window busy.
        EXPECT_FALSE(window.IsBusy());
        window.StartTyping();
        window.Update();
        EXPECT_TRUE(window.IsBusy());
        EXPECT_EQ(ShownCount(window), 1);
        // ShowAllNow shows the remaining characters at once and, as the loop checks over 20
        // updates, leaves every effect finished at opacity 255.
        window.ShowAllNow();
        EXPECT_EQ(ShownCount(window), 3);
        for (int i = 0; i < 20; ++i) {
            window.Update();
            for (int k = 0; k < 3; ++k) {
                // No character starts its effect again.
                EXPECT_FALSE(window.GetLayer(k)->IsEffectRunning()) << i << " " << k;
                EXPECT_EQ(window.GetLayer(k)->GetAlpha(), 255);
            }
        }
        EXPECT_FALSE(window.IsBusy());
        // HideAll hides every character and also stops typing.
        window.HideAll();
        EXPECT_EQ(ShownCount(window), 0);
        EXPECT_FALSE(window.IsTyping());
    });
}

TEST(TextWindow, BusyUntilEveryEffectHasFinished) {
    WithDisplay(32, [&](CChangeDisplayDDraw&) {
        CTextWindow window;
        window.SetEffectKind(CTextWindow::kEffectZoomFade);
        window.SetEffectDuration(4);
        window.SetTypingInterval(1);
        window.SetText("ab");
        window.StartTyping();
        int updates = 0;
        // Busy lasts from update 1 through update 2 + 6 - 1 = 7, since the second character's
        // start counts as its first effect update; the cap of 50 stops a window that stays busy.
        while (window.IsBusy() && updates < 50) {
            window.Update();
            ++updates;
        }
        // The second character starts at update 2; its effect takes 6 updates.
        EXPECT_EQ(updates, 7);
    });
}

TEST(TextWindow, MovesItsLayersAndCollectsTheirDirtyRectangles) {
    WithDisplay(32, [&](CChangeDisplayDDraw&) {
        CSurface screen;
        ASSERT_TRUE(screen.Create(nullptr, 640, 480, false, true, 0));
        CTextWindow window;
        window.SetPosition(10, 10);
        window.SetText("ab");
        window.ShowAllNow();
        // Drawing empties the dirty list, so only the move's rectangles are counted next.
        window.Draw(&screen, 0, 0, 640, 480);
        EXPECT_EQ(window.GetDirtyRectCount(), 0);

        // Moving the window moves each layer by the same offset, which keeps the second character
        // one half-width to the right.
        window.SetPosition(110, 60);
        int x = 0, y = 0;
        window.GetLayer(1)->GetPosition(x, y);
        int half = 0, cell = 0;
        window.GetTextExtent("a", half, cell);
        EXPECT_EQ(x, 110 + half);
        EXPECT_EQ(y, 60);
        // The old and the new place are both to be drawn again.
        std::vector<RECT> rects;
        RECT r;
        for (int i = 0; i < window.GetDirtyRectCount(); ++i) {
            window.GetDirtyRect(r, i);
            rects.push_back(r);
        }
        // The two characters are merged into one rectangle for each place: two half-widths wide
        // and one cell high, each with 2 more pixels on the right and bottom edges.
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(rects[0], (RECT{10, 10, 10 + 2 * half + 2, 10 + cell + 2}));
        EXPECT_EQ(rects[1], (RECT{110, 60, 110 + 2 * half + 2, 60 + cell + 2}));

        // Replacing the text repaints what the old characters covered.
        window.Draw(&screen, 0, 0, 640, 480);
        // Emptying the text leaves one rectangle over where the old characters were.
        window.SetText("");
        ASSERT_EQ(window.GetDirtyRectCount(), 1);
        window.GetDirtyRect(r, 0);
        EXPECT_EQ(r, (RECT{110, 60, 110 + 2 * half + 2, 60 + cell + 2}));
    });
}

TEST(TextWindow, SavesAThreeLineMessageHalfRevealed) {
    WithDisplay(32, [&](CChangeDisplayDDraw&) {
        CSurface screen;
        ASSERT_TRUE(screen.Create(nullptr, 640, 160, false, true, 0));
        screen.Fill(0x402010);
        CTextWindow window;
        window.SetPosition(16, 16);
        window.SetLineWidth(22);
        window.SetEffectKind(CTextWindow::kEffectFade);
        window.SetEffectDuration(12);
        window.SetTypingInterval(1);
        window.SetCharColor(1, 3, 0x40C0FF);
        // This makes 34 layers in three lines of 6, 7 and 21 double-byte characters; at width 22
        // the limit is 44, and the last line's 21st character, at column 40, still fits since 40 +
        // 1 < 44.
        window.SetText(Sjis("「おはよう」/n少女は笑った。/n遠くで鳥が鳴いている。窓の外はいい天気だ。").c_str());
        const int count = window.GetLayerCount();
        ASSERT_EQ(count, 6 + 7 + 21);
        EXPECT_EQ(window.GetLineLengths().size(), 2u);  // three lines
        window.StartTyping();
        // At interval 1, 17 updates start 17 characters; the 17th has just begun its 12-update
        // fade, so its opacity is still below 64.
        for (int i = 0; i < count / 2; ++i) window.Update();
        EXPECT_EQ(ShownCount(window), count / 2);
        window.DrawAll(&screen);
        // The first character is fully there, the newest ones fade in, the rest are not drawn yet.
        EXPECT_EQ(window.GetLayer(0)->GetAlpha(), 255);
        EXPECT_LT(window.GetLayer(count / 2 - 1)->GetAlpha(), 64);
        int x = 0, y = 0, w = 0, h = 0;
        window.GetLayer(count - 1)->GetPosition(x, y);
        window.GetLayer(count - 1)->GetSize(w, h);
        // Fill takes 0x402010 with red in the low byte, so GetRgb reads the background as
        // 0x102040, and the last character's area must still be all background.
        EXPECT_EQ(textkit::CountOther(screen, RECT{x, y, x + w, y + h}, 0x102040), 0);
        textkit::SavePicture(screen, "text_window_typing.bmp");
    });
}


// The window's opacity is laid over its characters': it holds for a text laid
// out after it was set, for characters revealed by their own fade, and for
// characters shown again after a fade-out.
TEST(TextWindow, ItsOpacityHoldsOverLaterTextAndTheCharactersOwnEffects) {
    WithDisplay(32, [&](CChangeDisplayDDraw&) {
        // The brightest green of white text drawn over black: near 255 where a
        // character is opaque, near its opacity where it is blended.
        auto brightest = [](CTextWindow& window) {
            CSurface screen;
            EXPECT_TRUE(screen.Create(nullptr, 200, 60, false, true, 0));
            screen.Fill(0);
            window.DrawAll(&screen);
            int level = 0;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 200; ++x)
                    level = std::max(level, static_cast<int>((textkit::GetRgb(screen, x, y) >> 8) & 0xFF));
            return level;
        };
        auto reveal = [](CTextWindow& window) {
            // Runs at least one update, since the window is not busy before the first, then keeps
            // updating until it is no longer busy, up to 60 updates.
            window.StartTyping();
            for (int i = 0; i < 60 && (window.IsBusy() || i == 0); ++i) window.Update();
        };
        struct Case {
            const char* name;
            int alpha;
            std::function<void(CTextWindow&)> steps;  // run after SetAlpha
        };
        // Each case sets the window opacity before any text exists, then lays text out and reveals
        // it, either at once or through fade and zoom-fade effects that end at the characters' own
        // full opacity.
        const Case cases[] = {
            {"later text shown at once", 0, [](CTextWindow& w) {
                 w.SetText("ab");
                 w.ShowAllNow();
             }},
            {"later text shown at once", 128, [](CTextWindow& w) {
                 w.SetText("ab");
                 w.ShowAllNow();
             }},
            {"later text faded in", 128, [&](CTextWindow& w) {
                 w.SetEffectKind(CTextWindow::kEffectFade);
                 w.SetEffectDuration(4);
                 w.SetTypingInterval(1);
                 w.SetText("ab");
                 reveal(w);
             }},
            {"later text zoomed and faded in", 0, [&](CTextWindow& w) {
                 w.SetEffectKind(CTextWindow::kEffectZoomFade);
                 w.SetEffectDuration(4);
                 w.SetTypingInterval(1);
                 w.SetText("ab");
                 reveal(w);
             }},
        };
        for (const Case& c : cases) {
            CTextWindow window;
            window.SetPosition(8, 8);
            window.SetAlpha(c.alpha);
            c.steps(window);
            ASSERT_GT(window.GetLayerCount(), 0) << c.name;
            EXPECT_TRUE(window.GetLayer(0)->IsShown()) << c.name;
            // White at opacity a over black gives a * 255 / 256 in green, so 128 gives 127 and 0
            // gives 0, with 4 allowed for rounding.
            EXPECT_NEAR(brightest(window), c.alpha * 255 / 256, 4) << c.name << " at " << c.alpha;
        }

        // Set over a shown text, then kept when the characters fade out and
        // come back.
        CTextWindow window;
        window.SetPosition(8, 8);
        window.SetText("ab");
        window.ShowAllNow();
        EXPECT_NEAR(brightest(window), 255, 4);
        window.SetAlpha(64);
        EXPECT_NEAR(brightest(window), 64, 4);
        // Five of ten fade-out steps leave the characters dimmer than the window's 64, but still
        // drawn.
        window.FadeOutAll(10);
        for (int i = 0; i < 5; ++i) window.Update();
        EXPECT_LT(brightest(window), 40);
        EXPECT_GT(brightest(window), 0);
        // Showing the characters again restores their own opacity, while the window's 64 still
        // applies on top.
        window.ShowAllNow();
        EXPECT_NEAR(brightest(window), 64, 4);
        // 256 is capped, and full window opacity brings the white back.
        window.SetAlpha(256);
        EXPECT_NEAR(brightest(window), 255, 4);
    });
}

}  // namespace
