// How the sample story is staged, script by script: its mood, whether it
// starts the mood's theme, sets a background, rings an effect or speaks with a
// heroine's voice. The plan is worked out from the day schedule's own tables:
// which scripts can follow one another with no reset of the scene between
// them, which can begin a scene, and which a replay starts with.
//
// A scene begins with a background and its theme; the lines that follow keep
// the picture, the window and the theme. A theme starts only where the mood
// changes (so two scripts that follow one another never start the same
// theme), and at every script play can begin with (a scene after a reset, a
// replay's first script), where nothing plays yet.
#pragma once

#include <map>
#include <set>
#include <string>

namespace demo::story_plan {

enum EMood { kDay, kEvening, kTraining, kHeroine, kEnding, kInterlude, kMoodCount };

struct SStoryCue {
    EMood mood = kDay;
    bool startsTheme = false;
    bool setsBackground = false;
    // The effect rung before the line (a file name in "se"), or none.
    const char* effect = nullptr;
    // The heroine (1 to 5) whose voice speaks the line, 0 for none.
    int voice = 0;
};

struct SStoryPlan {
    std::map<std::string, SStoryCue> cues;
    // The scripts each script can follow in the same scene.
    std::map<std::string, std::set<std::string>> before;
    // Scripts that can begin a scene, and those a replay begins with.
    std::set<std::string> sceneStarts, replayStarts;
    // Scripts for which no mood could be chosen (none in a sound plan).
    std::set<std::string> conflicts;
};

// The plan of every script the day schedule can play.
const SStoryPlan& GetStoryPlan();
// The cue of a story script; a scene of its own on the day theme for a name
// the plan does not hold.
SStoryCue CueOf(const std::string& path);

}  // namespace demo::story_plan
