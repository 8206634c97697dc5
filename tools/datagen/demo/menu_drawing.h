// Drawing for the sample game's menu pictures: filled boxes, gradients and a
// small block font (digits, capital letters and a few signs) so that every
// picture carries its own name or label.
#pragma once

#include <cstdint>
#include <string>

#include "tools/datagen/bmp_writer.h"

namespace demo {

// Defined with the block letters (label.cpp).
void FillBox(CPicture& picture, int left, int top, int right, int bottom, std::uint32_t colour);
// A vertical gradient over the whole picture.
void FillGradient(CPicture& picture, std::uint32_t topColour, std::uint32_t bottomColour);
// Text in the block font, each font pixel drawn scale x scale; lower-case
// letters are drawn as capitals, unknown characters as blanks.
void DrawLabel(CPicture& picture, int x, int y, const std::string& text, std::uint32_t colour, int scale = 2);
int LabelWidth(const std::string& text, int scale = 2);
// A strip of one column and three rows (normal, hover, pressed) with a label.
CPicture ButtonStrip(int width, int height, const std::string& label, std::uint32_t colour);
// "obj\c_000_003.bmp" -> "C_000_003".
std::string ShortName(const std::string& engineName);

}  // namespace demo
