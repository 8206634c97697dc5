// Every script and choice picture the day schedule can ask for, walked from
// the same tables the schedule runs on. The data builder writes each of them
// into the sample game; tests check that none is missing.
#pragma once

#include <string>
#include <vector>

// Sorted, each name once ("scr\day_001\day_001_000.txt").
std::vector<std::string> GetFlowScriptNames();
// Sorted, each name once ("obj\x(day_001_001)0.bmp", "obj\x_001_000.bmp").
std::vector<std::string> GetFlowChoicePictureNames();
