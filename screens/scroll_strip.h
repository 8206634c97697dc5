// A horizontally wrapping picture strip of the title: the picture repeats with
// a period of its width minus one column (its last column is never shown) and
// moves right by its speed each step. It is drawn as at most two blits, the
// tail of the picture at the clip's left edge and its head after it.
#pragma once

#include <string>

#include "graphics/surface.h"
#include "platform/wintypes.h"

class CScrollStrip {
public:
    CScrollStrip(int speed, const RECT& clip) : m_Speed(speed), m_Clip(clip) {}
    CScrollStrip(const CScrollStrip&) = delete;
    CScrollStrip& operator=(const CScrollStrip&) = delete;

    // Replaces the picture (pure green transparent); false when it does not load.
    bool Load(const std::string& name);
    // Offset 0 at top y; one segment.
    void Setup(int y);
    // Moves the picture right by the speed.
    void Step();
    // The tail segment (two-segment mode only), then the head, inside the clip.
    void Draw(CSurfaceBase* target);

    int GetMode() const { return m_Mode; }
    int GetOffset() const { return m_Offset; }
    const RECT& GetSource(int segment) const { return segment == 0 ? m_Src : m_Src2; }
    const RECT& GetDest(int segment) const { return segment == 0 ? m_Dst : m_Dst2; }
    CSurface& GetImage() { return m_Image; }

private:
    // Lays the segments out for the offset.
    void _Layout();

    CSurface m_Image;
    int m_Speed = 0;
    int m_Mode = 0;  // 0 not set up (or nothing to draw), 1 one segment, 2 two
    RECT m_Src{}, m_Src2{};
    RECT m_Dst{}, m_Dst2{};
    RECT m_Clip{};
    int m_Offset = 0;
    int m_Top = 0;
};
