/*
 * Runs the adventure scene's message-window frame: a top and a bottom picture that slide and fade
 * in and out together, and a system bar of thirteen buttons that slides with them. CAdvFrameBars
 * owns the bar, forwards each slide to it, and each frame Update advances a shared step counter
 * from 0 (hidden) to kSlideSteps (shown), reading tweens at that step to place the pictures.
 * Button events come back through per-button listeners as OnPress, OnClick and OnHover, which act
 * on the owner scene, the game state, the saved options or the scene switcher. The bar has two
 * pages that show different buttons in the same nine slots.
 */
#include "game/adv_frame_bars.h"

#include <cstdio>

#include "engine/game_state.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/sound_manager.h"
#include "engine/app_manager.h"
#include "game/adv_scene.h"
#include "game/game_app.h"
#include "game/screen_ids.h"
#include "game/system_config.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/window.h"

namespace {

// Screen slots of the nine buttons when the bar is fully shown; the y values rise and fall by a
// few pixels across the row.
constexpr POINT kPageAPlaces[9] = {{4, 459},   {76, 460},  {148, 461}, {220, 462}, {292, 463},
                                   {364, 462}, {436, 461}, {508, 460}, {580, 459}};
// Off-screen spot for buttons that the current page does not use.
constexpr POINT kParked{-640, -480};
constexpr int kSkipValue = 5;

}  // namespace

// ---- system bar ----

CAdvSystemBar::CAdvSystemBar() {
    for (int i = 0; i < kButtons; ++i) {
        // Buttons 4 and 5 (skip and auto advance in OnPress) are toggles; the others are state
        // buttons.
        if (i == 4 || i == 5) m_Buttons[i] = std::make_unique<CEffectToggleButton>();
        else m_Buttons[i] = std::make_unique<CEffectStateButton>();
        CButton& button = *m_Buttons[i];
        char name[32];
        // Pictures k_000_002 to k_000_014, since 000 and 001 are the top and bottom frame
        // pictures.
        std::snprintf(name, sizeof name, "obj\\k_000_%03d.bmp", i + 2);
        button.Load(name, 1, 4, true);
        // States 0 to 3 use cells 0 to 3 of the column; hover reuses cell 2 and disabled-on reuses
        // cell 3.
        for (int s = 0; s < 4; ++s) button.SetStateCell(s, 0, s);
        button.SetStateCell(CButton::kOnHover, 0, 2);
        button.SetStateCell(CButton::kDisabledOn, 0, 3);
        // Each button starts invisible and parked until SetPage chooses the page.
        button.SetAlpha(0);
        button.SetPosition(kParked.x, kParked.y);
        m_Listeners[i] = std::make_unique<CListener>(this, i);
        button.SetListener(m_Listeners[i].get());
        m_Root.AddChild(&button);
    }
}

// The root is destroyed after the button array, so it drops its pointers to the buttons before
// they are freed.
CAdvSystemBar::~CAdvSystemBar() { m_Root.RemoveAllChildren(); }

// The slide offset a runs from 640 (hidden) to 320 (shown), and dy moves every slot down by a
// minus 320. For example, page A button 3 at a=480 is at (220, 462+160=622). On page B, buttons 0
// to 4 keep their slots, 5 to 8 are parked and 9 to 12 take slots 5 to 8, so button 9 shown stands
// at (364, 462).
POINT CAdvSystemBar::ButtonPlace(int i, bool pageB, int a) {
    const int dy = a - 320;
    if (i < 0 || i >= kButtons) return kParked;
    if (!pageB) {
        if (i < 9) return POINT{kPageAPlaces[i].x, kPageAPlaces[i].y + dy};
        return kParked;
    }
    if (i < 5) return POINT{kPageAPlaces[i].x, kPageAPlaces[i].y + dy};
    if (i < 9) return kParked;
    return POINT{kPageAPlaces[i - 4].x, kPageAPlaces[i - 4].y + dy};
}

// Sets every button, including the hidden page's, from ButtonPlace.
void CAdvSystemBar::_Place(int a) {
    for (int i = 0; i < kButtons; ++i) {
        const POINT p = ButtonPlace(i, m_PageB, a);
        m_Buttons[i]->SetPosition(p.x, p.y);
    }
}

void CAdvSystemBar::SlideIn() {
    if (m_State == kSlideIn) return;
    // Both directions use the same 640-to-320 tween. SlideIn reads it forwards as m_Step rises,
    // and SlideOut reads it backwards as m_Step falls, starting from wherever the step is.
    m_Tween.Start(640, 320, kSlideSteps);
    m_State = kSlideIn;
}

void CAdvSystemBar::SlideOut() {
    if (m_State == kSlideOut) return;
    m_Tween.Start(640, 320, kSlideSteps);
    m_State = kSlideOut;
}

