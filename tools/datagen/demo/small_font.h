// The small 3 x 5 letters of the sample game's screen pictures (names written
// on panels, buttons and strips): digits, lower-case letters and a few signs.
// Characters without a glyph leave a gap; upper case is not drawn.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/label_check.h"

namespace demo {

// Draws text with its top-left corner at (x, y), each font pixel scale x
// scale, 4 x scale pixels per character; cut to the picture.
void DrawSmallText(CPicture& picture, int x, int y, std::string_view text, std::uint32_t colour, int scale);

}  // namespace demo
