// A transition inside a scene: crosses one widget tree from its look when the
// transition starts to its look as it changes, with an effect of the table, over
// a number of updates. Both looks are kept in 640x480 display surfaces.
#pragma once

#include "engine/tween.h"
#include "graphics/display_part.h"
#include "graphics/surface.h"
#include "graphics/transition_table.h"

class CWidget;

class CTransitionManager : public CDisplayPart {
public:
    enum State { kIdle = 0, kRunning = 1, kFinished = 2 };

    CTransitionManager() = default;
    // A transition still running has its end callback run.
    ~CTransitionManager() override;
    CTransitionManager(const CTransitionManager&) = delete;
    CTransitionManager& operator=(const CTransitionManager&) = delete;

    // Advances a running transition, then updates the content.
    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    void DrawAll(CSurfaceBase* target) override;
    // The whole screen while a transition runs, else the content's rectangles.
    int GetDirtyRectCount() override;
    void GetDirtyRect(RECT& rect, int index) override;

    virtual void DrawDirty(CSurfaceBase* target);
    // Effect 0, or a number outside the table, shows the content's change at
    // once; another effect crosses over duration updates (0 counts as 1). A
    // transition still running has its end callback run first. True when a
    // transition now runs; false without content.
    virtual bool Start(int effect, int duration);
    virtual bool IsRunning() { return m_State != kIdle; }
    // The widget tree shown (not owned).
    virtual void SetContent(CWidget* content) { m_Content = content; }

    State GetState() const { return m_State; }
    int GetProgress() const { return m_Progress; }
    CSurface& GetOldImage() { return m_OldImage; }
    CSurface& GetNewImage() { return m_NewImage; }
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
    void _DrawTransition(CSurfaceBase* target, const RECT& clip, bool dirtyOnly);
    void _RunEnd();

    CWidget* m_Content = nullptr;
    CSurface m_OldImage;
    CSurface m_NewImage;
    CTween m_Tween;
    int m_Progress = 0;
    State m_State = kIdle;
    TransitionCallback m_Begin = nullptr;
    TransitionCallback m_End = nullptr;
    EffectFunc m_Effect = nullptr;
    // Read from the tables in use at each transition, unless replaced.
    const TransitionCallback* m_BeginTable = nullptr;
    const TransitionCallback* m_EndTable = nullptr;
    bool m_OwnTables = false;
};
