/*
 * Runs the character room scene. Start builds a widget of a black fill, two picture frames, an
 * animated panel and, when mini-games are on, the character layer, then starts the music. Each
 * update, unless the scene manager is running or finished, steps the right and left picture
 * sequences and the panel. Each sequence fades a picture in, holds it, fades it out, then moves to
 * the next one; the left sequence also fades the panel. The end of the right sequence, or button
 * 2, leads through _Leave to the flow scene exactly once.
 */
#include "game/character_room.h"

#include <cstdio>

#include "engine/frame_limiter.h"
#include "engine/input_state.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "game/system_settings.h"
#include "graphics/scene_manager.h"

namespace {

// For example, LeftPicture(3) yields "obj\y_001_003.bmp"; the 32-character buffer cuts off
// anything longer.
std::string Numbered(const char* pattern, int index) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, index);
    return name;
}

// One step of a picture sequence; true on the update its last picture has
// faded out. The sequence then stays where it is.
template <class NameFn, class PlaceFn>
bool StepSequence(RoomSequence& s, CFrameWidget& frame, int pictures, int hold, RoomFade* panel, NameFn name,
                  PlaceFn place) {
    // The counter holds picture * 4 + phase. Phase 0 loads, places and starts fading in; phase 1
    // holds; phase 2 starts fading out; phase 3 waits kFadeOutWait updates, then moves on to the
    // next picture or finishes.
    bool ended = false;
    if (!s.finished) {
        const int picture = s.counter / 4;
        switch (s.counter % 4) {
            case 0: {
                frame.LoadImage(name(picture), false);
                int x = 0, y = 0;
                place(picture, x, y);
                frame.SetPosition(x, y);
                frame.SetAlpha(0);
                s.fade.In();
                if (panel) panel->In();
                s.timer = hold;
                ++s.counter;
                break;
            }
            case 1:
                // The timer is tested before it is decremented. A hold of 3 passes at 3, then 2,
                // and advances at 1, so the phase lasts hold updates; a hold of 1 or less advances
                // after one update.
                if (s.timer-- <= 1) ++s.counter;
                break;
            case 2:
                s.fade.Out();
                if (panel) panel->Out();
                s.timer = CCharacterRoomScene::kFadeOutWait;
                ++s.counter;
                break;
            default:
                if (s.timer-- <= 1) {
                    // After the last picture the counter is left unchanged, so later calls only
                    // carry on any fade still running.
                    if (picture >= pictures - 1) {
                        s.finished = true;
                        ended = true;
                    } else {
                        ++s.counter;
                    }
                }
                break;
        }
    }
    // This runs after the switch, so a fade begun in this call steps at once: a picture loaded at
    // alpha 0 first shows at 8.
    if (s.fade.direction != 0) {
        s.fade.Step();
        frame.SetAlpha(s.fade.alpha);
    }
    return ended;
}

}  // namespace

// Moves alpha by 8 per step, clamped to 0..256. Going from 0 to 256 takes 32 steps, after which
// direction becomes 0 and callers stop stepping.
void RoomFade::Step() {
    if (direction > 0) {
        alpha = alpha + 8 >= 256 ? 256 : alpha + 8;
        if (alpha == 256) direction = 0;
    } else if (direction < 0) {
        alpha = alpha - 8 <= 0 ? 0 : alpha - 8;
        if (alpha == 0) direction = 0;
    }
}

std::string CCharacterRoomScene::LeftPicture(int index) { return Numbered("obj\\y_001_%03d.bmp", index); }
std::string CCharacterRoomScene::RightPicture(int index) { return Numbered("obj\\y_002_%03d.bmp", index); }

// The children are removed before the layer is destroyed, so the widget keeps no pointer to it.
CCharacterRoomScene::~CCharacterRoomScene() {
    m_Widget.RemoveAllChildren();
    m_Layer.reset();
}

CGameApp* CCharacterRoomScene::_Game() const { return m_Host ? m_Host->GetGame() : nullptr; }

