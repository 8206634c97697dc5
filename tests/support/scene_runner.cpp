/*
 * Builds the pieces a headless scene test needs and drives them frame by frame in the game's own
 * loop order. The constructor makes the display before the manager, which draws into its back
 * buffer, and the destructor takes them down in reverse. Mouse input goes through the headless
 * window system, and frames are written out through the picture helpers.
 */
#include "tests/support/scene_runner.h"

#include <cstdint>

#include "engine/mouse_position.h"
#include "graphics/blend_tables.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/surface_pictures.h"

CSceneRunner::CSceneRunner(CTestApp& app, CSceneFactory* factory) : m_App(app) {
    // The game builds the blend tables at start-up.
    CBlendTables::BuildAll();
    m_Screen = std::make_unique<CScreen>();
    // Handles the window messages that making the screen queued, before the input and the scenes
    // exist.
    m_App.PumpAll();
    m_Input = std::make_unique<CWaitTimer>();
    m_Input->BlockFor(0);
    m_Switcher = std::make_unique<CSceneSwitcher>(factory);
    m_Manager = std::make_unique<CSceneManager>(m_Screen->GetBackBuffer(), m_Switcher.get());
}

CSceneRunner::~CSceneRunner() {
    // The manager ends the scenes before the switcher and the display go.
    m_Manager.reset();
    m_Switcher.reset();
    m_Input.reset();
    m_Screen.reset();
}

void CSceneRunner::Frame(int count) {
    // The game's order: poll, update, draw, present, then one window message.
    for (int i = 0; i < count; ++i) {
        m_Input->Update();
        if (CHeadlessBackend* backend = GetHeadlessBackend()) backend->AdvanceClock(kFrameMilliseconds);
        m_Manager->Update();
        m_Manager->Draw();
        m_Screen->PresentAll();
        m_App.PumpMessage();
        ++m_Frames;
    }
}

void CSceneRunner::MoveMouse(int x, int y) { Headless().MoveMouse(x, y); }

void CSceneRunner::Click() { Headless().Click(1); }

// The position comes packed, with x in the low 32 bits and y in the high 32 bits. Each half is
// read as signed, so an x of -5, packed as 0xFFFFFFFB, comes back as -5.
void CSceneRunner::GetMouse(int& x, int& y) {
    const std::uint64_t pos = GetCursorClientPos();
    x = static_cast<std::int32_t>(static_cast<std::uint32_t>(pos));
    y = static_cast<std::int32_t>(static_cast<std::uint32_t>(pos >> 32));
}

bool CSceneRunner::WasClicked() { return m_Input->GetButtonState(VK_LBUTTON) == 1; }

std::string CSceneRunner::SaveFrame(const std::string& name) {
    const std::string path = pictures::GetPictureDir() + "/" + name + ".bmp";
    pictures::SaveBmp(*GetBackBuffer(), path);
    return path;
}
