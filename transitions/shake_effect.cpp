/*
 * Draws one shake frame and gives its displacement. DrawShiftedImage cuts |d| pixels off one side
 * of the new picture's area, blits the rest against the opposite side of the destination and
 * blackens the bare strip. WaveShift and JitterShift derive d from the progress alone.
 */
#include "transitions/shake_effect.h"

#include "graphics/blt_copy.h"
#include "graphics/rect.h"
#include "graphics/sin_table.h"
#include "transitions/transition_effect.h"

void DrawShiftedImage(CSurfaceBase* target, CSurfaceBase* newImage, const RECT& dst, const RECT& src, const RECT& clip,
                      EShakeAxis axis, int d) {
    const RECT& D = dst;
    const RECT& O = src;
    RECT from, to, strip;
    if (axis == EShakeAxis::kHorizontal) {
        // For d = 5 horizontally, source columns left + 5 to right go to left to right - 5, and
        // the last 5 columns turn black.
        if (d > 0) {
            from = MakeRect(O.left + d, O.top, O.right, O.bottom);
            to = MakeRect(D.left, D.top, D.right - d, D.bottom);
            strip = MakeRect(D.right - d, D.top, D.right, D.bottom);
        } else {
            from = MakeRect(O.left, O.top, O.right + d, O.bottom);
            // Here -d is the shift, so the picture lands -d pixels further right and the strip is
            // at the left edge.
            to = MakeRect(D.left - d, D.top, D.right, D.bottom);
            strip = MakeRect(D.left, D.top, D.left - d, D.bottom);
        }
    } else {
        if (d > 0) {
            from = MakeRect(O.left, O.top + d, O.right, O.bottom);
            to = MakeRect(D.left, D.top, D.right, D.bottom - d);
            strip = MakeRect(D.left, D.bottom - d, D.right, D.bottom);
        } else {
            from = MakeRect(O.left, O.top, O.right, O.bottom + d);
            to = MakeRect(D.left, D.top - d, D.right, D.bottom);
            strip = MakeRect(D.left, D.top, D.right, D.top - d);
        }
    }
    CBltCopy::Blt(target, newImage, to, from, clip, 0);
    // A shift wider than the destination must not paint beside it.
    if (IntersectRect(&strip, &strip, &D))
        target->FillRect(RGB(0, 0, 0), strip.left, strip.top, strip.right, strip.bottom);
}

int WaveShift(double amplitude, int progress) {
    // The table is filled before it is read, whichever shake runs first.
    CSinTable::Init();
    return static_cast<int>(amplitude * g_sinTable512[4 * (ClampProgress(progress) & 127)]);
}

int JitterShift(int progress) { return (ClampProgress(progress) & 8) ? -3 : 3; }
