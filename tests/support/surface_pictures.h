// Looking at surfaces in tests: pixels as 0x00RRGGBB whatever the depth, a hash
// of a region, and the whole surface saved as a 24-bit BMP to look at.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/surface_base.h"

namespace pictures {

// The colour of pixel (x, y), top row first, widened to 8 bits a channel
// (x << 3 for 5-bit channels, x << 2 for 6-bit ones); 0 outside the surface.
std::uint32_t GetRgb(CSurfaceBase& surface, int x, int y);
// FNV-1a over the colours of the rectangle (cut to the surface), row by row.
std::uint64_t HashRegion(CSurfaceBase& surface, const RECT& rect);
std::uint64_t HashAll(CSurfaceBase& surface);
// Writes the surface as a 24-bit BMP at a host path; false when it cannot.
bool SaveBmp(CSurfaceBase& surface, const std::string& hostPath);
// The folder where tests leave pictures to look at ("<build>/test_pictures"
// under ctest, else "quorvan_test_pictures" in the temporary folder), created
// when missing.
std::string GetPictureDir();

}  // namespace pictures
