/*
 * Owns the game-wide services. The constructor builds each one through Make, which leaves it empty
 * if allocation fails, so most users check for null. BeginLoop creates the limiter, factory,
 * switcher and scene manager; IsLooping is true while the switcher exists. Step pumps one message,
 * polls input, updates scenes only while the window is active, and draws and presents on time.
 * EndLoop destroys the manager before the switcher. Free helpers at the end turn option and
 * save-state values into a display mode and channel volumes.
 */
#include "game/game_app.h"

#include <algorithm>
#include <new>

#include "engine/app_base.h"
#include "engine/app_interface.h"
#include "engine/app_manager.h"
#include "engine/app_window.h"
#include "engine/frame_limiter.h"
#include "engine/game_state.h"
#include "engine/global_variables.h"
#include "engine/mouse_position.h"
#include "engine/sound_manager.h"
#include "engine/wait_timer.h"
#include "game/parts/bonus_exporter.h"
#include "game/resources.h"
#include "game/settings_dialog.h"
#include "game/system_config.h"
#include "game/system_settings.h"
#include "graphics/mouse_cursor.h"
#include "graphics/scene.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "platform/direct_draw.h"
#include "platform/end_signals.h"
#include "platform/window.h"

// 0 means no frame limit, because Step's count is at least 1 when compared.
int CGameApp::s_FrameLimit = 0;
CGameApp::ScreenFactoryMaker CGameApp::s_ScreenFactoryMaker = nullptr;

namespace {

template <class T, class... Args>
std::unique_ptr<T> Make(Args&&... args) {
    // A member that cannot be made stays empty; the game runs without it.
    return std::unique_ptr<T>(new (std::nothrow) T(std::forward<Args>(args)...));
}

}  // namespace

CGameApp::CGameApp() {
    m_Screen = Make<CScreen>();
    m_Input = Make<CWaitTimer>();
    m_MousePosition = Make<CMousePosition>();
    m_SoundManager = Make<CSoundManager>();
    CAppManager::AddMessageHandler(this);
    // Records the registration so the destructor removes only a handler that was added.
    m_HandlerAdded = true;
    m_Cursor = Make<CMouseCursor>(kCursorImage, kCursorFrames);
    if (m_Cursor) m_Cursor->SetFrame(1);
    m_GameState = Make<CGameState>(kLiveStateName);
    m_GlobalVariables = Make<CGlobalVariables>();
    m_SystemConfig = Make<CSystemConfig>();
    // Options are loaded before BeginLoop reads them.
    if (m_SystemConfig) m_SystemConfig->Load();
    m_BonusExporter = Make<CBonusExporter>();
    if (m_BonusExporter) m_BonusExporter->SetOwner(this);
    // The view table gets the globals before its tables are loaded.
    m_ViewTable.SetGlobals(m_GlobalVariables.get());
    LoadViewTables();
}

CGameApp::~CGameApp() {
    // The loop ends first, so scenes end while the services still exist.
    if (IsLooping()) EndLoop();
    // The stores save as they go: options, global variables, the live state.
    m_SystemConfig.reset();
    m_GlobalVariables.reset();
    m_GameState.reset();
    m_Cursor.reset();
    m_BonusExporter.reset();
    if (m_HandlerAdded) CAppManager::RemoveMessageHandler(this);
    m_ViewTable.SetGlobals(nullptr);
    m_ViewTable.Clear();
    m_SoundManager.reset();
    m_MousePosition.reset();
    m_Input.reset();
    m_Screen.reset();
}

CInputBase* CGameApp::GetInput() const { return m_Input.get(); }

// A count of 15 is stored as 10 and -2 as 0.
void CGameApp::SetHeroineClicks(int count) { m_HeroineClicks = std::clamp(count, 0, kMaxHeroineClicks); }

void CGameApp::GetPointer(int& x, int& y) const {
    // The -999 values remain when there is no mouse-position object.
    x = y = -999;
    if (m_MousePosition) m_MousePosition->GetPosition(x, y);
}

void CGameApp::MainLoop() {
    BeginLoop();
    while (Step()) {
    }
    EndLoop();
}

