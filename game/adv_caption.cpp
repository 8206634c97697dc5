/*
 * Drives the speaker caption, the two cycling icons and the caption table. SetCaption loads a
 * caption picture hidden; Appear and Disappear switch it between full and zero alpha; Update runs
 * the fade that a clear starts. The icons share one cell counter in the base class, and each
 * subclass applies alpha and cell changes to its own sprites.
 */
#include "game/adv_caption.h"

namespace {

constexpr const char* kCaptionImages[] = {
    "obj\\k_000_015.bmp", "obj\\k_000_016.bmp", "obj\\k_000_017.bmp", "obj\\k_000_018.bmp",
    "obj\\k_000_019.bmp", "obj\\k_000_020.bmp", "obj\\k_000_021.bmp", "obj\\k_000_022.bmp",
    "obj\\k_000_023.bmp", "obj\\k_010_000.bmp", "obj\\k_010_001.bmp", "obj\\k_010_002.bmp",
    "obj\\k_010_003.bmp", "obj\\k_010_004.bmp", "obj\\k_010_005.bmp", "obj\\k_010_006.bmp",
    "obj\\k_010_007.bmp", "obj\\k_010_008.bmp", "obj\\k_010_009.bmp", "obj\\k_010_010.bmp",
    "obj\\k_010_011.bmp"};
constexpr int kCaptionCount = static_cast<int>(std::size(kCaptionImages));

constexpr int kIconCells = 16;

}  // namespace

// n is 1-based: 10 gives the tenth entry, "obj\\k_010_000.bmp", while 0 and anything past 21 give
// null.
const char* GetCaptionImage(int n) { return n >= 1 && n <= kCaptionCount ? kCaptionImages[n - 1] : nullptr; }

void CAdvCaptionPart::SetCaption(int n) {
    if (n == 0) {
        if (m_FadeOnClear) {
            if (m_Visible) {
                m_Fading = true;
                // 336 holds full alpha for one update before it falls: 256, 176, 96, 16, then the
                // picture is released on the fifth update.
                m_FadeAlpha = 336;
                m_Visible = false;
            }
        } else {
            Disappear();
            m_Frame.ReleaseImage();
        }
        m_Caption = 0;
        return;
    }
    // A negative number acts as one above the table: nothing is loaded.
    m_Frame.ReleaseImage();
    // The old picture goes first; a number without a picture leaves the frame empty but is still
    // recorded as the caption.
    if (const char* image = GetCaptionImage(n)) m_Frame.LoadImage(image, true);
    m_Frame.SetPosition(kX, kY);
    m_Frame.SetAlpha(0);
    m_Fading = false;
    m_Visible = false;
    m_Caption = n;
}

void CAdvCaptionPart::Appear() {
    if (m_Caption == 0 || m_Visible) return;
    m_Visible = true;
    m_Fading = false;
    m_Frame.SetAlpha(256);
}

void CAdvCaptionPart::Disappear() {
    if (!m_Visible) return;
    m_Visible = false;
    m_Fading = false;
    m_Frame.SetAlpha(0);
}

void CAdvCaptionPart::Update() {
    if (m_Fading) {
        m_FadeAlpha -= 80;
        if (m_FadeAlpha > 256) m_FadeAlpha = 256;
        if (m_FadeAlpha <= 0) {
            m_Frame.SetAlpha(0);
            m_Fading = false;
            m_Frame.ReleaseImage();
        } else {
            m_Frame.SetAlpha(m_FadeAlpha);
        }
    }
    m_Frame.Update();
}

void CAdvIconBase::Show() {
    if (m_Visible) return;
    m_Visible = true;
    m_Cell = 0;
    m_Delay = 0;
    _SetCell(0);
    _SetAlpha(256);
}

void CAdvIconBase::Hide() {
    m_Visible = false;
    _SetAlpha(0);
}

void CAdvIconBase::Update() {
    // m_Delay counts to 2, so the cell moves every second update and wraps from 15 to 0, a full
    // turn in 32 updates.
    if (m_Visible && ++m_Delay >= 2) {
        m_Delay = 0;
        m_Cell = (m_Cell + 1) % kIconCells;
        _SetCell(m_Cell);
    }
    _UpdateParts();
}

CAdvWaitIcon::CAdvWaitIcon() {
    m_Sprite.Load("obj\\k_000_024.bmp", kIconCells, 1, true);
    m_Sprite.SetPosition(608, 424);
    m_Sprite.SetAlpha(0);
}

CAdvModeIcon::CAdvModeIcon() {
    // Only the third sprite gets a picture; all three are placed and start hidden.
    m_Sprites[2].Load("obj\\k_011_000.bmp", kIconCells, 1, true);
    for (CSprite& s : m_Sprites) {
        s.SetPosition(596, 410);
        s.SetAlpha(0);
        m_Widget.AddChild(&s);
    }
}
