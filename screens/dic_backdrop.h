// The translucent backdrop behind a dictionary list: a black rectangle drawn
// over the screen at alpha 60.
#pragma once

#include "graphics/frame_widget.h"

class CDicBackdrop : public CFrameWidget {
public:
    static constexpr int kAlpha = 60;
    // Makes the rectangle at (x, y); false when its image could not be made.
    bool Make(int x, int y, int width, int height);
};
