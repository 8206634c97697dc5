/*
 * Hosts the extras menu: seven tab buttons above one page at a time. Start keeps a thumbnail of
 * the game picture, resets the working config to the saved values, builds background, header and
 * tabs, then opens the page named by game-state value 0. Tab reports arrive through
 * CIndexedListener in OnButtonClick, which lights the tab, presents, starts a transition and calls
 * CreateSubScreen. CreateSubScreen ends the old page, builds the new one with MakePage, gives it
 * this menu as owner and starts it. Pages put their widgets into m_Root, which is drawn after the
 * page; a right click returns to the calling scene.
 */
#include "screens/mode_menu.h"

#include <new>

#include "engine/game_state.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "game/game_app_main.h"
#include "game/system_config.h"
#include "graphics/mouse_cursor.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "graphics/surface.h"
#include "screens/anime_replay_page.h"
#include "screens/cg_gallery.h"
#include "screens/music_room.h"
#include "screens/options_page.h"
#include "screens/portrait_gallery.h"
#include "screens/save_load_scene.h"
#include "screens/scene_replay_page.h"

namespace {

constexpr int kHoverChannel = 41;
constexpr int kClickChannel = 42;
constexpr int kCancelChannel = 43;

// Types 0 to 2 share CSaveLoadScene, which is told its type. nothrow makes a failed allocation
// return null, which CreateSubScreen treats like an unknown type: no page.
CModeMenuPage* MakePage(int type) {
    switch (type) {
        case 0:
        case 1:
        case 2:
            return new (std::nothrow) CSaveLoadScene(type);
        case 3:
            return new (std::nothrow) CCgViewScene();
        case 4:
            return new (std::nothrow) CBastViewScene();
        case 5:
            return new (std::nothrow) CPlayViewScene();
        case 6:
            return new (std::nothrow) CMusicRoomScene();
        case 7:
            return new (std::nothrow) CConfigScene();
        case 8:
            return new (std::nothrow) CAnimePlayViewScene();
        default:
            return nullptr;
    }
}

}  // namespace

// Types 0 to 2 all light tab 0, whose own pageType is 1. Other types search tabs 1 to 6, so type 6
// finds tab 4 and type 8 finds tab 6.
int ModeMenuTabOfPage(int type) {
    if (type >= 0 && type <= 2) return 0;
    for (int tab = 1; tab < kModeMenuTabCount; ++tab)
        if (kModeMenuTabs[tab].pageType == type) return tab;
    return -1;
}

// One listener per tab, each fixed to its tab number, ready before Start attaches them.
CModeMenu::CModeMenu() {
    for (int i = 0; i < kModeMenuTabCount; ++i)
        m_TabListeners[static_cast<std::size_t>(i)] = std::make_unique<CIndexedListener<CModeMenu>>(this, i);
}

CModeMenu::~CModeMenu() {
    // Tabs let go of their listeners before the listeners are freed.
    for (auto& tab : m_Tabs) tab.SetListener(nullptr);
    for (auto& listener : m_TabListeners) listener.reset();
    // Nothing is drawn any more: the page ends without a target.
    if (m_Page) m_Page->End(nullptr);
    m_Page.reset();
    m_Root.RemoveAllChildren();
}

CSurfaceBase* CModeMenu::GetTarget() const { return m_Game ? m_Game->GetDrawTarget() : nullptr; }

// With no valid back buffer, or when Create fails, m_Snapshot stays as it was. Otherwise the whole
// back buffer is scaled down to 160x120.
void CModeMenu::_TakeSnapshot() {
    CScreen* screen = m_Game ? m_Game->GetScreen() : nullptr;
    CSurface* back = screen ? screen->GetBackBuffer() : nullptr;
    if (!back || !back->IsValid()) return;
    auto snapshot = std::make_unique<CSurface>();
    if (!snapshot->Create(nullptr, kSnapshotWidth, kSnapshotHeight, false, true, back->GetBpp())) return;
    int w = 0, h = 0;
    back->GetSize(w, h);
    const RECT dst{0, 0, kSnapshotWidth, kSnapshotHeight};
    snapshot->BltSmooth(dst, back, RECT{0, 0, w, h}, dst);
    m_Snapshot = std::move(snapshot);
}

void CModeMenu::Start(CSurfaceBase*) {
    if (!m_Game) return;
    // What the player saw when the menu opened: the save page's thumbnail.
    _TakeSnapshot();
    // Every config slot except kTouchLimitOff and slot 24 has its working value reset from the
    // saved one, dropping edits that were not confirmed.
    if (CSystemConfig* config = m_Game->GetSystemConfig())
        for (int i = 0; i < CSystemConfig::kCount; ++i)
            if (i != CSystemConfig::kTouchLimitOff && i != 24) config->SetWorking(i, config->GetSaved(i));
    if (CMouseCursor* cursor = m_Game->GetCursor()) cursor->SetFrame(1);
    if (CInputBase* input = m_Game->GetInput()) input->BlockTime(500);

    m_Background.LoadImage(kModeMenuBackground, false);
    m_Background.SetPosition(0, 0);
    m_Header.LoadImage(kModeMenuHeader, false);
    m_Header.SetPosition(200, 8);
    const bool voice = IsSystemVoiceInstalled();
    m_Root.AddChild(&m_Background);
    m_Root.AddChild(&m_Header);
    for (int i = 0; i < kModeMenuTabCount; ++i) {
        CEffectButton& tab = m_Tabs[static_cast<std::size_t>(i)];
        const ModeMenuTab& place = kModeMenuTabs[i];
        // Without the system-voice data only the options and animation tabs
        // get a picture; the others cover no area and are never hit.
        if (voice || i >= 5) {
            tab.Load(kModeMenuTabStrip, 7, 3, false);
            // Picks the strip row shown for each button state, always in the tab's own column.
            static constexpr int kRows[CButton::kStateCount] = {0, 1, 2, 0, 2, 2};
            for (int state = 0; state < CButton::kStateCount; ++state)
                tab.SetStateCell(state, place.column, kRows[state]);
            tab.SetPosition(place.x, place.y);
            m_Root.AddChild(&tab);
        }
        tab.SetListener(m_TabListeners[static_cast<std::size_t>(i)].get());
    }
    // Opens without a transition. A value above 8 opens nothing; a negative one turns every tab
    // off and makes no page.
    SelectTab(m_Game->GetGameState() ? m_Game->GetGameState()->GetValue(0) : 0, false);
    m_Root.InvalidateAll();
    if (CInputBase* input = m_Game->GetInput()) input->BlockTime(500);
}

