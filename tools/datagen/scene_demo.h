// Pictures for a small demonstration of scenes: two backgrounds, a strip of four
// sprite cells with an alpha mask, and a strip of button states whose corners
// are the pure-green colour key. Drawn with shapes and gradients.
#pragma once

#include <string>

namespace scene_demo {

// Engine names (relative to the data folder).
inline constexpr const char* kFirstBackground = "bg\\demo_a.bmp";
inline constexpr const char* kSecondBackground = "bg\\demo_b.bmp";
inline constexpr const char* kSprite = "obj\\demo_star.bmp";  // 4 x 1 cells of 64 x 64, with "obj\demo_star.alp"
inline constexpr const char* kButton = "obj\\demo_button.bmp";  // 1 x 4 cells of 200 x 48
inline constexpr int kSpriteCell = 64;
inline constexpr int kButtonWidth = 200;
inline constexpr int kButtonHeight = 48;

// The fill colour (0x00RRGGBB) of each button state's face: normal, hover,
// pressed, disabled.
inline constexpr unsigned kButtonFaces[4] = {0x3060A0, 0x60A0E0, 0x203050, 0x808080};
// The colour at the centre of each sprite cell.
inline constexpr unsigned kSpriteColours[4] = {0xFFD040, 0xFF6060, 0x60FF90, 0x70B0FF};

// Writes the pictures under a host folder (the data folder); false on failure.
bool WritePictures(const std::string& hostFolder);

}  // namespace scene_demo
