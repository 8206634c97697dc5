/*
 * Wraps a movie pipeline and a texture renderer. Open builds the pipeline for a name, then creates
 * the renderer and connects it. Run, Stop, Pause, Seek and rate calls are forwarded to the
 * pipeline when one exists, and otherwise report false or zero. Times cross the pipeline in its
 * own units and are turned into seconds with kMovieUnitsPerSecond. Draw copies the renderer's
 * latest frame into a surface. Close destroys the pipeline before the renderer.
 */
#include "graphics/dshow_movie.h"

#include "engine/app_manager.h"
#include "engine/com_init_registry.h"
#include "graphics/missing_movie.h"

CDShowMovie::CDShowMovie() { CComInitRegistry::Get().Add(CAppManager::GetHWnd()); }

CDShowMovie::~CDShowMovie() {
    Stop();
    Close();
}

bool CDShowMovie::Open(const std::string& name) {
    if (m_Graph) m_Graph->Stop();
    Close();
    m_Graph = CMoviePipeline::Open(name);
    if (!m_Graph) {
        // A missing or unplayable movie is reported by name before Open fails.
        CMissingMovie::Report(name);
        return false;
    }
    // The result starts as a failure code, so a renderer constructor that never writes it counts
    // as failed.
    HRESULT result = E_FAIL;
    m_Renderer = std::make_unique<CTextureRenderer>(&result);
    // On either failure Close also drops the pipeline, so IsOpen is false afterwards.
    if (FAILED(result) || !m_Graph->Connect(m_Renderer.get())) {
        Close();
        return false;
    }
    m_Graph->SetStopTime(m_Graph->GetDuration());
    return true;
}

void CDShowMovie::Close() {
    if (m_Graph) m_Graph->Stop();
    m_Graph.reset();  // joins the streaming thread before the renderer goes
    m_Renderer.reset();
}

bool CDShowMovie::Run() {
    if (!m_Graph) return false;
    m_Graph->Run();
    return true;
}

bool CDShowMovie::Stop() {
    if (!m_Graph) return false;
    m_Graph->Stop();
    return true;
}

bool CDShowMovie::Pause() {
    if (!m_Graph) return false;
    m_Graph->Pause();
    return true;
}

bool CDShowMovie::SetPosition(double seconds) {
    if (!m_Graph) return false;
    // Seconds become pipeline units by multiplying, and the cast truncates toward zero; 1.5
    // seconds becomes 1.5 * kMovieUnitsPerSecond units.
    return m_Graph->Seek(static_cast<REFERENCE_TIME>(seconds * kMovieUnitsPerSecond));
}

double CDShowMovie::GetPosition() {
    if (!m_Graph) return 0.0;
    return static_cast<double>(m_Graph->GetPosition()) / kMovieUnitsPerSecond;
}

double CDShowMovie::GetDuration() {
    if (!m_Graph) return 0.0;
    return static_cast<double>(m_Graph->GetDuration()) / kMovieUnitsPerSecond;
}

bool CDShowMovie::Draw(CSurfaceBase* surface) {
    if (!m_Graph || !m_Renderer) return false;
    m_Renderer->CopyFrameTo(surface);
    return true;
}

bool CDShowMovie::IsRunning() { return m_Graph && m_Graph->GetState() == EMovieState::Running; }
bool CDShowMovie::IsPaused() { return m_Graph && m_Graph->GetState() == EMovieState::Paused; }
// Unlike IsRunning and IsPaused, this is true when no pipeline exists.
bool CDShowMovie::IsStopped() { return !m_Graph || m_Graph->GetState() == EMovieState::Stopped; }

bool CDShowMovie::SetRate(double rate) {
    if (!m_Graph) return false;
    // A zero rate is accepted and reported as success, but the pipeline's rate is left unchanged.
    if (rate == 0.0) return true;
    return m_Graph->SetRate(rate);
}

double CDShowMovie::GetRate() { return m_Graph ? m_Graph->GetRate() : 0.0; }
