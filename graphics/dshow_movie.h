// A movie played on the movie pipeline into the texture renderer; the game
// copies the latest frame into any surface when it draws. Frames arrive on the
// pipeline's streaming thread.
#pragma once

#include <memory>
#include <string>

#include "graphics/surface_base.h"
#include "graphics/texture_renderer.h"
#include "platform/movie.h"

class CDShowMovie {
public:
    // Registers the calling thread's main window with the component registry.
    CDShowMovie();
    virtual ~CDShowMovie();
    CDShowMovie(const CDShowMovie&) = delete;
    CDShowMovie& operator=(const CDShowMovie&) = delete;

    // Stops and closes any movie, then builds the pipeline with a new renderer
    // joined to it and its stop time at the duration; false (and closed) on
    // any failure.
    bool Open(const std::string& name);
    void Close();
    // False without a movie.
    bool Run();
    bool Stop();
    bool Pause();
    bool SetPosition(double seconds);
    // Seconds; 0 without a movie.
    double GetPosition();
    double GetDuration();
    // Copies the renderer's frame into surface; false without a movie.
    bool Draw(CSurfaceBase* surface);

    bool IsRunning();
    bool IsPaused();
    // Also true without a movie.
    bool IsStopped();
    // Ignored when 0.
    bool SetRate(double rate);
    double GetRate();
    bool IsOpen() const { return m_Graph != nullptr; }
    bool IsReady() const { return m_Graph && m_Renderer; }

    CTextureRenderer* GetRenderer() const { return m_Renderer.get(); }
    CMoviePipeline* GetGraph() const { return m_Graph.get(); }

private:
    std::unique_ptr<CTextureRenderer> m_Renderer;  // outlives the graph that feeds it
    std::unique_ptr<CMoviePipeline> m_Graph;
};
