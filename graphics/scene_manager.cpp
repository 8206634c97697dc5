#include "graphics/scene_manager.h"

#include "engine/app_manager.h"
#include "graphics/dib_surface.h"
#include "graphics/memory_surface.h"
#include "graphics/surface.h"

CSceneManager::CSceneManager(CSurfaceBase* target, CSceneSwitcher* switcher)
    : m_Switcher(switcher), m_Target(target), m_Window(CAppManager::GetHWnd()) {}

CSceneManager::~CSceneManager() {
    if (m_Switcher) {
        m_Switcher->ClearReturnStack();
        m_Switcher->EndCurrentScene();
    }
    CallEnd();
    ReleaseWorkImages();
}

bool CSceneManager::StartTransition(int effect, int duration) {
    if (!IsTransitionEffect(effect) || effect < 2 || !m_Target) return false;
    // The work images take the target's size: the window's client area can be
    // empty (minimised) and says nothing about the picture.
    int width = 0, height = 0;
    m_Target->GetSize(width, height);
    // A transition started while another runs keeps the work images when they
    // still fit the target: a scene may start it from inside the switcher's
    // Update, whose caller has handed the new image to the switcher as the
    // surface the next scene starts on, so the image must outlive the call.
    if (!_WorkImagesFit(width, height)) CreateWorkImages(m_Window, width, height);
    if (m_OldImage) m_OldImage->Blt(m_Target, 0, 0);
    if (m_NewImage) m_NewImage->Blt(m_Target, 0, 0);
    m_State = kStarted;
    m_Finish = kNotFinished;
    m_Effect = effect;
    m_Tween.Start(0, 256, static_cast<unsigned>(duration < 0 ? 0 : duration));
    m_Tween.Next(m_Progress);
    m_StartedInScenes = true;
    CallBegin(effect);
    return true;
}

CSurfaceBase* CSceneManager::GetDrawTarget() {
    if (m_State == kIdle) return m_Target;
    if (m_State == kStarted) m_State = kRunning;
    return m_NewImage ? m_NewImage.get() : m_Target;
}

void CSceneManager::Update() {
    CSurfaceBase* surface = GetDrawTarget();
    m_StartedInScenes = false;
    if (m_Switcher) m_Switcher->Update(surface);
    _RedrawSwitchedScene(surface);
    if (m_State == kRunning && m_Tween.Next(m_Progress)) {
        m_State = kFinished;
        m_Finish = kFinishedThisUpdate;
    }
    if (m_Finish == kFinishedAndDrawn) {
        m_State = kIdle;
        m_Finish = kNotFinished;
    }
}

void CSceneManager::Draw() {
    CSurfaceBase* surface = GetDrawTarget();
    m_StartedInScenes = false;
    if (m_Switcher) m_Switcher->Draw(surface);
    _RedrawSwitchedScene(surface);
    if (m_State == kRunning) RunEffect();
    if (m_State == kFinished || m_Finish == kFinishedThisUpdate) {
        if (m_NewImage && m_Target) m_Target->Blt(m_NewImage.get(), 0, 0);
        m_Finish = kFinishedAndDrawn;
        ReleaseWorkImages();
        CallEnd();
    }
}

void CSceneManager::_RedrawSwitchedScene(CSurfaceBase* used) {
    // A scene that switches (returns to a kept scene, or asks for another)
    // and starts a transition in the same call, in either order, has the
    // next scene started or restored on the surface chosen before the call,
    // while the transition takes its new picture from the new work image:
    // that image still holds the old screen. The scene that is now current
    // draws itself whole once more where the transition reads it.
    if (!m_StartedInScenes || !m_Switcher || !m_Switcher->SwitchedThisFrame()) return;
    CSurfaceBase* scenes = m_State == kIdle || !m_NewImage ? m_Target : m_NewImage.get();
    if (scenes && scenes != used) m_Switcher->Restore(scenes);
}

void CSceneManager::RunEffect() {
    EffectFunc effect = GetTransitionEffect(m_Effect);
    if (!effect) return;
    effect(m_Target, m_OldImage.get(), m_NewImage.get(), m_WorkRect, m_WorkRect, m_WorkRect, m_WorkRect, m_Progress);
}

std::unique_ptr<CSurfaceBase> CSceneManager::_MakeWorkImage(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    const int kind = m_Target->GetKind();
    if (kind / 10 == kFamilyDirectDraw) {
        // Display surfaces take the display's format, as the target does.
        auto image = std::make_unique<CSurface>();
        if (!image->Create(m_Window, width, height, false, true, 0)) return nullptr;
        return image;
    }
    const int bpp = m_Target->GetBpp();
    auto image = std::make_unique<CMemorySurface>();
    // Memory images take the target's depth, so that the effects can mix them.
    if (!image->Create(m_Window, width, height, false, true, bpp == 24 ? 24 : 32)) return nullptr;
    if (bpp == 15 || bpp == 16) {
        auto* dib = static_cast<CDIBSurface*>(image->GetSurface());
        if (!dib->SetBpp(bpp)) return nullptr;
    }
    return image;
}

bool CSceneManager::_WorkImagesFit(int width, int height) const {
    if (!m_OldImage || !m_NewImage || !m_Target) return false;
    int w = 0, h = 0;
    m_NewImage->GetSize(w, h);
    if (w != width || h != height) return false;
    const bool display = m_Target->GetKind() / 10 == kFamilyDirectDraw;
    if (display != (m_NewImage->GetKind() / 10 == kFamilyDirectDraw)) return false;
    return m_NewImage->GetBpp() == m_Target->GetBpp() && m_OldImage->GetBpp() == m_Target->GetBpp();
}

bool CSceneManager::CreateWorkImages(HWND window, int width, int height) {
    ReleaseWorkImages();
    m_Window = window;
    m_OldImage = _MakeWorkImage(width, height);
    m_NewImage = _MakeWorkImage(width, height);
    m_WorkRect = RECT{0, 0, width, height};
    return m_OldImage && m_NewImage;
}

void CSceneManager::ReleaseWorkImages() {
    if (m_OldImage) m_OldImage->Release();
    if (m_NewImage) m_NewImage->Release();
    m_OldImage.reset();
    m_NewImage.reset();
}

void CSceneManager::CallBegin(int effect) {
    if (m_PendingEnd >= 0) CallEnd();
    const TransitionCallback* table = _BeginTable();
    if (IsTransitionEffect(effect) && table && table[effect]) table[effect]();
    m_PendingEnd = effect;
}

void CSceneManager::CallEnd() {
    const int effect = m_PendingEnd;
    m_PendingEnd = -1;
    const TransitionCallback* table = _EndTable();
    if (IsTransitionEffect(effect) && table && table[effect]) table[effect]();
}
