// Every script and choice picture the day schedule can ask for, walked from
// the same tables the schedule runs on. The data builder writes each of them
// into the sample game; tests check that none is missing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "story/flow_program.h"

// Calls visit with every programme of the day schedule and the context it
// runs in: the prologue, the days, day 31, the heroines' scenes, the sister's
// event and the trainings (their flag combinations each).
void ForEachFlowProgram(const std::function<void(FlowProgram, const SFlowContext&)>& visit);

// Sorted, each name once ("scr\day_001\day_001_000.txt").
std::vector<std::string> GetFlowScriptNames();
// Sorted, each name once ("obj\x(day_001_001)0.bmp", "obj\x_001_000.bmp").
std::vector<std::string> GetFlowChoicePictureNames();
