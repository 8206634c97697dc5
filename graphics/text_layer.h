// A short string of smoothed Japanese text as a display object. The text is
// drawn with a font of twice the size, each 2x2 block reduced to one of five
// coverage levels, and the result kept as the alpha plane of a glyph image in
// the display's format; the colour is filled in when the layer is drawn, once
// for the drop shadow (2 pixels right and down) and once for the text, over an
// optional background box. Opacity is 0 to 255 (256 and above is 255).
//
// The effect layers reveal a character: CPlainTextLayer at once, CFadeTextLayer
// by fading in, CZoomTextLayer by shrinking from double size, CGrowTextLayer by
// growing from its centre point, and the last two combined with the fade.
#pragma once

#include <cstdint>

#include "graphics/display_part.h"
#include "graphics/surface.h"
#include "engine/tween.h"
#include "graphics/update_region.h"
#include "platform/wintypes.h"

class CGdiFont;

class CTextLayer : public CDisplayPart {
public:
    // The text buffer: at most 11 bytes of text and the terminating NUL.
    static constexpr int kTextBytes = 12;
    // Coverage levels of a 2x2 block with 0 to 4 covered pixels.
    static constexpr BYTE kCoverageLevels[5] = {0, 64, 128, 192, 255};

    CTextLayer();
    ~CTextLayer() override;
    CTextLayer(const CTextLayer&) = delete;
    CTextLayer& operator=(const CTextLayer&) = delete;

    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    // Renders the text again, then draws it clipped to the screen.
    void DrawAll(CSurfaceBase* target) override;
    int GetDirtyRectCount() override { return m_Region.GetCount(); }
    void GetDirtyRect(RECT& rect, int index) override;
    void SetClipRect(int left, int top, int right, int bottom) override;
    void SetPosition(int x, int y) override;
    void SetAlpha(int alpha) override;
    void GetClipRect(RECT& rect) override { rect = m_ClipRect; }
    void GetPosition(int& x, int& y) override;
    int GetAlpha() override { return m_Alpha; }

    // The font is not owned.
    virtual void SetFont(CGdiFont* font);
    // Keeps at most 11 bytes, never cutting a double-byte character.
    virtual void SetText(const char* text);
    virtual void SetEffectDuration(int frames) { m_EffectDuration = frames; }
    virtual void SetShadow(bool on);
    virtual void SetTextColor(COLORREF color);
    virtual void SetShadowColor(COLORREF color);
    virtual void SetTransparent(bool on);
    virtual void SetBackColor(COLORREF color);
    // The size of the glyph image (0, 0 without one).
    virtual void GetSize(int& width, int& height);
    virtual int GetEffectDuration() { return m_EffectDuration; }
    virtual bool IsShown() { return m_Shown != 0; }
    virtual bool IsEffectRunning() { return m_EffectRunning != 0; }
    // Renders, shows at full opacity and starts the appearance effect.
    virtual void Show();
    // Shows the whole glyph at full opacity without an effect.
    virtual void ShowNow();
    // Fades from the current opacity to 0 over the frames, then hides.
    virtual void FadeOut(int frames);
    virtual void Hide();
    // The appearance effect's hooks: started by Show, stepped by Update until done.
    virtual void StartEffect() {}
    virtual bool StepEffect() { return true; }
    virtual void SetDestRectSize(int x, int y, int width, int height);
    // Relative to the layer's position; the glyph is stretched into it.
    virtual void SetDestRect(int left, int top, int right, int bottom);
    virtual void SetSourceRectSize(int x, int y, int width, int height);
    virtual void SetSourceRect(int left, int top, int right, int bottom);
    virtual void GetDestRect(RECT& rect) { rect = m_DestRect; }
    virtual void GetSourceRect(RECT& rect) { rect = m_SourceRect; }
    virtual void DrawClipped(CSurfaceBase* target, int left, int top, int right, int bottom, bool flag);
    // Adds the drawn area (the destination at the position, 2 pixels more to the
    // right and bottom with the shadow) cut to the rectangle.
    virtual void AddDirtyRect(const RECT& rect);
    // Adds the drawn area cut to the clip rectangle.
    virtual void Invalidate();

