/*
 * Renders a short string once at double size into a temporary 24-bit surface, reduces each 2x2
 * block to a coverage level and stores that as the glyph image's alpha plane. At draw time the
 * plane is filled with the shadow colour and then the text colour, and each fill is blitted
 * stretched into the destination rectangle. Most setters mark the drawn area dirty before and
 * after their change, so both the old and the new look are repainted; DrawClipped clears that
 * region afterwards. Update advances either a fade-out tween or the appearance effect begun by
 * StartEffect, and the effect subclasses drive SetDestRect and SetAlpha from their tweens until
 * one of them finishes.
 */
#include "graphics/text_layer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/app_manager.h"
#include "graphics/dib_surface.h"
#include "graphics/gdi_font.h"
#include "graphics/rect.h"
#include "platform/encoding.h"
#include "platform/gdi.h"

namespace {

// IntersectRect leaves r empty when the rectangles do not overlap, which callers detect with
// IsRectEmpty.
RECT Intersect(const RECT& a, const RECT& b) {
    RECT r;
    IntersectRect(&r, &a, &b);
    return r;
}

RECT Offset(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace

CTextLayer::CTextLayer() = default;

CTextLayer::~CTextLayer() = default;

void CTextLayer::ReduceCoverage(const BYTE* large, std::ptrdiff_t largePitch, bool largeBottomUp, int width,
                                int height, BYTE* plane, int planeBytes) {
    const int largeHeight = height * 2;
    for (int j = 0; j < height; ++j) {
        // Large rows 2j and 2j + 1 from the top, wherever they are in memory.
        const std::ptrdiff_t r0 = largeBottomUp ? largeHeight - 1 - 2 * j : 2 * j;
        const std::ptrdiff_t r1 = largeBottomUp ? r0 - 1 : r0 + 1;
        const BYTE* a = large + r0 * largePitch;
        const BYTE* b = large + r1 * largePitch;
        // Plane rows are packed with no padding: width * planeBytes bytes each.
        BYTE* out = plane + static_cast<std::ptrdiff_t>(j) * width * planeBytes;
        for (int i = 0; i < width; ++i) {
            // Two large pixels of 3 bytes each make 6 bytes per output pixel; for i = 2 the first
            // bytes tested are at 12 and 15, and a count of 3 gives level 192.
            const std::ptrdiff_t x = static_cast<std::ptrdiff_t>(i) * 6;
            int count = (a[x] != 0) + (a[x + 3] != 0) + (b[x] != 0) + (b[x + 3] != 0);
            std::memset(out + static_cast<std::ptrdiff_t>(i) * planeBytes, kCoverageLevels[count],
                        static_cast<std::size_t>(planeBytes));
        }
    }
}

// Used when an effect ends, so the stretched rectangle it left behind is replaced by the glyph's
// own size.
void CTextLayer::_ResetRects() {
    int w = 0, h = 0;
    m_GlyphImage.GetSize(w, h);
    m_DestRect = m_SourceRect = RECT{0, 0, w, h};
}

void CTextLayer::_Render() {
    // Clearing first means any early return leaves an empty destination, which DrawClipped and
    // _GlyphReady treat as nothing to draw.
    m_DestRect = m_SourceRect = RECT{};
    if (!m_Font || !m_Font->IsValid() || m_Text[0] == '\0') return;
    int w = 0, h = 0;
    // A size of 0 would make the display's primary surface.
    if (!m_Font->GetTextExtent(m_Text, w, h) || w <= 0 || h <= 0) return;
    if (!m_GlyphImage.Create(CAppManager::GetHWnd(), w, h, false, true, 0)) return;

    CDIBSurface large;
    // 24 bits per pixel matches the 3-byte stride that ReduceCoverage assumes.
    if (!large.Create(nullptr, w * 2, h * 2, false, false, 24)) return;
    CGdiFont big;
    // Same face and attributes, with height and width doubled to match the doubled surface.
    if (!big.Create(m_Font->GetHeight() * 2, m_Font->GetWidth() * 2, m_Font->GetWeight(), m_Font->IsItalic(),
                    m_Font->IsUnderline(), m_Font->IsStrikeOut(), m_Font->GetPitchAndFamily(),
                    m_Font->GetFaceName())) {
        return;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    // White text on black means a non-zero first byte marks a covered pixel.
    large.Fill(0x000000);
    HGDIOBJ previous = SelectObject(dc, large.GetBitmap());
    big.DrawTextColor(dc, 0, 0, m_Text, 0xFFFFFF);
    // The previous object is selected back before the DC is deleted, so the bitmap is not left
    // selected in a DC that is going away.
    SelectObject(dc, previous);
    DeleteDC(dc);

    // The coverage becomes the glyph image's alpha plane (three equal bytes per
    // pixel at 24 bits, one at the other depths); its colour is filled in at drawing.
    const int bpp = m_GlyphImage.GetBpp();
    if (bpp == 15 || bpp == 16 || bpp == 24 || bpp == 32) {
        BYTE* plane = m_GlyphImage.GetAlphaPlane();
        if (plane) ReduceCoverage(large.GetPixels(), large.GetPitch(), true, w, h, plane, bpp == 24 ? 3 : 1);
    }
    // Set only after a complete render, so a partial render leaves nothing drawable.
    m_DestRect = m_SourceRect = RECT{0, 0, w, h};
}

// For example, a destination of {0,0,20,28} at (100,50) gives {100,50,120,78}, or {100,50,122,80}
// with the shadow.
RECT CTextLayer::GetDrawnArea() const {
    RECT r = Offset(m_DestRect, m_X, m_Y);
    if (m_Shadow) {
        r.right += 2;
        r.bottom += 2;
    }
    return r;
}

void CTextLayer::AddDirtyRect(const RECT& rect) {
    // Nothing is added when the rectangle misses the drawn area, so the region holds no empty
    // entries.
    RECT r = Intersect(GetDrawnArea(), rect);
    if (!IsRectEmpty(r)) m_Region.Add(r.left, r.top, r.right, r.bottom);
}

void CTextLayer::Invalidate() { AddDirtyRect(m_ClipRect); }

void CTextLayer::Update() {
    // A fade-out takes priority, and the appearance effect is not stepped while it runs; the layer
    // hides once the tween finishes or reaches 0.
    if (m_FadingOut) {
        int value = 0;
        if (m_FadeTween.Next(value) || value == 0) {
            Hide();
        } else {
            m_Alpha = value;
            Invalidate();
        }
        return;
    }
    if (m_EffectRunning && StepEffect()) {
        // The last step may have left a larger rectangle on the screen.
        Invalidate();
        _ResetRects();
        m_EffectRunning = 0;
        Invalidate();
    }
}

void CTextLayer::Draw(CSurfaceBase* target, int left, int top, int right, int bottom) {
    DrawClipped(target, left, top, right, bottom, false);
}

void CTextLayer::DrawAll(CSurfaceBase* target) {
    _Render();
    DrawClipped(target, kScreenRect.left, kScreenRect.top, kScreenRect.right, kScreenRect.bottom, false);
}

bool CTextLayer::_GlyphReady(CSurfaceBase* target) {
    auto ready = [&] {
        // Checks that the image exists, holds an alpha-plane kind and has the target's depth.
        return m_GlyphImage.IsValid() && m_GlyphImage.GetKind() % 10 == kKindAlphaPlane &&
               m_GlyphImage.GetBpp() == target->GetBpp();
    };
    if (ready()) return true;
    // The glyph image lost its plane or changed format (a display change): render
    // again. The blits take the target to have the source's depth, so a glyph
    // of another depth is never drawn.
    _Render();
    // Checked again after rendering; a failed render leaves the destination empty and returns
    // false.
    return !IsRectEmpty(m_DestRect) && ready();
}

void CTextLayer::_Blit(CSurfaceBase* target, const RECT& dest, const RECT& clip) {
    const int alpha = GetDrawnAlpha();
    // Full opacity takes the plain smooth blit and skips blending.
    if (alpha >= 255) {
        target->BltSmooth(dest, &m_GlyphImage, m_SourceRect, clip);
    } else {
        target->BltSmoothAlpha(dest, &m_GlyphImage, m_SourceRect, clip, alpha);
    }
}

// The bool argument is ignored. The region is cleared even when nothing is drawn, because a hidden
// or empty layer has nothing left to repaint.
void CTextLayer::DrawClipped(CSurfaceBase* target, int left, int top, int right, int bottom, bool) {
    if (m_Shown && target && target->IsValid() && !IsRectEmpty(m_DestRect) && _GlyphReady(target)) {
        const RECT text = Offset(m_DestRect, m_X, m_Y);
        const RECT shadow = Offset(m_DestRect, m_X + 2, m_Y + 2);
        const RECT clip = Intersect(RECT{left, top, right, bottom}, m_ClipRect);
        if (!m_Transparent) {
            const RECT drawn = GetDrawnArea();
            // The box runs from the text's top-left corner to the drawn area's far corner, so it
            // also covers the shadow's 2 extra pixels.
            RECT box = Intersect(RECT{text.left, text.top, drawn.right, drawn.bottom}, clip);
            if (!IsRectEmpty(box)) target->FillRect(m_BackColor, box.left, box.top, box.right, box.bottom);
        }
        if (m_Shadow) {
            // Filling recolours the shared glyph image in place; the shadow is drawn first so the
            // text lands on top of it.
            m_GlyphImage.Fill(m_ShadowColor);
            _Blit(target, shadow, clip);
        }
        m_GlyphImage.Fill(m_TextColor);
        _Blit(target, text, clip);
    }
    m_Region.Clear();
}

void CTextLayer::SetClipRect(int left, int top, int right, int bottom) {
    // The old and the new clip areas are both marked, since AddDirtyRect cuts to whatever
    // rectangle it is given.
    AddDirtyRect(m_ClipRect);
    m_ClipRect = RECT{left, top, right, bottom};
    AddDirtyRect(m_ClipRect);
}

void CTextLayer::SetPosition(int x, int y) {
    Invalidate();
    m_X = x;
    m_Y = y;
    Invalidate();
}

void CTextLayer::SetAlpha(int alpha) {
    // Values of 256 and above become 255; negative values are stored as they are.
    m_Alpha = alpha >= 256 ? 255 : alpha;
    Invalidate();
}

void CTextLayer::SetOuterAlpha(int alpha) {
    m_OuterAlpha = std::clamp(alpha, 0, 256);
    Invalidate();
}

int CTextLayer::GetDrawnAlpha() const {
    // 255 and 256 both stand for opaque.
    if (m_OuterAlpha >= 255) return m_Alpha;
    // For example, an alpha of 200 under an outer alpha of 128 is drawn at 100.
    return m_Alpha * m_OuterAlpha / 256;
}

void CTextLayer::GetDirtyRect(RECT& rect, int index) {
    // An index outside the region yields an empty rectangle.
    if (!m_Region.GetRect(&rect, index)) rect = RECT{};
}

void CTextLayer::GetPosition(int& x, int& y) {
    x = m_X;
    y = m_Y;
}

void CTextLayer::SetFont(CGdiFont* font) {
    m_Font = font;
    // A hidden layer is not re-rendered here; Show renders it when it appears.
    if (m_Shown) {
        // The old look may be larger than the new one.
        Invalidate();
        _Render();
        Invalidate();
    }
}

void CTextLayer::SetText(const char* text) {
    if (m_Shown) Invalidate();
    // Zeroing the whole buffer keeps the copied prefix NUL-terminated, and strnlen bounds the read
    // to the buffer size.
    std::memset(m_Text, 0, sizeof m_Text);
    if (text) {
        std::string_view whole(text, strnlen(text, kTextBytes));
        std::memcpy(m_Text, text, SjisPrefixLength(whole, kTextBytes - 1));
    }
    // Rendered even while hidden, so GetSize reports the glyph size straight away; CTextWindow
    // uses it to place the next character.
    _Render();
    if (m_Shown) Invalidate();
}

void CTextLayer::SetShadow(bool on) {
    Invalidate();
    m_Shadow = on;
    Invalidate();
}

void CTextLayer::SetTextColor(COLORREF color) {
    m_TextColor = color;
    Invalidate();
}

void CTextLayer::SetShadowColor(COLORREF color) {
    m_ShadowColor = color;
    Invalidate();
}

void CTextLayer::SetTransparent(bool on) {
    AddDirtyRect(m_ClipRect);
    m_Transparent = on;
    AddDirtyRect(m_ClipRect);
}

void CTextLayer::SetBackColor(COLORREF color) {
    AddDirtyRect(m_ClipRect);
    m_BackColor = color;
    AddDirtyRect(m_ClipRect);
}

void CTextLayer::GetSize(int& width, int& height) { m_GlyphImage.GetSize(width, height); }

void CTextLayer::Show() {
    // Rendered before StartEffect, so effects that read GetSize start from the new glyph's size.
    _Render();
    m_Shown = 1;
    m_EffectRunning = 1;
    m_FadingOut = 0;
    SetAlpha(255);
    StartEffect();
}

void CTextLayer::ShowNow() {
    // Marked before and after resetting, so both the effect's current rectangle and the full glyph
    // are repainted.
    Invalidate();
    _ResetRects();
    m_Shown = 1;
    m_EffectRunning = 0;
    m_FadingOut = 0;
    SetAlpha(255);
    Invalidate();
}

void CTextLayer::FadeOut(int frames) {
    // A negative frame count is treated as 0.
    m_FadeTween.Start(m_Alpha, 0, static_cast<unsigned>(std::max(frames, 0)));
    m_FadingOut = 1;
}

void CTextLayer::Hide() {
    m_Shown = 0;
    m_EffectRunning = 0;
    m_FadingOut = 0;
    // Marked after clearing m_Shown; AddDirtyRect does not check visibility, so the area the layer
    // occupied is still repainted.
    Invalidate();
}

void CTextLayer::SetDestRectSize(int x, int y, int width, int height) { SetDestRect(x, y, x + width, y + height); }

void CTextLayer::SetDestRect(int left, int top, int right, int bottom) {
    Invalidate();
    m_DestRect = RECT{left, top, right, bottom};
    Invalidate();
}

void CTextLayer::SetSourceRectSize(int x, int y, int width, int height) {
    SetSourceRect(x, y, x + width, y + height);
}

void CTextLayer::SetSourceRect(int left, int top, int right, int bottom) {
    Invalidate();
    m_SourceRect = RECT{left, top, right, bottom};
    Invalidate();
}


// --- Effect layers --------------------------------------------------------------

void CFadeTextLayer::StartEffect() { m_AlphaTween.Start(0, 256, static_cast<unsigned>(std::max(GetEffectDuration(), 0))); }

bool CFadeTextLayer::StepEffect() {
    int alpha = 0;
    // The alpha tween runs from 0 to 256, and SetAlpha caps 256 at 255; a finished tween ends the
    // effect.
    if (m_AlphaTween.Next(alpha)) return true;
    SetAlpha(alpha);
    return false;
}

void CZoomTextLayer::StartEffect() {
    int w = 0, h = 0;
    GetSize(w, h);
    const unsigned d = static_cast<unsigned>(std::max(GetEffectDuration(), 0));
    // The tweens run from half the glyph size down to 0; a 20x28 glyph starts at 10 and 14.
    m_WidthTween.Start(w / 2, 0, d);
    m_HeightTween.Start(h / 2, 0, d);
}

bool CZoomTextLayer::_StepSize(int& a, int& b) {
    // Both advance every step, whichever finishes.
    bool doneA = m_WidthTween.Next(a);
    bool doneB = m_HeightTween.Next(b);
    return doneA || doneB;
}

bool CZoomTextLayer::StepEffect() {
    int a = 0, b = 0;
    if (_StepSize(a, b)) return true;
    int w = 0, h = 0;
    GetSize(w, h);
    // Grows the destination by a on each side; a 20x28 glyph starts at {-10,-14,30,42}, which is
    // double size and centred.
    SetDestRect(-a, -b, w + a, h + b);
    return false;
}

bool CGrowTextLayer::StepEffect() {
    int a = 0, b = 0;
    if (_StepSize(a, b)) return true;
    int w = 0, h = 0;
    GetSize(w, h);
    // Shrinks the destination by a on each side; a 20x28 glyph starts at the empty point
    // {10,14,10,14} and opens out to full size.
    SetDestRect(a, b, w - a, h - b);
    return false;
}

void CZoomFadeTextLayer::StartEffect() {
    // The size tweens are started by the base class, and the fade runs over the same duration.
    CZoomTextLayer::StartEffect();
    m_AlphaTween.Start(0, 256, static_cast<unsigned>(std::max(GetEffectDuration(), 0)));
}

bool CZoomFadeTextLayer::StepEffect() {
    int a = 0, b = 0, alpha = 0;
    bool done = _StepSize(a, b);
    // Next is placed before the || so the alpha tween advances on every step, even when the size
    // tweens have already finished.
    done = m_AlphaTween.Next(alpha) || done;
    if (done) return true;
    int w = 0, h = 0;
    GetSize(w, h);
    SetDestRect(-a, -b, w + a, h + b);
    SetAlpha(alpha);
    return false;
}

void CGrowFadeTextLayer::StartEffect() {
    // The same size tweens as the zoom effect, with a fade added over the same duration.
    CZoomTextLayer::StartEffect();
    m_AlphaTween.Start(0, 256, static_cast<unsigned>(std::max(GetEffectDuration(), 0)));
}

bool CGrowFadeTextLayer::StepEffect() {
    int a = 0, b = 0, alpha = 0;
    bool done = _StepSize(a, b);
    done = m_AlphaTween.Next(alpha) || done;
    if (done) return true;
    int w = 0, h = 0;
    GetSize(w, h);
    SetDestRect(a, b, w - a, h - b);
    SetAlpha(alpha);
    return false;
}
