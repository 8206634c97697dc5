/*
 * Manages the main menu's buttons. Start loads the panel and one button per entry of the full or
 * reduced table, then places everything off screen for the slide in. Update advances the slide in
 * stages, then hit-tests. ShowGroup swaps between the main buttons and the extras by alpha and
 * locking. A click on new game or continue updates the save state, plays a voice, freezes the
 * pressed button and starts leaving; every click is passed on to the owner through
 * OnButtonClickDone.
 */
#include "screens/main_menu_items.h"

#include "engine/game_state.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "game/game_app.h"
#include "screens/main_menu_heroine.h"
#include "screens/main_menu_scene.h"

namespace {

constexpr int kRows[CButton::kStateCount] = {0, 1, 2, 0, 2, 2};
constexpr int kContinueButton = 2;
constexpr int kDisabledAlpha = 130;

}  // namespace

// Each listener carries its button's index, so the handlers can tell the buttons apart.
CMainMenuItems::CMainMenuItems(CMainMenuScene* owner) : m_Owner(owner) {
    for (int i = 0; i < kMainMenuButtonCount; ++i)
        m_Listeners[static_cast<std::size_t>(i)] = std::make_unique<CIndexedListener<CMainMenuItems>>(this, i);
}

CMainMenuItems::~CMainMenuItems() {
    // Detaching listeners first keeps buttons from calling listeners that are being destroyed.
    for (auto& button : m_Buttons) button.SetListener(nullptr);
}

const MainMenuButton* CMainMenuItems::GetEntry(int index) const {
    // The full or reduced table is chosen by m_Full. An index outside the chosen table gives null.
    if (m_Full) return index >= 0 && index < kMainMenuButtonCount ? &kMainMenuButtons[index] : nullptr;
    return index >= 0 && index < kReducedMenuButtonCount ? &kReducedMenuButtons[index] : nullptr;
}

void CMainMenuItems::Start() {
    m_Full = m_Owner->IsFullMenu();
    CWidget& widget = m_Owner->GetWidget();
    m_Frame.LoadImage(kMainMenuPanel, false);
    m_Frame.SetPosition(8, 0);
    widget.AddChild(&m_Frame);
    const int count = m_Full ? kMainMenuButtonCount : kReducedMenuButtonCount;
    for (int i = count - 1; i >= 0; --i) {
        const MainMenuButton& entry = *GetEntry(i);
        CEffectStateButton& button = m_Buttons[static_cast<std::size_t>(i)];
        button.Load(entry.image, 1, 3, false);
        for (int state = 0; state < CButton::kStateCount; ++state) button.SetStateCell(state, 0, kRows[state]);
        button.SetListener(m_Listeners[static_cast<std::size_t>(i)].get());
        button.SetPosition(entry.x, entry.y);
        widget.AddChild(&button);
    }
    _DisableContinueIfNoGame();
    ShowGroup(false);
    PrepareSlide();
}

void CMainMenuItems::_DisableContinueIfNoGame() {
    CGameApp* game = m_Owner->GetGame();
    // Value 130 is set to 1 by a new game in OnButtonClick, so continue stays disabled and faded
    // to alpha 130 until a game has been started.
    if (!m_Full || !game || !game->GetGameState() || game->GetGameState()->GetValue(130) != 0) return;
    CButton& button = GetButton(kContinueButton);
    button.Disable();
    button.SetAlpha(kDisabledAlpha);
}

void CMainMenuItems::ShowGroup(bool extras) {
    m_SubMenu = extras ? 1 : 0;
    const int count = m_Full ? kMainMenuButtonCount : kReducedMenuButtonCount;
    for (int i = 0; i < count; ++i) {
        CButton& button = GetButton(i);
        // Buttons of the other group are made invisible and locked so they cannot be clicked.
        if (GetEntry(i)->extras == extras) {
            button.Unlock();
            button.SetAlpha(256);
        } else {
            button.SetAlpha(0);
            button.Lock(0);
        }
    }
    // Unlocking the main group would let continue be clicked again, so the no-game check runs
    // again.
    if (!extras) _DisableContinueIfNoGame();
}

void CMainMenuItems::PrepareSlide() {
    m_Sliding = true;
    m_SlidePhase = 0;
    int w = 0, h = 0;
    m_Frame.GetImageSize(w, h);
    // The panel starts fully off the left edge. The buttons start the same distance left of their
    // places, plus 8, and are stacked 2 pixels apart from y 96.
    m_Frame.SetPosition(-w, 0);
    const int count = m_Full ? kMainMenuButtonCount : kReducedMenuButtonCount;
    for (int k = 0; k < count; ++k) {
        CButton& button = GetButton(k);
        button.SetPosition(GetEntry(k)->x - w - 8, 96 + 2 * k);
        button.Lock(0);
    }
}