void CAdvSystemBar::HideNow() {
    m_Step = 0;
    m_State = kSlideHidden;
    _Place(640);
}

void CAdvSystemBar::SetPage(bool pageB) {
    m_PageB = pageB;
    if (pageB) {
        // Page B hides buttons 5 to 8 and shows 0 to 4 and 9 to 12.
        for (int i = 0; i < kButtons; ++i) m_Buttons[i]->SetAlpha(i >= 5 && i <= 8 ? 0 : 256);
        int a = 640;
        m_Tween.ValueAt(a, static_cast<unsigned>(m_Step));
        // When fully shown the offset is fixed at 320; otherwise it is the current point of the
        // slide.
        _Place(m_State == kSlideShown ? 320 : a);
        // Buttons 0 to 8 are saved before 0 to 4 are disabled, so that returning to page A can
        // restore them.
        for (int i = 0; i < 9; ++i) m_SavedStates[i] = m_Buttons[i]->GetState();
        for (int i = 0; i < 5; ++i) m_Buttons[i]->SetStateQuietly(CButton::kDisabled);
        return;
    }
    // Page A shows buttons 0 to 8 and hides the four page-B buttons.
    for (int i = 0; i < kButtons; ++i) m_Buttons[i]->SetAlpha(i < 9 ? 256 : 0);
    int a = 640;
    m_Tween.ValueAt(a, static_cast<unsigned>(m_Step));
    _Place(m_State == kSlideShown ? 320 : a);
    // Pressed or hovered buttons come back on, disabled ones stay disabled, and anything else is
    // normal.
    for (int i = 0; i < 8; ++i) {
        const int saved = m_SavedStates[i];
        if (saved == CButton::kPressed || saved == CButton::kOnHover) m_Buttons[i]->SetOn();
        else if (saved == CButton::kDisabled || saved == CButton::kDisabledOn) m_Buttons[i]->SetStateQuietly(CButton::kDisabled);
        else m_Buttons[i]->SetStateQuietly(CButton::kNormal);
    }
    // Button 8 opens page B and always comes back normal.
    m_Buttons[8]->SetStateQuietly(CButton::kNormal);
}

void CAdvSystemBar::SetButtonState(int button, int state) {
    // Only buttons 0 to 9 are accepted; indices 10 to 12 and out-of-range values do nothing.
    if (button < 0 || button > 9) return;
    CButton& b = *m_Buttons[button];
    switch (state) {
        case 2: b.SetOn(); break;
        case 3: b.SetStateQuietly(CButton::kDisabled); break;
        default: b.SetStateQuietly(CButton::kNormal); break;
    }
}

void CAdvSystemBar::Update() {
    // The three flags are re-armed each frame, so each kind of event acts at most once per frame
    // across all thirteen buttons.
    m_PressArmed = m_ClickArmed = m_HoverArmed = true;
    CGameApp* game = _Game();
    m_CursorOver = false;
    if (game && game->GetMousePosition() && game->GetInput()) {
        int x = 0, y = 0;
        game->GetMousePosition()->GetPosition(x, y);
        const bool clicked = game->GetInput()->GetButton(1) == 1;
        for (auto& button : m_Buttons) {
            button->HitTest(x, y, clicked);
            // Only visible buttons count, so the hidden page's buttons never report the cursor as
            // over the bar.
            if (button->GetAlpha() > 0 && button->IsMouseOver()) m_CursorOver = true;
        }
    }
    if (m_State == kSlideIn || m_State == kSlideOut) {
        m_Step += m_State == kSlideIn ? 1 : -1;
        // The step is clamped at either end, and the state settles on shown at kSlideSteps or
        // hidden at 0.
        if (m_Step >= kSlideSteps) {
            m_Step = kSlideSteps;
            m_State = kSlideShown;
        } else if (m_Step <= 0) {
            m_Step = 0;
            m_State = kSlideHidden;
        }
        int a = 640;
        m_Tween.ValueAt(a, static_cast<unsigned>(m_Step));
        // Buttons are moved only while sliding; at rest they stay where SlideIn, HideNow or
        // SetPage put them.
        _Place(a);
    }
    m_Root.Update();
}

void CAdvSystemBar::_PlaySystem(int channel) {
    CGameApp* game = _Game();
    if (game && game->GetSoundManager()) game->GetSoundManager()->PlayLevels(channel, false);
}

void CAdvSystemBar::OnHover() {
    if (!m_HoverArmed) return;
    m_HoverArmed = false;
    _PlaySystem(41);
}