// Resets the sequences, panel fade and leaving flag before building the widget.
void CCharacterRoomScene::Start(CSurfaceBase*) {
    m_Left = RoomSequence{};
    m_Right = RoomSequence{};
    m_PanelFade = RoomFade{};
    m_PanelTick = 0;
    m_PanelCell = 0;
    m_Leaving = false;
    m_Fill.SetRect(0, 0, kScreenWidth, kScreenHeight);
    m_Fill.SetColor(0);
    m_Widget.AddChild(&m_Fill);
    m_Widget.AddChild(&m_RightFrame);
    m_Widget.AddChild(&m_LeftFrame);
    m_Panel.Load(kPanelImage, kPanelCells, 1, false);
    m_Panel.SetPosition(16, 72);
    m_Panel.SetAlpha(0);
    m_Widget.AddChild(&m_Panel);
    // The box "skip the mini-game" is stored inverted: on means play it.
    const CSystemSettings* settings = GetSystemSettings();
    CGameApp* game = _Game();
    // Without settings, the layer is still made.
    if (!settings || settings->GetMiniGames()) {
        m_Layer = std::make_unique<CCharacterLayer>();
        m_Layer->SetOwner(game);
        m_Widget.AddChild(m_Layer.get());
    }
    if (!game) return;
    game->MarkViewed(kMusic);
    if (CSoundManager* sound = game->GetSoundManager()) {
        sound->PlayFile(kMusicChannel, kMusic);
        sound->PlayLevels(kMusicChannel, true);
    }
    if (CFrameLimiter* limiter = game->GetFrameLimiter()) limiter->Reset();
}

void CCharacterRoomScene::_Leave(int frames) {
    // This guard means the button and the end of the right sequence, if both happen, request the
    // flow scene and start a transition only once.
    if (m_Leaving) return;
    m_Leaving = true;
    if (m_Host) m_Host->RequestGameScene(kGameSceneFlow);
    if (CGameApp* game = _Game())
        if (CSceneManager* manager = game->GetSceneManager()) manager->StartTransition(2, frames);
}

void CCharacterRoomScene::_StepLeft() {
    StepSequence(
        m_Left, m_LeftFrame, kLeftPictures, kLeftHold, &m_PanelFade, LeftPicture, [](int, int& x, int& y) {
            x = 16;
            y = 72;
        });
}

void CCharacterRoomScene::_StepRight() {
    const bool ended = StepSequence(m_Right, m_RightFrame, kRightPictures, kRightHold, nullptr, RightPicture,
                                    [](int picture, int& x, int& y) {
                                        // The first picture goes at (376, 64) and the rest at
                                        // (368, 120).
                                        x = picture == 0 ? 376 : 368;
                                        y = picture == 0 ? 64 : 120;
                                    });
    if (ended) _Leave(30);
}

void CCharacterRoomScene::_StepPanel() {
    // The cell advances on every third update and wraps at kPanelCells. The alpha follows
    // m_PanelFade, which only the left sequence fades in and out.
    if (++m_PanelTick % 3 == 0) {
        m_PanelCell = (m_PanelCell + 1) % kPanelCells;
        m_Panel.SetCell(m_PanelCell, 0);
    }
    if (m_PanelFade.direction != 0) {
        m_PanelFade.Step();
        m_Panel.SetAlpha(m_PanelFade.alpha);
    }
}

void CCharacterRoomScene::Update(CSurfaceBase*) {
    CGameApp* game = _Game();
    if (game && game->GetSceneManager()) {
        const int state = game->GetSceneManager()->GetState();
        // In these states nothing steps, including the widget and therefore the character layer.
        if (state == CSceneManager::kRunning || state == CSceneManager::kFinished) return;
    }
    CInputBase* input = game ? game->GetInput() : nullptr;
    // Button 2 leaves with a 20-frame transition, but is ignored while the layer is loading; with
    // no layer it always works.
    if (input && input->GetButton(2) == 1 && !(m_Layer && m_Layer->IsLoading())) {
        _Leave(20);
        return;
    }
    _StepRight();
    _StepLeft();
    _StepPanel();
    m_Widget.Update();
}

void CCharacterRoomScene::Draw(CSurfaceBase* target) { m_Widget.DrawDirty(target); }

void CCharacterRoomScene::Restore(CSurfaceBase* target) { m_Widget.DrawAll(target); }

void CCharacterRoomScene::End(CSurfaceBase*) {
    if (CGameApp* game = _Game())
        if (CSoundManager* sound = game->GetSoundManager()) sound->FadeOut(kMusicChannel, 800);
}
