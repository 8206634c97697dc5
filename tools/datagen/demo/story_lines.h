// The sample story's messages: each story script shows one line of a story.
// Where a heroine speaks (a script of her folder that carries her voice), the
// line is her name and her words in brackets, 名前「……」; elsewhere it is a
// narrated sentence from the table of the place the script belongs to (the
// prologue, a day's daytime or evening, a training, a heroine's event, an
// ending), chosen by the day and the script's number so that the days read
// differently. Every line ends with the script's name in brackets
// ("[day_000_010]"), so that a tester can tell from the window or the message
// history which script is playing.
#pragma once

#include <string>

#include "tools/datagen/demo/story_plan.h"

namespace demo::story_lines {

// The heroines' names (UTF-8), for speakers 1 to 5: the heroine folders
// "fuk", "nod", "iho", "crs" and "mai" in that order.
inline constexpr const char* kHeroineNames[5] = {"風花", "のどか", "伊穂", "クリス", "舞"};

// The tables the narrated sentences come from.
enum EPlace { kPrologue, kDaytime, kEvening, kTraining, kHeroineEvent, kEnding, kPlaceCount };

// Sentences per table.
inline constexpr int kTableSize = 8;

// Byte columns of one line of the message window: 26 full-width characters.
inline constexpr int kLineColumns = 52;

// The table a story script's narration comes from, by its folder and, for a
// day's scripts, whether the day's evening table plays it.
EPlace PlaceOf(const std::string& path);

// The script's name without folder and extension, in brackets: "[day_000_010]".
std::string TagOf(const std::string& path);

// The story script's message in Shift-JIS: the heroine's name and words where
// the cue gives the line her voice, else a narrated sentence; then the tag, on
// the same line when it fits, else at the start of the next one.
std::string LineOf(const std::string& path, const story_plan::SStoryCue& cue);

}  // namespace demo::story_lines
