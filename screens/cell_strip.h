// A picture of equal cells side by side, shown one cell at a time and advanced
// every few frames: the title's little figure.
#pragma once

#include <string>

#include "graphics/display_part.h"
#include "graphics/surface.h"

class CCellStrip {
public:
    CCellStrip(int cells, int framesPerCell) : m_Cells(cells), m_FramesPerCell(framesPerCell) {}
    CCellStrip(const CCellStrip&) = delete;
    CCellStrip& operator=(const CCellStrip&) = delete;

    // Pure green transparent; false when it does not load.
    bool Load(const std::string& name);
    void Tick();
    void Rewind() { m_Cell = m_Tick = 0; }
    // The current cell's rectangle in the picture; all zero without a picture.
    RECT CellRect();
    // The current cell with its top-left corner at (x, y), inside the clip.
    void Draw(CSurfaceBase* target, int x, int y);
    void SetClip(const RECT& clip) { m_Clip = clip; }

    int GetCell() const { return m_Cell; }

private:
    CSurface m_Image;
    int m_Cells = 1;
    int m_Cell = 0;
    int m_FramesPerCell = 1;
    int m_Tick = 0;
    RECT m_Clip = kScreenRect;
};
