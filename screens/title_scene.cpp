/*
 * Runs the title as one main state machine (m_State) that drives three smaller ones, advanced once
 * per Step: the figure slide, the logo fade and the prompt blink. On the way in, the slide starts
 * first, the fade starts when the slide reaches 12, and the blink starts when the fade reaches 12.
 * A click during this jumps straight to the finished look. A click in state 3 starts the exit:
 * voice or chime, music fade, slide out, fade out, and finally a request for the main menu. The
 * slide and fade use 10/11/12 on the way in and 20/21/0 on the way out, where the even value
 * starts a tween and the odd value steps it. Draw reads these states to decide what to blit.
 */
#include "screens/title_scene.h"

#include <algorithm>

#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "game/game_app_main.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "screens/logo_scene.h"

namespace {
constexpr int kExitChannel = 50;
constexpr int kChimeChannel = 48;
constexpr int kVoiceChannel = 39;
}  // namespace

CTitleScene::CTitleScene() {
    // Clamped because the logo and footer tables have three entries each.
    m_Level = std::clamp(GetAnimeDataLevel(), 0, 2);
    m_Background.Load(kTitleBackground, false, true, 0);
    m_Logo.Load(kTitleLogos[m_Level], false, true, 0);
    m_Prompt.Load(kTitlePrompt, false, true, 0);
    m_Footer.Load(kTitleFooters[m_Level], false, true, 0);
    for (std::size_t i = 0; i < m_Strips.size(); ++i) {
        const TitleStripDef& def = kTitleStrips[i];
        m_Strips[i] = std::make_unique<CScrollStrip>(def.speed, def.clip);
        m_Strips[i]->Load(def.image);
        m_Strips[i]->Setup(def.top);
    }
    m_Figure = std::make_unique<CCellStrip>(kTitleFigureCells, 5);
    m_Figure->Load(kTitleFigure);
}

CTitleScene::~CTitleScene() = default;

void CTitleScene::Start(CSurfaceBase* target) {
    CSoundManager* sound = m_Game ? m_Game->GetSoundManager() : nullptr;
    if (sound) sound->PlayFile(kChimeChannel, kTitleChime);
    // The incoming transition shows the background and the strips. The game's
    // draw target is asked afresh: when the previous screen started this
    // screen's transition while another was running, the work images were
    // made anew and the surface handed to Start may be gone.
    if (m_Game) target = m_Game->GetDrawTarget();
    if (target) {
        target->Blt(RECT{0, 0, 640, 380}, &m_Background, RECT{0, 0, 640, 380}, kScreenRect);
        for (auto& strip : m_Strips) strip->Draw(target);
    }
    if (sound) {
        // The exit channel is started here with pan mode 0, and End fades it out over 200.
        sound->PlayFile(kExitChannel, kTitleExitSound);
        sound->SetPanMode(kExitChannel, 0);
    }
}

void CTitleScene::End(CSurfaceBase*) {
    if (CSoundManager* sound = m_Game ? m_Game->GetSoundManager() : nullptr) sound->FadeOut(kExitChannel, 200);
}

bool CTitleScene::_Waiting() const {
    // Only state 0 can wait. Once the main machine has moved on, the scene manager's state no
    // longer holds the screen still.
    if (m_State != 0 || !m_Game || !m_Game->GetSceneManager()) return false;
    const auto state = m_Game->GetSceneManager()->GetState();
    return state == CSceneManager::kRunning || state == CSceneManager::kFinished;
}

void CTitleScene::Update(CSurfaceBase*) {
    if (_Waiting()) return;
    // A new click of either button 1 or 2 counts.
    Step(IsNewClick(m_Game, 1) || IsNewClick(m_Game, 2));
}

