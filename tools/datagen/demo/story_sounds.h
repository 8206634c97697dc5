// The sample story's sounds: a theme per mood of the story (day, evening,
// training, a heroine's event, an ending), a voice per heroine and a few
// effects, each a tone or chord of its own so that a recording tells them
// apart. The story's script writers hand each script to AddStorySounds, which
// starts the scene's theme (fading out any other), speaks a heroine's line
// with her voice and rings an effect at a few moments.
#pragma once

#include <string>

#include "tools/datagen/script_writer.h"

namespace demo::story_sounds {

enum EMood { kDay, kEvening, kTraining, kHeroine, kEnding, kMoodCount };

// Music channel and file name (without folder or extension) of each mood.
inline constexpr const char* kThemes[kMoodCount] = {"story_day", "story_evening", "story_training",
                                                    "story_heroine", "story_ending"};
// The heroines' voices, for speakers 1 to 5: the script folders of their
// routes and their voice files' names.
inline constexpr const char* kHeroineFolders[5] = {"fuk", "nod", "iho", "crs", "mai"};
inline constexpr const char* kVoices[5] = {"fuk_line", "nod_line", "iho_line", "crs_line", "mai_line"};
// Effects: at a heroine event's start, at an ending, at a training event.
inline constexpr const char* kEventChime = "story_chime";
inline constexpr const char* kEndingBell = "story_bell";
inline constexpr const char* kTrainingWhistle = "story_whistle";

// The mood of a story script ("scr\day_003\day_003_012.txt").
EMood MoodOf(const std::string& path);
// The heroine (1 to 5) whose route the script belongs to; 0 for none.
int HeroineOf(const std::string& path);

}  // namespace demo::story_sounds

namespace demo {

// Adds the sounds of the script at path to the records a story writer made.
void AddStorySounds(RawScriptFile& file, const std::string& path);
// Writes the story's themes, voices and effects.
bool WriteStorySoundFiles(const std::string& hostFolder);
// Writes the heroines' system voices that the main menu (buttons and clicks on
// the heroine) and the adventure scene's system bar play.
bool WriteSystemVoiceFiles(const std::string& hostFolder);

}  // namespace demo
