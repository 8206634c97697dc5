// The day schedule's routing tables: the prologue, the four tables of each
// day, day 31, the heroines' evening routes and the training episodes.
#pragma once

#include "story/flow_program.h"

enum class EDayTable { kStart, kMidday, kAfternoon, kEvening };

inline constexpr const char* kHeroineStems[5] = {"fuk", "nod", "iho", "crs", "mai"};

FlowProgram PrologueProgram();
// Empty for a day the table does not list.
FlowProgram DayProgram(EDayTable table, int day);
FlowProgram Day31Program();

// Heroine routes. level 2..5; hl: the hl branch (else sl). Empty when the
// heroine has no such scene.
FlowProgram RouteSceneProgram(int heroine, int level, bool hl);
// The level scene ("lv2_000".."lv5_000") and its finish raising the stage.
FlowProgram LevelSceneProgram(int heroine);
// One script and the finish (daily scenes, the day-31 script, endings).
FlowProgram SingleScriptProgram();
FlowProgram SisterEventProgram();

// Training episodes: the episode number of kind 0..8 and variant 0/1 (-1
// outside), and its programme for the trainee (trainee 2's kind-8 episode
// depends on her own and heroine 1's flag A).
int TrainingEpisode(int kind, int variant);
FlowProgram TrainingProgram(int trainee, int episode, bool ownFlagA, bool heroine1FlagA);
