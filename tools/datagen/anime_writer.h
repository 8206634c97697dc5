// Animation definition files ("#base", "#anime_obj" cells, begin, loop and exit
// sequences), as the animated pictures read them.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/archive_writer.h"

struct CAnimeText {
    struct Cell {
        std::string file;
        int x = 0;
        int y = 0;
    };
    struct Step {
        int cell = 1;
        int duration = 0;
    };
    std::string base;
    std::vector<Cell> cells;
    std::vector<Step> begin, loop, exit;

    // The text (UTF-8, LF line ends).
    std::string Text() const;
    // The file as the game reads it (Shift-JIS, CR LF).
    Bytes Build() const;
};
