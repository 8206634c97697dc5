/*
 * Draws text in a built-in 3 x 5 bitmap font into a picture and records it with the label check.
 * DrawSmallText passes no box and hands the work to fonts::DrawLowerCase. That function looks up
 * each character's glyph, fills one scale-sized square per set bit, and then records the whole
 * string, its start corner and whether any glyph was missing.
 */
#include "tools/datagen/demo/small_font.h"

#include "tools/datagen/demo/label.h"
#include "tools/datagen/demo/label_fonts.h"

namespace demo {

namespace {

// One row per 3 bits, top row first, bit 2 the left column.
struct SmallGlyph {
    char c;
    unsigned char rows[5];
};
constexpr SmallGlyph kSmallGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'a', {2, 5, 7, 5, 5}}, {'b', {6, 5, 6, 5, 6}},
    {'c', {7, 4, 4, 4, 7}}, {'d', {6, 5, 5, 5, 6}}, {'e', {7, 4, 6, 4, 7}}, {'f', {7, 4, 6, 4, 4}},
    {'g', {7, 4, 5, 5, 7}}, {'h', {5, 5, 7, 5, 5}}, {'i', {7, 2, 2, 2, 7}}, {'j', {1, 1, 1, 5, 7}},
    {'k', {5, 5, 6, 5, 5}}, {'l', {4, 4, 4, 4, 7}}, {'m', {5, 7, 7, 5, 5}}, {'n', {6, 5, 5, 5, 5}},
    {'o', {7, 5, 5, 5, 7}}, {'p', {7, 5, 7, 4, 4}}, {'q', {7, 5, 5, 7, 1}}, {'r', {6, 5, 6, 5, 5}},
    {'s', {7, 4, 7, 1, 7}}, {'t', {7, 2, 2, 2, 2}}, {'u', {5, 5, 5, 5, 7}}, {'v', {5, 5, 5, 5, 2}},
    {'w', {5, 5, 7, 7, 5}}, {'x', {5, 5, 2, 5, 5}}, {'y', {5, 5, 2, 2, 2}}, {'z', {7, 1, 2, 4, 7}},
    {'_', {0, 0, 0, 0, 7}}, {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {'/', {1, 1, 2, 4, 4}},
    {'<', {1, 2, 4, 2, 1}}, {'>', {4, 2, 1, 2, 4}}, {'^', {2, 5, 0, 0, 0}}, {'(', {1, 2, 2, 2, 1}},
    {')', {4, 2, 2, 2, 4}},
};

}  // namespace

void DrawSmallText(CPicture& picture, int x, int y, std::string_view text, std::uint32_t colour, int scale) {
    fonts::DrawLowerCase(picture, x, y, text, colour, scale, nullptr);
}

namespace fonts {

void DrawLowerCase(CPicture& picture, int x, int y, std::string_view text, std::uint32_t colour, int scale,
                   const SLabelBox* box) {
    bool missing = false;
    const int left = x;
    for (char c : text) {
        bool found = false;
        for (const SmallGlyph& g : kSmallGlyphs) {
            if (g.c != c) continue;
            found = true;
            // Bit 4 >> col tests the left column first. For '1', row 1 is 6 (binary 110), so
            // columns 0 and 1 are filled, each as a scale x scale square.
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (g.rows[row] & (4 >> col))
                        FillBox(picture, x + col * scale, y + row * scale, x + (col + 1) * scale,
                                y + (row + 1) * scale, colour);
            break;
        }
        if (!found && c != ' ') missing = true;
        // The pen moves on 4 * scale per character, found or not. At scale 2 that gives 6 pixels
        // of ink and 2 of spacing, and an unknown character leaves a blank cell.
        x += 4 * scale;
    }
    // The label is recorded from the starting x. Spaces never count as missing, since they need no
    // ink.
    RecordLabel(picture, ELabelFont::kLowerCase, left, y, text, scale, missing, box);
}

}  // namespace fonts

}  // namespace demo
