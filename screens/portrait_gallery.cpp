/*
 * Runs the portrait gallery page of the extras menu in two modes. In browse mode, list buttons
 * choose one of the loaded gallery lists, page buttons choose a page of it, and a grid shows that
 * page's entries; a grid click opens the viewer for the chosen entry. The viewer adds an
 * animation, a control bar and the viewer buttons to the owner's root, and turns off the owner's
 * tabs and right-click closing. It handles speed, loop, variant cycling and closing itself until
 * CloseViewer or End removes it. Listener indices run menu buttons first, then page buttons from
 * kPageListenerBase, then viewer buttons from kViewerListenerBase, and OnButtonClickDone
 * dispatches on those ranges.
 */
#include "screens/portrait_gallery.h"

#include <algorithm>

#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "game/view_table.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "screens/mode_menu.h"

namespace {

constexpr int kHoverChannel = 41;
constexpr int kClickChannel = 42;
constexpr const char* kBastBackground = "obj\\e_000_010.bmp";
constexpr const char* kBarPicture = "obj\\h_000_000.bmp";
struct Place {
    int x, y;
};
constexpr Place kBastButtons[CBastViewScene::kButtonCount] = {{216, 32}, {316, 32}, {416, 32},
                                                              {516, 32}, {216, 54}, {565, 54}};
constexpr Place kBastPageButtons[CBastViewScene::kMaxPages] = {{316, 54}, {365, 54}, {416, 54}, {465, 54}, {516, 54}};
constexpr int kViewerButtonX[CBastViewScene::kViewerButtonCount] = {16, 65, 116, 165, 216, 265};
constexpr int kViewerButtonY = 456;
constexpr int kBarStripTop = 437;

// Loads a 1 x 3 strip, maps each button state to a row of it, places the button and wires up its
// listener.
void SetUpButton(CButton& button, const std::string& picture, int x, int y, CButtonListener* listener,
                 const int (&rows)[CButton::kStateCount]) {
    button.Load(picture, 1, 3, false);
    for (int state = 0; state < CButton::kStateCount; ++state) button.SetStateCell(state, 0, rows[state]);
    button.SetPosition(x, y);
    button.SetListener(listener);
}

constexpr int kMenuRows[CButton::kStateCount] = {0, 1, 2, 0, 2, 2};
// Viewer buttons differ from menu buttons only in state 3, which shows row 2 instead of row 0.
constexpr int kViewerRows[CButton::kStateCount] = {0, 1, 2, 2, 2, 2};

// Builds the name from index + 1, so index 0 gives obj\h_000_001.bmp and index 5 gives
// obj\h_000_006.bmp; the pattern holds while index + 1 is a single digit.
std::string ViewerButtonPicture(int index) { return "obj\\h_000_00" + std::to_string(index + 1) + ".bmp"; }

}  // namespace

CBastViewScene::CBastViewScene(std::unique_ptr<CAnimeObject> anime) : m_Anime(std::move(anime)) {
    // Without an injected animation a default CAnimeObject is made, so m_Anime is never null after
    // construction.
    if (!m_Anime) m_Anime = std::make_unique<CAnimeObject>();
    for (int i = 0; i < kViewerButtonCount; ++i) {
        auto& button = m_ViewerButtons[static_cast<std::size_t>(i)];
        // The loop button toggles and the close button keeps a state; the rest are plain effect
        // buttons.
        if (i == kLoopButton)
            button = std::make_unique<CEffectToggleButton>();
        else if (i == kCloseButton)
            button = std::make_unique<CEffectStateButton>();
        else
            button = std::make_unique<CEffectButton>();
    }
    for (int i = 0; i < kListenerCount; ++i)
        m_Listeners.push_back(std::make_unique<CIndexedListener<CBastViewScene>>(this, i));
}

CBastViewScene::~CBastViewScene() {
    for (auto& button : m_Buttons) button.SetListener(nullptr);
    for (auto& button : m_PageButtons) button.SetListener(nullptr);
    for (auto& button : m_ViewerButtons) button->SetListener(nullptr);
}

CGameApp* CBastViewScene::_Game() const { return m_Owner ? m_Owner->GetGame() : nullptr; }

void CBastViewScene::_StartTransition(int frames) {
    if (CGameApp* game = _Game(); game && game->GetSceneManager()) game->GetSceneManager()->StartTransition(2, frames);
}

void CBastViewScene::LoadDefinitions() {
    // Without a game the lists load with null globals; every list is capped at kMaxFiles entries.
    CGameApp* game = _Game();
    const CGlobalVariables* globals = game ? game->GetGlobalVariables() : nullptr;
    for (int k = 0; k < kListCount; ++k)
        m_Lists[static_cast<std::size_t>(k)] = LoadGalleryList(kPortraitViews[k], globals, kMaxFiles);
}

