// The sample story's sounds: a theme per mood of the story (day, evening,
// training, a heroine's event, an ending, and the day's interlude), a voice
// per heroine and a few effects, each a tone or chord of its own so that a
// recording tells them apart. The story's script writer hands each script to
// AddStorySounds with its cue from the story's plan: where the cue starts a
// theme, the other themes fade out as it fades in; a heroine's line speaks
// with her voice; a scene's first line may ring an effect.
#pragma once

#include <string>

#include "tools/datagen/demo/story_plan.h"
#include "tools/datagen/script_writer.h"

namespace demo::story_sounds {

using story_plan::EMood;
using story_plan::kDay;
using story_plan::kEnding;
using story_plan::kEvening;
using story_plan::kHeroine;
using story_plan::kInterlude;
using story_plan::kMoodCount;
using story_plan::kTraining;

// Music channel and file name (without folder or extension) of each mood.
inline constexpr const char* kThemes[kMoodCount] = {"story_day",     "story_evening", "story_training",
                                                    "story_heroine", "story_ending",  "story_interlude"};
// A theme's volume in percent, and the fade time that the music commands
// carry when one theme gives way to the next (the fade of both). The engine
// steps a fade of t every 33 ms, 2t / 33 times, so a fade time of 400 is
// heard as the 800 ms cross-fade that the sample story wants.
inline constexpr int kThemeVolume = 80;
inline constexpr int kThemeFadeTime = 400;
// The heroines' voices, for speakers 1 to 5: the script folders of their
// routes and their voice files' names.
inline constexpr const char* kHeroineFolders[5] = {"fuk", "nod", "iho", "crs", "mai"};
inline constexpr const char* kVoices[5] = {"fuk_line", "nod_line", "iho_line", "crs_line", "mai_line"};
// Effects: at a heroine event's start, at an ending, at a training event.
inline constexpr const char* kEventChime = "story_chime";
inline constexpr const char* kEndingBell = "story_bell";
inline constexpr const char* kTrainingWhistle = "story_whistle";

// The heroine (1 to 5) whose route the script belongs to; 0 for none.
int HeroineOf(const std::string& path);

}  // namespace demo::story_sounds

namespace demo {

// Adds the sounds of a script's cue to the records a story writer made.
void AddStorySounds(RawScriptFile& file, const story_plan::SStoryCue& cue);
// Writes the story's themes, voices and effects.
bool WriteStorySoundFiles(const std::string& hostFolder);
// Writes the heroines' system voices that the main menu (buttons and clicks on
// the heroine) and the adventure scene's system bar play.
bool WriteSystemVoiceFiles(const std::string& hostFolder);

}  // namespace demo
