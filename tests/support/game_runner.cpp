/*
 * Drives the game object one frame at a time inside the program's own application. Run wraps the
 * caller's body in a CRunnerApp whose Main makes the game, begins its loop, runs the body, closes
 * the window if the body has not stopped the loop, and ends the loop. Frame, FrameUntil,
 * ClickUntil and Close step that loop and share m_Stopped, which stays set once Step reports the
 * end. m_Game points at the game only while the body runs, so the stepping and screen members need
 * a Run in progress.
 */
#include "tests/support/game_runner.h"

#include <gtest/gtest.h>

#include "engine/app_manager.h"
#include "game/game_app_main.h"
#include "game/system_settings.h"
#include "graphics/blend_tables.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "platform/headless/headless_backend.h"
#include "platform/window.h"
#include "tests/support/sample_game_cache.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/test_app.h"

namespace {

// The program's own application, with the runner's body as its main routine.
class CRunnerApp : public CGameAppMain {
public:
    explicit CRunnerApp(std::function<void()> body) : m_Body(std::move(body)) {}
    void Main() override { m_Body(); }

private:
    std::function<void()> m_Body;
};

}  // namespace

CGameRunner::CGameRunner() { EXPECT_TRUE(CopySampleGame(m_Folder.GetPath())); }

CGameRunner::~CGameRunner() = default;

void CGameRunner::Run(const std::function<void(CGameRunner&)>& body) {
    ResetHeadlessDisplay();
    ResetEditionProbes();
    CBlendTables::BuildAll();
    m_Stopped = false;
    // As the program: the settings live around the game and save after it.
    CSystemSettings settings;
    // The game lives on this lambda's stack, so m_Game is cleared before the lambda returns.
    CRunnerApp app([&] {
        CGameApp game;
        m_Game = &game;
        game.BeginLoop();
        body(*this);
        // A body that already closed the window, or whose loop ended, is not closed a second time.
        if (!m_Stopped) {
            EXPECT_TRUE(Close());
        }
        game.EndLoop();
        m_Game = nullptr;
    });
    app.Run();
}

bool CGameRunner::Frame(int count) {
    for (int i = 0; i < count; ++i) {
        // Once stopped, Step is never called again and every later Frame returns false at once.
        if (m_Stopped || !m_Game->Step()) {
            m_Stopped = true;
            return false;
        }
    }
    return true;
}

bool CGameRunner::FrameUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        // The frame that stopped the loop may still have met the condition, so done() decides.
        if (!Frame()) return done();
    }
    return done();
}

int CGameRunner::GetScreenId() {
    CSceneSwitcher* switcher = m_Game ? m_Game->GetSceneSwitcher() : nullptr;
    return switcher ? switcher->GetCurrentId() : 0;
}

CSceneSwitcher& CGameRunner::Switcher() { return *m_Game->GetSceneSwitcher(); }

HWND CGameRunner::GetHWnd() { return CAppManager::GetHWnd(); }

void CGameRunner::MoveMouse(int x, int y) { Headless().MoveMouse(x, y); }

void CGameRunner::Click() { Headless().Click(1); }

void CGameRunner::ClickAt(int x, int y) {
    MoveMouse(x, y);
    Click();
}

bool CGameRunner::ClickUntil(int id, int limit, int x, int y) {
    // A click is three messages (move, down, up) and the loop hands out one
    // a frame: the next click waits until this one has gone through.
    for (int i = 0; i < limit; i += 4) {
        // limit counts frames, not clicks: with limit 240 and four frames per round, at most 60
        // clicks are made.
        if (GetScreenId() == id) return true;
        ClickAt(x, y);
        for (int f = 0; f < 4 && GetScreenId() != id; ++f)
            if (!Frame()) return false;
    }
    return GetScreenId() == id;
}

bool CGameRunner::Close(int answer, int limit) {
    // The answer is scripted before the close box is pressed, so the question the close raises
    // finds it waiting.
    GetHeadlessBackend()->ScriptMessageBox(answer);
    Headless().CloseButton();
    for (int i = 0; i < limit && !m_Stopped; ++i) Frame();
    return m_Stopped;
}

std::string CGameRunner::SaveFrame(const std::string& name) {
    const std::string path = pictures::GetPictureDir() + "/" + name + ".bmp";
    pictures::SaveBmp(*m_Game->GetScreen()->GetBackBuffer(), path);
    return path;
}
