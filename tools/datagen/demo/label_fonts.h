// The three fonts of the sample's labels, drawing a label and recording it
// (with its own box, or none) for the fit checks of label.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/label_check.h"

namespace demo::fonts {

void DrawBlock(CPicture& picture, int x, int y, std::string_view text, std::uint32_t colour, int scale,
               const SLabelBox* box);
void DrawCaps(CPicture& picture, int x, int y, std::string_view text, std::uint32_t colour, int scale,
              const SLabelBox* box);
void DrawLowerCase(CPicture& picture, int x, int y, std::string_view text, std::uint32_t colour, int scale,
                   const SLabelBox* box);

}  // namespace demo::fonts
