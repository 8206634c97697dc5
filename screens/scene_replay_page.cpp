/*
 * Runs the scene-replay gallery page. Start copies the live state into m_SavedState, reads the
 * four definition lists, places title, tabs, page buttons and grid on the owner's root and selects
 * list 0. Button events arrive through indexed listeners 0 to 11, and a grid click reaches
 * StartReplay through OnEntryClick. StartReplay resets the live state, sets the replay values and
 * hands over to a relay screen; the first Update after the replay copies m_SavedState back. End
 * copies it back too, removes the parts and restores the menu background.
 */
#include "screens/scene_replay_page.h"

#include <charconv>
#include <cstdio>

#include "engine/global_variables.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/sound_manager.h"
#include "engine/text_reader.h"
#include "game/adv_scene.h"
#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "game/text_history.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "screens/mode_menu.h"

namespace {

constexpr int kHoverChannel = 41;
constexpr int kClickChannel = 42;
// The strip row each button state shows: states 0, 3 and 5 use row 0, state 1 row 1, states 2 and
// 4 row 2.
constexpr int kButtonRows[CButton::kStateCount] = {0, 1, 2, 0, 2, 0};

struct SPart {
    const char* image;
    int x, y;
};
// Tab 2 has no picture and is placed at -500,-500, off the screen; index 4 is the back button at
// the right.
constexpr SPart kTabParts[CPlayViewScene::kTabs] = {
    {"obj\\e_000_002.bmp", 216, 32}, {"obj\\e_000_003.bmp", 316, 32}, {nullptr, -500, -500},
    {"obj\\e_000_005.bmp", 416, 32}, {"obj\\d_000_018.bmp", 565, 54},
};
constexpr int kPageButtonX[CPlayViewScene::kPageButtons] = {216, 265, 316, 365, 416, 465, 516};
constexpr int kPageButtonY = 54;

// The picture is cut into one column of three rows, one row per look.
void LoadStrip(CButton& button, const std::string& image) {
    button.Load(image, 1, 3, false);
    for (int state = 0; state < CButton::kStateCount; ++state) button.SetStateCell(state, 0, kButtonRows[state]);
}

}  // namespace

// A leading '+' is skipped because from_chars rejects it: "+12" gives 12, "" or "x" gives
// previous, and "12a" gives 12 since trailing characters are not checked.
int ReadPlayViewNumber(const std::string& field, int previous) {
    int value = 0;
    const char* begin = field.data();
    const char* end = begin + field.size();
    if (begin != end && *begin == '+') ++begin;
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() ? value : previous;
}

CPlayViewScene::CPlayViewScene() {
    // Holds a copy of the live state while the page is open and during a replay.
    m_SavedState = std::make_unique<CGameState>("save99.sav");
    for (int i = 0; i < kTabs + kPageButtons; ++i)
        m_Listeners[static_cast<std::size_t>(i)] = std::make_unique<CIndexedListener<CPlayViewScene>>(this, i);
}

CPlayViewScene::~CPlayViewScene() {
    // The buttons drop their listener pointers before the listener objects are freed.
    for (auto& tab : m_Tabs) tab.SetListener(nullptr);
    for (auto& button : m_PageButtons) button.SetListener(nullptr);
    m_Grid.SetListener(nullptr);
    for (auto& listener : m_Listeners) listener.reset();
    m_SavedState.reset();  // writes "save\save99.sav"
}

CGameApp* CPlayViewScene::_Game() const { return m_Owner ? m_Owner->GetGame() : nullptr; }

// Rounds up: 19 entries at nine per page give 2 + 1 = 3 pages; more than seven pages give 0, so no
// page button is shown.
int CPlayViewScene::PageCount(int count) {
    const int pages = count / kPerPage + (count % kPerPage != 0 ? 1 : 0);
    return pages > kPageButtons ? 0 : pages;
}

void CPlayViewScene::LoadDefinitions() {
    for (auto& list : m_Lists) list.clear();
    // A number field that is not a number keeps the one read before it,
    // across the four files; 0 before any.
    m_LastNumber = 0;
    CGameApp* game = _Game();
    const CGlobalVariables* globals = game ? game->GetGlobalVariables() : nullptr;
    for (int l = 0; l < kLists; ++l) {
        char path[32];
        std::snprintf(path, sizeof path, "cfg\\playview%d.txt", l + 1);
        CTextReader reader;
        // A definition file that does not load leaves its list empty.
        if (!reader.Load(path)) continue;
        std::string thumbnail, number, script;
        while (!reader.Scan3(thumbnail, number, script)) {
            m_LastNumber = ReadPlayViewNumber(number, m_LastNumber);
            CPlayViewEntry entry;
            entry.thumbnail = thumbnail;
            entry.script = script;
            // An entry is unlocked when bit 0 of the global variable numbered by its field is set;
            // without global variables every entry is locked.
            entry.unlocked = globals && (globals->Get(m_LastNumber) & 1) != 0;
            m_Lists[static_cast<std::size_t>(l)].push_back(entry);
        }
    }
}

