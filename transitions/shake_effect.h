// The shared drawing of the shakes (effects 32 to 35): only the new picture is
// shown, moved by d pixels along one axis, and the strip it uncovers is black.
#pragma once

#include "graphics/surface_base.h"
#include "platform/wintypes.h"

enum class EShakeAxis { kHorizontal, kVertical };

// d > 0 moves the picture left (or up), d <= 0 right (or down). The copy is
// clipped to clip, the black strip to dst. src is the new picture's area.
void DrawShiftedImage(CSurfaceBase* target, CSurfaceBase* newImage, const RECT& dst, const RECT& src, const RECT& clip,
                      EShakeAxis axis, int d);

// The displacement of the wave shakes: trunc(amplitude x sin) at 4 x (p & 127)
// of the 512-step sine table, p clamped to 0..256; a period of 128 progress units.
int WaveShift(double amplitude, int progress);
// The displacement of the jitters: +3 when bit 3 of the clamped progress is 0, else -3.
int JitterShift(int progress);