void CTitleScene::Step(bool click) {
    if (_Waiting()) return;
    if (click) {
        // A click during the way in sets every end value at once: slide and fade at 12 and the
        // figure at rest. Case 2 below then sees fade 12 and starts the blink in this same step.
        if (m_State == 0 || m_State == 1) {
            m_Scrolling = true;
            m_SlideState = 12;
            m_FadeState = 12;
            m_FigureX = kTitleFigureRestX;
            m_State = 2;
        } else if (m_State == 3) {
            m_State = 4;
        } else if (m_State == 5) {
            // A click during the exit ends the slide early. Slide state 0 lets case 5 below
            // request the main menu in this step and also hides the figure in Draw.
            m_SlideState = 0;
        }
    }
    switch (m_State) {
        case 0:
            m_SlideState = 10;
            m_State = 1;
            break;
        case 1:
            if (m_SlideState == 12) {
                m_Scrolling = true;
                m_FadeState = 10;
                m_State = 2;
            }
            break;
        case 2:
            if (m_FadeState == 12) {
                m_BlinkState = 10;
                m_State = 3;
            }
            break;
        case 4: {
            CSoundManager* sound = m_Game ? m_Game->GetSoundManager() : nullptr;
            // With voice heroine 0 the chime channel plays instead of the system voice.
            if (m_Game && m_Game->GetVoiceHeroine() == 0) {
                if (sound) sound->PlayLevels(kChimeChannel, false);
            } else {
                PlaySystemVoice(m_Game, kTitleVoiceNumber, kVoiceChannel);
            }
            if (sound) {
                sound->FadeOut(kTitleMusicChannel, 500);
                sound->PlayLevels(kExitChannel, false);
            }
            // Outgoing values: the figure slides from rest to -380, the logo fades from 256 to 0,
            // and blink state 0 hides the prompt and footer.
            m_SlideState = 20;
            m_FadeState = 20;
            m_BlinkState = 0;
            m_State = 5;
            break;
        }
        case 5:
            // m_State stays 5 here, so this request is made again on every step in which the slide
            // state is 0.
            if (m_SlideState == 0 && m_Game && m_Game->GetSceneSwitcher()) {
                m_Game->GetSceneManager()->StartTransition(2, 20);
                m_Game->GetSceneSwitcher()->RequestScene(kScreenMainMenu);
            }
            break;
        default:
            break;
    }
    if (m_Scrolling)
        for (auto& strip : m_Strips) strip->Step();
    if (m_Figure) m_Figure->Tick();
    _StepSlide();
    _StepFade();
    _StepBlink();
}

void CTitleScene::_StepSlide() {
    switch (m_SlideState) {
        case 10:
            // Tweens from 640 to the rest x of 166 over 60. The first value is taken right away,
            // so the figure moves on this step.
            m_Slide.Start(640, kTitleFigureRestX, 60);
            m_Slide.Next(m_FigureX);
            m_SlideState = 11;
            break;
        case 11:
        case 21: {
            int v = 0;
            // Next returns true when the tween is done. The way in then stops at 12 with the
            // figure at rest, and the way out stops at 0, which hides the figure.
            if (m_Slide.Next(v))
                m_SlideState = m_SlideState == 11 ? 12 : 0;
            else
                m_FigureX = v;
            break;
        }
        case 20:
            m_Slide.Start(kTitleFigureRestX, -380, 40);
            m_SlideState = 21;
            break;
        default:
            break;
    }
}

void CTitleScene::_StepFade() {
    switch (m_FadeState) {
        case 10:
        case 20:
            // State 10 fades from 0 to 256 and state 20 from 256 to 0, both over 30. The increment
            // moves to 11 or 21.
            m_Fade.Start(m_FadeState == 10 ? 0 : 256, m_FadeState == 10 ? 256 : 0, 30);
            m_Fade.Next(m_FadeAlpha);
            ++m_FadeState;
            break;
        case 11:
        case 21: {
            int v = 0;
            if (m_Fade.Next(v))
                m_FadeState = m_FadeState == 11 ? 12 : 0;
            else
                m_FadeAlpha = v;
            break;
        }
        default:
            break;
    }
}

void CTitleScene::_StepBlink() {
    switch (m_BlinkState) {
        case 10:
        case 12:
            m_BlinkWait = 20;
            ++m_BlinkState;
            break;
        case 11:
        case 13:
            // The wait counts from 20 down past 0, so states 11 and 13 each last 21 steps. With
            // one step each in 10 and 12, one cycle is 44 steps, and the prompt shows in 21 of
            // them.
            if (--m_BlinkWait < 0) m_BlinkState = m_BlinkState == 11 ? 12 : 10;
            break;
        default:
            break;
    }
}

void CTitleScene::Draw(CSurfaceBase* target) {
    if (!target || _Waiting()) return;
    target->Blt(RECT{0, 0, 640, 380}, &m_Background, RECT{0, 0, 640, 380}, kScreenRect);
    for (auto& strip : m_Strips) strip->Draw(target);
    if (m_Figure && m_SlideState != 0) m_Figure->Draw(target, m_FigureX, kTitleFigureY);
    if (m_Logo.IsValid()) {
        // While a fade is running the logo uses the tween's alpha, capped at 255. At 12, or at 20
        // just before the outgoing fade starts, it is drawn opaque. Otherwise it is not drawn.
        if (m_FadeState == 11 || m_FadeState == 21) {
            if (m_FadeAlpha > 0) target->BltAlpha(&m_Logo, 32, 16, 0, 0, 640, 480, std::min(m_FadeAlpha, 255));
        } else if (m_FadeState == 12 || m_FadeState == 20) {
            target->Blt(&m_Logo, 32, 16);
        }
    }
    if (m_BlinkState == 11 && m_Prompt.IsValid()) target->Blt(&m_Prompt, 144, 350);
    // The footer's x depends on the add-on level, and it shows whenever any blink state is set.
    if (m_BlinkState != 0 && m_Footer.IsValid()) target->Blt(&m_Footer, m_Level == 2 ? 318 : 408, 456);
}
