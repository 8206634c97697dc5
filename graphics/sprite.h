// A picture cut into a grid of equal cells, one of which is shown; it can
// cross-fade to another cell or lay another cell over the current one.
#pragma once

#include <string>

#include "graphics/frame_widget.h"

class CSprite : public CDisplayPart {
public:
    enum FadeMode { kNoFade = 0, kCrossFade = 1, kOverlay = 2 };

    CSprite() = default;

    void Update() override { m_Frame.Update(); }
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    void DrawAll(CSurfaceBase* target) override;
    int GetDirtyRectCount() override { return m_Frame.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Frame.GetDirtyRect(rect, index); }
    void SetClipRect(int left, int top, int right, int bottom) override {
        m_Frame.SetClipRect(left, top, right, bottom);
    }
    // Places one cell with its top-left corner at (x, y).
    void SetPosition(int x, int y) override;
    void SetAlpha(int alpha) override { m_Frame.SetAlpha(alpha); }
    void GetClipRect(RECT& rect) override { m_Frame.GetClipRect(rect); }
    void GetPosition(int& x, int& y) override { m_Frame.GetPosition(x, y); }
    int GetAlpha() override { return m_Frame.GetAlpha(); }

    // Both show cell (0, 0) at (0, 0); a grid of 0 counts as 1.
    virtual void SetImage(CSurfaceBase* image, int columns, int rows);
    virtual bool Load(const std::string& name, int columns, int rows, bool colorKey);
    virtual void ReleaseImage() { m_Frame.ReleaseImage(); }
    virtual void SetCell(int column, int row);
    virtual void SetDestRect(int left, int top, int right, int bottom) {
        m_Frame.SetDestRect(left, top, right, bottom);
    }
    // Level 0..256 of the fade cell.
    virtual void StartCellFade(int column, int row, int level);
    virtual void StartCellOverlay(int column, int row, int level);
    virtual void StopCellFade();
    virtual void GetGrid(int& columns, int& rows) {
        columns = m_Columns;
        rows = m_Rows;
    }
    virtual void GetCell(int& column, int& row) {
        column = m_Column;
        row = m_Row;
    }
    virtual void GetDestRect(RECT& rect) { m_Frame.GetDestRect(rect); }
    // The size of the shown part of the image.
    virtual void GetCellSize(int& width, int& height);
    // The frame widget when its image exists and is valid, else null.
    virtual CFrameWidget* GetLoadedFrame();

    int GetFadeMode() const { return m_FadeMode; }

private:
    void _AfterImage(int columns, int rows);
    void _TouchDest();
    template <class DrawFn>
    void _DrawFaded(DrawFn draw);

    CFrameWidget m_Frame;
    int m_Columns = 1;
    int m_Rows = 1;
    int m_Column = 0;
    int m_Row = 0;
    int m_FadeMode = kNoFade;
    int m_FadeLevel = 0;
    int m_FadeColumn = 0;
    int m_FadeRow = 0;
};
