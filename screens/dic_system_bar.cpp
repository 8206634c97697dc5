/*
 * Builds and runs the system bar that the dictionary screens share: two frames, four sprites held
 * at their first cell and three buttons, all children of the bar. Each frame, Update hit-tests the
 * buttons against the cursor before the widget update. A click reaches OnButton through a
 * CListener carrying the button's index, and a hover plays sound 41. OnButton plays 42 and blocks
 * input for five frames. It then calls the options screen while keeping the current one, closes
 * the window, or goes to the title.
 */
#include "screens/dic_system_bar.h"

#include "engine/app_manager.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "platform/window.h"
#include "screens/dic_names.h"

namespace {

constexpr const dic::BarPlace (&kSpritePlaces)[4] = dic::kBarSpritePlaces;
constexpr const dic::BarPlace (&kButtonPlaces)[3] = dic::kBarButtonPlaces;
// Strips of four: normal, hover, pressed, disabled (on states as pressed and disabled).
constexpr int kButtonRows[CButton::kStateCount] = {0, 1, 2, 3, 2, 3};

}  // namespace

class CDicSystemBar::CListener : public CButtonListener {
public:
    CListener(CDicSystemBar* bar, int button) : m_Bar(bar), m_Button(button) {}
    void OnClick() override { m_Bar->OnButton(m_Button); }
    void OnHover() override { m_Bar->OnHover(); }

private:
    CDicSystemBar* m_Bar;
    int m_Button;
};

CDicSystemBar::CDicSystemBar(CGameApp* game) : m_Game(game) {
    for (int i = 0; i < 2; ++i) {
        m_Frames[i].LoadImage(dic::kBarFrames[i], true);
        // The first frame is placed at y 0 and the second at y 320.
        m_Frames[i].SetPosition(0, i == 0 ? 0 : 320);
        AddChild(&m_Frames[i]);
    }
    for (int i = 0; i < 4; ++i) {
        m_Sprites[i].Load(dic::kBarSprites[i], 1, 4, true);
        m_Sprites[i].SetCell(0, 0);
        m_Sprites[i].SetPosition(kSpritePlaces[i].x, kSpritePlaces[i].y);
        AddChild(&m_Sprites[i]);
    }
    for (int i = 0; i < 3; ++i) {
        CEffectStateButton& b = m_Buttons[i];
        b.Load(dic::kBarButtons[i], 1, 4, true);
        for (int s = 0; s < CButton::kStateCount; ++s) b.SetStateCell(s, 0, kButtonRows[s]);
        b.SetStateQuietly(CButton::kNormal);
        b.SetPosition(kButtonPlaces[i].x, kButtonPlaces[i].y);
        // The listener for button i passes i, which OnButton compares with kOptions, kCloseGame
        // and kTitle.
        m_Listeners[i] = std::make_unique<CListener>(this, i);
        b.SetListener(m_Listeners[i].get());
        AddChild(&b);
    }
}

CDicSystemBar::~CDicSystemBar() {
    // The listeners are unhooked first, so no button calls into a bar that is being destroyed.
    for (CEffectStateButton& b : m_Buttons) b.SetListener(nullptr);
    RemoveAllChildren();
}

void CDicSystemBar::Update() {
    if (m_Game && m_Game->GetInput() && m_Game->GetMousePosition()) {
        int x = -1, y = -1;
        m_Game->GetMousePosition()->GetPosition(x, y);
        // Only state 1, the frame of the press, counts as a click.
        const bool clicked = m_Game->GetInput()->GetButton(VK_LBUTTON) == 1;
        for (CEffectStateButton& b : m_Buttons) b.HitTest(x, y, clicked);
    }
    CWidget::Update();
}

void CDicSystemBar::OnHover() {
    if (m_Game && m_Game->GetSoundManager()) m_Game->GetSoundManager()->Play(41, false);
}

void CDicSystemBar::OnButton(int button) {
    if (!m_Game) return;
    if (m_Game->GetSoundManager()) m_Game->GetSoundManager()->Play(42, false);
    if (m_Game->GetInput()) m_Game->GetInput()->BlockFrames(5);
    CSceneSwitcher* switcher = m_Game->GetSceneSwitcher();
    switch (button) {
        case kOptions:
            if (!switcher) return;
            m_Game->GetSceneManager()->StartTransition(2, 20);
            switcher->CallSceneKeeping(kScreenOptions);
            break;
        case kCloseGame:
            // The close is posted as WM_CLOSE to the application window; nothing happens without a
            // window handle.
            if (CAppManager::GetHWnd()) PostMessageA(CAppManager::GetHWnd(), WM_CLOSE, 0, 0);
            break;
        case kTitle:
            if (!switcher) return;
            // The return stack is emptied before the title is requested, whereas the options case
            // keeps the current scene.
            switcher->ClearReturnStack();
            m_Game->GetSceneManager()->StartTransition(2, 20);
            switcher->RequestScene(kScreenTitle);
            break;
        // Any other index does nothing beyond the sound and the input block.
        default:
            break;
    }
}