const GalleryEntry* CBastViewScene::_Entry(int list, int entry) const {
    if (list < 0 || list >= kListCount) return nullptr;
    return GalleryEntryAt(m_Lists[static_cast<std::size_t>(list)], entry);
}

void CBastViewScene::Start(CSurfaceBase*) {
    if (!m_Owner) return;
    // Lists are reloaded on each Start, so the entries follow the current global variables.
    LoadDefinitions();
    ShowMenuBackground(m_Owner->GetBackground(), kGalleryBackground);
    m_Background.LoadImage(kBastBackground, false);
    m_Background.SetPosition(8, 0);
    for (int i = 0; i < kButtonCount; ++i) {
        // Menu button i uses e_000_0 followed by 11 + i (for example, i = 2 gives
        // obj\e_000_013.bmp), except the leave button, which uses kGalleryLeave.
        const std::string picture = i == kLeaveButton ? std::string(kGalleryLeave)
                                                      : "obj\\e_000_0" + std::to_string(11 + i) + ".bmp";
        SetUpButton(GetButton(i), picture, kBastButtons[i].x, kBastButtons[i].y,
                    m_Listeners[static_cast<std::size_t>(i)].get(), kMenuRows);
    }
    for (int i = 0; i < kMaxPages; ++i) {
        SetUpButton(GetPageButton(i), GalleryPageButtonPicture(i), kBastPageButtons[i].x, kBastPageButtons[i].y,
                    m_Listeners[static_cast<std::size_t>(kPageListenerBase + i)].get(), kMenuRows);
        // Page buttons start at alpha 0 until ShowPage passes them to ShowGalleryPageButtons.
        GetPageButton(i).SetAlpha(0);
    }
    // The bar and the viewer buttons are prepared here but join the root only in OpenViewer.
    m_Bar.LoadImage(kBarPicture, false);
    m_Bar.SetPosition(16, 440);
    for (int i = 0; i < kViewerButtonCount; ++i)
        SetUpButton(GetViewerButton(i), ViewerButtonPicture(i), kViewerButtonX[i], kViewerButtonY,
                    m_Listeners[static_cast<std::size_t>(kViewerListenerBase + i)].get(), kViewerRows);
    m_Grid.SetGame(_Game());
    m_Grid.SetListener(this);
    CWidget& root = m_Owner->GetRoot();
    root.AddChild(&m_Background);
    for (auto& button : m_Buttons) root.AddChild(&button);
    for (auto& button : m_PageButtons) root.AddChild(&button);
    root.AddChild(&m_Grid);
    m_Added = true;
    // SelectList(0) runs after m_Added is set, turning the first list button on and showing its
    // page 0.
    SelectList(0);
    root.InvalidateAll();
}

void CBastViewScene::End(CSurfaceBase* target) {
    if (!m_Owner || !m_Added) return;
    m_Added = false;
    CWidget& root = m_Owner->GetRoot();
    // An open viewer is taken down as in CloseViewer, but without a transition, before the page's
    // own widgets leave the root.
    if (m_ViewerOpen) {
        root.RemoveChild(m_Anime.get());
        root.RemoveChild(&m_Bar);
        for (auto& button : m_ViewerButtons) root.RemoveChild(button.get());
        m_Anime->SetPlayMode(0);
        m_ViewerOpen = false;
        m_Owner->SetTabsActive(true);
        m_Owner->SetRightClickCloses(true);
    }
    root.RemoveChild(&m_Background);
    for (auto& button : m_Buttons) root.RemoveChild(&button);
    for (auto& button : m_PageButtons) root.RemoveChild(&button);
    root.RemoveChild(&m_Grid);
    if (target) root.DrawAll(target);
    // Start swapped in the gallery background; leaving puts the mode menu background back.
    ShowMenuBackground(m_Owner->GetBackground(), kModeMenuBackground);
    root.InvalidateAll();
}

void CBastViewScene::SelectList(int list) {
    // An out-of-range list changes nothing; otherwise the chosen list button is turned on and its
    // page 0 is shown.
    if (list < 0 || list >= kListCount) return;
    m_List = list;
    for (int k = 0; k < kListCount; ++k) {
        if (k == list)
            GetButton(k).SetOn();
        else
            GetButton(k).SetOff();
    }
    ShowPage(0);
}

void CBastViewScene::ShowPageButtons(int page) {
    const int pages = GalleryPageCount(m_Lists[static_cast<std::size_t>(m_List)].size(), kMaxPages);
    ShowGalleryPageButtons(m_PageButtons, pages, page);
}

