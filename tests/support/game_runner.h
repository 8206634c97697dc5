// Runs the real game object headless over the sample game, one frame at a
// time. A private copy of the sample game (tests/support/sample_game_cache.h)
// is put into a fresh folder, which is the current folder while the runner
// lives. Inside Run the game's loop has begun (screen 1 is requested); the
// body scripts input and steps frames; afterwards the window is closed as a
// player closes it, the loop ends and the game object saves its files.
#pragma once

#include <functional>
#include <string>

#include "game/game_app.h"
#include "platform/wintypes.h"
#include "tests/support/temp_dir.h"

class CSceneSwitcher;

class CGameRunner {
public:
    // Copies the sample game into a new current folder.
    CGameRunner();
    ~CGameRunner();
    CGameRunner(const CGameRunner&) = delete;
    CGameRunner& operator=(const CGameRunner&) = delete;

    // Starts the program's application and game object and runs body inside.
    void Run(const std::function<void(CGameRunner&)>& body);

    // Runs count frames; false once the loop has stopped.
    bool Frame(int count = 1);
    // Runs frames until done() holds (at most limit); true when it did.
    bool FrameUntil(const std::function<bool()>& done, int limit = 300);
    // The screen the switcher shows (0 for none).
    int GetScreenId();
    // Frames until screen id is current (at most limit).
    bool WaitForScreen(int id, int limit = 120) {
        return FrameUntil([&] { return GetScreenId() == id; }, limit);
    }

    // The pointer in the 640x480 picture, and a left click where it is (seen
    // by the scenes a frame or two later, as the game's input is).
    void MoveMouse(int x, int y);
    void Click();
    void ClickAt(int x, int y);

    // Clicks every fourth frame until screen id is current (at most limit
    // frames): the way a player hurries through the boot screens.
    bool ClickUntil(int id, int limit = 240, int x = 320, int y = 300);

    // Closes the window with its close box, answering the question; runs
    // frames until the loop stops (true) or limit frames have passed.
    bool Close(int answer = IDYES, int limit = 10);
    bool IsStopped() const { return m_Stopped; }

    // Saves the back buffer under the test-picture folder; returns the host path.
    std::string SaveFrame(const std::string& name);

    CGameApp& Game() { return *m_Game; }
    CSceneSwitcher& Switcher();
    CTempFolder& Folder() { return m_Folder; }
    HWND GetHWnd();

private:
    CTempFolder m_Folder;
    CGameApp* m_Game = nullptr;
    bool m_Stopped = false;
};
