/*
 * Carries out scene changes in two steps. The request methods only record the next number and a
 * change state, and push to the return stack where needed. _SwitchNow then acts on them at the end
 * of the next Update or Draw, on that call's surface. A switch made in Update sets m_Switched,
 * which skips that frame's Draw, so the new scene gets an Update before it draws.
 */
#include "graphics/scene_switcher.h"

#include "graphics/memory_surface.h"

CSceneSwitcher::CSceneSwitcher(CSceneFactory* factory, std::unique_ptr<CSurfaceBase> spare)
    : m_Factory(factory), m_Spare(std::move(spare)) {
    if (!m_Spare) m_Spare = std::make_unique<CMemorySurface>();
}

CSceneSwitcher::~CSceneSwitcher() {
    ClearReturnStack();
    EndCurrentScene();
    // A kept scene still waiting to resume goes too.
    if (m_Resume) m_Resume->End(m_Spare.get());
}

void CSceneSwitcher::RequestScene(int id) {
    m_PreviousId = m_CurrentId;
    m_NextId = id;
    m_State = kSwitch;
}

// A null scene in the entry makes ReturnScene re-create the caller through the factory by its
// number, with Start rather than Restore.
void CSceneSwitcher::CallScene(int id) {
    m_Stack.push_back(StackEntry{nullptr, m_CurrentId});
    RequestScene(id);
}

// The scene moves onto the stack while its own call may still be running; the object lives on
// there. m_Current stays null until the switch, so the switcher calls nothing more on it this
// frame.
void CSceneSwitcher::CallSceneKeeping(int id) {
    m_Stack.push_back(StackEntry{std::move(m_Current), m_CurrentId});
    m_PreviousId = m_CurrentId;
    m_CurrentId = 0;
    m_NextId = id;
    m_State = kSwitchKeeping;
}

// With two entries this returns 2 and the top entry's number becomes next. With an empty stack it
// returns 0 and switches to number 0.
int CSceneSwitcher::ReturnScene() {
    int size = static_cast<int>(m_Stack.size());
    m_PreviousId = m_CurrentId;
    if (m_Stack.empty()) {
        m_NextId = 0;
        m_State = kSwitch;
        return size;
    }
    StackEntry top = std::move(m_Stack.back());
    m_Stack.pop_back();
    m_NextId = top.id;
    if (top.scene) {
        // A kept scene already waiting is replaced: end it rather than leak it.
        if (m_Resume) m_Resume->End(m_Spare.get());
        m_Resume = std::move(top.scene);
        m_State = kResume;
    } else {
        m_State = kSwitch;
    }
    return size;
}

void CSceneSwitcher::ClearReturnStack() {
    for (auto& entry : m_Stack)
        if (entry.scene) entry.scene->End(m_Spare.get());
    m_Stack.clear();
}

void CSceneSwitcher::_DeleteCurrent() {
    if (!m_Current) return;
    m_Current->End(m_Spare.get());
    m_Current.reset();
}

void CSceneSwitcher::EndCurrentScene() { _DeleteCurrent(); }

void CSceneSwitcher::ReplaceScene(int id) {
    _DeleteCurrent();
    m_Current.reset(m_Factory ? m_Factory->Create(id) : nullptr);
}

void CSceneSwitcher::Start(CSurfaceBase* surface) {
    if (m_Current) m_Current->Start(surface);
}

void CSceneSwitcher::Restore(CSurfaceBase* surface) {
    if (m_Current) m_Current->Restore(surface);
}

void CSceneSwitcher::End(CSurfaceBase* surface) {
    if (m_Current) m_Current->End(surface);
}

void CSceneSwitcher::Update(CSurfaceBase* surface) {
    m_Switched = false;
    if (m_Current) m_Current->Update(surface);
    if (m_State != kNone) {
        _SwitchNow(surface);
        m_Switched = true;
    }
}

void CSceneSwitcher::Draw(CSurfaceBase* surface) {
    if (m_Switched) return;
    if (m_Current) m_Current->Draw(surface);
    if (m_State != kNone) {
        _SwitchNow(surface);
        m_Switched = true;
    }
}

// End is skipped for a keeping switch because the kept scene has already left m_Current. m_State
// is cleared before Start or Restore, so a change requested there is carried out on a later frame.
void CSceneSwitcher::_SwitchNow(CSurfaceBase* surface) {
    ChangeState state = m_State;
    if (state != kSwitchKeeping) End(surface);
    if (state == kSwitch || state == kResume) _DeleteCurrent();
    if (state == kResume) {
        m_Current = std::move(m_Resume);
        m_CurrentId = m_NextId;
        m_State = kNone;
        Restore(surface);
        return;
    }
    _DeleteCurrent();
    // With no factory, or a number the factory does not know, there is no current scene, while the
    // numbers still move on.
    m_Current.reset(m_Factory ? m_Factory->Create(m_NextId) : nullptr);
    m_CurrentId = m_NextId;
    m_State = kNone;
    Start(surface);
}
