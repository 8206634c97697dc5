/*
 * Draws the sample's 5 x 7 block font into a CPicture and hands each drawn label to the fit
 * checks, alongside the fill and colour helpers the pictures use. DrawLabel forwards to
 * fonts::DrawBlock with no box. DrawBlock looks up each character with Find and paints every ink
 * cell as a scale x scale square through FillBox, which cuts to the picture. It then passes the
 * text, its starting x and whether any character was undrawable to RecordLabel. FillGradient and
 * Shade work on the low three bytes of 0xRRGGBB, one 8-bit channel at a time, and leave the top
 * byte 0.
 */
#include "tools/datagen/demo/label.h"

#include <algorithm>
#include <cctype>

#include "tools/datagen/demo/label_fonts.h"

namespace demo {

namespace {

// One character of the table and its seven rows of five cells, where '#' is ink.
struct Glyph {
    char c;
    const char* rows[7];
};

// 5 x 7 block capitals; '#' is ink.
constexpr Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {'_', {"     ", "     ", "     ", "     ", "     ", "     ", "#####"}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'\\', {"#    ", "#    ", " #   ", "  #  ", "   # ", "    #", "    #"}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'(', {"   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "}},
    {')', {" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "}},
    {',', {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}},
};

// Upper-cases before a linear search, so 'a' draws as 'A'; the cast to unsigned char keeps
// std::toupper defined for bytes above 0x7F. Characters not in the table, such as '?', give
// nullptr.
const Glyph* Find(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.c == upper) return &g;
    return nullptr;
}

}  // namespace

// Right and bottom are exclusive, and both ranges are clamped to the picture, so a box partly off
// it fills only the overlap; e.g. left -3, right 2 fills columns 0 and 1, and a box wholly outside
// fills nothing.
void FillBox(CPicture& picture, int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, picture.width); ++x) picture.Set(x, y, colour);
}

// Each channel runs linearly from top at row 0 to bottom at the last row; e.g. height 5, channel 0
// to 200: row 2 gives 0 + 200 * 2 / 4 = 100. The max(..., 1) keeps a one-row picture from dividing
// by zero, giving it the top colour.
void FillGradient(CPicture& picture, std::uint32_t top, std::uint32_t bottom) {
    for (int y = 0; y < picture.height; ++y) {
        std::uint32_t colour = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = static_cast<int>((top >> shift) & 0xFF), b = static_cast<int>((bottom >> shift) & 0xFF);
            const int v = a + (b - a) * y / std::max(picture.height - 1, 1);
            colour |= static_cast<std::uint32_t>(v) << shift;
        }
        for (int x = 0; x < picture.width; ++x) picture.Set(x, y, colour);
    }
}

// Percent above 100 brightens, with each channel capped at 255; e.g. 0xC0 at 150% is 288, capped
// to 255, while 0x80 at 150% is 192.
std::uint32_t Shade(std::uint32_t colour, int percent) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= static_cast<std::uint32_t>(std::min(255, static_cast<int>((colour >> shift) & 0xFF) * percent / 100))
               << shift;
    return out;
}

// Counts a gap column after every character, the last one included, so "AB" at scale 2 is 24 wide
// although its ink (LabelInkWidth) is 22.
int LabelWidth(std::string_view text, int scale) { return static_cast<int>(text.size()) * 6 * scale; }

// Passing no box means the check later measures the label against the grid cell its ink starts in.
void DrawLabel(CPicture& picture, int x, int y, std::string_view text, std::uint32_t colour, int scale) {
    fonts::DrawBlock(picture, x, y, text, colour, scale, nullptr);
}

namespace fonts {

// A character with no glyph still takes its 6 * scale advance; unlike a space, it also sets
// missing, which CheckLabels reports. The label is recorded after drawing, keyed by the picture's
// pixel buffer and size, so the picture must not be resized or reallocated before it is checked.
void DrawBlock(CPicture& picture, int x, int y, std::string_view text, std::uint32_t colour, int scale,
               const SLabelBox* box) {
    bool missing = false;
    const int left = x;
    for (char c : text) {
        if (const Glyph* g = Find(c)) {
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row][col] == '#')
                        FillBox(picture, x + col * scale, y + row * scale, x + (col + 1) * scale,
                                y + (row + 1) * scale, colour);
        } else if (c != ' ') {
            missing = true;
        }
        // Five columns of ink plus one of gap.
        x += 6 * scale;
    }
    RecordLabel(picture, ELabelFont::kBlock, left, y, text, scale, missing, box);
}

}  // namespace fonts

}  // namespace demo
