// A trainee's window in the training scenes: a frame picture gives the
// window's size and shape (its alpha plane), and the parts added to the
// window are drawn, in window coordinates, into the window's own image, which
// is then drawn at the window's place. Parts sliding past the window's edges
// are cut off by it.
#pragma once

#include <memory>
#include <string>

#include "graphics/display_part.h"
#include "graphics/surface_base.h"
#include "graphics/update_region.h"
#include "graphics/widget.h"

class CTrainingPanel : public CDisplayPart {
public:
    CTrainingPanel() = default;
    ~CTrainingPanel() override = default;
    CTrainingPanel(const CTrainingPanel&) = delete;
    CTrainingPanel& operator=(const CTrainingPanel&) = delete;

    void Update() override { m_Inner.Update(); }
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    void DrawAll(CSurfaceBase* target) override;
    int GetDirtyRectCount() override;
    void GetDirtyRect(RECT& rect, int index) override;
    void SetPosition(int x, int y) override;
    void SetAlpha(int alpha) override;
    void GetPosition(int& x, int& y) override {
        x = m_X;
        y = m_Y;
    }
    int GetAlpha() override { return m_Alpha; }

    // Loads the frame picture and makes the window image at its size; false
    // when either fails (the window then draws nothing).
    bool SetFrameImage(const std::string& file);
    void AddChild(CDisplayPart* part) { m_Inner.AddChild(part); }
    CWidget& GetInner() { return m_Inner; }
    // The window's size (0, 0 without a frame).
    void GetSize(int& width, int& height) const {
        width = m_Width;
        height = m_Height;
    }
    RECT GetRect() const { return RECT{m_X, m_Y, m_X + m_Width, m_Y + m_Height}; }

private:
    void _Collect();
    void _Present(CSurfaceBase* target, const RECT& clip);

    std::unique_ptr<CSurfaceBase> m_Frame;
    std::unique_ptr<CSurfaceBase> m_Window;
    CWidget m_Inner;
    CUpdateRegion m_Region;
    int m_X = 0;
    int m_Y = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_Alpha = 256;
};
