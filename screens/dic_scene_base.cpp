/*
 * Implements the helpers the dictionary screens share. Buttons take their cell rows from one table
 * and get a CListener that forwards clicks to OnButton with a group and an index; the listeners
 * live in m_Listeners for the scene's life. The input, sound, state and mouse helpers check each
 * game pointer and fall back to 0, -1 or doing nothing when one is missing. _Request and _Return
 * start a transition, switch scenes and then set m_Leaving.
 */
#include "screens/dic_scene_base.h"

#include "engine/game_state.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"

namespace {

// Strips of three: normal, hover, pressed; disabled shows normal.
constexpr int kThreeRows[CButton::kStateCount] = {0, 1, 2, 0, 2, 2};

}  // namespace

// Children are detached from the root before the members they point at are destroyed.
CDicSceneBase::~CDicSceneBase() { m_Root.RemoveAllChildren(); }

void CDicSceneBase::Draw(CSurfaceBase* target) {
    // Only dirty parts are redrawn; Restore below redraws everything.
    if (target) m_Root.DrawDirty(target);
}

void CDicSceneBase::Restore(CSurfaceBase* target) {
    if (target) m_Root.DrawAll(target);
}

void CDicSceneBase::_LoadButton(CButton& button, const char* picture, int x, int y, int group, int index) {
    button.Load(picture, 1, 3, true);
    for (int s = 0; s < CButton::kStateCount; ++s) button.SetStateCell(s, 0, kThreeRows[s]);
    button.SetStateQuietly(CButton::kNormal);
    button.SetPosition(x, y);
    // Each listener is held through a unique_ptr, so the pointer given to the button stays valid
    // as the vector grows.
    m_Listeners.push_back(std::make_unique<CListener>(this, group, index));
    button.SetListener(m_Listeners.back().get());
}

void CDicSceneBase::_UseButton(CButton& button, CSurfaceBase* strip, int x, int y, int group, int index) {
    // A null strip keeps whatever image the button already has.
    if (strip) button.SetImage(strip, 1, 3);
    for (int s = 0; s < CButton::kStateCount; ++s) button.SetStateCell(s, 0, kThreeRows[s]);
    button.SetStateQuietly(CButton::kNormal);
    button.SetPosition(x, y);
    m_Listeners.push_back(std::make_unique<CListener>(this, group, index));
    button.SetListener(m_Listeners.back().get());
}

void CDicSceneBase::_MakeSystemBar() {
    // The old bar is taken out of the display list before it is freed; the new bar is not added
    // here.
    if (m_Bar) m_Root.RemoveChild(m_Bar.get());
    m_Bar = std::make_unique<CDicSystemBar>(m_Game);
}

CGameState* CDicSceneBase::_State() const { return m_Game ? m_Game->GetGameState() : nullptr; }

int CDicSceneBase::_Value(int index) const {
    CGameState* state = _State();
    // Without a game state, every value reads as 0.
    return state ? state->GetValue(index) : 0;
}

void CDicSceneBase::_SetValue(int index, int value) {
    if (CGameState* state = _State()) state->SetValue(index, value);
}

int CDicSceneBase::_Button(int code) const {
    return m_Game && m_Game->GetInput() ? m_Game->GetInput()->GetButton(code) : 0;
}

int CDicSceneBase::_Wheel() const {
    // Only the pressed state 1 counts, so one wheel notch gives one step.
    if (_Button(CInputBase::kWheelForward) == 1) return -1;
    if (_Button(CInputBase::kWheelBackward) == 1) return 1;
    return 0;
}

void CDicSceneBase::_Cursor(int& x, int& y) const {
    // The result is -1, -1 when no mouse position is available.
    x = y = -1;
    if (m_Game && m_Game->GetMousePosition()) m_Game->GetMousePosition()->GetPosition(x, y);
}

void CDicSceneBase::_Play(int channel) {
    if (m_Game && m_Game->GetSoundManager()) m_Game->GetSoundManager()->Play(channel, false);
}

void CDicSceneBase::_BlockInput(int ms) {
    if (m_Game && m_Game->GetInput()) m_Game->GetInput()->BlockTime(static_cast<DWORD>(ms));
}

void CDicSceneBase::_DrawAndPresent() {
    if (!m_Game) return;
    if (CSurfaceBase* target = m_Game->GetDrawTarget()) m_Root.DrawDirty(target);
    m_Game->Present();
}

void CDicSceneBase::_Request(int id, int frames) {
    if (!m_Game || !m_Game->GetSceneSwitcher()) return;
    m_Game->GetSceneManager()->StartTransition(2, frames);
    m_Game->GetSceneSwitcher()->RequestScene(id);
    // Set last, after the switch is requested, so the scene can ignore the rest of this frame's
    // input.
    m_Leaving = true;
}

void CDicSceneBase::_Return(int frames) {
    if (!m_Game || !m_Game->GetSceneSwitcher()) return;
    m_Game->GetSceneManager()->StartTransition(2, frames);
    m_Game->GetSceneSwitcher()->ReturnScene();
    m_Leaving = true;
}
