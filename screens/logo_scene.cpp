/*
 * Plays the logo screen as a state machine. _Run advances m_State through a fade in, the system
 * voice and a wait, then fades out the logo and fades the brand picture in and out. It finishes by
 * requesting the notice screen. Setup states fall through to the next state in the same frame,
 * while fading and waiting states return once per frame. _OnClick only moves a state forward or
 * sets a picture's final alpha. Step applies a click before running the frame, and the helper
 * functions here build and play heroine voice files.
 */
#include "screens/logo_scene.h"

#include <cstdio>

#include "engine/input_state.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"

std::string SystemVoiceName(int heroine, int number) {
    static constexpr char kLetters[] = {'f', 'n', 'i', 'c', 'm'};
    if (heroine < 1 || heroine > 5) return {};
    char name[32];
    // The number is reduced modulo 1000 so it always fits three digits: heroine 1 with number 8
    // gives "voice\sys_f_008.ogg", and 1234 would give 234.
    std::snprintf(name, sizeof name, "voice\\sys_%c_%03d.ogg", kLetters[heroine - 1], number % 1000);
    return name;
}

bool PlaySystemVoice(CGameApp* game, int number, int channel) {
    CSoundManager* sound = game ? game->GetSoundManager() : nullptr;
    const std::string name = SystemVoiceName(game ? game->GetVoiceHeroine() : 0, number);
    // A null game yields heroine 0 and so an empty name. With no sound manager, an empty name or a
    // failed load, nothing is played.
    if (!sound || name.empty() || !sound->PlayFile(channel, name)) return false;
    return sound->PlayLevels(channel, false);
}

bool IsNewClick(CGameApp* game, int button) {
    CInputBase* input = game ? game->GetInput() : nullptr;
    return input && input->GetButtonState(button) == 1;
}

CLogoScene::~CLogoScene() { m_Widget.RemoveAllChildren(); }

void CLogoScene::Start(CSurfaceBase*) {
    m_Black.SetRect(0, 0, kScreenWidth, kScreenHeight);
    m_Black.SetColor(0);
    // Both pictures start fully transparent over the black fill, and the fades raise their alpha.
    for (auto [widget, name] : {std::pair{&m_Logo, kLogoImage}, std::pair{&m_Brand, kBrandImage}}) {
        widget->LoadImage(name, false);
        widget->SetPosition(0, 0);
        widget->SetAlpha(0);
    }
    m_Widget.AddChild(&m_Black);
    m_Widget.AddChild(&m_Logo);
    m_Widget.AddChild(&m_Brand);
}

void CLogoScene::_OnClick() {
    switch (m_State) {
        case 0:
        case 1:
            // A click during the first fade shows the logo at once and jumps to the voice.
            m_Logo.SetAlpha(256);
            m_State = 2;
            break;
        case 3:
            m_State = 4;
            break;
        case 5:
            // A click during the logo's fade out hides it at once, and the brand's fade in starts
            // next.
            m_Logo.SetAlpha(0);
            m_State = 6;
            break;
        case 7:
            m_Brand.SetAlpha(256);
            m_State = 8;
            break;
        case 9:
            m_State = 10;
            break;
        case 11:
            m_State = 12;
            break;
        default:
            break;
    }
}

void CLogoScene::_Run() {
    int value = 0;
    // States that set something up go on to the next state in the same frame.
    for (;;) {
        switch (m_State) {
            case 0:
                m_Fade.Start(0, 256, 40);
                m_State = 1;
                continue;
            case 1:
            case 5:
            case 7:
            case 11: {
                // States 1 and 5 fade the logo and states 7 and 11 fade the brand. The state
                // advances when Next reports the fade finished; otherwise the picture takes the
                // tween's value.
                CFrameWidget& picture = m_State <= 5 ? m_Logo : m_Brand;
                if (m_Fade.Next(value))
                    ++m_State;
                else
                    picture.SetAlpha(value);
                return;
            }
            case 2:
                PlaySystemVoice(m_Game, kLogoVoiceNumber, kLogoVoiceChannel);
                // About 120 updates of waiting after the voice starts; state 3 counts them down.
                m_Wait = 120;
                m_State = 3;
                continue;
            case 3:
            case 9:
                if (m_Wait > 0)
                    --m_Wait;
                else
                    ++m_State;
                return;
            case 4:
                m_Fade.Start(256, 0, 40);
                if (CSoundManager* sound = m_Game ? m_Game->GetSoundManager() : nullptr) {
                    // The title music fades in on channel 35 while the logo fades out.
                    sound->SetVolume(kTitleMusicChannel, 70);
                    sound->FadeInPlay(kTitleMusicChannel, 1000, true);
                }
                m_State = 5;
                continue;
            case 6:
                m_Fade.Start(0, 256, 40);
                m_State = 7;
                continue;
            case 8:
                m_Wait = 120;
                m_State = 9;
                continue;
            case 10:
                m_Fade.Start(256, 0, 40);
                m_State = 11;
                continue;
            case 12:
                // The transition and the request for the notice are only made when a game with a
                // scene switcher exists.
                if (m_Game && m_Game->GetSceneSwitcher()) {
                    m_Game->GetSceneManager()->StartTransition(2, 45);
                    m_Game->GetSceneSwitcher()->RequestScene(kScreenNotice);
                }
                return;
            default:
                return;
        }
    }
}

void CLogoScene::Update(CSurfaceBase*) { Step(IsNewClick(m_Game, 1)); }

void CLogoScene::Step(bool click) {
    if (click) _OnClick();
    _Run();
    m_Widget.Update();
}

// Draw redraws only dirty areas, while Restore redraws the whole widget tree.
void CLogoScene::Draw(CSurfaceBase* target) { m_Widget.DrawDirty(target); }

void CLogoScene::Restore(CSurfaceBase* target) { m_Widget.DrawAll(target); }
