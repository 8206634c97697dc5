// Runs real scenes headless, one frame at a time: inside a test application it
// sets up the display (back buffer), the input, a scene switcher over the test's
// factory and a scene manager. Each frame, as the game's loop does, polls the
// input, steps the clock by one frame, updates and draws the scenes, presents
// the back buffer and hands out one window message (so a scripted click is seen
// a frame or two later). The mouse is scripted; frames can be saved as BMP.
#pragma once

#include <memory>
#include <string>

#include "engine/wait_timer.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "tests/support/test_app.h"

class CSceneRunner {
public:
    static constexpr unsigned kFrameMilliseconds = 33;

    // Call inside a CTestApp body; the factory is not owned.
    CSceneRunner(CTestApp& app, CSceneFactory* factory);
    ~CSceneRunner();
    CSceneRunner(const CSceneRunner&) = delete;
    CSceneRunner& operator=(const CSceneRunner&) = delete;

    // Runs count frames.
    void Frame(int count = 1);
    // Runs frames until done() holds (at most limit); true when it did.
    template <class Done>
    bool FrameUntil(Done done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // The pointer, in client coordinates of the 640x480 picture.
    void MoveMouse(int x, int y);
    // A left click where the pointer is: down and up before the next frame.
    void Click();
    void ClickAt(int x, int y) {
        MoveMouse(x, y);
        Click();
    }
    // Where the pointer is, and whether the left button went down since the
    // previous frame: what a scene passes to its buttons' hit tests.
    void GetMouse(int& x, int& y);
    bool WasClicked();

    // Saves the back buffer under the test-picture folder; returns the host path.
    std::string SaveFrame(const std::string& name);

    CTestApp& GetApp() { return m_App; }
    CScreen& GetScreen() { return *m_Screen; }
    CSurface* GetBackBuffer() { return m_Screen->GetBackBuffer(); }
    CSceneSwitcher& GetSwitcher() { return *m_Switcher; }
    CSceneManager& GetManager() { return *m_Manager; }
    CInputBase& GetInput() { return *m_Input; }
    int GetFrameCount() const { return m_Frames; }

private:
    CTestApp& m_App;
    std::unique_ptr<CScreen> m_Screen;
    std::unique_ptr<CWaitTimer> m_Input;
    std::unique_ptr<CSceneSwitcher> m_Switcher;
    std::unique_ptr<CSceneManager> m_Manager;
    int m_Frames = 0;
};
