#include "game/training_base.h"

#include "engine/frame_limiter.h"
#include "engine/game_state.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "graphics/scene_manager.h"

void CTrainingSceneBase::Draw(CSurfaceBase* target) {
    if (target) m_Root.DrawDirty(target);
}

void CTrainingSceneBase::Restore(CSurfaceBase* target) {
    if (target) m_Root.DrawAll(target);
}

CGameApp* CTrainingSceneBase::_Game() const { return m_Host ? m_Host->GetGame() : nullptr; }

CGameState* CTrainingSceneBase::_State() const {
    CGameApp* game = _Game();
    return game ? game->GetGameState() : nullptr;
}

int CTrainingSceneBase::_Value(int index) const {
    CGameState* state = _State();
    return state ? state->GetValue(index) : 0;
}

void CTrainingSceneBase::_SetValue(int index, int value) {
    if (CGameState* state = _State()) state->SetValue(index, value);
}

int CTrainingSceneBase::_Button(int code) const {
    CGameApp* game = _Game();
    return game && game->GetInput() ? game->GetInput()->GetButton(code) : 0;
}

void CTrainingSceneBase::_Cursor(int& x, int& y) const {
    x = y = -1;
    CGameApp* game = _Game();
    if (game && game->GetMousePosition()) game->GetMousePosition()->GetPosition(x, y);
}

CSoundManager* CTrainingSceneBase::_Sound() const {
    CGameApp* game = _Game();
    return game ? game->GetSoundManager() : nullptr;
}

void CTrainingSceneBase::_PlaySystem(int channel) {
    if (CSoundManager* sound = _Sound()) sound->Play(channel, false);
}

bool CTrainingSceneBase::_InTransition() const {
    CGameApp* game = _Game();
    if (!game || !game->GetSceneManager()) return false;
    const int state = game->GetSceneManager()->GetState();
    return state == CSceneManager::kRunning || state == CSceneManager::kFinished;
}

void CTrainingSceneBase::_SetFps(int fps) {
    CGameApp* game = _Game();
    if (game && game->GetFrameLimiter()) game->GetFrameLimiter()->SetFps(static_cast<DWORD>(fps));
}

void CTrainingSceneBase::_ResetLimiter() {
    CGameApp* game = _Game();
    if (game && game->GetFrameLimiter()) game->GetFrameLimiter()->Reset();
}

void CTrainingSceneBase::_ReturnToFlow() {
    if (m_Host) m_Host->ReturnToFlow();
}
