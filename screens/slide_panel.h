// The sliding picture panel of the character room ("obj\r_001_001.bmp", a
// 384-pixel-high part that slides open), held by value by the character layer:
// built with it, updated once per layer update after loading, drawn as a child
// of the layer's widget and destroyed with it. Until the panel's own issue
// lands it draws nothing.
#pragma once

#include "graphics/display_part.h"

class CSlidePanel : public CDisplayPart {
public:
    CSlidePanel() = default;
    ~CSlidePanel() override = default;
    CSlidePanel(const CSlidePanel&) = delete;
    CSlidePanel& operator=(const CSlidePanel&) = delete;

    void Update() override {}
    void Draw(CSurfaceBase*, int, int, int, int) override {}
    void DrawAll(CSurfaceBase*) override {}
    int GetDirtyRectCount() override { return 0; }
    void GetDirtyRect(RECT& rect, int) override { rect = RECT{}; }

    // Starts the slide; nothing when already open.
    virtual void Open() { m_Open = true; }
    bool IsOpen() const { return m_Open; }

private:
    bool m_Open = false;
};
