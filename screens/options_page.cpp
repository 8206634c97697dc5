/*
 * Runs the options page of the extras menu: seven buttons on a background, with one option panel
 * open at a time. The first four buttons are tabs, and each tab switch ends the old CConfigPage
 * before it builds the new one. Update hit-tests the buttons and then hands over to the panel,
 * while Draw and Restore go only to the panel. Each button reports through an indexed listener
 * whose index is its position in kConfigSceneButtons, so the tab, defaults, confirm and back
 * constants are also listener indices. A click gives sound and the immediate panel actions, while
 * leaving through confirm or back waits for the finished click.
 */
#include "screens/options_page.h"

#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "game/game_app_main.h"
#include "game/system_config.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "engine/app_manager.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "screens/mode_menu.h"

namespace {

constexpr int kHoverChannel = 41;
constexpr int kClickChannel = 42;
constexpr int kCancelChannel = 43;
constexpr const char* kConfigBackground = kConfigPageBackground;
constexpr const ConfigSceneButtonDef (&kConfigButtons)[CConfigScene::kButtonCount] = kConfigSceneButtons;

}  // namespace

CConfigScene::CConfigScene() {
    // Tabs get plain effect buttons and the other three get state buttons; listener i reports
    // index i for button i.
    for (int i = 0; i < kButtonCount; ++i) {
        if (i < kTabCount)
            m_Buttons[static_cast<std::size_t>(i)] = std::make_unique<CEffectButton>();
        else
            m_Buttons[static_cast<std::size_t>(i)] = std::make_unique<CEffectStateButton>();
        m_Listeners.push_back(std::make_unique<CIndexedListener<CConfigScene>>(this, i));
    }
}

CConfigScene::~CConfigScene() {
    m_Panel.reset();
    for (auto& button : m_Buttons) button->SetListener(nullptr);
}

CGameApp* CConfigScene::GetGameApp() const { return m_Owner ? m_Owner->GetGame() : nullptr; }

void CConfigScene::_Sound(int channel) {
    if (CGameApp* game = GetGameApp(); game && game->GetSoundManager())
        game->GetSoundManager()->PlayLevels(channel, false);
}

void CConfigScene::Start(CSurfaceBase*) {
    if (!m_Owner) return;
    m_Background.LoadImage(kConfigBackground, false);
    m_Background.SetPosition(8, 0);
    const bool voice = IsSystemVoiceInstalled();
    // Row of the 1 x 3 strip shown for each button state, so states 0 and 3 share row 0 and states
    // 2, 4 and 5 share row 2.
    static constexpr int kRows[CButton::kStateCount] = {0, 1, 2, 0, 2, 2};
    CWidget& root = m_Owner->GetRoot();
    root.AddChild(&m_Background);
    for (int i = 0; i < kButtonCount; ++i) {
        CButton& button = GetButton(i);
        // The system-voice tab has a picture (and so an area) only with that data.
        if (i != 3 || voice) {
            button.Load(kConfigButtons[i].picture, 1, 3, false);
            for (int state = 0; state < CButton::kStateCount; ++state) button.SetStateCell(state, 0, kRows[state]);
            button.SetPosition(kConfigButtons[i].x, kConfigButtons[i].y);
        }
        // Without voice data, button 3 still gets its listener and joins the root, only without a
        // picture.
        button.SetListener(m_Listeners[static_cast<std::size_t>(i)].get());
        root.AddChild(&button);
    }
    // m_Added lets End run its removals only once per Start.
    m_Added = true;
    for (int k = 0; k < kTabCount; ++k) {
        if (k == 0)
            GetButton(k).SetOn();
        else
            GetButton(k).SetOff();
    }
    OpenPanel(0);
    root.InvalidateAll();
}

void CConfigScene::End(CSurfaceBase* target) {
    if (!m_Owner || !m_Added) return;
    m_Added = false;
    // The panel is ended before the page's own widgets leave the root, and the root is then
    // redrawn in full without them.
    if (m_Panel) {
        m_Panel->End(target);
        m_Panel.reset();
    }
    CWidget& root = m_Owner->GetRoot();
    root.RemoveChild(&m_Background);
    for (auto& button : m_Buttons) root.RemoveChild(button.get());
    if (target) root.DrawAll(target);
}

