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
// The system bar's buttons "obj\k_000_002.bmp" .. "obj\k_000_014.bmp": strips
// of four cells of 60 x 16 (the game cuts a strip's height into four), each
// with the word of what the button does when clicked (page A: 0 to 8; page B:
// 0 to 4 and 9 to 12). The bars place the cells as far right as x 580 and as
// low as y 463, so every cell stays inside the 640 x 480 screen at each place.
inline constexpr int kAdvBarButtons = 13;
inline constexpr int kAdvButtonWidth = 60;
inline constexpr int kAdvButtonHeight = 16;
inline constexpr const char* kAdvBarWords[kAdvBarButtons] = {
    "LOAD",   // the save/load page in load mode
    "SAVE",   // the save/load page in save mode
    "OLDER",  // one message back in the history
    "NEWER",  // one message forward in the history
    "SKIP",   // skip mode on (a second click turns it off)
    "AUTO",   // automatic advance on (a second click turns it off)
    "SPEED",  // text speed: slow, fast, at once, and round again
    "VOICE",  // the voice of the message shown, again
    "MORE",   // page B of the bar
    "OPTION",  // the options page
    "QUIT",   // ends the program (after its question)
    "TITLE",  // back to the title (after its question)
    "BACK",   // back to page A
};

}  // namespace demo
