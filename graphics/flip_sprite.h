// A picture drawn as a card turning about its vertical centre line: it narrows
// towards its middle while one edge rises and the other sinks (a shear, a cheap
// perspective). Angles run in 1024 units from the flat front (0) through edge-on
// (512) to the flat back (1024); only angle & 0x3FF counts. The sprite draws
// straight into the target's pixels in 16.16 fixed point, for opaque and
// alpha-plane pictures of every depth; colour-keyed pictures are not drawn.
#pragma once

#include "graphics/surface_base.h"
#include "platform/wintypes.h"

class CFlipSpriteBase {
public:
    virtual ~CFlipSpriteBase() = default;
    virtual void GetBounds(RECT& rect) = 0;
    virtual void Draw() = 0;
};

class CFlipSprite : public CFlipSpriteBase {
public:
    CFlipSprite() = default;

    // Stores the picture (not owned), the unturned picture's top-left corner, the
    // clip rectangle and the angle; the size is the picture's. The target stays.
    void Init(CSurfaceBase* picture, int x, int y, int clipLeft, int clipTop, int clipRight, int clipBottom,
              int angle);
    // GetBounds into rect; returns it.
    RECT GetBoundsRect(RECT& rect);
    // Makes target the drawing target and, when target and picture are valid,
    // draws at angle, clipped for this call to the given rectangle, the stored clip
    // and the target. The stored clip is kept; target and angle keep the new values.
    void DrawInto(CSurfaceBase* target, int left, int top, int right, int bottom, int angle);

    // The area the turned picture covers; empty until a target is set.
    void GetBounds(RECT& rect) override;
    // Draws into the target within the clip rectangle. Nothing unless target and
    // picture give pixels of the same depth.
    void Draw() override;

    CSurfaceBase* GetTarget() const { return m_Target; }
    CSurfaceBase* GetPicture() const { return m_Picture; }
    int GetAngle() const { return m_Angle; }
    const RECT& GetClipRect() const { return m_Clip; }

private:
    CSurfaceBase* m_Target = nullptr;
    CSurfaceBase* m_Picture = nullptr;
    int m_X = 0;
    int m_Y = 0;
    RECT m_Clip{};
    int m_Angle = 0;
    int m_Width = 0;
    int m_Height = 0;
};
