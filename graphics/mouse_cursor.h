// The cursor the player sees over the 640x480 picture: drawn in software onto
// the back buffer (the frames of its picture stacked vertically), with the area
// under it saved and put back after presentation. Outside the picture, and
// while the window is inactive, the host's cursor shows instead.
#pragma once

#include <memory>
#include <string>

#include "engine/message_handler.h"
#include "graphics/surface.h"

class CMouseCursor : public CMessageHandler {
public:
    // Hides the host cursor and loads the picture (colour-keyed); the current frame starts at 0.
    CMouseCursor(const std::string& imagePath, int frameCount = 1);
    ~CMouseCursor() override;
    CMouseCursor(const CMouseCursor&) = delete;
    CMouseCursor& operator=(const CMouseCursor&) = delete;

    // 1-based; 0 draws nothing. Clamped to 0..frame count.
    void SetFrame(int frame);
    int GetFrame() const { return m_Frame; }
    // A count of 0 acts as 1; the current frame is lowered to fit.
    void SetFrameCount(int count);
    RECT GetSourceRect();
    RECT GetDestRect();
    // Moves the cursor and saves the screen under it.
    void SetPosition(CSurfaceBase* screen, int x, int y);
    void Draw(CSurfaceBase* screen);
    void RestoreBackground(CSurfaceBase* screen);

    LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    bool IsSystemCursorShown() const { return m_SystemShown; }
    CSurface* GetImage() { return m_Image.get(); }

private:
    void _ShowSystemCursor(bool show);
    RECT _ClippedDest();

    std::unique_ptr<CSurface> m_Image;
    std::unique_ptr<CSurface> m_Background;
    int m_Frame = 0;
    int m_FrameCount = 1;
    int m_X = 0;
    int m_Y = 0;
    bool m_SystemShown = true;
    bool m_Active = true;
    int m_Width = 0;
    int m_Height = 0;
};
