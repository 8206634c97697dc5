/*
 * Keeps one picture's placement and records, in the update region, every area whose look changes.
 * Each setter adds the old and the new destination rectangle, clipped, so the scene redraws both.
 * Draw paints through the flip sprite while a flip is active, and otherwise blits source to
 * destination with or without alpha; it then clears the region, while DrawAll leaves it. Dropping
 * an image adds the area it covered, then frees an owned image and resets the rectangles.
 */
#include "graphics/frame_widget.h"

#include "engine/app_manager.h"
#include "graphics/flip_sprite.h"
#include "graphics/surface.h"
#include "graphics/rect.h"

namespace {

std::unique_ptr<CSurfaceBase> NewSurface() { return std::make_unique<CSurface>(); }

}  // namespace

CFrameWidget::~CFrameWidget() = default;

void CFrameWidget::_AddClipped(const RECT& rect) {
    RECT r;
    // Only a non-empty overlap with the clip is added; areas outside it are ignored.
    if (IntersectRect(&r, &rect, &m_Clip)) m_Region.Add(r.left, r.top, r.right, r.bottom);
}

void CFrameWidget::_AddFlipBounds() {
    if (!m_Flip) return;
    RECT b;
    m_Flip->GetBoundsRect(b);
    // The turned picture's bounds are added unclipped, as the flip sprite reports them.
    m_Region.Add(b.left, b.top, b.right, b.bottom);
}

void CFrameWidget::_ResetRects() {
    m_Clip = kScreenRect;
    m_Dest = RECT{};
    m_Source = RECT{};
    m_Alpha = 256;
    m_FlipActive = false;
}

void CFrameWidget::_DropImage() {
    // Both the old turned area and the old plain area are queued before the rectangles reset, so
    // whatever was on screen gets redrawn.
    if (m_FlipActive) _AddFlipBounds();
    _AddClipped(m_Dest);
    m_Owned.reset();
    m_Image = nullptr;
    m_Borrowed = false;
    _ResetRects();
}

void CFrameWidget::GetDirtyRect(RECT& rect, int index) {
    if (!m_Region.GetRect(&rect, index)) rect = RECT{};
}

void CFrameWidget::_DrawImage(CSurfaceBase* target, const RECT& rect) {
    if (!target) return;
    if (m_FlipActive && m_Flip) {
        m_Flip->DrawInto(target, rect.left, rect.top, rect.right, rect.bottom, m_FlipAngle);
        return;
    }
    // An opacity of 0 or below draws nothing, and so does a draw rectangle that misses the clip.
    if (!m_Image || m_Alpha <= 0) return;
    RECT clip;
    if (!IntersectRect(&clip, &m_Clip, &rect)) return;
    if (m_Alpha < 255)
        target->BltAlpha(m_Dest, m_Image, m_Source, clip, m_Alpha);
    else
        target->Blt(m_Dest, m_Image, m_Source, clip);
}

void CFrameWidget::Draw(CSurfaceBase* target, int left, int top, int right, int bottom) {
    _DrawImage(target, MakeRect(left, top, right, bottom));
    m_Region.Clear();
}

void CFrameWidget::DrawAll(CSurfaceBase* target) { _DrawImage(target, kScreenRect); }

void CFrameWidget::SetClipRect(int left, int top, int right, int bottom) {
    _AddClipped(m_Dest);
    m_Clip = MakeRect(left, top, right, bottom);
    _AddClipped(m_Dest);
    // An active flip is set up again so that it picks up the new clip.
    if (m_FlipActive) SetFlipAngle(m_FlipAngle);
}

void CFrameWidget::SetPosition(int x, int y) {
    if (!m_Image) return;
    int w = 0, h = 0;
    m_Image->GetSize(w, h);
    _AddClipped(m_Dest);
    m_Dest = MakeRect(x, y, x + w, y + h);
    m_Source = MakeRect(0, 0, w, h);
    _AddClipped(m_Dest);
}

void CFrameWidget::SetAlpha(int alpha) {
    if (m_FlipActive) {
        // The flip's area is added so that the plain picture replaces it at the next redraw.
        m_FlipActive = false;
        _AddFlipBounds();
    }
    m_Alpha = alpha;
    // Unlike the placement setters, this adds the destination unclipped.
    m_Region.Add(m_Dest.left, m_Dest.top, m_Dest.right, m_Dest.bottom);
}

void CFrameWidget::GetPosition(int& x, int& y) {
    x = m_Dest.left;
    y = m_Dest.top;
}

void CFrameWidget::SetImage(CSurfaceBase* image) {
    _DropImage();
    m_Image = image;
    m_Borrowed = true;
}

bool CFrameWidget::CreateImage(int width, int height) {
    _DropImage();
    m_Owned = NewSurface();
    m_Image = m_Owned.get();
    // A display surface of size 0 would be the primary surface: refuse it.
    return width > 0 && height > 0 && m_Image->Create(CAppManager::GetHWnd(), width, height, false, true, 0);
}

bool CFrameWidget::LoadImage(const std::string& name, bool colorKey) {
    _DropImage();
    m_Owned = NewSurface();
    m_Image = m_Owned.get();
    return m_Image->Load(name, colorKey, true, 0);
}

void CFrameWidget::ReleaseImage() { _DropImage(); }

void CFrameWidget::FillImage(COLORREF color) {
    if (!m_Image) return;
    _AddClipped(m_Dest);
    m_Image->Fill(color);
}

void CFrameWidget::SetDestRect(int left, int top, int right, int bottom) {
    if (!m_Image) return;
    _AddClipped(m_Dest);
    m_Dest = MakeRect(left, top, right, bottom);
    _AddClipped(m_Dest);
}

void CFrameWidget::SetSourceRect(int left, int top, int right, int bottom) {
    if (!m_Image) return;
    m_Source = MakeRect(left, top, right, bottom);
    m_Region.Add(m_Dest.left, m_Dest.top, m_Dest.right, m_Dest.bottom);
}

void CFrameWidget::GetImageSize(int& width, int& height) {
    width = height = 0;
    if (m_Image) m_Image->GetSize(width, height);
}

void CFrameWidget::SetFlipSprite(CFlipSprite* flip) {
    m_Flip = flip;
    if (m_FlipActive) SetFlipAngle(m_FlipAngle);
}

void CFrameWidget::SetFlipAngle(int angle) {
    // The old turned area is queued before the angle changes, and the new one after
    // re-initialisation, so both are redrawn.
    if (m_FlipActive) _AddFlipBounds();
    m_FlipAngle = angle;
    if (!m_Flip) return;
    // The flip starts from the destination's top-left corner and the current clip. It is given the
    // image even when there is none.
    m_Flip->Init(m_Image, m_Dest.left, m_Dest.top, m_Clip.left, m_Clip.top, m_Clip.right, m_Clip.bottom, angle);
    m_FlipActive = true;
    _AddFlipBounds();
}
