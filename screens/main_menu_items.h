// The column of main-menu buttons: a main group and an extras group that
// replaces it, sliding in from the left with the panel behind them. Without
// the system-voice data only three buttons exist.
#pragma once

#include <array>
#include <memory>

#include "engine/tween.h"
#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "screens/mode_menu_page.h"

class CMainMenuScene;

enum class EMainMenuAction {
    kNewGame,
    kContinue,
    kCall,         // call a screen
    kDictionary,   // clear the dictionary's entry values, call screen 6
    kShowExtras,
    kShowMain,
    kQuit,
};

struct MainMenuButton {
    const char* image;
    int x, y;
    bool extras;  // of the extras group
    int voice;    // system voice number, 0 none
    bool clickSound;
    EMainMenuAction action;
    int screen;
};
inline constexpr int kMainMenuButtonCount = 13;
inline constexpr MainMenuButton kMainMenuButtons[kMainMenuButtonCount] = {
    {"obj\\c_000_003.bmp", 24, 96, false, 10, false, EMainMenuAction::kNewGame, 0},
    {"obj\\c_000_004.bmp", 24, 144, false, 11, false, EMainMenuAction::kCall, 8},
    {"obj\\c_000_005.bmp", 24, 192, false, 12, false, EMainMenuAction::kContinue, 0},
    {"obj\\c_001_000.bmp", 24, 240, false, 0, true, EMainMenuAction::kShowExtras, 0},
    {"obj\\c_001_001.bmp", 24, 288, false, 0, true, EMainMenuAction::kDictionary, 6},
    {"obj\\c_000_010.bmp", 24, 336, false, 17, false, EMainMenuAction::kCall, 15},
    {"obj\\c_000_011.bmp", 24, 384, false, 18, false, EMainMenuAction::kQuit, 0},
    {"obj\\c_000_006.bmp", 24, 96, true, 13, false, EMainMenuAction::kCall, 11},
    {"obj\\c_000_007.bmp", 24, 144, true, 14, false, EMainMenuAction::kCall, 12},
    {"obj\\c_000_008.bmp", 24, 192, true, 15, false, EMainMenuAction::kCall, 13},
    {"obj\\c_000_009.bmp", 24, 240, true, 16, false, EMainMenuAction::kCall, 14},
    {"obj\\c_002_000.bmp", 24, 288, true, 0, false, EMainMenuAction::kCall, 16},
    {"obj\\c_001_002.bmp", 24, 336, true, 0, true, EMainMenuAction::kShowMain, 0},
};
// The menu without the system-voice data: three buttons on the first rows.
inline constexpr int kReducedMenuButtonCount = 3;
inline constexpr MainMenuButton kReducedMenuButtons[kReducedMenuButtonCount] = {
    {"obj\\c_002_000.bmp", 24, 96, false, 0, false, EMainMenuAction::kCall, 16},
    {"obj\\c_000_010.bmp", 24, 144, false, 17, false, EMainMenuAction::kCall, 15},
    {"obj\\c_000_011.bmp", 24, 192, false, 18, false, EMainMenuAction::kQuit, 0},
};
inline constexpr const char* kMainMenuBackground = "obj\\c_000_000.bmp";
inline constexpr const char* kMainMenuPanel = "obj\\c_000_002.bmp";

class CMainMenuItems {
public:
    explicit CMainMenuItems(CMainMenuScene* owner);
    ~CMainMenuItems();
    CMainMenuItems(const CMainMenuItems&) = delete;
    CMainMenuItems& operator=(const CMainMenuItems&) = delete;

    void Start();
    void Update();
    void ShowGroup(bool extras);
    void PrepareSlide();

    // Button listeners.
    void OnButtonClick(int index);
    void OnButtonClickDone(int index);
    void OnButtonHover(int index);

    // The first button in a pressed state, or -1.
    int FindClicked();
    // The table entry of a button in this configuration (null for none).
    const MainMenuButton* GetEntry(int index) const;
    bool IsFullMenu() const { return m_Full; }
    bool IsSliding() const { return m_Sliding; }
    bool IsExtrasShown() const { return m_SubMenu != 0; }
    CButton& GetButton(int index) { return m_Buttons[static_cast<std::size_t>(index)]; }
    CFrameWidget& GetFrame() { return m_Frame; }

private:
    void _Slide();
    void _DisableContinueIfNoGame();

    CMainMenuScene* m_Owner;
    bool m_Full = true;
    bool m_Sliding = false;
    int m_SlidePhase = 0;
    CNegQuadTween m_FrameSlide;
    std::array<CNegQuadTween, kMainMenuButtonCount> m_ButtonSlides;
    CFrameWidget m_Frame;
    std::array<CEffectStateButton, kMainMenuButtonCount> m_Buttons;
    std::array<std::unique_ptr<CIndexedListener<CMainMenuItems>>, kMainMenuButtonCount> m_Listeners;
    int m_SubMenu = 0;
};
