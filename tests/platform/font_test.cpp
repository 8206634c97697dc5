// GDI text: fonts found through fontconfig, monochrome output, extents.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "platform/font.h"
#include "platform/gdi.h"

namespace {

// The face names are converted to Shift JIS once and kept in a function-local static, since
// CreateFontA takes the face in the engine's encoding.
const std::string& Gothic() {
    static const std::string face = Utf8ToSjis("ＭＳ ゴシック");
    return face;
}
const std::string& PGothic() {
    static const std::string face = Utf8ToSjis("ＭＳ Ｐゴシック");
    return face;
}

// Width 0 and weight 0 leave the choice to the font layer. Quality and pitch are fixed for every
// test.
HFONT MakeFont(int height, const std::string& face, int width = 0, int weight = 0) {
    return CreateFontA(height, width, 0, 0, weight, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH, face.c_str());
}

SIZE Extent(HFONT font, const std::string& sjis) {
    HDC dc = GetDC(nullptr);
    // The earlier font is selected back before the DC is released, because a font still selected
    // cannot be deleted.
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size;
    EXPECT_TRUE(GetTextExtentPoint32A(dc, sjis.data(), static_cast<int>(sjis.size()), &size));
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

// A 32-bit top-down target in plain memory, filled with one colour.
struct CTarget {
    int width, height;
    std::vector<DWORD> pixels;
    HDC dc;
    // Rows are w * 4 bytes with no padding, so pixel (x, y) is at y * width + x.
    CTarget(int w, int h, DWORD fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {
        GdiPixels p{reinterpret_cast<BYTE*>(pixels.data()), w, h, w * 4, 32, false};
        dc = CreatePixelDC(p);
    }
    ~CTarget() { DeleteDC(dc); }
    DWORD At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    int Count(DWORD value) const {
        int n = 0;
        for (DWORD p : pixels) n += p == value;
        return n;
    }
};

TEST(Font, CellHeightIsAscentPlusDescentAndFullWidthIsTwoHalfWidths) {
    for (int height : {12, 24, 28, 48, 56}) {
        SCOPED_TRACE(height);
        HFONT font = MakeFont(height, Gothic());
        ASSERT_NE(font, nullptr);
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(dc, &tm));
        // The asked height is the full cell: tmAscent plus tmDescent, with tmHeight equal to it.
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, height);
        EXPECT_EQ(tm.tmHeight, height);
        EXPECT_GT(tm.tmAscent, tm.tmDescent);
        // In GDI a clear low bit in tmPitchAndFamily means fixed pitch.
        EXPECT_EQ(tm.tmPitchAndFamily & 1, 0);  // fixed pitch
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);

        SIZE half = Extent(font, "A");
        SIZE full = Extent(font, Utf8ToSjis("あ"));
        EXPECT_EQ(half.cy, height);
        EXPECT_GT(half.cx, 0);
        EXPECT_EQ(full.cx, 2 * half.cx);
        // Four full-width characters plus three half-width letters make 4 * 2 + 3 = 11 half
        // widths.
        EXPECT_EQ(Extent(font, Utf8ToSjis("漢字かなABC")).cx, 11 * half.cx);
        EXPECT_EQ(Extent(font, " ").cx, half.cx);
        EXPECT_TRUE(DeleteObject(font));
    }
}

TEST(Font, ExtentsGrowWithTheTextAndTheSize) {
    HFONT small = MakeFont(24, Gothic());
    HFONT large = MakeFont(48, Gothic());
    ASSERT_TRUE(small && large);
    std::string text;
    int previous = -1;
    // The first piece is empty, so width 0 passes against the starting -1.
    for (const char* piece : {"", "a", "漢", "字か", "なABC"}) {
        text += Utf8ToSjis(piece);
        int w = Extent(small, text).cx;
        EXPECT_GT(w, previous) << text.size();
        previous = w;
        // The 48-pixel font is at least twice as wide, less one pixel for rounding.
        EXPECT_GE(Extent(large, text).cx, 2 * w - 1);
    }
    EXPECT_EQ(Extent(small, "").cx, 0);
    DeleteObject(small);
    DeleteObject(large);
}

TEST(Font, FaceNamesMapToTheIpaFaces) {
    HFONT gothic = MakeFont(28, Gothic());
    HFONT pgothic = MakeFont(28, PGothic());
    ASSERT_TRUE(gothic && pgothic);
    // The proportional face gives narrow letters their own widths.
    EXPECT_EQ(Extent(gothic, "i").cx, Extent(gothic, "W").cx);
    EXPECT_LT(Extent(pgothic, "i").cx, Extent(pgothic, "W").cx);
    DeleteObject(gothic);
    DeleteObject(pgothic);
    // An unknown name still gets a face that draws Japanese.
    HFONT other = MakeFont(28, "NoSuchFace");
    ASSERT_NE(other, nullptr);
    EXPECT_GT(Extent(other, Utf8ToSjis("あ")).cx, 0);
    DeleteObject(other);
}