void CGameApp::BeginLoop() {
    // A second BeginLoop, or one without a screen, does nothing.
    if (IsLooping() || !m_Screen) return;
    m_Frames = 0;
    m_Limiter = std::make_unique<CFrameLimiter>(kFramesPerSecond);
    // Without a maker the switcher gets a null factory.
    m_Factory = s_ScreenFactoryMaker ? s_ScreenFactoryMaker(this) : nullptr;
    m_Switcher = std::make_unique<CSceneSwitcher>(m_Factory.get());
    m_SceneManager = std::make_unique<CSceneManager>(m_Screen->GetBackBuffer(), m_Switcher.get());
    if (CSurfaceBase* target = GetDrawTarget()) target->Fill(0);
    MarkViewed(kTitleMusic);
    if (m_SoundManager)
        for (const SystemSound& sound : kSystemSounds) m_SoundManager->PlayFile(sound.channel, sound.name);
    // On the first start, the first-start flag and the movies option are set to 1 in both copies
    // and saved, so this runs once per options file.
    if (m_SystemConfig && m_SystemConfig->GetSaved(CSystemConfig::kFirstStartDone) == 0) {
        for (int index : {CSystemConfig::kFirstStartDone, CSystemConfig::kMovies}) {
            m_SystemConfig->SetSaved(index, 1);
            m_SystemConfig->SetWorking(index, 1);
        }
        m_SystemConfig->Save();
    }
    // Display mode and volumes are applied before screen 1 is requested.
    ApplyVolumes();
    m_Switcher->RequestScene(1);
}

bool CGameApp::Step() {
    if (!IsLooping() || !PumpMessage()) return false;
    if (m_Input) m_Input->Update();
    CAppInterface* app = GetApp();
    // Scene updates and drawing depend on whether the window is active in this frame; Present does
    // not.
    m_ActiveFrame = app && app->GetWindow() && app->GetWindow()->IsActive();
    m_Limiter->RestartFrameClock();
    if (m_ActiveFrame) m_SceneManager->Update();
    m_Limiter->GetFrameClock();
    if (m_Limiter->IsOnTime()) {
        if (m_ActiveFrame) m_SceneManager->Draw();
        Present();
    }
    m_Limiter->WaitFrame();
    // A frame limit reached or an end signal: the game ends as a confirmed
    // close ends it, without asking.
    if (++m_Frames == s_FrameLimit || IsEndSignalled()) EndApplication(app);
    return true;
}

void CGameApp::EndLoop() {
    if (!IsLooping()) return;
    // The manager ends and deletes the scenes while the switcher still exists.
    m_SceneManager.reset();
    // Full screen is left only after the scene manager is gone.
    if (m_Screen && m_Screen->GetMode() != 0) m_Screen->SetMode(0);
    m_Switcher.reset();
    m_Factory.reset();
    m_Limiter.reset();
}

CSurfaceBase* CGameApp::GetDrawTarget() {
    if (m_SceneManager) return m_SceneManager->GetDrawTarget();
    return m_Screen ? m_Screen->GetBackBuffer() : nullptr;
}

void CGameApp::Present() {
    if (!m_Screen) return;
    CSurface* back = m_Screen->GetBackBuffer();
    if (m_Cursor && m_MousePosition) {
        int x = 0, y = 0;
        m_MousePosition->GetPosition(x, y);
        m_Cursor->SetPosition(back, x, y);
        m_Cursor->Draw(back);
    }
    if (m_Screen->PresentAll()) {
        if (m_Cursor) m_Cursor->RestoreBackground(back);
    } else if (m_Switcher) {
        // Lost surfaces or a display change: the scene redraws everything.
        m_Switcher->Restore(GetDrawTarget());
    }
}

void CGameApp::ApplyVolumes() {
    if (m_SystemConfig) _ApplyVolumes(m_SystemConfig->GetSavedValues());
}

void CGameApp::ApplyWorkingVolumes() {
    // Channel volumes only. Applying the working display mode here as well
    // (and storing it in both copies, as ApplyVolumes does with the saved
    // one) would keep a depth the player never confirmed after Back and write
    // it to cfg.sav at exit; the display mode changes on confirm instead.
    if (m_SystemConfig && m_SoundManager && m_GameState)
        ApplyChannelVolumes(*m_SoundManager, *m_GameState, m_SystemConfig->GetWorkingValues());
}

void CGameApp::_ApplyVolumes(const std::int32_t* options) {
    // The display mode is applied before the channel volumes.
    _SetDisplayMode(DisplayModeOfOption(options[CSystemConfig::kDisplayMode]));
    if (m_SoundManager && m_GameState) ApplyChannelVolumes(*m_SoundManager, *m_GameState, options);
}