void CBastViewScene::ShowPage(int page) {
    // m_Page is what OnEntryClick uses to turn a grid place into an entry index.
    m_Page = page;
    ShowPageButtons(page);
    ShowGalleryPage(m_Grid, m_Lists[static_cast<std::size_t>(m_List)], page);
}

void CBastViewScene::_LoadVariant(const std::string& file) {
    m_Anime->LoadDefinition(file);
    m_Anime->SetPosition(0, 0);
    m_Anime->SetAlpha(256);
}

void CBastViewScene::ApplyMode() {
    const int speed = kPortraitSpeeds[m_SpeedMode & 3];
    // While playing, every speed mode, 3 included, only sets the speed and play mode; mode 3 stops
    // the animation (play mode 0) only once it is no longer playing.
    if (m_Anime->IsPlaying()) {
        m_Anime->SetSpeed(speed);
        // Looping: begin, then loop without end; otherwise finish through the exit.
        m_Anime->SetPlayMode(m_Loop ? 2 : 3);
    } else if (m_SpeedMode == 3) {
        m_Anime->SetPlayMode(0);
    } else {
        // A stopped or freshly loaded animation starts at the chosen speed:
        // nothing else would ever start it, and the viewer would show only
        // the still picture (looping as the loop button says, else once).
        m_Anime->SetSpeed(speed);
        m_Anime->SetPlayMode(m_Loop ? 2 : 1);
    }
    // Only the viewer button of the current speed mode is turned on, found through
    // kPortraitModeButtons.
    for (int mode = 0; mode < 4; ++mode) {
        CButton& button = GetViewerButton(kPortraitModeButtons[mode]);
        if (mode == m_SpeedMode)
            button.SetOn();
        else
            button.SetOff();
    }
    if (m_Loop)
        GetViewerButton(kLoopButton).SetOn();
    else
        GetViewerButton(kLoopButton).SetOff();
}

void CBastViewScene::ApplyViewerButton(int button) {
    // Viewer buttons 0, 1, 2 and 4 choose speed modes 2, 1, 0 and 3; button 3 flips looping and
    // button 5 closes.
    switch (button) {
        case 0: m_SpeedMode = 2; break;
        case 1: m_SpeedMode = 1; break;
        case 2: m_SpeedMode = 0; break;
        case 3: m_Loop = !m_Loop; break;
        case 4: m_SpeedMode = 3; break;
        case 5:
            CloseViewer();
            _StartTransition(10);
            return;
        default: return;
    }
    ApplyMode();
}

void CBastViewScene::OpenViewer(int list, int entry) {
    if (!m_Owner) return;
    // Each opening starts from the first file, speed mode 1, looping on and the bar at
    // kBarStartAlpha, and takes right-click handling from the owner for this page.
    m_Owner->SetTabsActive(false);
    m_CloseRequest = false;
    m_ViewerList = list;
    m_ViewerEntry = entry;
    m_Variant = 0;
    m_BarAlpha = kBarStartAlpha;
    m_SpeedMode = 1;
    m_Loop = true;
    m_ViewerOpen = true;
    m_Owner->SetRightClickCloses(false);
    const GalleryEntry* record = _Entry(list, entry);
    // With no record or no files, no definition is loaded and the animation keeps whatever it last
    // held.
    if (record && !record->files.empty()) _LoadVariant(record->files[0]);
    CWidget& root = m_Owner->GetRoot();
    root.AddChild(m_Anime.get());
    root.AddChild(&m_Bar);
    m_Bar.SetAlpha(256);
    for (auto& button : m_ViewerButtons) {
        root.AddChild(button.get());
        button->SetAlpha(256);
    }
    ApplyMode();
    _StartTransition(10);
}

void CBastViewScene::CloseViewer() {
    if (!m_Owner) return;
    m_Owner->SetTabsActive(true);
    // Undoes OpenViewer: the owner's tabs come back on, the viewer widgets are removed, the
    // animation stops, and right-click closing returns to the owner last.
    m_ViewerOpen = false;
    CWidget& root = m_Owner->GetRoot();
    root.RemoveChild(m_Anime.get());
    root.RemoveChild(&m_Bar);
    for (auto& button : m_ViewerButtons) root.RemoveChild(button.get());
    m_Anime->SetPlayMode(0);
    root.InvalidateAll();
    _StartTransition(10);
    m_Owner->SetRightClickCloses(true);
}

