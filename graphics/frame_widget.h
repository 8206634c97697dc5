// One picture on the screen: the source rectangle of its image drawn into a
// destination rectangle (stretched when the sizes differ), clipped, at an
// opacity. The image is either borrowed from the caller or made and owned by the
// widget. With a flip sprite attached, the picture can be drawn turning as a card.
#pragma once

#include <memory>
#include <string>

#include "graphics/display_part.h"
#include "graphics/surface_base.h"
#include "graphics/update_region.h"

class CFlipSprite;

class CFrameWidget : public CDisplayPart {
public:
    CFrameWidget() = default;
    ~CFrameWidget() override;
    CFrameWidget(const CFrameWidget&) = delete;
    CFrameWidget& operator=(const CFrameWidget&) = delete;

    void Update() override {}
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    void DrawAll(CSurfaceBase* target) override;
    int GetDirtyRectCount() override { return m_Region.GetCount(); }
    void GetDirtyRect(RECT& rect, int index) override;
    void SetClipRect(int left, int top, int right, int bottom) override;
    // Places the whole image with its top-left corner at (x, y); needs an image.
    void SetPosition(int x, int y) override;
    // 0 draws nothing, 1 to 254 blend, 255 and 256 copy. Ends a flip.
    void SetAlpha(int alpha) override;
    void GetClipRect(RECT& rect) override { rect = m_Clip; }
    void GetPosition(int& x, int& y) override;
    int GetAlpha() override { return m_Alpha; }

    // Shows a borrowed image (not deleted by the widget).
    virtual void SetImage(CSurfaceBase* image);
    // Make an owned image: blank, or loaded from a picture file (false when it
    // does not load: the image then draws nothing). Like every new image it
    // starts unplaced and without a flip; the flip angle stays stored.
    virtual bool CreateImage(int width, int height);
    virtual bool LoadImage(const std::string& name, bool colorKey);
    virtual void ReleaseImage();
    virtual void FillImage(COLORREF color);
    virtual void SetDestRect(int left, int top, int right, int bottom);
    virtual void SetSourceRect(int left, int top, int right, int bottom);
    virtual void GetDestRect(RECT& rect) { rect = m_Dest; }
    virtual void GetSourceRect(RECT& rect) { rect = m_Source; }
    // 0, 0 without an image.
    virtual void GetImageSize(int& width, int& height);
    virtual bool IsFlipActive() { return m_FlipActive; }
    // The flip sprite is not owned.
    virtual void SetFlipSprite(CFlipSprite* flip);
    virtual void SetFlipAngle(int angle);
    virtual int GetFlipAngle() { return m_FlipAngle; }
    virtual CSurfaceBase* GetImage() { return m_Image; }

    // The own dirty rectangles.
    CUpdateRegion& GetRegion() { return m_Region; }
    bool IsImageBorrowed() const { return m_Borrowed; }

private:
    void _DrawImage(CSurfaceBase* target, const RECT& rect);
    // Drops the image (deleting an owned one) and resets the rectangles; the area
    // it covered is redrawn.
    void _DropImage();
    void _ResetRects();
    void _AddClipped(const RECT& rect);
    void _AddFlipBounds();

    CSurfaceBase* m_Image = nullptr;
    std::unique_ptr<CSurfaceBase> m_Owned;  // the image when the widget made it
    CUpdateRegion m_Region;
    RECT m_Source{};
    RECT m_Dest{};
    int m_Alpha = 256;
    RECT m_Clip = kScreenRect;
    bool m_FlipActive = false;
    CFlipSprite* m_Flip = nullptr;
    int m_FlipAngle = 0;
    bool m_Borrowed = false;
};
