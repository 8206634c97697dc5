// Where the game shows each labelled picture of the sample game: a table of
// places, taken from the game's own constants where the game keeps them, so
// that the label check (label_check.h) can tell, as each picture is written,
// whether the picture and its words stay on the 640 x 480 screen at every
// place the game puts it. Pictures that the game moves (slides, scrolling
// strips) stand at their resting places.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/demo/label_check.h"

namespace demo {

struct SScreenPlace {
    std::string screen;   // what shows it there ("system bar, page A")
    std::string picture;  // engine name
    int x = 0, y = 0;     // the top-left corner of the cell shown
    int columns = 1, rows = 1;
    int cell = -1;  // the cell shown here (row by row from 0), or -1: each cell in turn
    // The part of the screen it is drawn into (a window, a list's clip); its
    // words must show whole inside it.
    SLabelBox clip{0, 0, 640, 480};
    // Larger than its clip by design (a background behind a window, a
    // scrolling strip): only its words must lie inside.
    bool cut = false;
    // When set, the clip is this picture's size (an engine name, checked
    // before this one) at the clip's top-left corner: a window's frame.
    std::string clipBy;
};

// Every place of the table.
const std::vector<SScreenPlace>& GetScreenPlaces();

// Names as the game finds files: either separator, ASCII case alike.
std::string PlaceKey(const std::string& engineName);

}  // namespace demo
