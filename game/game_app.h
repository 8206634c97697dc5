// The one game object of a run. It owns every game-wide service (display,
// input, sound, cursor, save state, global variables, options, bonus exporter,
// view tables) for the whole run and runs the main loop: 30 frames a second
// over the scene manager, updating and drawing only while the window is active.
// Screens reach the services through their pointer to it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/message_handler.h"
#include "engine/program_base.h"
#include "game/view_table.h"
#include "platform/wintypes.h"

class CBonusExporter;
class CFrameLimiter;
class CGameState;
class CGlobalVariables;
class CInputBase;
class CMouseCursor;
class CMousePosition;
class CScreen;
class CSceneManager;
class CSceneSwitcher;
class CSceneFactory;
class CSoundManager;
class CSoundManagerBase;
class CSurfaceBase;
class CSystemConfig;
class CWaitTimer;

// The sounds the main loop registers on fixed channels at start, in order.
struct SystemSound {
    int channel;
    const char* name;
};
inline constexpr SystemSound kSystemSounds[] = {
    {35, "bgm\\bgm14davevud.ogg"}, {48, "se\\se_500.ogg"}, {41, "se\\se_233.ogg"},
    {42, "se\\se_234.ogg"},        {43, "se\\se_236.ogg"},
};
// The title music, marked as heard for the music gallery at start.
inline constexpr const char* kTitleMusic = "bgm\\bgm14davevud.ogg";
// The software cursor's picture: two frames stacked vertically.
inline constexpr const char* kCursorImage = "obj/m_000_000.bmp";
inline constexpr int kCursorFrames = 2;
// The live save state's file name inside "save".
inline constexpr const char* kLiveStateName = "save00.sav";

class CGameApp : public CProgramBase, public CMessageHandler {
public:
    static constexpr int kFramesPerSecond = 30;
    static constexpr int kMaxHeroineClicks = 10;

    CGameApp();
    ~CGameApp() override;
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    void Main() override { MainLoop(); }
    // Runs until the application stops.
    void MainLoop();
    // The loop cut in three for callers that step it themselves (tests, soak
    // runs): BeginLoop sets up the scenes and requests screen 1; each Step
    // pumps one message and runs one frame, false once the application stops;
    // EndLoop ends the scenes and leaves full screen.
    void BeginLoop();
    bool Step();
    void EndLoop();
    bool IsLooping() const { return m_Switcher != nullptr; }

    // The surface scenes draw into: the transition's new image while one is
    // started or running (a started one counts as running from here on), else
    // the back buffer.
    CSurfaceBase* GetDrawTarget();
    // The back buffer with the cursor drawn in, shown at once; a failed present
    // has the scenes redraw everything.
    void Present();
    // Display mode and channel volumes from the saved (or the working) options.
    void ApplyVolumes();
    void ApplyWorkingVolumes();
    // 1..5: the heroine whose system voices are used, when she is unlocked; else 0.
    int GetVoiceHeroine() const;
    // Reads the gallery definition files into the view table.
    void LoadViewTables();
    // Unlocks every gallery entry carrying name (linked names first).
    void MarkViewed(std::string_view name);

    // The window hook: the menu's two commands and the maximise and restore boxes.
    LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    CScreen* GetScreen() const { return m_Screen.get(); }
    CSceneManager* GetSceneManager() const { return m_SceneManager.get(); }
    // The scene switcher while the loop runs (null before and after).
    CSceneSwitcher* GetSceneSwitcher() const { return m_Switcher.get(); }
    CInputBase* GetInput() const;
    CMousePosition* GetMousePosition() const { return m_MousePosition.get(); }
    // The pointer in the logical picture; (-999, -999), off every control,
    // without a mouse.
    void GetPointer(int& x, int& y) const;
    CSoundManager* GetSoundManager() const { return m_SoundManager.get(); }
    CMouseCursor* GetCursor() const { return m_Cursor.get(); }
    CGameState* GetGameState() const { return m_GameState.get(); }
    CGlobalVariables* GetGlobalVariables() const { return m_GlobalVariables.get(); }
    CSystemConfig* GetSystemConfig() const { return m_SystemConfig.get(); }
    CBonusExporter* GetBonusExporter() const { return m_BonusExporter.get(); }
    CViewTable& GetViewTable() { return m_ViewTable; }
    CFrameLimiter* GetFrameLimiter() const { return m_Limiter.get(); }
    // Whether the window was active in the current frame.
    bool IsActiveFrame() const { return m_ActiveFrame; }
    int GetFrameCount() const { return m_Frames; }

    // The main menu's count of clicks on the heroine, 0..10 (kept inside on set).
    int GetHeroineClicks() const { return m_HeroineClicks; }
    void SetHeroineClicks(int count);

    // Runs may end after a number of frames, as a confirmed close ends them but
    // without the question (0: run until closed).
    static void SetFrameLimit(int frames) { s_FrameLimit = frames; }
    // Makes the factory of the top-level screens that each main loop runs on; the
    // program sets it at start (without one the loop shows no screen).
    using ScreenFactoryMaker = std::unique_ptr<CSceneFactory> (*)(CGameApp* game);
    static void SetScreenFactoryMaker(ScreenFactoryMaker maker) { s_ScreenFactoryMaker = maker; }

private:
    void _ApplyVolumes(const std::int32_t* options);
    void _SetDisplayMode(int depth);

    // In construction order; destroyed in the order the destructor gives.
    std::unique_ptr<CScreen> m_Screen;
    std::unique_ptr<CSceneManager> m_SceneManager;
    std::unique_ptr<CWaitTimer> m_Input;
    std::unique_ptr<CMousePosition> m_MousePosition;
    std::unique_ptr<CSoundManager> m_SoundManager;
    CViewTable m_ViewTable;
    bool m_HandlerAdded = false;
    std::unique_ptr<CMouseCursor> m_Cursor;
    std::unique_ptr<CGameState> m_GameState;
    std::unique_ptr<CGlobalVariables> m_GlobalVariables;
    std::unique_ptr<CSystemConfig> m_SystemConfig;
    std::unique_ptr<CBonusExporter> m_BonusExporter;

    // The loop's own objects, alive from BeginLoop to EndLoop.
    std::unique_ptr<CFrameLimiter> m_Limiter;
    std::unique_ptr<CSceneFactory> m_Factory;
    std::unique_ptr<CSceneSwitcher> m_Switcher;
    bool m_ActiveFrame = false;
    int m_Frames = 0;
    int m_HeroineClicks = 0;

    static int s_FrameLimit;
    static ScreenFactoryMaker s_ScreenFactoryMaker;
};

// Pure helpers of the loop, kept apart so that they can be checked alone.
// The display mode options value 0 asks for: 16, 24 or 32, anything else window mode (0).
int DisplayModeOfOption(std::int32_t value);
// A story channel's volume: the state's value without its loop bit, scaled by
// the options percentage, computed in 64 bits and kept to 0..100.
int ScaleChannelVolume(std::int32_t stateValue, std::int32_t percent);
// Sets every channel's volume and pan from the save-state values and the 50
// options values (channel 10 and 51 to 60 are left alone).
void ApplyChannelVolumes(CSoundManagerBase& sound, const CGameState& state, const std::int32_t* options);
// The voice heroine of options value 20 under the unlock flags of the globals.
int VoiceHeroineOf(std::int32_t option, const CGlobalVariables& globals);