void CAdvSystemBar::OnPress(int button) {
    if (!m_PressArmed) return;
    m_PressArmed = false;
    CGameApp* game = _Game();
    // Input is held back for five frames after a press.
    if (game && game->GetInput()) game->GetInput()->BlockFrames(5);
    // Buttons 0 to 8 play press sound 42 except 7, which replays the voice instead; the page-B
    // buttons choose their own sound below.
    if (button != 7 && button < 9) _PlaySystem(42);
    switch (button) {
        case 2:
            if (m_Owner) m_Owner->HistoryBack();
            break;
        case 3:
            if (m_Owner) m_Owner->HistoryForward();
            break;
        case 4:
            if (game && game->GetGameState()) game->GetGameState()->SetValue(kSkipValue, 1);
            break;
        case 5:
            if (game && game->GetSystemConfig()) {
                game->GetSystemConfig()->SetSaved(CSystemConfig::kAutoAdvance, 1);
                game->GetSystemConfig()->SetWorking(CSystemConfig::kAutoAdvance, 1);
            }
            break;
        case 7:
            if (m_Owner) m_Owner->ReplayVoice();
            break;
        case 9: case 10: case 11: case 12: {
            // The heroine's own system voice, when one is unlocked.
            static constexpr char kLetters[] = {'f', 'n', 'i', 'c', 'm'};
            const int heroine = game ? game->GetVoiceHeroine() : 0;
            CSoundManager* sound = game ? game->GetSoundManager() : nullptr;
            if (heroine >= 1 && heroine <= 5 && sound) {
                char name[40];
                // The file index is button+8, so heroine 2 with button 10 gives
                // "voice\sys_n_018.ogg". A heroine outside 1 to 5, or a missing sound manager,
                // falls back to sound 42.
                std::snprintf(name, sizeof name, "voice\\sys_%c_%03d.ogg", kLetters[heroine - 1], button + 8);
                if (sound->PlayFile(40, name)) sound->PlayLevels(40, false);
            } else {
                _PlaySystem(42);
            }
            break;
        }
        default: break;
    }
}

