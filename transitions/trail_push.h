// The shared part of the eased pushes with trails (effects 36 and 37): the old
// and the new picture move side by side with a quadratic ease, each frame is
// composed in a work image, and the previous frame is blended over it so that
// moving edges leave fading trails. The work image exists only during a
// transition: the begin listener makes it and arms the capture of the old
// picture, the end listener frees it.
#pragma once

#include "engine/tween.h"
#include "graphics/dib_surface.h"
#include "platform/wintypes.h"

class CTrailPush {
public:
    static constexpr int kWorkWidth = 640;
    static constexpr int kWorkHeight = 480;
    // The trail's opacity while the pictures move, and where it starts to fade.
    static constexpr int kTrailOpacity = 160;
    static constexpr int kFadeStart = 224;

    // Begin: makes the 32-bit work image, arms the capture, sets the ease's curve.
    void Begin();
    // End: frees the work image.
    void End();

    // The eased offset at a progress (clamped to 0..256) for a destination w
    // columns wide: about w at 0, falling fast and then slowly to 0 at 256.
    int EasedOffset(int width, int progress);
    // The trail's opacity: 160, fading to 0 over the last 32 progress units.
    static int TrailOpacity(int progress);

    // One frame; rectangles are top-down. pushRight: the new picture enters from
    // the left.
    void ComposeFrame(CSurfaceBase* target, CSurfaceBase* oldImage, CSurfaceBase* newImage, const RECT& dst,
                      const RECT& oldSrc, const RECT& newSrc, const RECT& clip, int progress, bool pushRight);

    CDIBSurface& GetWork() { return m_Work; }
    bool IsCaptureArmed() const { return m_CaptureOld; }

private:
    CDIBSurface m_Work;
    bool m_CaptureOld = false;
    CQuadTween m_Ease;
};