void CConfigScene::Update(CSurfaceBase* target) {
    CGameApp* game = GetGameApp();
    if (!game) return;
    CInputBase* input = game->GetInput();
    const bool clicked = input && input->GetButtonState(VK_LBUTTON) == 1;
    int x = 0, y = 0;
    game->GetPointer(x, y);
    // A click counts only when the left button's state is 1, and all buttons are tested before the
    // panel gets its update.
    for (auto& button : m_Buttons) button->HitTest(x, y, clicked);
    if (m_Panel) m_Panel->Update(target);
}

void CConfigScene::Draw(CSurfaceBase* target) {
    if (m_Panel) m_Panel->Draw(target);
}

void CConfigScene::Restore(CSurfaceBase* target) {
    if (m_Panel) m_Panel->Restore(target);
}

void CConfigScene::OpenPanel(int kind) {
    CGameApp* game = GetGameApp();
    CSurfaceBase* target = game ? game->GetDrawTarget() : nullptr;
    if (m_Panel) {
        m_Panel->End(target);
        m_Panel.reset();
    }
    // An out-of-range kind leaves no panel open, so Draw, Restore and Update do nothing for it.
    if (kind < 0 || kind >= kConfigPanelCount) return;
    m_Panel = std::make_unique<CConfigPage>(this, kind);
    m_Panel->Start(target);
}

void CConfigScene::SelectPanel(int kind, bool transition) {
    for (int k = 0; k < kTabCount; ++k) {
        if (k == kind)
            GetButton(k).SetOn();
        else
            GetButton(k).SetOff();
    }
    CGameApp* game = GetGameApp();
    // With a transition, the root is drawn to the back buffer with the new tab states and
    // presented before the 10-frame transition starts; the panel itself is swapped only
    // afterwards, in OpenPanel.
    if (transition && game && m_Owner) {
        if (CScreen* screen = game->GetScreen()) m_Owner->GetRoot().DrawAll(screen->GetBackBuffer());
        game->Present();
        if (game->GetSceneManager()) game->GetSceneManager()->StartTransition(2, 10);
    }
    OpenPanel(kind);
}

void CConfigScene::OnButtonHover(int) { _Sound(kHoverChannel); }

void CConfigScene::OnButtonClick(int index) {
    CGameApp* game = GetGameApp();
    if (!game) return;
    // Input is blocked for five frames after any click.
    if (CInputBase* input = game->GetInput()) input->BlockFrames(5);
    if (index < kTabCount) {
        _Sound(kClickChannel);
        SelectPanel(index, true);
    } else if (index == kDefaults) {
        _Sound(kClickChannel);
        // Defaults reset only the working copy, and the panel then redraws from it; nothing is
        // saved until confirm.
        if (CSystemConfig* config = game->GetSystemConfig()) config->ResetWorking();
        Restore(game->GetDrawTarget());
    } else if (index == kConfirm) {
        _Sound(kClickChannel);
    } else if (index == kBack) {
        _Sound(kCancelChannel);
    }
}

void CConfigScene::OnButtonClickDone(int index) {
    CGameApp* game = GetGameApp();
    if (!game) return;
    // Only confirm and back go on to leave; confirm commits the working copy, saves it and applies
    // the volumes whatever the save result.
    if (index == kConfirm) {
        if (CSystemConfig* config = game->GetSystemConfig()) {
            config->Commit();
            // The player must hear of options that will not be there next time.
            if (!config->Save()) {
                const std::string text = Utf8ToSjis("warning：ファイルの作成に失敗しました。<") +
                                         GetSystemConfigPath() + "> [CSystemConfig::Save()]";
                MessageBoxA(CAppManager::GetHWnd(), text.c_str(), "CConfigScene", MB_OK | MB_ICONWARNING);
            }
        }
        game->ApplyVolumes();
    } else if (index != kBack) {
        return;
    }
    // Both confirm and back end here with a 20-frame transition back to the previous scene.
    if (game->GetSceneManager()) game->GetSceneManager()->StartTransition(2, 20);
    if (game->GetSceneSwitcher()) game->GetSceneSwitcher()->ReturnScene();
}
