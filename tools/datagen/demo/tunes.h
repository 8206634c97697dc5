// The sample game's music: a small composer that plays a score of notes per
// tune (a melody over a bar-by-bar chord progression, a bass and an
// accompaniment pattern, each voice with an instrument of its own), twice
// round, the second time with a harmony voice under the melody. A tune is
// rendered as one loop: whole bars, every note shaped by an envelope, and
// the buffer written round in a circle so that the last sample flows into
// the first.
//
// The story's themes also hold a drone of two quiet pure tones from start to
// end, each theme at frequencies of its own above every other sound of every
// theme, so that a recording of the mix tells the themes apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace demo {

// The first six follow the story's moods (day, evening, training, heroine,
// ending, interlude).
enum class ETune : int {
    StoryDay,
    StoryEvening,
    StoryTraining,
    StoryHeroine,
    StoryEnding,
    StoryInterlude,
    Title,
    Room1,
    Room2,
    Room3,
    Room4,
    CharacterRoom,
    VolumeTest,
    Commands,
};
inline constexpr int kTuneCount = 14;
inline constexpr int kStoryTuneCount = 6;
// Every tune is mono at this rate.
inline constexpr DWORD kTuneRate = 22050;
// No sound of a story theme but its drone reaches this frequency.
inline constexpr double kStoryCeilingHz = 600;

// The tune of a story mood (0 to 5).
inline ETune StoryTune(int mood) { return static_cast<ETune>(mood); }
// A short name for messages ("day", "room 3", ...).
const char* TuneName(ETune tune);
// The two drone frequencies of a story theme; false for the other tunes.
bool TuneDrone(ETune tune, double (&hz)[2]);

// The loop's samples, mono at kTuneRate; empty when the score is malformed.
std::vector<std::int16_t> TuneSamples(ETune tune);
// The tune as an Ogg Vorbis file. Every tune is encoded on the first call, in
// parallel, and kept for the rest of the process; empty when it failed.
const std::string& TuneFile(ETune tune);

}  // namespace demo