void CMainMenuItems::_Slide() {
    int w = 0, h = 0;
    m_Frame.GetImageSize(w, h);
    const int count = m_Full ? kMainMenuButtonCount : kReducedMenuButtonCount;
    switch (m_SlidePhase) {
        case 0:
            // The tween runs over 15 steps from -8 - w to 0. The panel sits at v + 8, so with w =
            // 200 it moves from -200 to 8, while each button moves from x - 208 to x.
            m_FrameSlide.Start(-8 - w, 0, 15);
            m_SlidePhase = 1;
            break;
        case 1: {
            int v = 0;
            if (m_FrameSlide.Next(v)) m_SlidePhase = 2;
            m_Frame.SetPosition(v + 8, 0);
            for (int k = 0; k < count; ++k) GetButton(k).SetPosition(GetEntry(k)->x + v, 96 + 2 * k);
            break;
        }
        case 2:
            // Second stage: each button drops from its stacked y to its own row over 15 steps.
            for (int k = 0; k < count; ++k)
                m_ButtonSlides[static_cast<std::size_t>(k)].Start(96 + 2 * k, GetEntry(k)->y, 15);
            m_SlidePhase = 3;
            break;
        case 3: {
            bool finished = false;
            for (int k = 0; k < count; ++k) {
                int y = 0;
                // All the drops have the same length of 15 steps, so the stage ends on the call
                // where any of them reports its end.
                if (m_ButtonSlides[static_cast<std::size_t>(k)].Next(y)) finished = true;
                GetButton(k).SetPosition(GetEntry(k)->x, y);
            }
            if (finished) m_SlidePhase = 4;
            break;
        }
        default:
            // The slide's last stage unlocks the main group, which PrepareSlide locked.
            ShowGroup(false);
            m_Sliding = false;
            break;
    }
}

void CMainMenuItems::Update() {
    CGameApp* game = m_Owner->GetGame();
    CInputBase* input = game ? game->GetInput() : nullptr;
    // A new right click inside the extras plays a sound and returns to the main buttons.
    if (m_SubMenu == 1 && input && input->GetButtonState(VK_RBUTTON) == 1) {
        m_Owner->PlaySound(43);
        ShowGroup(false);
    }
    if (m_Sliding) _Slide();
    const bool clicked = input && input->GetButtonState(VK_LBUTTON) == 1;
    // Without a game, the pointer stays at -999, off every button.
    int x = -999, y = -999;
    if (game) game->GetPointer(x, y);
    if (m_Owner->IsLeaving()) return;
    for (auto& button : m_Buttons) button.HitTest(x, y, clicked);
}

int CMainMenuItems::FindClicked() {
    for (int i = 0; i < kMainMenuButtonCount; ++i) {
        const int state = GetButton(i).GetState();
        // The first button found pressed, hovered or in the disabled-on state is taken as the
        // clicked one; -1 means none.
        if (state == CButton::kPressed || state == CButton::kOnHover || state == CButton::kDisabledOn) return i;
    }
    return -1;
}

void CMainMenuItems::OnButtonClick(int) {
    CGameApp* game = m_Owner->GetGame();
    if (!game) return;
    // Input is blocked for 5 frames so the same press is not read again.
    if (CInputBase* input = game->GetInput()) input->BlockFrames(5);
    const int index = FindClicked();
    if (index == 0 && game->GetVoiceHeroine() == 0) m_Owner->PlaySound(42);
    const MainMenuButton* entry = GetEntry(index);
    if (!m_Full || !entry) return;
    // Only new game and continue go further, and only in the full menu; the owner handles other
    // items through OnButtonClickDone.
    if (entry->action != EMainMenuAction::kNewGame && entry->action != EMainMenuAction::kContinue) return;
    if (index == kContinueButton && game->GetVoiceHeroine() == 0) m_Owner->PlaySound(42);
    // Starting or continuing a game resets the game-wide heroine click count, so bonus grants from
    // her are allowed again.
    game->SetHeroineClicks(0);
    m_Owner->PlayVoice(entry->voice, CMainMenuScene::kMenuVoiceChannel);
    CGameState* state = game->GetGameState();
    if (state) {
        // A new game resets the whole state and then sets value 130, which later enables continue.
        // Continue sets value 127 instead.
        if (entry->action == EMainMenuAction::kNewGame) {
            state->Reset();
            state->SetValue(130, 1);
        } else {
            state->SetValue(127, 1);
        }
        state->SetValue(177, 0);
    }
    // The pressed button stays as it is while the menu waits for the voice.
    CButton& button = GetButton(index);
    // One last update sets the button's look before it is frozen for the leave.
    button.Update();
    m_Owner->GetWidget().FreezeChild(&button);
    m_Owner->BeginLeaving();
}

// The owner acts on the button found now, not on the listener's index.
void CMainMenuItems::OnButtonClickDone(int) { m_Owner->OnItemClick(FindClicked()); }

void CMainMenuItems::OnButtonHover(int) {
    m_Owner->PlaySound(41);
    // Hovering any menu button also restarts or stops the heroine's animation.
    m_Owner->GetHeroine().OnMenuHover();
}
