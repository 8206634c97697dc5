// An animated picture strip: one image file holding equal frames side by side,
// shown one frame at a time and advanced once per effect frame. The picture is
// loaded with its colour key on (and its mask when there is one), so its
// background is transparent when drawn.
#pragma once

#include <memory>
#include <string>

#include "graphics/surface.h"
#include "platform/wintypes.h"

class CStripImage {
public:
    // Stores the values, starts at frame 0 and loads the picture.
    CStripImage(const std::string& fileName, int frameCount, int frameDelay, int clipLeft, int clipTop, int clipRight,
                int clipBottom);
    virtual ~CStripImage();
    CStripImage(const CStripImage&) = delete;
    CStripImage& operator=(const CStripImage&) = delete;

    // Replaces the picture; on failure there is none. True when loaded.
    bool Load(const std::string& fileName);
    // The current frame's area of the picture; empty without a picture or frames.
    RECT GetFrameRect() const;
    // Draws the current frame with its top-left corner at (x, y), clipped to the
    // strip's rectangle and, when given, to area as well.
    void Draw(CSurfaceBase* target, int x, int y, const RECT* area = nullptr) const;
    // Back to frame 0, tick 0.
    void Rewind();
    // One effect frame: the frame changes when the tick reaches the delay, and
    // wraps after the last one.
    void Advance();

    bool HasImage() const { return m_Image != nullptr; }
    int GetFrame() const { return m_Frame; }
    int GetTick() const { return m_Tick; }

private:
    std::unique_ptr<CSurface> m_Image;
    int m_FrameCount = 0;
    int m_Frame = 0;
    int m_FrameDelay = 0;
    int m_Tick = 0;
    RECT m_Clip{0, 0, 0, 0};
};
