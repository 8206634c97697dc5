// Shared pieces for sound tests: a fake application whose task list the test
// ticks on the stepped clock, stepping of clock, tasks and mixer together, the
// capture of what the mixer played, and sound fixtures from the data builder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/app_interface.h"
#include "engine/task_list.h"
#include "platform/audio.h"

// Registered for the calling thread while it lives; tasks run only when ticked.
class CFakeApp : public CAppInterface {
public:
    CFakeApp();
    ~CFakeApp() override;

    bool Run() override { return true; }
    void Main() override {}
    void SetOwnThread(bool) override {}
    bool PumpMessage() override;
    CAppWindow* GetWindow() override { return nullptr; }
    void SetupWindowClass(CWindowDesc*) override {}
    HWND GetHWnd() override { return nullptr; }
    CTaskList* GetTaskList() override { return &m_Tasks; }
    void AddMessageHandler(CMessageHandler*) override {}
    void RemoveMessageHandler(CMessageHandler*) override {}
    void WaitWake() override {}
    void Stop() override {}

private:
    CTaskList m_Tasks;
};

// Advances the headless clock 1 ms at a time for ms milliseconds, ticking the
// calling thread's task list and mixing the output of each millisecond.
void StepSound(DWORD ms);

// Streaming: mixes ms of output, then waits (real time, bounded) for a refill
// thread's next pass over its cursors. A thread that has just finished makes no
// further pass: when finished() turns true the wait ends too. False when
// neither happened.
bool StepStream(DWORD ms, const std::function<bool()>& finished = {});
// Waits until a refill thread has read the cursors count more times.
bool WaitRefillPasses(int count);

// Interleaved samples of the capture from its first non-silent sample on.
std::vector<std::int16_t> FromFirstSound(const std::vector<std::int16_t>& capture);
// Samples of 16-bit little-endian PCM bytes.
std::vector<std::int16_t> Samples(const std::string& pcm);

// Writes a WAVE file of the counting pattern; returns its PCM bytes.
std::string WriteCountingWave(const std::string& path, WORD channels, DWORD rate, WORD bits, DWORD frames);
// Writes an Ogg Vorbis tone; returns the file's bytes.
std::string WriteOggTone(const std::string& path, WORD channels, DWORD rate, DWORD ms, double hz = 440);
// What libvorbisfile itself decodes from a file (16-bit little-endian); the
// stream's channels and rate where asked for (0 when it does not open).
std::string DecodeOggWithLibrary(const std::string& path, int* channels = nullptr, long* rate = nullptr);

// A Hann window of span samples.
std::vector<double> HannWindow(std::size_t span);
// The amplitude of a tone of hz in window.size() samples of s from begin, the
// samples weighted by the window (a Goertzel filter); rate in samples a second.
double ToneLevel(const std::vector<double>& s, double rate, std::size_t begin, const std::vector<double>& window,
                 double hz);