TEST(Font, RefusesSizesBeyondTheLimit) {
    // An oversized height or width makes CreateFontA return null.
    EXPECT_EQ(MakeFont(100000, Gothic()), nullptr);
    EXPECT_EQ(MakeFont(28, Gothic(), -100000), nullptr);
    // A negative height asks for the character height without internal leading, so the cell is at
    // least 26 pixels.
    HFONT em = MakeFont(-26, Gothic());
    ASSERT_NE(em, nullptr);
    EXPECT_GE(Extent(em, "A").cy, 26);
    DeleteObject(em);
}

TEST(Font, WidthScalesTheCharactersAcross) {
    HFONT narrow = MakeFont(28, Gothic(), 7);
    HFONT wide = MakeFont(28, Gothic(), 20);
    ASSERT_TRUE(narrow && wide);
    // The width sets the half-width advance exactly, and a full-width character takes twice that,
    // so 20 gives 40.
    EXPECT_EQ(Extent(narrow, "A").cx, 7);
    EXPECT_EQ(Extent(wide, "A").cx, 20);
    EXPECT_EQ(Extent(wide, Utf8ToSjis("あ")).cx, 40);
    DeleteObject(narrow);
    DeleteObject(wide);
}

TEST(Font, TextOutDrawsMonochromeInTheCellAndLeavesTheRestAlone) {
    HFONT font = MakeFont(28, Gothic());
    ASSERT_NE(font, nullptr);
    const std::string text = Utf8ToSjis("漢字");
    SIZE ext = Extent(font, text);
    CTarget t(80, 40, 0x00123456);
    HGDIOBJ old = SelectObject(t.dc, font);
    // SetBkMode returns the previous mode, and a new DC starts opaque.
    EXPECT_EQ(SetBkMode(t.dc, TRANSPARENT), OPAQUE);
    SetTextColor(t.dc, RGB(255, 0, 0));
    ASSERT_TRUE(TextOutA(t.dc, 5, 6, text.data(), static_cast<int>(text.size())));
    int inked = 0;
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            DWORD p = t.At(x, y);
            // RGB builds 0x00BBGGRR, but the target holds 0x00RRGGBB, so red shows as 0x00FF0000.
            // Only the fill or the text colour may appear, since the output has no anti-aliasing.
            ASSERT_TRUE(p == 0x00123456 || p == 0x00FF0000) << x << "," << y;
            // The cell starts at the TextOutA origin and is the measured extent in size.
            bool inCell = x >= 5 && x < 5 + ext.cx && y >= 6 && y < 6 + ext.cy;
            if (p == 0x00FF0000) {
                EXPECT_TRUE(inCell) << x << "," << y;
                ++inked;
            }
        }
    }
    EXPECT_GT(inked, 60);

    // An opaque background fills exactly the cell.
    CTarget o(80, 40, 0);
    SelectObject(o.dc, font);
    SetBkColor(o.dc, RGB(0, 0, 255));
    SetTextColor(o.dc, RGB(255, 255, 255));
    ASSERT_TRUE(TextOutA(o.dc, 5, 6, text.data(), static_cast<int>(text.size())));
    // In opaque mode, background plus ink cover exactly the cell, so no pixel outside it changes.
    EXPECT_EQ(o.Count(0x000000FF) + o.Count(0x00FFFFFF), ext.cx * ext.cy);
    // The glyph lights the same pixels in both modes.
    EXPECT_EQ(o.Count(0x00FFFFFF), inked);

    SelectObject(t.dc, old);
    SelectObject(o.dc, old);
    EXPECT_TRUE(DeleteObject(font));
}

TEST(Font, JapaneseGlyphsHaveTheirOwnShapes) {
    HFONT font = MakeFont(24, Gothic());
    ASSERT_NE(font, nullptr);
    // Ink of each character drawn alone at 24 px, within 15 % of what the IPA
    // Gothic outlines give in one-bit rendering: a missing glyph (a box or
    // nothing) or a wrong code point lands outside the band.
    struct Glyph {
        const char* utf8;
        int golden;
    };
    const Glyph glyphs[] = {{"漢", 137}, {"字", 82}, {"あ", 121}};
    std::vector<std::vector<DWORD>> shapes;
    for (const Glyph& g : glyphs) {
        const std::string text = Utf8ToSjis(g.utf8);
        CTarget t(32, 32, 0);
        HGDIOBJ old = SelectObject(t.dc, font);
        SetBkMode(t.dc, TRANSPARENT);
        SetTextColor(t.dc, RGB(255, 255, 255));
        ASSERT_TRUE(TextOutA(t.dc, 2, 2, text.data(), static_cast<int>(text.size())));
        SelectObject(t.dc, old);
        const int ink = t.Count(0x00FFFFFF);
        // The band is integer arithmetic: for 漢, 137 * 85 / 100 = 116 up to 137 * 115 / 100 = 157.
        EXPECT_GE(ink, g.golden * 85 / 100) << g.utf8;
        EXPECT_LE(ink, g.golden * 115 / 100) << g.utf8;
        shapes.push_back(t.pixels);
    }
    // No two glyphs may produce the same picture, which would happen if they mapped to the same
    // shape.
    for (std::size_t a = 0; a < shapes.size(); ++a)
        for (std::size_t b = a + 1; b < shapes.size(); ++b)
            EXPECT_NE(shapes[a], shapes[b]) << glyphs[a].utf8 << " " << glyphs[b].utf8;
    EXPECT_TRUE(DeleteObject(font));
}