void CModeMenu::Update(CSurfaceBase* target) {
    if (!m_Game) return;
    CInputBase* input = m_Game->GetInput();
    // Right click plays the cancel sound, returns to the caller with effect 2 over 10, and skips
    // the page update for this frame.
    if (m_RightClickCloses && input && input->GetButtonState(VK_RBUTTON) == 1) {
        if (CSoundManager* sound = m_Game->GetSoundManager()) sound->PlayLevels(kCancelChannel, false);
        if (CSceneSwitcher* switcher = m_Game->GetSceneSwitcher()) switcher->ReturnScene();
        if (CSceneManager* manager = m_Game->GetSceneManager()) manager->StartTransition(2, 10);
        return;
    }
    const bool clicked = input && input->GetButtonState(VK_LBUTTON) == 1;
    int x = 0, y = 0;
    m_Game->GetPointer(x, y);
    for (auto& tab : m_Tabs) {
        // While tabs are inactive they are tested at a point outside all of them with no click, so
        // none can be hovered or pressed.
        if (m_TabsActive)
            tab.HitTest(x, y, clicked);
        else
            tab.HitTest(-999, -999, false);
    }
    if (m_Page) m_Page->Update(target);
    m_Root.Update();
}

void CModeMenu::Draw(CSurfaceBase* target) {
    // The page draws first so the tab row in m_Root ends up on top.
    if (m_Page) m_Page->Draw(target);
    if (target) m_Root.DrawDirty(target);
}

void CModeMenu::Restore(CSurfaceBase* target) {
    if (m_Page) m_Page->Restore(target);
    if (target) m_Root.DrawAll(target);
}

void CModeMenu::End(CSurfaceBase*) {
    // Volumes the options page changed without confirming are dropped.
    if (m_Game) m_Game->ApplyVolumes();
}

void CModeMenu::ReleasePage() {
    if (!m_Page) return;
    // The page ends with the real target so it can redraw the root without its parts.
    m_Page->End(GetTarget());
    m_Page.reset();
}

void CModeMenu::CreateSubScreen(int type) {
    ReleasePage();
    CModeMenuPage* page = MakePage(type);
    if (!page) return;
    m_Page.reset(page);
    // The owner must be set before Start, since pages reach the game and m_Root through it.
    m_Page->SetOwner(this);
    m_Page->Start(GetTarget());
    // The click that chose the page is not seen again by it.
    if (m_Game && m_Game->GetInput()) m_Game->GetInput()->Update();
}

// Exactly one tab is on when the number is 0 to 6; -1 or any other number turns all of them off.
void CModeMenu::_SetTabsOn(int on) {
    for (int i = 0; i < kModeMenuTabCount; ++i) {
        CButton& tab = m_Tabs[static_cast<std::size_t>(i)];
        if (i == on)
            tab.SetOn();
        else
            tab.SetOff();
    }
}

void CModeMenu::SelectTab(int type, bool transition) {
    if (type > 8) return;
    _SetTabsOn(ModeMenuTabOfPage(type));
    // The new tab state is drawn and presented before the transition starts, so the transition
    // begins from that picture.
    if (transition && m_Game && m_Game->GetScreen()) {
        m_Root.DrawAll(m_Game->GetScreen()->GetBackBuffer());
        m_Game->Present();
        if (m_Game->GetSceneManager()) m_Game->GetSceneManager()->StartTransition(2, 15);
    }
    CreateSubScreen(type);
}

void CModeMenu::OnButtonClick(int tab) {
    if (!m_Game) return;
    // Input is blocked and the click sound plays even when the tab number is out of range.
    if (CInputBase* input = m_Game->GetInput()) input->BlockFrames(5);
    if (CSoundManager* sound = m_Game->GetSoundManager()) sound->PlayLevels(kClickChannel, false);
    if (tab < 0 || tab >= kModeMenuTabCount) return;
    _SetTabsOn(tab);
    if (m_Game->GetScreen()) {
        m_Root.DrawAll(m_Game->GetScreen()->GetBackBuffer());
        m_Game->Present();
    }
    if (m_Game->GetSceneManager()) m_Game->GetSceneManager()->StartTransition(2, 15);
    // Tab 0 opens type 1; any other tab n opens n+2. For example tab 4 gives 6 and tab 6 gives 8,
    // which is each tab's pageType in kModeMenuTabs.
    CreateSubScreen(tab == 0 ? 1 : tab + 2);
}

void CModeMenu::OnButtonHover(int) {
    if (m_Game && m_Game->GetSoundManager()) m_Game->GetSoundManager()->PlayLevels(kHoverChannel, false);
}
