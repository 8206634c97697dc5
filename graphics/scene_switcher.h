// Holds the current scene, makes the next one by number through a factory and
// keeps a stack of scenes to return to. A requested change is carried out at the
// end of the Update or Draw in which it was made, never inside a scene's code.
#pragma once

#include <memory>
#include <vector>

#include "graphics/scene.h"
#include "graphics/surface_base.h"

class CSceneSwitcher : public CScene {
public:
    enum ChangeState { kNone = 0, kSwitch = 1, kSwitchKeeping = 2, kResume = 3 };

    // spare is handed to End when a scene is deleted outside a frame; owned.
    // Without one the switcher keeps an empty surface, so End never gets null.
    explicit CSceneSwitcher(CSceneFactory* factory, std::unique_ptr<CSurfaceBase> spare = nullptr);
    ~CSceneSwitcher() override;
    CSceneSwitcher(const CSceneSwitcher&) = delete;
    CSceneSwitcher& operator=(const CSceneSwitcher&) = delete;

    // The current scene is ended and deleted at the switch.
    void RequestScene(int id);
    // As RequestScene; returning makes the caller anew by its number.
    void CallScene(int id);
    // Keeps the current scene (no End) to resume it as it was left.
    void CallSceneKeeping(int id);
    // Goes back to the top of the return stack (or to no scene); returns the
    // stack size before the pop.
    int ReturnScene();
    void ClearReturnStack();
    void EndCurrentScene();
    // Makes the factory's scene for id current at once, without Start and without
    // changing the numbers.
    void ReplaceScene(int id);

    void Start(CSurfaceBase* surface) override;
    void Update(CSurfaceBase* surface) override;
    void Draw(CSurfaceBase* surface) override;
    void Restore(CSurfaceBase* surface) override;
    void End(CSurfaceBase* surface) override;

    CScene* GetCurrentScene() const { return m_Current.get(); }
    int GetCurrentId() const { return m_CurrentId; }
    int GetPreviousId() const { return m_PreviousId; }
    int GetNextId() const { return m_NextId; }
    ChangeState GetChangeState() const { return m_State; }
    bool SwitchedThisFrame() const { return m_Switched; }
    std::size_t GetReturnStackSize() const { return m_Stack.size(); }
    CSurfaceBase* GetSpareSurface() const { return m_Spare.get(); }

private:
    struct StackEntry {
        std::unique_ptr<CScene> scene;  // null: re-create by id
        int id = 0;
    };
    void _SwitchNow(CSurfaceBase* surface);
    void _DeleteCurrent();

    CSceneFactory* m_Factory;
    bool m_Switched = false;
    ChangeState m_State = kNone;
    int m_NextId = 0;
    int m_CurrentId = 0;
    int m_PreviousId = 0;
    std::unique_ptr<CScene> m_Current;
    std::unique_ptr<CScene> m_Resume;
    std::vector<StackEntry> m_Stack;
    std::unique_ptr<CSurfaceBase> m_Spare;
};
