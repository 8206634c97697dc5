// Runs the scenes and the screen transitions between them. On a transition it
// freezes the drawing target into an old work image, lets the scenes draw the
// following frames into a new work image, and mixes the two onto the target with
// the chosen effect, one call per drawn frame, with a progress from 0 to 256.
// The main loop calls Update once per update tick and Draw once per drawn frame.
#pragma once

#include <memory>

#include "engine/tween.h"
#include "graphics/scene_switcher.h"
#include "graphics/surface_base.h"
#include "graphics/transition_table.h"
#include "platform/wintypes.h"

class CSceneManager {
public:
    enum State { kIdle = 0, kStarted = 1, kRunning = 2, kFinished = 3 };
    enum Finish { kNotFinished = 0, kFinishedThisUpdate = 1, kFinishedAndDrawn = 2 };

    // Neither the target (the back buffer) nor the switcher is owned.
    CSceneManager(CSurfaceBase* target, CSceneSwitcher* switcher);
    // Ends every scene of the switcher, then the transition's end callback runs.
    virtual ~CSceneManager();
    CSceneManager(const CSceneManager&) = delete;
    CSceneManager& operator=(const CSceneManager&) = delete;

    // Starts effect 2..38 over duration update ticks from the target's current
    // picture; false (and nothing changes) for any other number. A transition
    // still running is replaced: its end callback runs before the new begin.
    bool StartTransition(int effect, int duration);
    void Update();
    void Draw();
    // One frame of the current effect onto the target at the current progress.
    void RunEffect();

    // The surface scenes draw into: the new work image while a transition is
    // started or running (a started one counts as running from here on), else the
    // target.
    CSurfaceBase* GetDrawTarget();
    // Running or finished but not yet drawn.
    bool IsTransitionRunning() const { return m_State == kRunning || m_State == kFinished; }

    // Work images of the target's size and depth, CSurfaces for a display target
    // and memory surfaces otherwise; false when either cannot be made.
    bool CreateWorkImages(HWND window, int width, int height);
    void ReleaseWorkImages();
    // Runs a pending end callback, then the effect's begin callback; the effect's
    // end callback becomes the pending one.
    void CallBegin(int effect);
    void CallEnd();

    State GetState() const { return m_State; }
    Finish GetFinish() const { return m_Finish; }
    int GetEffect() const { return m_Effect; }
    int GetProgress() const { return m_Progress; }
    int GetPendingEnd() const { return m_PendingEnd; }
    const RECT& GetWorkRect() const { return m_WorkRect; }
    CSurfaceBase* GetOldImage() const { return m_OldImage.get(); }
    CSurfaceBase* GetNewImage() const { return m_NewImage.get(); }
    CSurfaceBase* GetTarget() const { return m_Target; }
    CSceneSwitcher* GetSwitcher() const { return m_Switcher; }

    // The begin and end callbacks used (the tables in use unless replaced).
    void SetCallbackTables(const TransitionCallback* begin, const TransitionCallback* end) {
        m_BeginTable = begin;
        m_EndTable = end;
        m_OwnTables = true;
    }

private:
    const TransitionCallback* _BeginTable() const {
        return m_OwnTables ? m_BeginTable : GetTransitionTables().begin;
    }
    const TransitionCallback* _EndTable() const { return m_OwnTables ? m_EndTable : GetTransitionTables().end; }
    std::unique_ptr<CSurfaceBase> _MakeWorkImage(int width, int height);
    bool _WorkImagesFit(int width, int height) const;
    // Has the scene the switcher made current draw itself whole into the new
    // work image when a transition began inside the switcher's call.
    void _RedrawSwitchedScene(CSurfaceBase* used);

    CSceneSwitcher* m_Switcher;
    CSurfaceBase* m_Target;
    std::unique_ptr<CSurfaceBase> m_OldImage;
    std::unique_ptr<CSurfaceBase> m_NewImage;
    RECT m_WorkRect{};
    CTween m_Tween;
    int m_Progress = 0;
    State m_State = kIdle;
    Finish m_Finish = kNotFinished;
    int m_Effect = 0;
    HWND m_Window = nullptr;
    int m_PendingEnd = -1;
    // A transition was started from inside the switcher's current call.
    bool m_StartedInScenes = false;
    // Read from the tables in use at each transition, unless replaced.
    const TransitionCallback* m_BeginTable = nullptr;
    const TransitionCallback* m_EndTable = nullptr;
    bool m_OwnTables = false;
};