    // The opacity of the part that holds the layer (0..256, 256 at first),
    // laid over the layer's own: the layer's effects and fades keep working
    // under it, and the drawn opacity is the product of the two.
    void SetOuterAlpha(int alpha);
    int GetOuterAlpha() const { return m_OuterAlpha; }
    // What Draw blends with: 255 and above opaque, 0 and below nothing.
    int GetDrawnAlpha() const;

    const char* GetText() const { return m_Text; }
    bool IsTransparent() const { return m_Transparent != 0; }
    bool HasShadow() const { return m_Shadow != 0; }
    COLORREF GetTextColor() const { return m_TextColor; }
    COLORREF GetBackColor() const { return m_BackColor; }
    CSurface& GetGlyphImage() { return m_GlyphImage; }
    // The area Draw paints: the destination at the position, with the shadow's 2 pixels.
    RECT GetDrawnArea() const;

    // Reduces a picture drawn at twice the size to coverage levels: for each of
    // width x height pixels, the four large pixels (2i, 2j) .. (2i+1, 2j+1) that
    // have a non-zero first byte give kCoverageLevels[count]. The large picture
    // has 3 bytes per pixel and memory row r at large + r * largePitch, rows
    // bottom-up when largeBottomUp; the plane is written top row first,
    // planeBytes equal bytes per pixel.
    static void ReduceCoverage(const BYTE* large, std::ptrdiff_t largePitch, bool largeBottomUp, int width,
                               int height, BYTE* plane, int planeBytes);

protected:
    // Sets destination and source to the whole glyph image.
    void _ResetRects();

private:
    void _Render();
    // True when the glyph image can be drawn onto target (re-rendered when its
    // plane was lost, as after a display change).
    bool _GlyphReady(CSurfaceBase* target);
    void _Blit(CSurfaceBase* target, const RECT& dest, const RECT& clip);

    CGdiFont* m_Font = nullptr;
    char m_Text[kTextBytes] = {};
    int m_X = 0;
    int m_Y = 0;
    int m_EffectDuration = 0;
    int m_Alpha = 0;
    int m_OuterAlpha = 256;
    BYTE m_Shadow = 1;
    BYTE m_Shown = 0;
    BYTE m_EffectRunning = 0;
    COLORREF m_TextColor = 0xFFFFFF;
    COLORREF m_ShadowColor = 0;
    CUpdateRegion m_Region;
    BYTE m_Transparent = 1;
    COLORREF m_BackColor = 0xFFFFFF;
    BYTE m_FadingOut = 0;
    CTween m_FadeTween;
    RECT m_SourceRect{};
    RECT m_DestRect{};
    RECT m_ClipRect = kScreenRect;
    CSurface m_GlyphImage;
};

class CPlainTextLayer : public CTextLayer {};

class CFadeTextLayer : public CTextLayer {
public:
    void StartEffect() override;
    bool StepEffect() override;

private:
    CTween m_AlphaTween;
};

// Shrinks from double size to normal, centred.
class CZoomTextLayer : public CTextLayer {
public:
    void StartEffect() override;
    bool StepEffect() override;

protected:
    // Advances both tweens; true when either is finished.
    bool _StepSize(int& a, int& b);

private:
    CTween m_WidthTween;
    CTween m_HeightTween;
};

// Grows from the centre point to normal.
class CGrowTextLayer : public CZoomTextLayer {
public:
    bool StepEffect() override;
};

class CZoomFadeTextLayer : public CZoomTextLayer {
public:
    void StartEffect() override;
    bool StepEffect() override;

private:
    CTween m_AlphaTween;
};

class CGrowFadeTextLayer : public CZoomTextLayer {
public:
    void StartEffect() override;
    bool StepEffect() override;

private:
    CTween m_AlphaTween;
};
