// Drawing for the sample game's menu pictures: filled boxes, gradients and a
// small block font (digits, capital letters and a few signs) so that every
// picture carries its own name or label.
#pragma once

#include <cstdint>
#include <string>

#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/label_check.h"

namespace demo {

// Defined with the block letters (label.cpp).
void FillBox(CPicture& picture, int left, int top, int right, int bottom, std::uint32_t colour);
// A vertical gradient over the whole picture.
void FillGradient(CPicture& picture, std::uint32_t topColour, std::uint32_t bottomColour);
// Text in the small 3 x 5 capitals, each font pixel drawn scale x scale;
// lower-case letters are drawn as capitals, unknown characters as blanks (and
// fail the label's check, label_check.h).
void DrawLabel(CPicture& picture, int x, int y, const std::string& text, std::uint32_t colour, int scale = 2);
int LabelWidth(const std::string& text, int scale = 2);
// A strip of one column and three rows (normal, hover, pressed) with a label
// centred in each row's frame, at most maxScale (0: 2 from a height of 24,
// else 1), smaller where it does not fit; a label that fits at no scale fails
// its check (label_check.h).
CPicture ButtonStrip(int width, int height, const std::string& label, std::uint32_t colour, int maxScale = 0);
// "obj\c_000_003.bmp" -> "C_000_003".
std::string ShortName(const std::string& engineName);

}  // namespace demo
