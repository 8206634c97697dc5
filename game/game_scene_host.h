// The top-level screen while the story runs (screens 20, 21 and 22). It owns
// the adventure scene, made at construction and kept while other in-game
// scenes come and go (only the character room has it deleted, and leaving the
// room builds a fresh one), and runs one current in-game scene at a time,
// chosen by type. The current type is kept in save-state value 1, so that a
// loaded save resumes in the scene it was saved in.
#pragma once

#include <memory>

#include "game/scene_base.h"

class CAdvScene;
class CGameScene;
class CGameState;

// In-game scene types.
enum EGameSceneType : int {
    kGameSceneNone = 0,
    kGameSceneFlow = 1,
    kGameSceneMovie = 2,
    kGameSceneDayCount = 3,
    kGameSceneAdventure = 4,
    kGameSceneChoice = 5,
    kGameSceneTrainingSelect = 6,
    kGameSceneTraining = 7,  // 7 to 10
    kGameSceneTrainingLast = 10,
    kGameSceneCharacterRoom = 11,
    kGameSceneBonus = 12,
};
// A short name of each type (UTF-8).
const char* GetGameSceneName(int type);

// Makes the host's scenes. The program sets the default maker, which builds the
// game's classes; tests give one of their own.
class CGameSceneMaker {
public:
    virtual ~CGameSceneMaker() = default;
    // A new scene of type 1..12 other than 4, or null. Type 1 is the flow
    // controller that the state asks for.
    virtual CGameScene* MakeScene(int type, const CGameState* state) = 0;
    virtual CAdvScene* MakeAdventureScene() = 0;
};

class CGameSceneHost : public CSceneBase {
public:
    // screenId: 20, 21 or 22. maker is not owned; null takes the default maker.
    explicit CGameSceneHost(int screenId = 20, CGameSceneMaker* maker = nullptr);
    ~CGameSceneHost() override;

    // The adventure scene (resuming a loaded state when value 127 is set),
    // then the type the state was saved in (value 1, 1..12) with transition 2
    // over 20 frames, or the flow controller.
    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void Draw(CSurfaceBase* target) override;
    void Restore(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    // The switch happens at the start of the next Update or Draw; the last
    // request before it wins.
    virtual void RequestGameScene(int type) { m_Pending = type; }
    // Back to the flow controller, which reads what the scene left in the state.
    void ReturnToFlow() { RequestGameScene(kGameSceneFlow); }
    int GetCurrentType() const { return m_CurrentType; }
    int GetPendingType() const { return m_Pending; }
    void ApplyPendingGameScene();
    void ChangeGameScene(int type);
    void ReleaseGameScene();
    void StartAdventure();
    void EndAll();
    void CreateAdventureScene();
    void DeleteAdventureScene();

    CAdvScene* GetAdvScene() const { return m_Adventure.get(); }
    CGameScene* GetCurrentScene() const { return m_Current; }
    int GetScreenId() const { return m_ScreenId; }

    // The host of screen 20 whose adventure scene runs (the replay pages read
    // it after a replay); null when none.
    static CGameSceneHost* GetCurrentHost();
    // The maker of hosts made without one (not owned; null makes no scenes).
    static void SetDefaultMaker(CGameSceneMaker* maker);

private:
    CSurfaceBase* _DrawTarget() const;
    CGameState* _State() const;

    int m_ScreenId;
    CGameSceneMaker* m_Maker;
    int m_Pending = -1;
    int m_CurrentType = 0;
    CGameScene* m_Current = nullptr;  // owned unless it is the adventure scene
    std::unique_ptr<CAdvScene> m_Adventure;
};