void CGameApp::_SetDisplayMode(int depth) {
    if (!m_Screen) return;
    // SetMode reports the depth actually reached, and that depth, not the requested one, goes into
    // both option copies.
    const int reached = m_Screen->SetMode(depth);
    if (m_SystemConfig) {
        m_SystemConfig->SetSaved(CSystemConfig::kDisplayMode, reached);
        m_SystemConfig->SetWorking(CSystemConfig::kDisplayMode, reached);
    }
}

int CGameApp::GetVoiceHeroine() const {
    if (!m_SystemConfig || !m_GlobalVariables) return 0;
    return VoiceHeroineOf(m_SystemConfig->GetSaved(CSystemConfig::kVoiceHeroine), *m_GlobalVariables);
}

void CGameApp::LoadViewTables() {
    m_ViewTable.Clear();
    m_ViewTable.Load();
}

void CGameApp::MarkViewed(std::string_view name) { m_ViewTable.MarkViewed(name); }

LRESULT CGameApp::OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND) {
        if (LOWORD(wParam) == IDM_EXIT) PostMessageA(hwnd, WM_CLOSE, 0, 0);
        if (LOWORD(wParam) == IDM_SYSTEM_SETTINGS)
            if (CSystemSettings* settings = GetSystemSettings()) RunSystemSettingsDialog(hwnd, *settings);
        return 0;
    }
    if (msg != WM_SYSCOMMAND || !m_Screen) return 0;
    const WPARAM command = wParam & 0xFFF0;
    // Maximising from window mode goes to the desktop's depth, and the options record it.
    if (command == SC_MAXIMIZE && m_Screen->GetMode() == 0) {
        _SetDisplayMode(GetScreenBitsPerPixel());
        return 1;
    }
    if (command == SC_RESTORE && m_Screen->GetMode() != 0) {
        CAppInterface* app = GetApp();
        // A restore while minimised is left unhandled.
        if (app && app->GetWindow() && app->GetWindow()->IsMinimized()) return 0;
        _SetDisplayMode(0);
        return 1;
    }
    return 0;
}

// 15 or -1 gives window mode 0.
int DisplayModeOfOption(std::int32_t value) { return (value == 16 || value == 24 || value == 32) ? value : 0; }

int ScaleChannelVolume(std::int32_t stateValue, std::int32_t percent) {
    // State value 80 with an option of 50 gives 40; a negative percent gives 0.
    const std::int64_t volume = static_cast<std::int64_t>(stateValue & 0x7FFF) * percent / 100;
    return static_cast<int>(std::clamp<std::int64_t>(volume, 0, 100));
}

void ApplyChannelVolumes(CSoundManagerBase& sound, const CGameState& state, const std::int32_t* options) {
    const std::int32_t music = options[CSystemConfig::kMusicVolume];
    const std::int32_t effects = options[CSystemConfig::kSoundVolume];
    const std::int32_t voice = options[CSystemConfig::kVoiceVolume];
    // Music uses values 20-29 for volume and 100-109 for pan, voice uses 40-49 and 80-89, effects
    // use 30-39 and 90-99.
    for (int i = 0; i <= 9; ++i) {
        sound.SetVolume(i, ScaleChannelVolume(state.GetValue(20 + i), music));
        sound.SetPanMode(i, state.GetValue(100 + i));
    }
    for (int i = 11; i <= 20; ++i) {
        sound.SetVolume(i, ScaleChannelVolume(state.GetValue(29 + i), voice));
        sound.SetPanMode(i, state.GetValue(69 + i));
    }
    for (int i = 21; i <= 30; ++i) {
        sound.SetVolume(i, ScaleChannelVolume(state.GetValue(9 + i), effects));
        sound.SetPanMode(i, state.GetValue(69 + i));
    }
    // Channels 31 to 50 take the option percent directly, limited to 0..100.
    auto percent = [](std::int32_t v) { return static_cast<int>(std::clamp<std::int32_t>(v, 0, 100)); };
    for (int i = 31; i <= 35; ++i) sound.SetVolume(i, percent(music));
    for (int i = 36; i <= 40; ++i) sound.SetVolume(i, percent(voice));
    for (int i = 41; i <= 50; ++i) sound.SetVolume(i, percent(effects));
}

int VoiceHeroineOf(std::int32_t option, const CGlobalVariables& globals) {
    if (option < 1 || option > 5) return 0;
    // The unlock flags are at 979, 995, 1011, 1027 and 1043; option 3 reads 1011.
    return globals.Get(979 + 16 * (option - 1)) != 0 ? option : 0;
}