void CBastViewScene::Update(CSurfaceBase*) {
    CGameApp* game = _Game();
    if (!game) return;
    CInputBase* input = game->GetInput();
    const bool clicked = input && input->GetButtonState(VK_LBUTTON) == 1;
    int x = 0, y = 0;
    game->GetPointer(x, y);
    if (!m_ViewerOpen) {
        m_Grid.HitTest(x, y, clicked);
        for (auto& button : m_Buttons) button.HitTest(x, y, clicked);
        for (auto& button : m_PageButtons) button.HitTest(x, y, clicked);
        return;
    }
    // The control bar shows while the pointer is in the bottom strip and fades
    // otherwise; it starts high so that it stays a while after opening.
    if (y > kBarStripTop) {
        m_BarAlpha += 48;
        if (m_BarAlpha > 255) m_BarAlpha = 256;
    } else {
        // From 256, the bar fades to 0 in six frames outside the strip (208, 160, 112, 64, 16, 0).
        // From 0 it returns in six frames inside the strip, with the last step clamping 288 to
        // 256.
        m_BarAlpha = std::max(m_BarAlpha - 48, 0);
    }
    // A start value above 256 keeps the bar fully shown while it counts down.
    const int alpha = std::min(m_BarAlpha, 256);
    m_Bar.SetAlpha(alpha);
    for (auto& button : m_ViewerButtons) button->SetAlpha(alpha);
    // A non-looping animation that has finished switches to speed mode 3, so the mode-3 button
    // shows on.
    if (!m_Loop && !m_Anime->IsPlaying() && m_SpeedMode != 3) {
        m_SpeedMode = 3;
        ApplyMode();
    }
    bool overButton = false;
    for (auto& button : m_ViewerButtons) {
        button->HitTest(x, y, clicked);
        // overButton records whether the pointer is on any viewer button, so a click there is not
        // also taken as a variant change.
        overButton = overButton || button->IsMouseOver();
    }
    if (!m_ViewerOpen) return;  // a viewer button closed it
    if (clicked && !overButton) {
        const GalleryEntry* record = _Entry(m_ViewerList, m_ViewerEntry);
        // Only entries with more than one unlocked file cycle; with three unlocked, m_Variant goes
        // 0, 1, 2, 0. The early return also skips the right-click check for this frame.
        if (!record || record->GetUnlocked() <= 1) return;
        m_Variant = (m_Variant + 1) % record->GetUnlocked();
        _LoadVariant(record->files[static_cast<std::size_t>(m_Variant)]);
        ApplyMode();
        _StartTransition(5);
        return;
    }
    // The close button's finished click only sets m_CloseRequest; the viewer actually closes here,
    // as it does on a new right click.
    if ((input && input->GetButtonState(VK_RBUTTON) == 1) || m_CloseRequest) {
        CloseViewer();
        _StartTransition(10);
    }
}

void CBastViewScene::OnButtonHover(int) {
    if (CGameApp* game = _Game(); game && game->GetSoundManager()) game->GetSoundManager()->PlayLevels(kHoverChannel, false);
}

void CBastViewScene::OnButtonClick(int index) {
    CGameApp* game = _Game();
    if (!game) return;
    // Every click blocks input for five frames and plays the click sound; the loop button also
    // toggles here, at click time.
    if (CInputBase* input = game->GetInput()) input->BlockFrames(5);
    if (game->GetSoundManager()) game->GetSoundManager()->PlayLevels(kClickChannel, false);
    if (index == kViewerListenerBase + kLoopButton) ApplyViewerButton(kLoopButton);
}

void CBastViewScene::OnButtonClickDone(int index) {
    CGameApp* game = _Game();
    if (!game) return;
    if (index == kLeaveButton) {
        // The leave button is updated, and the whole root is drawn and presented, before the
        // 20-frame transition and the return to the previous scene.
        GetButton(kLeaveButton).Update();
        if (CSurfaceBase* target = game->GetDrawTarget(); target && m_Owner) m_Owner->GetRoot().DrawAll(target);
        game->Present();
        _StartTransition(20);
        if (game->GetSceneSwitcher()) game->GetSceneSwitcher()->ReturnScene();
    } else if (index < kButtonCount) {
        SelectList(index);
    } else if (index < kViewerListenerBase) {
        ShowPage(index - kPageListenerBase);
    } else {
        const int button = index - kViewerListenerBase;
        if (button == kCloseButton) {
            m_CloseRequest = true;
        } else if (button == kLoopButton) {
            if (game->GetSoundManager()) game->GetSoundManager()->PlayLevels(kClickChannel, false);
            ApplyViewerButton(kLoopButton);
        } else {
            ApplyViewerButton(button);
        }
    }
}

void CBastViewScene::OnEntryClick(int place) {
    // Nine places per page: place 4 on page 2 opens entry 22.
    OpenViewer(m_List, place + 9 * m_Page);
    _StartTransition(10);
}
