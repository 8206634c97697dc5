// The bonus panel: a band at the bottom of the screen rolls open, a notice
// picture slides in from the left, flashes, rests, slides out to the right,
// and the band rolls closed. The main menu and the character room open it when
// a bonus set was granted. Closed after construction; Open while it runs does
// nothing, and once closed it may be opened again.
#pragma once

#include "engine/tween.h"
#include "graphics/display_part.h"
#include "graphics/frame_widget.h"
#include "graphics/widget.h"

inline constexpr const char* kSlideBandImage = "obj\\r_001_000.bmp";
inline constexpr const char* kSlideNoticeImage = "obj\\r_001_001.bmp";

class CSlidePanel : public CDisplayPart {
public:
    // The band's top edge when open, and the notice's row and resting column.
    static constexpr int kBandTop = 384;
    static constexpr int kNoticeY = 392;
    static constexpr int kNoticeX = 120;

    CSlidePanel() = default;
    ~CSlidePanel() override;
    CSlidePanel(const CSlidePanel&) = delete;
    CSlidePanel& operator=(const CSlidePanel&) = delete;

    // One phase step while running, then the widget.
    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    // Reloads the notice pictures first while running, so lost surfaces come back.
    void DrawAll(CSurfaceBase* target) override;
    int GetDirtyRectCount() override { return m_Widget.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Widget.GetDirtyRect(rect, index); }
    void SetClipRect(int left, int top, int right, int bottom) override;
    void SetPosition(int x, int y) override;
    void SetAlpha(int alpha) override;
    void GetClipRect(RECT& rect) override { m_Widget.GetClipRect(rect); }
    void GetPosition(int& x, int& y) override { m_Widget.GetPosition(x, y); }
    int GetAlpha() override { return m_Widget.GetAlpha(); }

    // Starts the roll-open; nothing while already running.
    virtual void Open();
    bool IsOpen() const { return m_State != 0; }
    int GetPhase() const { return m_Phase; }

    CFrameWidget& GetBand() { return m_Band; }
    CFrameWidget& GetNotice() { return m_Notice; }
    CFrameWidget& GetFlash() { return m_Flash; }

private:
    void _LoadNotice();
    void _Close();
    void _SetBand(int inset);

    CWidget m_Widget;
    CFrameWidget m_Band;
    CFrameWidget m_Notice;
    CFrameWidget m_Flash;
    CTween m_BandTween;
    CNegQuadTween m_InTween;
    CQuadTween m_OutTween;
    int m_State = 0;
    int m_Phase = 0;
    int m_Count = 0;
    int m_Blink = 0;
    int m_BandW = 0;
    int m_BandH = 0;
};