void CPlayViewScene::Start(CSurfaceBase*) {
    m_ReplayRunning = false;
    CGameApp* game = _Game();
    // Without an owner or game nothing is added and m_Added stays false, so End removes nothing.
    if (!m_Owner || !game) return;
    // The copy is taken before a replay can change the live state; Update and End copy it back.
    if (CGameState* live = game->GetGameState()) m_SavedState->CopyFrom(*live);
    LoadDefinitions();
    m_Grid.SetGame(game);
    m_Grid.SetListener(this);
    CFrameWidget& background = m_Owner->GetBackground();
    background.LoadImage("obj\\e_000_000.bmp", false);
    background.SetPosition(0, 0);
    background.SetAlpha(256);

    m_Title.LoadImage(_TitleImage(), false);
    m_Title.SetPosition(8, 0);
    for (int i = 0; i < kTabs; ++i) {
        CEffectButton& tab = m_Tabs[static_cast<std::size_t>(i)];
        const SPart& part = kTabParts[i];
        // A tab without a picture is still placed and given its listener.
        if (part.image) LoadStrip(tab, part.image);
        tab.SetPosition(part.x, part.y);
        tab.SetListener(m_Listeners[static_cast<std::size_t>(i)].get());
    }
    for (int i = 0; i < kPageButtons; ++i) {
        CEffectButton& button = m_PageButtons[static_cast<std::size_t>(i)];
        char name[32];
        // The seven page buttons use pictures d_000_008 to d_000_014.
        std::snprintf(name, sizeof name, "obj\\d_000_%03d.bmp", 8 + i);
        LoadStrip(button, name);
        button.SetPosition(kPageButtonX[i], kPageButtonY);
        button.SetListener(m_Listeners[static_cast<std::size_t>(kTabs + i)].get());
    }
    CWidget& root = m_Owner->GetRoot();
    root.AddChild(&m_Title);
    for (auto& tab : m_Tabs) root.AddChild(&tab);
    for (auto& button : m_PageButtons) root.AddChild(&button);
    root.AddChild(&m_Grid);
    m_Added = true;
    SelectList(0);
}

void CPlayViewScene::End(CSurfaceBase* target) {
    CTextHistory::Global().Clear();
    CGameApp* game = _Game();
    // Whatever a replay left in the live state is replaced by the state saved in Start.
    if (game && game->GetGameState()) game->GetGameState()->CopyFrom(*m_SavedState);
    // The flag makes removal happen once and only after Start added the parts.
    if (m_Owner && m_Added) {
        m_Added = false;
        CWidget& root = m_Owner->GetRoot();
        root.RemoveChild(&m_Title);
        for (auto& tab : m_Tabs) root.RemoveChild(&tab);
        for (auto& button : m_PageButtons) root.RemoveChild(&button);
        root.RemoveChild(&m_Grid);
        CFrameWidget& background = m_Owner->GetBackground();
        background.LoadImage("obj\\c_000_000.bmp", false);
        background.SetPosition(0, 0);
        background.SetAlpha(256);
        // Drawn at once so the menu background shows without waiting for the next frame.
        if (target) root.DrawAll(target);
    }
    for (auto& list : m_Lists) list.clear();
}

void CPlayViewScene::ShowPage(int page) {
    m_Page = page;
    const auto& list = m_Lists[static_cast<std::size_t>(m_List)];
    const int pages = PageCount(static_cast<int>(list.size()));
    // Buttons past the list's page count are disabled and hidden; when PageCount gives 0, all
    // seven are.
    for (int i = 0; i < kPageButtons; ++i) {
        CEffectButton& button = m_PageButtons[static_cast<std::size_t>(i)];
        if (i < pages) {
            button.Enable();
            button.SetAlpha(256);
            if (i == page)
                button.SetOn();
            else
                button.SetOff();
        } else {
            button.Disable();
            button.SetAlpha(0);
        }
    }
    // Every place is emptied first, so places past the end of the list stay empty.
    m_Grid.Reset();
    for (int place = 0; place < kPerPage; ++place) {
        // The entry index is page times nine plus place: page 1, place 2 gives 11.
        const std::size_t index = static_cast<std::size_t>(page) * kPerPage + static_cast<std::size_t>(place);
        if (page < 0 || index >= list.size()) continue;
        const CPlayViewEntry& entry = list[index];
        if (entry.unlocked) {
            m_Grid.ShowEntry(place, entry.thumbnail);
            m_Grid.HideCounter(place);
        } else {
            m_Grid.ShowLocked(place);
        }
    }
}

