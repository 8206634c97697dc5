// The frame loop the game's main routine runs: pump, poll input, present at 30
// frames a second, with the window menu's commands and the switch between
// window and full screen.
#pragma once

#include "engine/message_handler.h"
#include "platform/wintypes.h"

class CAppBase;
class CScreen;

class CFrameLoop : public CMessageHandler {
public:
    explicit CFrameLoop(CAppBase* app);
    ~CFrameLoop() override;
    CFrameLoop(const CFrameLoop&) = delete;
    CFrameLoop& operator=(const CFrameLoop&) = delete;

    // Runs until the application stops; with frameLimit > 0 the window is
    // closed (and the close confirmed) after that many frames.
    void Run(int frameLimit);
    int GetFrameCount() const { return m_Frames; }

    LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    CAppBase* m_App;
    CScreen* m_Screen = nullptr;
    int m_Frames = 0;
};