void CAdvSystemBar::OnClick(int button) {
    if (!m_ClickArmed) return;
    m_ClickArmed = false;
    CGameApp* game = _Game();
    if (!game) return;
    CSceneSwitcher* switcher = game->GetSceneSwitcher();
    CSceneManager* manager = game->GetSceneManager();
    // Calls a screen over the current scene, keeping it to return to, with transition 2 over 15.
    auto call = [&](int screen) {
        if (switcher) switcher->CallSceneKeeping(screen);
        if (manager) manager->StartTransition(2, 15);
    };
    switch (button) {
        // Load and Save put their button back to normal after calling the screen.
        case 0: call(kScreenLoad); SetButtonState(0, 0); break;
        case 1: call(kScreenSave); SetButtonState(1, 0); break;
        case 4:
            if (game->GetGameState()) game->GetGameState()->SetValue(kSkipValue, 0);
            _PlaySystem(43);
            break;
        case 5:
            if (game->GetSystemConfig()) {
                game->GetSystemConfig()->SetSaved(CSystemConfig::kAutoAdvance, 0);
                game->GetSystemConfig()->SetWorking(CSystemConfig::kAutoAdvance, 0);
            }
            _PlaySystem(43);
            break;
        case 6:
            if (CSystemConfig* config = game->GetSystemConfig()) {
                const int speed = config->GetSaved(CSystemConfig::kTextSpeed);
                // The text speed cycles 0→1→2→0, and any value out of range restarts at 0; for
                // example, 2 becomes 0.
                const int next = speed >= 0 && speed < 2 ? speed + 1 : 0;
                config->SetSaved(CSystemConfig::kTextSpeed, next);
                config->SetWorking(CSystemConfig::kTextSpeed, next);
            }
            if (m_Owner) m_Owner->ApplyTextSpeed();
            break;
        case 8: SetPage(true); break;
        // The options screen is opened from page B, so the bar returns to page A first.
        case 9: call(kScreenOptions); SetPage(false); SetButtonState(9, 0); break;
        case 10: PostMessageA(CAppManager::GetHWnd(), WM_CLOSE, 0, 0); break;
        case 11: {
            // The prompt and caption are converted to Shift-JIS once, on first use.
            static const std::string text = Utf8ToSjis("ゲームを中断し、タイトルに戻ります。\nよろしいですか？");
            static const std::string caption = Utf8ToSjis("中断確認");
            // Only a Yes goes on to quit; any other answer leaves the bar as it was.
            if (MessageBoxA(CAppManager::GetHWnd(), text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
                break;
            if (m_Owner) m_Owner->FadeOutStorySounds();
            if (switcher) {
                // The return stack is cleared so the title screen does not return to this scene.
                switcher->ClearReturnStack();
                switcher->RequestScene(kScreenTitle);
            }
            if (manager) manager->StartTransition(2, 20);
            break;
        }
        case 12: SetPage(false); break;
        default: break;
    }
}

// ---- frame bars ----

CAdvFrameBars::CAdvFrameBars() {
    m_Top.LoadImage("obj\\k_000_000.bmp", true);
    m_Bottom.LoadImage("obj\\k_000_001.bmp", true);
    int width = 0;
    // The top bar's height sets how far above the screen it hides; the bottom bar shows at y=320
    // and hides at y=640.
    m_Top.GetImageSize(width, m_TopHeight);
    m_Top.SetPosition(0, 0);
    m_Bottom.SetPosition(0, 320);
    m_Top.SetAlpha(0);
    m_Bottom.SetAlpha(0);
    m_Widget.AddChild(&m_Top);
    m_Widget.AddChild(&m_Bottom);
    // Both pictures start hidden and off screen, with m_State hidden and m_Step 0.
    HideNow();
}

CAdvFrameBars::~CAdvFrameBars() {
    // Children are removed before the bar they point to is freed.
    m_Widget.RemoveAllChildren();
    m_Bar.reset();
}

void CAdvFrameBars::CreateSystemBar(CAdvScene* scene) {
    // Any earlier bar is removed first, so at most one bar is a child of the widget.
    DeleteSystemBar();
    m_Bar = std::make_unique<CAdvSystemBar>();
    m_Bar->SetOwner(scene);
    m_Bar->SetPage(false);
    // A new bar starts on page A and hidden, whatever state the frame bars are in.
    m_Bar->HideNow();
    m_Widget.AddChild(m_Bar.get());
}

void CAdvFrameBars::DeleteSystemBar() {
    if (!m_Bar) return;
    // The bar leaves the widget before it is freed.
    m_Widget.RemoveChild(m_Bar.get());
    m_Bar.reset();
}

// Position and opacity are all read from their tweens at the same step, so the bars move and fade
// together.
void CAdvFrameBars::_Place() {
    int top = 0, bottom = 0, alpha = 0;
    m_TopY.ValueAt(top, static_cast<unsigned>(m_Step));
    m_BottomY.ValueAt(bottom, static_cast<unsigned>(m_Step));
    m_AlphaTween.ValueAt(alpha, static_cast<unsigned>(m_Step));
    m_Top.SetPosition(0, top);
    m_Bottom.SetPosition(0, bottom);
    m_Top.SetAlpha(alpha);
    m_Bottom.SetAlpha(alpha);
}

void CAdvFrameBars::SlideIn() {
    if (m_State == kSlideIn) return;
    // The tweens fade from 0 to the shown alpha while the top bar drops from -height to 0 and the
    // bottom bar rises from 640 to 320.
    m_AlphaTween.Start(0, m_ShownAlpha, kSlideSteps);
    m_TopY.Start(-m_TopHeight, 0, kSlideSteps);
    m_BottomY.Start(640, 320, kSlideSteps);
    m_State = kSlideIn;
    if (m_Bar) m_Bar->SlideIn();
}

void CAdvFrameBars::SlideOut() {
    if (m_State == kSlideOut) return;
    // SlideOut uses the same tweens as SlideIn and walks them back down as Update lowers m_Step.
    m_AlphaTween.Start(0, m_ShownAlpha, kSlideSteps);
    m_TopY.Start(-m_TopHeight, 0, kSlideSteps);
    m_BottomY.Start(640, 320, kSlideSteps);
    m_State = kSlideOut;
    if (m_Bar) m_Bar->SlideOut();
}

void CAdvFrameBars::HideNow() {
    m_Top.SetPosition(0, -m_TopHeight);
    m_Bottom.SetPosition(0, 640);
    m_Top.SetAlpha(0);
    m_Bottom.SetAlpha(0);
    if (m_Bar) m_Bar->HideNow();
    m_State = kSlideHidden;
    m_Step = 0;
}

void CAdvFrameBars::SetAlpha(int alpha) {
    // The alpha is clamped to 0 to 256, so 300 becomes 256.
    m_ShownAlpha = alpha < 0 ? 0 : alpha > 256 ? 256 : alpha;
    // It takes effect at once only when the bars are shown; otherwise the next slide's alpha tween
    // uses it.
    if (m_State == kSlideShown) {
        m_Top.SetAlpha(m_ShownAlpha);
        m_Bottom.SetAlpha(m_ShownAlpha);
    }
}

void CAdvFrameBars::Update() {
    if (m_State == kSlideIn) {
        if (++m_Step >= kSlideSteps) {
            m_Step = kSlideSteps;
            m_State = kSlideShown;
        }
        _Place();
    } else if (m_State == kSlideOut) {
        if (--m_Step <= 0) {
            m_Step = 0;
            m_State = kSlideHidden;
        }
        _Place();
    }
    // The child widgets, the system bar among them, update every frame, even at rest.
    m_Widget.Update();
}