void CPlayViewScene::SelectList(int list) {
    if (list < 0 || list >= kLists) return;
    m_List = list;
    for (int i = 0; i < kLists; ++i) {
        if (i == list)
            m_Tabs[static_cast<std::size_t>(i)].SetOn();
        else
            m_Tabs[static_cast<std::size_t>(i)].SetOff();
    }
    ShowPage(0);
}

// The replay values are set after Reset, so the replay starts from an otherwise empty state; value
// 182 is the entry's index in the list, for example place 4 on page 2 gives 22.
void CPlayViewScene::StartReplay(int place) {
    CGameApp* game = _Game();
    CGameState* live = game ? game->GetGameState() : nullptr;
    if (!live) return;
    live->Reset();
    live->SetValue(180, 1);
    live->SetValue(181, m_List);
    live->SetValue(182, place + kPerPage * m_Page);
    live->SetValue(177, 0);
    _BeginReplay(kScreenRelaySceneReplay);
}

void CPlayViewScene::_BeginReplay(int relayScreen) {
    CGameApp* game = _Game();
    if (!game) return;
    // The relay screen is called with the current scene kept, a transition starts and sound
    // channels 0 to 30 fade out.
    if (CSceneSwitcher* switcher = game->GetSceneSwitcher()) switcher->CallSceneKeeping(relayScreen);
    if (CSceneManager* manager = game->GetSceneManager()) manager->StartTransition(2, 15);
    if (CSoundManager* sound = game->GetSoundManager())
        for (int channel = 0; channel <= 30; ++channel) sound->FadeOut(channel, 300);
    // Set so that the next Update of this page, after the replay returns, restores the saved
    // state.
    m_ReplayRunning = true;
    CTextHistory::Global().Clear();
}

void CPlayViewScene::Update(CSurfaceBase*) {
    CGameApp* game = _Game();
    if (!game) return;
    // The flag is read once per return, so the restore runs a single time.
    if (m_ReplayRunning) {
        // Back from the replay: the live state is the one from before it.
        if (CGameState* live = game->GetGameState()) live->CopyFrom(*m_SavedState);
        m_ReplayRunning = false;
        CGameSceneHost* host = CGameSceneHost::GetCurrentHost();
        // With an adventure scene in the current host its sounds are restored; otherwise channels
        // 0 to 30 fade out.
        if (host && host->GetAdvScene()) {
            host->GetAdvScene()->RestoreSounds();
        } else if (CSoundManager* sound = game->GetSoundManager()) {
            for (int channel = 0; channel <= 30; ++channel) sound->FadeOut(channel, 300);
        }
    }
    CInputBase* input = game->GetInput();
    // Only a button state of 1 counts as a click.
    const bool clicked = input && input->GetButtonState(VK_LBUTTON) == 1;
    int x = 0, y = 0;
    game->GetPointer(x, y);
    // The grid, tabs and page buttons all test the same pointer position on each update.
    m_Grid.HitTest(x, y, clicked);
    for (auto& tab : m_Tabs) tab.HitTest(x, y, clicked);
    for (auto& button : m_PageButtons) button.HitTest(x, y, clicked);
}

void CPlayViewScene::_Play(int channel) {
    CGameApp* game = _Game();
    if (game && game->GetSoundManager()) game->GetSoundManager()->PlayLevels(channel, false);
}

void CPlayViewScene::OnButtonHover(int) { _Play(kHoverChannel); }

void CPlayViewScene::OnButtonClick(int) {
    CGameApp* game = _Game();
    // Input is blocked for five frames after a click on any tab or page button.
    if (game && game->GetInput()) game->GetInput()->BlockFrames(5);
    _Play(kClickChannel);
}

// Indices 0 to 3 select a list, 4 leaves, and 5 to 11 show page index minus 5.
void CPlayViewScene::OnButtonClickDone(int index) {
    if (index >= 0 && index < kLists) {
        SelectList(index);
    } else if (index == kBackButton) {
        _Leave();
    } else if (index >= kTabs && index < kTabs + kPageButtons) {
        ShowPage(index - kTabs);
    }
}

void CPlayViewScene::_Leave() {
    CGameApp* game = _Game();
    if (!game || !m_Owner) return;
    // The back button is updated so that its current look is in the frame drawn before leaving.
    m_Tabs[kBackButton].Update();
    // The owner's target is the game's drawing target: the image a pending
    // transition builds (asking for it marks that transition running), else
    // the back buffer. No scene runs from inside this listener.
    if (CSurfaceBase* target = m_Owner->GetTarget()) m_Owner->GetRoot().DrawAll(target);
    // The drawn frame is presented before the transition starts and the previous scene is resumed.
    game->Present();
    if (CSceneManager* manager = game->GetSceneManager()) manager->StartTransition(2, 20);
    if (CSceneSwitcher* switcher = game->GetSceneSwitcher()) switcher->ReturnScene();
}
