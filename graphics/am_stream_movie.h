// A movie whose pictures are decoded into a sample surface of the display
// device and blitted, stretched, into one of the game's display surfaces once a
// frame; its sound plays by itself. Open registers the player as a message
// handler of the calling thread's application. Times are in units of 100 ns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/message_handler.h"
#include "graphics/surface_base.h"
#include "platform/direct_draw.h"
#include "platform/movie.h"

class CAMStreamMovie : public CMessageHandler {
public:
    CAMStreamMovie();
    ~CAMStreamMovie() override;
    CAMStreamMovie(const CAMStreamMovie&) = delete;
    CAMStreamMovie& operator=(const CAMStreamMovie&) = delete;

    // Closes, then opens name on the calling thread's display device; false
    // (and closed) on any failure.
    virtual bool Open(const std::string& name);
    virtual void Close();
    // From the start; S_OK, or a failure when not open.
    virtual HRESULT Play();
    virtual HRESULT Stop();
    // Stops the stream and keeps its time; true when paused (also when it already was).
    virtual bool Pause();
    // Continues at the kept time; false when not open or not paused.
    virtual bool Resume();
    // Brings the sample up to the stream's time and blits it stretched into
    // rect of surface (a display surface). S_OK on success; DDERR_SURFACEBUSY
    // (a locked target) skips the frame; any other blit failure reopens the
    // movie and gives S_OK when that worked.
    virtual HRESULT DrawRect(CSurfaceBase* surface, const RECT& rect);
    virtual HRESULT Draw(CSurfaceBase* surface);
    virtual bool IsPlaying() { return m_Playing; }
    // Rebuilds the stream for the same file and, when it was playing,
    // continues at the time it had reached.
    virtual bool Reopen();

    REFERENCE_TIME GetTime();
    REFERENCE_TIME GetDuration();
    HRESULT Seek(REFERENCE_TIME time);
    // A manual-reset event set when the playing movie has reached its end (a
    // seek or Play clears it); null when not open.
    CEvent* GetEndOfStreamEventHandle() { return m_Open ? &m_EndOfStream : nullptr; }

    LRESULT OnMessage(HWND, UINT, WPARAM, LPARAM) override { return 0; }

    bool IsOpen() const { return m_Open; }
    bool IsPaused() const { return m_Paused; }
    const RECT& GetSourceRect() const { return m_SourceRect; }
    IDirectDrawSurface7* GetSampleSurface() const { return m_Sample; }
    CMoviePipeline* GetStream() const { return m_Stream.get(); }

private:
    bool _CreateSample(IDirectDraw7* device);
    // Copies the stream's current picture into the sample; false when the sample is unusable.
    bool _UpdateSample();

    bool m_Open = false;
    bool m_Playing = false;
    RECT m_SourceRect{};
    CManualResetEvent m_EndOfStream;  // outlives the stream that sets it
    std::unique_ptr<CMoviePipeline> m_Stream;
    IDirectDrawSurface7* m_Sample = nullptr;
    bool m_SampleFresh = false;  // made since the last picture was copied in
    std::vector<std::uint8_t> m_Frame;
    int m_DesktopDepth = 0;
    bool m_Paused = false;
    REFERENCE_TIME m_SavedTime = 0;
    std::string m_FileName;
};

// Writes one bottom-up RGB24 row into a display row of the given format.
void ConvertRgb24ToDisplay(BYTE* dst, const BYTE* src, int width, const DDPIXELFORMAT& format);
