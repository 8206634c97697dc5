// Text on the sample game's pictures of the character room and the bonus
// screen, drawn with the game's own font layer (monochrome glyphs).
#pragma once

#include <cstdint>
#include <string>

#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/label_check.h"

namespace demo {

// Draws UTF-8 text with its top-left corner at (x, y), cell height in pixels,
// colour 0x00RRGGBB, into a 24-bit picture; nothing when no font can be had.
void DrawRoomText(CPicture& picture, int x, int y, int height, const std::string& utf8, std::uint32_t rgb);

// Draws the text as DrawRoomText does and checks that the cell it takes (its
// width by the font's height) lies inside the box: a text that runs out of
// its box is written to standard error with the picture's engine name and
// gives false. A text that cannot be measured (no font) draws nothing and
// passes.
bool DrawRoomTextIn(CPicture& picture, const std::string& pictureName, const SLabelBox& box, int x, int y,
                    int height, const std::string& utf8, std::uint32_t rgb);

// Fills a rectangle (clipped to the picture).
void FillRoomRect(CPicture& picture, int left, int top, int right, int bottom, std::uint32_t rgb);

}  // namespace demo
