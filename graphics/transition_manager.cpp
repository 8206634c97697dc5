/*
 * Runs one transition over the content widget. Start draws the content into both images, picks the
 * effect and its begin and end callbacks from the tables, and starts a tween from 0 to 256. Update
 * steps the progress, and the draw calls either mix the two images or draw the content normally.
 * The state goes from kIdle to kRunning to kFinished, and the next draw call made outside kRunning
 * returns it to kIdle.
 */
#include "graphics/transition_manager.h"

#include "graphics/widget.h"

CTransitionManager::~CTransitionManager() {
    if (m_State != kIdle) _RunEnd();
}

void CTransitionManager::_RunEnd() {
    // m_End is cleared before the call, so an end callback that reaches _RunEnd again, for
    // instance through Start, does not run twice.
    TransitionCallback end = m_End;
    m_End = nullptr;
    if (end) end();
}

bool CTransitionManager::Start(int effect, int duration) {
    if (!m_Content) return false;
    if (m_State != kIdle) _RunEnd();
    m_Begin = nullptr;
    m_Effect = GetTransitionEffect(effect);
    // Without an effect the content is invalidated, so its change shows on the next draw.
    if (effect == 0 || !m_Effect) {
        m_Effect = nullptr;
        m_Content->InvalidateAll();
        m_State = kIdle;
        return false;
    }
    // Each image gets a fresh 640x480 surface filled with 0 and a full draw of the current
    // content; the new image is later redrawn per clip.
    for (CSurface* image : {&m_OldImage, &m_NewImage}) {
        image->Release();
        image->Create(nullptr, kScreenWidth, kScreenHeight, false, true, 0);
        image->Fill(0);
        m_Content->DrawAll(image);
    }
    const TransitionCallback* beginTable = _BeginTable();
    const TransitionCallback* endTable = _EndTable();
    // The effect is already known to lie in 0..38 here, because GetTransitionEffect returns
    // non-null only inside that range.
    m_Begin = beginTable ? beginTable[effect] : nullptr;
    m_End = endTable ? endTable[effect] : nullptr;
    m_State = kRunning;
    m_Progress = 0;
    // A negative duration is clamped to 0.
    m_Tween.Start(0, 256, static_cast<unsigned>(duration < 0 ? 0 : duration));
    if (m_Begin) m_Begin();
    return true;
}

void CTransitionManager::Update() {
    if (m_State != kIdle) m_Tween.Next(m_Progress);
    if (m_Content) m_Content->Update();
}

void CTransitionManager::_DrawTransition(CSurfaceBase* target, const RECT& clip, bool dirtyOnly) {
    if (!m_Content) return;
    // kFinished also drops to kIdle here, so the whole screen is still reported dirty for one
    // frame after the transition ends.
    if (m_State != kRunning) {
        m_State = kIdle;
        if (dirtyOnly)
            m_Content->DrawDirty(target);
        else
            m_Content->Draw(target, clip.left, clip.top, clip.right, clip.bottom);
        return;
    }
    if (!target) return;
    if (m_Progress <= 0) {
        target->Blt(kScreenRect, &m_OldImage, kScreenRect, clip);
    } else if (m_Progress >= 256) {
        _RunEnd();
        m_State = kFinished;
        m_OldImage.Release();
        m_NewImage.Release();
        m_Content->DrawAll(target);
        m_Begin = nullptr;
        m_Effect = nullptr;
    } else {
        // The new image is refreshed only inside the clip before the effect mixes it with the old
        // one.
        m_Content->Draw(&m_NewImage, clip.left, clip.top, clip.right, clip.bottom);
        if (m_Effect) m_Effect(target, &m_OldImage, &m_NewImage, kScreenRect, kScreenRect, kScreenRect, clip, m_Progress);
    }
}

void CTransitionManager::DrawDirty(CSurfaceBase* target) { _DrawTransition(target, kScreenRect, true); }

void CTransitionManager::Draw(CSurfaceBase* target, int left, int top, int right, int bottom) {
    _DrawTransition(target, RECT{left, top, right, bottom}, false);
}

void CTransitionManager::DrawAll(CSurfaceBase* target) {
    if (m_Content) m_Content->DrawAll(target);
}

int CTransitionManager::GetDirtyRectCount() {
    if (m_State != kIdle) return 1;
    return m_Content ? m_Content->GetDirtyRectCount() : 0;
}

void CTransitionManager::GetDirtyRect(RECT& rect, int index) {
    if (m_State != kIdle) {
        rect = kScreenRect;
        return;
    }
    if (m_Content)
        m_Content->GetDirtyRect(rect, index);
    else
        rect = RECT{};
}
