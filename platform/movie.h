// The movie pipeline both movie players stand on: a movie file opened by its
// engine path (a host file; no archive member, no CD-ROM fallback), demuxed and
// decoded on the pipeline's own streaming thread, video as bottom-up RGB24
// frames at their presentation times, audio into the mixer under the master
// volume. Times are in units of 100 ns.
//
// The clock is the audio played when the movie has sound and the sound output
// runs in real time; otherwise it is the platform clock (GetTickCount), so a
// headless run follows the stepped clock. At the end of the movie the position
// reaches the duration and stops there while the state stays running, so a
// caller's "duration <= position" test sees the end and Seek(0) plays again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/com.h"  // the movie players set up COM through it
#include "platform/gdi.h"
#include "platform/wintypes.h"

using REFERENCE_TIME = std::int64_t;
inline constexpr REFERENCE_TIME kMovieUnitsPerSecond = 10'000'000;

// Movies wider or taller than this are refused.
inline constexpr int kMaxMovieSide = 4096;

// What a renderer is offered when it is joined to the pipeline.
enum class EMediaMajorType { Unknown, Video, Audio };
enum class EMediaSubtype { Unknown, RGB24, RGB32, YUV420 };
enum class EMediaFormatType { Unknown, VideoInfo };

struct VIDEOINFOHEADER {
    RECT rcSource{};
    RECT rcTarget{};
    REFERENCE_TIME AvgTimePerFrame = 0;
    BITMAPINFOHEADER bmiHeader{};
};

struct CMediaType {
    EMediaMajorType majortype = EMediaMajorType::Unknown;
    EMediaSubtype subtype = EMediaSubtype::Unknown;
    EMediaFormatType formattype = EMediaFormatType::Unknown;
    VIDEOINFOHEADER format{};  // meaningful for EMediaFormatType::VideoInfo
};

// One decoded picture handed to a renderer: pitch x height bytes of RGB24.
class IMediaSample {
public:
    virtual HRESULT GetPointer(BYTE** data) = 0;
    virtual long GetSize() = 0;
    virtual long GetActualDataLength() = 0;
    virtual HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) = 0;

protected:
    ~IMediaSample() = default;
};

// A renderer at the end of the pipeline's video: it accepts or refuses the
// offered type and is given each frame on the streaming thread when the clock
// reaches the frame's time.
class CBaseVideoRenderer {
public:
    virtual ~CBaseVideoRenderer() = default;
    virtual HRESULT CheckMediaType(const CMediaType& type) = 0;
    virtual HRESULT SetMediaType(const CMediaType& type) = 0;
    virtual HRESULT DoRenderSample(IMediaSample* sample) = 0;
};

enum class EMovieState { Stopped, Paused, Running };

class CMoviePipeline {
public:
    // Opens and primes a movie (its first picture is decoded); null on failure:
    // no such host file, no video stream, an undecodable or oversized picture.
    // Without a working sound output the sound is decoded and dropped.
    static std::unique_ptr<CMoviePipeline> Open(const std::string& enginePath);
    ~CMoviePipeline();
    CMoviePipeline(const CMoviePipeline&) = delete;
    CMoviePipeline& operator=(const CMoviePipeline&) = delete;

    int GetWidth() const;
    int GetHeight() const;
    // RGB24 rows of the frames: (width x 3 + 3) & ~3 bytes.
    int GetPitch() const;
    bool HasAudio() const;

    // Joins a renderer: it is offered bottom-up RGB24 video of the movie's size;
    // false when it refuses. From then on frames go to it at their times while
    // the pipeline runs. The renderer must outlive the pipeline or be detached.
    bool Connect(CBaseVideoRenderer* renderer);
    void Disconnect();

    void Run();
    void Pause();
    void Stop();  // keeps the position
    EMovieState GetState();

    // The container's duration, or, when it gives none, the end of what has
    // been decoded so far (final at the end of the file).
    REFERENCE_TIME GetDuration();
    REFERENCE_TIME GetPosition();
    // Moves to a time (clamped to 0..duration); false when the file cannot seek.
    bool Seek(REFERENCE_TIME time);
    // Where the position stops (clamped to 0..duration); by default, and for any
    // time at or past the duration known when it is set, the end of the movie.
    void SetStopTime(REFERENCE_TIME time);
    REFERENCE_TIME GetStopTime();
    // Called once on the streaming thread when a running movie has reached its
    // stop time, or its end with every picture delivered; again after a seek.
    // Cleared by passing null; the callback must not call the pipeline.
    void SetEndOfStreamCallback(std::function<void()> callback);
    // Playback rate (> 0); the clock runs that much faster. Sound is dropped at
    // rates other than 1.
    bool SetRate(double rate);
    double GetRate();

    // Pull side, for a player that updates its picture itself: waits for the
    // decoder and copies the picture current at the position into out (pitch x
    // height bytes, bottom-up). Returns false when no picture is there yet; sets
    // changed when it differs from the one the previous call gave.
    bool GetCurrentFrame(std::uint8_t* out, std::size_t bytes, bool& changed);

    // Waits (real time, at most timeoutMs) until the decoder has decoded all it
    // reads ahead and every picture due by the clock has gone to the renderer.
    // Tests call it after stepping the clock.
    bool WaitDelivered(DWORD timeoutMs = 5000);

private:
    struct CImpl;
    explicit CMoviePipeline(std::unique_ptr<CImpl> impl);
    void _SetState(EMovieState state);
    std::unique_ptr<CImpl> m_Impl;
};
