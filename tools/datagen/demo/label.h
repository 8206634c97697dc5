// Block letters for the sample game's pictures: a 5 x 7 font of capitals,
// digits and a few signs (lower case is drawn as capitals; other characters as
// a gap), scaled up, so that each picture shows its own name.
// Its labels are checked as all the sample's are (label_check.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/label_check.h"

namespace demo {

// Draws text with its top-left corner at (x, y), each font pixel scale x scale.
void DrawLabel(CPicture& picture, int x, int y, std::string_view text, std::uint32_t colour, int scale = 2);
// The width in pixels DrawLabel takes.
int LabelWidth(std::string_view text, int scale = 2);
// Fills a rectangle, cut to the picture.
void FillBox(CPicture& picture, int left, int top, int right, int bottom, std::uint32_t colour);
// A vertical gradient from top to bottom colour over the whole picture.
void FillGradient(CPicture& picture, std::uint32_t top, std::uint32_t bottom);
// Each channel of 0xRRGGBB times percent / 100, at most 255.
std::uint32_t Shade(std::uint32_t colour, int percent);

}  // namespace demo
