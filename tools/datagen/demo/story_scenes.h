// The sample files of the day count, the choice list and the opening movie,
// with the colours a screenshot check looks for.
#pragma once

#include <cstdint>

namespace demo::story {

// The day stamp: a red disc on the key colour, 32 x 32.
inline constexpr std::uint32_t kStampColour = 0xD02828;
// Each digit picture is filled with its own colour (the digit in white).
inline constexpr std::uint32_t kDigitColours[10] = {0x305080, 0x308050, 0x803050, 0x806030, 0x603080,
                                                    0x308080, 0x808030, 0x505050, 0x2060A0, 0xA02060};
// The digit pictures' size.
inline constexpr int kDigitWidth = 24;
inline constexpr int kDigitHeight = 40;
// Test choice entries: "obj\x_900_000.bmp" .. "obj\x_900_004.bmp", strips of
// three 300 x 28 cells (normal, hover, pressed) of these colours, darker per
// cell. Every choice picture of the sample has cells of this size, which fit
// the list's rows (32 apart on its 336-wide panel).
inline constexpr const char* kChoicePattern = "obj\\x_900_%03d.bmp";
inline constexpr std::uint32_t kChoiceColours[5] = {0xC05050, 0x50A050, 0x5070C0, 0xB09040, 0x9050B0};
inline constexpr int kChoiceWidth = 300;
inline constexpr int kChoiceHeight = 28;
// Backgrounds "cfg\bg.txt" lists (kept in "bg"); any other name is looked up in
// "cg".
inline constexpr const char* kListedBackgrounds[] = {"bg\\bg01.bmp",     "bg\\bg02.bmp",    "bg\\night.bmp",
                                                     "bg\\adv_room.bmp", "bg\\cmd_sky.bmp"};
// The opening movie: frames at 30 a second, 64 x 48.
inline constexpr int kMovieFrames = 60;
inline constexpr int kMovieFps = 30;

}  // namespace demo::story
