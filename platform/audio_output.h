// Where the mix goes. One output per process, chosen on first use by the
// installed backend: SDL's audio device on the desktop (a silent real-time clock
// when there is none), the headless sink in tests. DirectSoundCreate opens it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <condition_variable>

#include "platform/wintypes.h"

class CAudioMixer;

class CAudioOutput {
public:
    virtual ~CAudioOutput() = default;
    // Starts pulling from the process mixer (once; later calls only report).
    // False when the host offers no sound output at all.
    virtual bool Open() = 0;
    // True when the output pulls the mix by itself in real time (the desktop;
    // headless only in its real-time mode). Movies take their clock from the
    // audio played only then.
    virtual bool IsRealTime() const = 0;
};

// The process's output, created on first use and kept to the end of the run.
CAudioOutput& GetAudioOutput();

std::unique_ptr<CAudioOutput> CreateDesktopAudioOutput();
std::unique_ptr<CAudioOutput> CreateHeadlessAudioOutput();

// A thread that pulls the mix at the output rate by the host's real clock and
// hands each piece to a sink (which may drop it).
class CAudioPump {
public:
    using Sink = std::function<void(const std::int16_t* frames, DWORD count)>;

    CAudioPump(CAudioMixer& mixer, Sink sink);
    ~CAudioPump();
    CAudioPump(const CAudioPump&) = delete;
    CAudioPump& operator=(const CAudioPump&) = delete;

    void Start();
    void Stop();
    bool IsRunning() const { return m_Thread.joinable(); }

private:
    void _Run();

    CAudioMixer& m_Mixer;
    Sink m_Sink;
    std::thread m_Thread;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Stop = false;
};