TEST(Font, TextOutIsClippedToTheTargetAtEveryDepth) {
    HFONT font = MakeFont(28, Gothic());
    ASSERT_NE(font, nullptr);
    const std::string text = Utf8ToSjis("あいうえおABC");
    for (int bpp : {15, 16, 24, 32}) {
        SCOPED_TRACE(bpp);
        // 15 bits per pixel still takes two bytes.
        int bytes = bpp == 15 ? 2 : bpp / 8;
        // Rows are rounded up to a multiple of four bytes, for example 10 * 3 = 30 becomes 32 at
        // 24 bits.
        const int w = 10, h = 8, pitch = (w * bytes + 3) & ~3;
        std::vector<BYTE> memory(static_cast<std::size_t>(pitch) * h + 64, 0xAB);
        // The picture starts 32 bytes into the buffer, leaving 32 guard bytes before it and 32
        // after it.
        GdiPixels p{memory.data() + 32, w, h, pitch, bpp, bpp == 24};
        HDC dc = CreatePixelDC(p);
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        // The origins cover text that is fully off the top left, partly off, near the bottom right
        // corner, and wholly outside. TextOutA reports success in every one.
        for (POINT at : {POINT{-20, -15}, POINT{-5, 0}, POINT{6, 4}, POINT{9, 7}, POINT{50, 50}}) {
            EXPECT_TRUE(TextOutA(dc, at.x, at.y, text.data(), static_cast<int>(text.size())));
        }
        // The guard bytes around the picture are untouched.
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ(memory[i], 0xAB);
            EXPECT_EQ(memory[memory.size() - 1 - i], 0xAB);
        }
        DeleteDC(dc);
    }
    DeleteObject(font);
}

TEST(Font, SelectionReturnsThePreviousFontAndKeepsSelectedFontsAlive) {
    HFONT a = MakeFont(20, Gothic());
    HFONT b = MakeFont(30, Gothic());
    ASSERT_TRUE(a && b);
    HDC dc = GetDC(nullptr);
    // The first selection returns the DC's stock font, which is put back later so b can be freed.
    HGDIOBJ stock = SelectObject(dc, a);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(SelectObject(dc, b), a);
    // Deleting a font that is still selected fails and leaves it usable.
    EXPECT_FALSE(DeleteObject(b));  // still selected
    EXPECT_EQ(Extent(b, "A").cy, 30);
    EXPECT_EQ(SelectObject(dc, stock), b);
    EXPECT_TRUE(DeleteObject(b));
    // A device context measures with its stock font before any selection.
    HDC fresh = GetDC(nullptr);
    SIZE size;
    EXPECT_TRUE(GetTextExtentPoint32A(fresh, "AB", 2, &size));
    // A new DC measures with a stock font 16 pixels tall.
    EXPECT_EQ(size.cy, 16);
    // A negative count is refused, as is a null DC below.
    EXPECT_FALSE(GetTextExtentPoint32A(fresh, "AB", -1, &size));
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "AB", 2));
    ReleaseDC(nullptr, fresh);
    ReleaseDC(nullptr, dc);
    EXPECT_TRUE(DeleteObject(a));
}

TEST(Font, BoldIsHeavierThanRegular) {
    HFONT regular = MakeFont(28, Gothic(), 0, FW_NORMAL);
    HFONT bold = MakeFont(28, Gothic(), 0, FW_BOLD);
    ASSERT_TRUE(regular && bold);
    const std::string text = Utf8ToSjis("漢");
    int counts[2] = {};
    HFONT fonts[2] = {regular, bold};
    for (int i = 0; i < 2; ++i) {
        CTarget t(40, 40, 0);
        HGDIOBJ old = SelectObject(t.dc, fonts[i]);
        SetBkMode(t.dc, TRANSPARENT);
        SetTextColor(t.dc, RGB(255, 255, 255));
        // The count of 2 is the byte length of the one double-byte character.
        TextOutA(t.dc, 2, 2, text.data(), 2);
        counts[i] = t.Count(0x00FFFFFF);
        SelectObject(t.dc, old);
    }
    EXPECT_GT(counts[1], counts[0]);
    DeleteObject(regular);
    DeleteObject(bold);
}

}  // namespace
