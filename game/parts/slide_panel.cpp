/*
 * Plays the bonus notice at the bottom of the screen as a state machine driven by Update. Open
 * loads the band, notice and flash pictures into the widget and starts phase 0; phases 0 to 5 roll
 * the band open, slide the notice in, flash it, rest, slide it out and roll the band closed, after
 * which _Close releases everything. m_State marks running and m_Phase the step; tweens carry the
 * moving values between frames.
 */
#include "game/parts/slide_panel.h"

namespace {
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr RECT kPanelArea{0, 380, 640, 480};
}  // namespace

CSlidePanel::~CSlidePanel() { m_Widget.RemoveAllChildren(); }

void CSlidePanel::SetClipRect(int left, int top, int right, int bottom) {
    for (CFrameWidget* w : {&m_Band, &m_Notice, &m_Flash}) w->SetClipRect(left, top, right, bottom);
}

// The panel's place is fixed, so positioning is ignored.
void CSlidePanel::SetPosition(int, int) {}

// Only the band takes the alpha; the notice and flash alphas are driven by the phases.
void CSlidePanel::SetAlpha(int alpha) { m_Band.SetAlpha(alpha); }

void CSlidePanel::_LoadNotice() {
    m_Notice.LoadImage(kSlideNoticeImage, false);
    // The flash is the notice picture filled white, so it matches the notice's size.
    m_Flash.LoadImage(kSlideNoticeImage, false);
    m_Flash.FillImage(kWhite);
}

void CSlidePanel::_SetBand(int inset) {
    m_Band.SetSourceRect(0, 0, m_BandW, m_BandH);
    // The inset trims top and bottom equally: a band 80 high with inset 40 gives top 424 and
    // bottom 424, an empty strip.
    m_Band.SetDestRect(0, kBandTop + inset, m_BandW, kBandTop + m_BandH - inset);
}

void CSlidePanel::Open() {
    if (m_State != 0) return;
    // Releasing and unparenting first leaves no earlier pictures or children behind.
    for (CFrameWidget* w : {&m_Band, &m_Notice, &m_Flash}) w->ReleaseImage();
    m_Widget.RemoveAllChildren();
    m_Widget.AddDirtyRect(kPanelArea.left, kPanelArea.top, kPanelArea.right, kPanelArea.bottom);
    m_Band.LoadImage(kSlideBandImage, false);
    _LoadNotice();
    m_Widget.AddChild(&m_Band);
    m_Widget.AddChild(&m_Notice);
    m_Widget.AddChild(&m_Flash);
    m_State = 1;
    m_Phase = 0;
    m_Band.GetImageSize(m_BandW, m_BandH);
    m_BandTween.Start(m_BandH / 2, 0, 4);
    // Starts at half the height, so the band opens from a zero-height line.
    _SetBand(m_BandH / 2);
    m_Band.SetAlpha(256);
    m_Notice.SetAlpha(0);
    m_Flash.SetAlpha(0);
}

void CSlidePanel::_Close() {
    for (CFrameWidget* w : {&m_Band, &m_Notice, &m_Flash}) w->ReleaseImage();
    m_Widget.RemoveAllChildren();
    // The panel area is marked so the removed band is erased on the next draw.
    m_Widget.AddDirtyRect(kPanelArea.left, kPanelArea.top, kPanelArea.right, kPanelArea.bottom);
    m_State = 0;
}

void CSlidePanel::Update() {
    if (m_State == 1) {
        int v = 0;
        int noticeW = 0, noticeH = 0;
        m_Notice.GetImageSize(noticeW, noticeH);
        switch (m_Phase) {
            case 0: {
                const bool done = m_BandTween.Next(v);
                if (!done) _SetBand(v);
                if (done) {
                    m_Phase = 1;
                    // The notice starts its own width left of the screen edge, fully hidden.
                    m_InTween.Start(-noticeW, kNoticeX, 6);
                    m_Notice.SetPosition(-noticeW, kNoticeY);
                    m_Notice.SetAlpha(256);
                }
                break;
            }
            case 1:
                if (m_InTween.Next(v)) {
                    m_Phase = 2;
                    m_Count = m_Blink = 0;
                } else {
                    m_Notice.SetPosition(v, kNoticeY);
                }
                break;
            case 2:
                ++m_Count;
                ++m_Blink;
                m_Notice.SetPosition(kNoticeX, kNoticeY);
                m_Flash.SetPosition(kNoticeX, kNoticeY);
                // Odd frames show the notice and even frames the white flash; after five frames
                // the notice stays shown.
                m_Notice.SetAlpha(m_Blink % 2 ? 256 : 0);
                m_Flash.SetAlpha(m_Blink % 2 ? 0 : 256);
                if (m_Count > 4) {
                    m_Notice.SetAlpha(256);
                    m_Flash.SetAlpha(0);
                    m_Phase = 3;
                    m_Count = 0;
                }
                break;
            case 3:
                // Rests until the ninth frame after the flash ends.
                if (++m_Count > 8) {
                    m_OutTween.Start(kNoticeX, kScreenWidth, 6);
                    m_Phase = 4;
                    m_Notice.SetAlpha(256);
                    m_Flash.SetAlpha(0);
                }
                break;
            case 4:
                if (m_OutTween.Next(v)) {
                    // The band tween runs in reverse, from open back to half the height.
                    m_BandTween.Start(0, m_BandH / 2, 4);
                    m_Phase = 5;
                } else {
                    m_Notice.SetPosition(v, kNoticeY);
                }
                break;
            case 5:
                if (m_BandTween.Next(v))
                    _Close();
                else
                    _SetBand(v);
                break;
            default:
                break;
        }
    }
    // The widget is updated every frame, running or not.
    m_Widget.Update();
}

void CSlidePanel::Draw(CSurfaceBase* target, int left, int top, int right, int bottom) {
    m_Widget.Draw(target, left, top, right, bottom);
}

void CSlidePanel::DrawAll(CSurfaceBase* target) {
    if (m_State == 1) {
        int x = 0, y = 0;
        m_Notice.GetPosition(x, y);
        // Position and alpha are saved before the reload and set again after it.
        const int notice = m_Notice.GetAlpha(), flash = m_Flash.GetAlpha();
        _LoadNotice();
        m_Notice.SetPosition(x, y);
        m_Flash.SetPosition(x, y);
        m_Notice.SetAlpha(notice);
        m_Flash.SetAlpha(flash);
    }
    m_Widget.DrawAll(target);
}
