// The adventure scene's files in the sample game: the message window, its
// system bar, captions and icons, the decoration, and a short scenario with
// its background and character pictures.
#pragma once

#include <string>

namespace demo {

inline constexpr const char* kAdvScript = "scr\\adv_demo";
inline constexpr const char* kAdvBackground = "bg\\adv_room.bmp";
inline constexpr const char* kAdvCharacters[3] = {"sc\\adv_girl_a.bmp", "sc\\adv_girl_b.bmp", "sc\\adv_girl_c.bmp"};
// The three messages of the scenario, in order (UTF-8).
inline constexpr const char* kAdvMessages[3] = {"これはサンプルのシナリオです。/n最初のメッセージ。",
                                                "二つ目のメッセージです。", "三つ目、最後のメッセージ。"};
// Fill colours (0x00RRGGBB) the pictures are recognised by.
inline constexpr unsigned kAdvSky = 0x5080C0;
inline constexpr unsigned kAdvFloor = 0x806040;
inline constexpr unsigned kAdvCharacterColours[3] = {0xF0A0C0, 0xA0D0F0, 0xC0F0A0};
inline constexpr unsigned kAdvWindowColour = 0x203048;
inline constexpr int kAdvCharacterWidth = 400;

}  // namespace demo
