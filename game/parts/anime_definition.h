// The animation definition file of an animated picture, and the two pieces of
// its playback that need no pictures: the playhead that walks the begin, loop
// and exit sequences, and the plan of blits that draws the current cell over
// the base picture.
//
//   #base        file
//   #anime_obj
//   file x y     (a cell: its picture and offset from the base's corner)
//   ##
//   #begin_anime
//   cell duration (cell numbers count from 1; shown for duration + 1 steps)
//   #loop_anime
//   ...
//   #exit_anime
//   ...
//   ##
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/wintypes.h"

class CTextReader;

struct AnimeCell {
    std::string file;
    int x = 0;
    int y = 0;
};

struct AnimeStep {
    int cell = 0;  // 1-based; a number outside 1..cells is kept and shows no cell
    int duration = 0;
};

struct AnimeDefinition {
    // Limits on what a file may hold; longer names and further entries end the read.
    static constexpr std::size_t kMaxName = 259;
    static constexpr std::size_t kMaxCells = 1024;
    static constexpr std::size_t kMaxSteps = 4096;
    static constexpr int kMaxDuration = 100000;
    static constexpr int kMaxOffset = 32767;

    std::string base;
    std::vector<AnimeCell> cells;
    std::vector<AnimeStep> steps;  // begin, loop and exit one after another
    std::array<int, 3> counts{};   // steps of each sequence
    bool complete = false;         // the final "##" was read

    // Index into steps of step i of a section; -1 outside it.
    int StepIndex(int section, int index) const;
    bool HasSequences() const { return counts[0] + counts[1] + counts[2] > 0; }
};

// Reads a definition; reading stops at the first missing or malformed line and
// what was read before stays. True when the whole definition was read.
bool ReadAnimeDefinition(CTextReader& reader, AnimeDefinition& definition);

// Where the playback stands.
struct AnimePlayhead {
    int mode = 0;     // 0 stopped, 1 play once, 2 loop, 3 play out
    int section = 0;  // 0 begin, 1 loop, 2 exit
    int index = 0;    // step within the section
    int remaining = 0;
    void Stop() { mode = section = index = remaining = 0; }
};

enum class AnimeAdvance {
    Held,     // nothing moved
    Shown,    // a step is shown (the step of the playhead)
    Stopped,  // the exit sequence ended and the playback stopped
};

// Puts a stopped playhead before the first step of the begin sequence.
void RewindAnime(AnimePlayhead& head);
// One sequence step.
AnimeAdvance AdvanceAnime(AnimePlayhead& head, const AnimeDefinition& definition);

// One blit of a draw: from the base picture (source 0) or the cell (source 1).
struct AnimeBlit {
    int source = 0;
    RECT dst{};
    RECT src{};
};

// The blits that draw the base picture of size (baseW, baseH) at (x, y) with
// the cell rectangle `cell` (screen coordinates, cell picture of that size) in
// place of the base's pixels, or the base alone when cell is null; every
// rectangle cut to the clip and to its source picture. Returns the count (at
// most 5).
int PlanAnimeDraw(int x, int y, int baseW, int baseH, const RECT* cell, const RECT& clip,
                  std::array<AnimeBlit, 5>& out);
