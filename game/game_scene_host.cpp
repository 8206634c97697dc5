/*
 * Runs one current in-game scene at a time beside a long-lived adventure scene. RequestGameScene
 * only records a type in m_Pending. Update and Draw apply it first through ChangeGameScene, which
 * ends the previous scene and deletes it unless it is the adventure scene. It then writes the type
 * to state value 1, and either points m_Current at the adventure scene or asks the maker for a new
 * scene. s_CurrentHost records the running screen-20 host for the static lookup.
 */
#include "game/game_scene_host.h"

#include "engine/game_state.h"
#include "game/adv_scene.h"
#include "game/game_app.h"
#include "graphics/mouse_cursor.h"
#include "graphics/scene_manager.h"

namespace {

CGameSceneHost* s_CurrentHost = nullptr;

// Indexed by scene type; slot 0 belongs to kGameSceneNone and is empty.
constexpr const char* kTypeNames[] = {
    "",
    "フロー (flow controller)",
    "ムービー (movie)",
    "日数 (day count)",
    "アドベンチャー (adventure)",
    "選択肢 (choice list)",
    "トレーニング選択 (training selection)",
    "トレーニング (training)",
    "トレーニング (training event)",
    "トレーニング結果 (training result)",
    "トレーニングまとめ (training summary)",
    "キャラクタールーム (character room)",
    "おまけ (bonus screen)",
};

CGameSceneMaker* s_DefaultMaker = nullptr;

}  // namespace

const char* GetGameSceneName(int type) {
    // Types outside 1..12 read as the empty name.
    return (type >= kGameSceneFlow && type <= kGameSceneBonus) ? kTypeNames[type] : "";
}

CGameSceneHost* CGameSceneHost::GetCurrentHost() { return s_CurrentHost; }

void CGameSceneHost::SetDefaultMaker(CGameSceneMaker* maker) { s_DefaultMaker = maker; }

CGameSceneHost::CGameSceneHost(int screenId, CGameSceneMaker* maker)
    : m_ScreenId(screenId), m_Maker(maker ? maker : s_DefaultMaker) {
    // The adventure scene exists from construction, before Start runs.
    CreateAdventureScene();
}

CGameSceneHost::~CGameSceneHost() {
    // A host deleted without End (the switcher always ends it first) must not
    // leave the current scene behind, nor a record pointing at freed memory.
    ReleaseGameScene();
    DeleteAdventureScene();
    if (s_CurrentHost == this) s_CurrentHost = nullptr;
}

// Both accessors give null when the host has no game, and every caller checks for that.
CSurfaceBase* CGameSceneHost::_DrawTarget() const { return m_Game ? m_Game->GetDrawTarget() : nullptr; }

CGameState* CGameSceneHost::_State() const { return m_Game ? m_Game->GetGameState() : nullptr; }

void CGameSceneHost::Start(CSurfaceBase*) {
    StartAdventure();
    CGameState* state = _State();
    // Without a state the saved type reads 0, so the game starts in the flow controller.
    const int saved = state ? state->GetValue(1) : 0;
    // A saved type outside the known ones starts the flow as a fresh game does.
    if (saved >= kGameSceneFlow && saved <= kGameSceneBonus) {
        // Only recorded here; the scene is built at the first Update or Draw.
        RequestGameScene(saved);
        // Only a resumed save gets the transition; a fresh start does not.
        if (m_Game && m_Game->GetSceneManager()) m_Game->GetSceneManager()->StartTransition(2, 20);
    } else {
        RequestGameScene(kGameSceneFlow);
    }
}

void CGameSceneHost::Update(CSurfaceBase* target) {
    // Applying in both Update and Draw means a request made during Update takes effect before that
    // frame's Draw.
    ApplyPendingGameScene();
    if (m_Current) m_Current->Update(target);
}

void CGameSceneHost::Draw(CSurfaceBase* target) {
    ApplyPendingGameScene();
    if (m_Current) m_Current->Draw(target);
}

// Restore does not apply a pending switch; it only reaches the scene already current.
void CGameSceneHost::Restore(CSurfaceBase* target) {
    if (m_Current) m_Current->Restore(target);
}

void CGameSceneHost::End(CSurfaceBase*) { EndAll(); }

void CGameSceneHost::ApplyPendingGameScene() {
    if (m_Pending == -1) return;
    const int type = m_Pending;
    m_Pending = -1;
    ChangeGameScene(type);
}

void CGameSceneHost::StartAdventure() {
    if (!m_Adventure) return;
    // Only a screen-20 host becomes the current host; hosts of other screens leave the record
    // alone.
    if (m_ScreenId == 20) s_CurrentHost = this;
    m_Adventure->Start(_DrawTarget());
    CGameState* state = _State();
    if (state && state->GetValue(127) != 0) m_Adventure->ResumeLoadedState();
}

void CGameSceneHost::EndAll() {
    // After the character room the adventure scene is gone: nothing to end.
    if (m_Adventure) m_Adventure->End(_DrawTarget());
    ReleaseGameScene();
    // A host clears the record only when the record points at itself.
    if (m_ScreenId == 20 && s_CurrentHost == this) s_CurrentHost = nullptr;
}

void CGameSceneHost::ReleaseGameScene() {
    // The adventure scene is never ended or deleted here: m_Adventure owns it, and ending it is
    // left to EndAll.
    if (m_Current && m_Current != m_Adventure.get()) {
        m_Current->End(_DrawTarget());
        delete m_Current;
    }
    m_Current = nullptr;
}

void CGameSceneHost::CreateAdventureScene() {
    DeleteAdventureScene();
    m_Adventure.reset(m_Maker ? m_Maker->MakeAdventureScene() : nullptr);
    if (m_Adventure) m_Adventure->SetHost(this);
}

void CGameSceneHost::DeleteAdventureScene() {
    // m_Current is cleared first so it does not point at the freed adventure scene.
    if (m_Current && m_Current == m_Adventure.get()) m_Current = nullptr;
    m_Adventure.reset();
}

void CGameSceneHost::ChangeGameScene(int type) {
    if (m_Game && m_Game->GetCursor()) m_Game->GetCursor()->SetFrame(1);
    // Leaving the character room (for example type 11 to 4) builds and starts a fresh adventure
    // scene before the room scene is released.
    if (m_CurrentType == kGameSceneCharacterRoom) {
        CreateAdventureScene();
        if (m_Adventure) m_Adventure->Start(_DrawTarget());
    }
    ReleaseGameScene();
    // The type is saved and recorded even when no scene of it can be made, which leaves m_Current
    // null.
    if (CGameState* state = _State()) state->SetValue(1, type);
    m_CurrentType = type;
    if (type == kGameSceneAdventure) {
        m_Current = m_Adventure.get();
        return;
    }
    CGameScene* scene = m_Maker ? m_Maker->MakeScene(type, _State()) : nullptr;
    if (!scene) return;
    // The adventure scene is deleted only once the room scene has actually been made.
    if (type == kGameSceneCharacterRoom && m_Adventure) {
        m_Adventure->End(_DrawTarget());
        DeleteAdventureScene();
    }
    m_Current = scene;
    scene->SetHost(this);
    scene->Start(_DrawTarget());
}
