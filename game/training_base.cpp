/*
 * Holds the helpers the training scenes share. Each reaches the game through the scene host and
 * falls back to a neutral value (null, 0, -1 or false) when the host, the game or the subsystem is
 * missing. Draw repaints only the root's dirty areas, while Restore redraws all of it.
 * _AddStoryWindow puts the adventure scene's message-window parts into the root. _StoryWindowInput
 * handles the window's share of each Update's input and tells the caller whether to stop, go on,
 * or leave input alone while the history is shown.
 */
#include "game/training_base.h"

#include "engine/frame_limiter.h"
#include "engine/game_state.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/sound_manager.h"
#include "game/adv_scene.h"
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
    // Both stay -1 when there is no game or mouse.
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
    // Any other manager state counts as no transition.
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

CAdvScene* CTrainingSceneBase::_Story() const { return m_Host ? m_Host->GetAdvScene() : nullptr; }

void CTrainingSceneBase::_AddStoryWindow(bool slideIn) {
    CAdvScene* story = _Story();
    if (!story) return;
    m_Root.AddChild(&story->GetFrameBars());
    m_Root.AddChild(&story->GetHistoryText());
    m_Root.AddChild(&story->GetHistoryCaption());
    if (slideIn) story->GetFrameBars().SlideIn();
}

CTrainingSceneBase::EStoryInput CTrainingSceneBase::_StoryWindowInput(bool closePageB, bool wordLinks) {
    constexpr int kKeyPageUp = 33, kKeyPageDown = 34, kWheelUp = 256, kWheelDown = 257;
    CAdvScene* story = _Story();
    // Without the adventure scene the training scene takes all input.
    if (!story) return kStoryFree;
    CAdvFrameBars& bars = story->GetFrameBars();
    const bool overBar = bars.IsCursorOverBar();
    const bool left = _Button(VK_LBUTTON) == 1;
    const bool right = _Button(VK_RBUTTON) == 1;
    if (bars.IsShown()) {
        // The right click is taken only on the bar's second page and off the bar; it plays system
        // sound 43 and shows the first page again.
        if (closePageB && right && bars.IsBarPageB() && !overBar) {
            _PlaySystem(43);
            bars.SetBarPage(false);
            return kStoryDone;
        }
        const int up = _Button(kWheelUp), down = _Button(kWheelDown);
        // The wheel codes count when pressed or held (1 or 3), the page keys only on the press
        // frame; back wins when both are given.
        if (up == 1 || up == 3 || _Button(kKeyPageUp) == 1) story->HistoryBack();
        else if (down == 1 || down == 3 || _Button(kKeyPageDown) == 1) story->HistoryForward();
    }
    // Paging still happens when no history is shown, and the scene then gets the input too.
    if (!story->IsHistoryOpen()) return kStoryFree;
    if (wordLinks && story->FollowWordLink(story->GetHistoryText())) return kStoryDone;
    // A click on the bar falls through to kStoryHistory, so the history stays open.
    if (!overBar && (left || right)) {
        story->LeaveHistory();
        return kStoryDone;
    }
    return kStoryHistory;
}
