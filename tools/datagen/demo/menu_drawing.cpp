/*
 * Draws the 3 x 5 capitals font and the button strips built on it. Each character is looked up in
 * the glyph table without regard to case and drawn as scale x scale boxes through FillBox. The
 * whole text is then handed to RecordLabel for the fit checks. ButtonStrip fits its labels through
 * DrawLabelIn, which picks the scale and records the box. ShortName cuts an engine path down to a
 * bare name that callers use as a label.
 */
#include "tools/datagen/demo/menu_drawing.h"

#include "tools/datagen/demo/label.h"
#include "tools/datagen/demo/label_fonts.h"

#include <algorithm>
#include <cctype>

namespace demo {

namespace {

// 3 x 5 glyphs, one row per entry, bit 2 the left column.
struct Glyph {
    char c;
    // Bit 2 is the left column, so 'T' {7, 2, 2, 2, 2} fills the whole top row and then only the
    // middle column.
    std::uint8_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 2, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'_', {0, 0, 0, 0, 7}}, {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {'/', {1, 1, 2, 4, 4}},
    {':', {0, 2, 0, 2, 0}}, {'+', {0, 2, 7, 2, 0}}, {'!', {2, 2, 2, 0, 2}}, {'?', {6, 1, 2, 0, 2}},
};

const Glyph* Find(char c) {
    // Upper-casing first lets 'a' find 'A'; a space or any character not in the table gives
    // nullptr.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& glyph : kGlyphs)
        if (glyph.c == upper) return &glyph;
    return nullptr;
}

}  // namespace

// FillBox and FillGradient are the block-letter module's (label.cpp).

int LabelWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 4 * scale; }

void DrawLabel(CPicture& picture, int x, int y, const std::string& text, std::uint32_t colour, int scale) {
    // No box is passed, so the check judges the label by its cell or by the picture.
    fonts::DrawCaps(picture, x, y, text, colour, scale, nullptr);
}

namespace fonts {

void DrawCaps(CPicture& picture, int x, int y, std::string_view text, std::uint32_t colour, int scale,
              const SLabelBox* box) {
    bool missing = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = Find(text[i]);
        if (!glyph) {
            // Only a non-space without a glyph marks the label as missing; a space is left blank
            // but still takes its advance.
            missing = missing || text[i] != ' ';
            continue;
        }
        // Each character advances 4 font pixels (3 of glyph, 1 of gap), so at scale 2 the third
        // character (i = 2) starts at x + 16.
        const int left = x + static_cast<int>(i) * 4 * scale;
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                if (glyph->rows[row] & (4 >> column))
                    FillBox(picture, left + column * scale, y + row * scale, left + (column + 1) * scale,
                            y + (row + 1) * scale, colour);
    }
    // Recorded after drawing, with the whole text, blanks included.
    RecordLabel(picture, ELabelFont::kCaps, x, y, text, scale, missing, box);
}

}  // namespace fonts

CPicture ButtonStrip(int width, int height, const std::string& label, std::uint32_t colour, int maxScale) {
    CPicture picture = CPicture::Make(width, height * 3, 24);
    // The shade of normal, hover and pressed rows, in that order.
    const int percents[3] = {70, 100, 130};
    // For example, height 40 with maxScale 0 gives scale 2, and height 20 gives scale 1.
    const int scale = maxScale > 0 ? maxScale : height >= 24 ? 2 : 1;
    for (int row = 0; row < 3; ++row) {
        const int top = row * height;
        FillBox(picture, 0, top, width, top + height, 0x101010);
        FillBox(picture, 1, top + 1, width - 1, top + height - 1, Shade(colour, percents[row]));
        if (!label.empty())
            DrawLabelIn(picture, {2, top + 1, width - 2, top + height - 1}, label, row == 2 ? 0x202020 : 0xFFFFFF,
                        scale);
    }
    return picture;
}

std::string ShortName(const std::string& engineName) {
    std::string name = engineName;
    // For example, "sc\tf_000_000.bmp" becomes "tf_000_000". Case is kept, and a name with no dot
    // stays whole after the folder is cut.
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    return name;
}

}  // namespace demo
