/*
 * Keeps one strip picture and a frame cursor: Advance steps the cursor once per call, GetFrameRect
 * turns it into a vertical slice of the picture, and Draw blits that slice at a point, clipped to
 * the stored rectangle.
 */
#include "transitions/strip_image.h"

#include "graphics/rect.h"

CStripImage::CStripImage(const std::string& fileName, int frameCount, int frameDelay, int clipLeft, int clipTop,
                         int clipRight, int clipBottom)
    : m_FrameCount(frameCount), m_FrameDelay(frameDelay), m_Clip(MakeRect(clipLeft, clipTop, clipRight, clipBottom)) {
    Load(fileName);
}

CStripImage::~CStripImage() = default;

bool CStripImage::Load(const std::string& fileName) {
    m_Image.reset();
    auto image = std::make_unique<CSurface>();
    if (!image->Load(fileName, true, true, 0)) return false;
    m_Image = std::move(image);
    return true;
}

RECT CStripImage::GetFrameRect() const {
    // A strip without frames has no frame to show (and nothing to divide by).
    if (!m_Image || m_FrameCount < 1) return RECT{0, 0, 0, 0};
    int w = 0, h = 0;
    m_Image->GetSize(w, h);
    // Leftover columns are dropped: 301 pixels over 3 frames gives slices 100 wide, and frame 2
    // spans 200..300.
    const int fw = w / m_FrameCount;
    return MakeRect(fw * m_Frame, 0, fw * m_Frame + fw, h);
}

void CStripImage::Draw(CSurfaceBase* target, int x, int y, const RECT* area) const {
    if (!m_Image || !target) return;
    const RECT frame = GetFrameRect();
    if (IsRectEmpty(frame)) return;
    RECT clip = m_Clip;
    // An area that misses the stored clip draws nothing.
    if (area && !IntersectRect(&clip, &clip, area)) return;
    const RECT to = MakeRect(x, y, x + (frame.right - frame.left), y + (frame.bottom - frame.top));
    target->Blt(to, m_Image.get(), frame, clip);
}

void CStripImage::Rewind() {
    m_Frame = 0;
    m_Tick = 0;
}

void CStripImage::Advance() {
    // With delay 5 the frame changes on every fifth call; a delay of 0 or 1 changes it on every
    // call.
    if (++m_Tick < m_FrameDelay) return;
    m_Tick = 0;
    if (++m_Frame >= m_FrameCount) m_Frame = 0;
}
