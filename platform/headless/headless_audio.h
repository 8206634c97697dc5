// The headless sound output: nothing is heard; the mix is pulled either by the
// test, a given number of frames at a time (the default, so cursors move only
// when a test steps them), or by a real-time clock. What is mixed can be
// captured, the device can be scripted away, and every buffer can be lost.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio_output.h"

class CHeadlessAudio : public CAudioOutput {
public:
    explicit CHeadlessAudio(CAudioMixer& mixer);
    ~CHeadlessAudio() override;

    // Fails while the device is scripted away.
    bool Open() override;
    // While false, DirectSoundCreate fails (a machine without sound).
    void SetDeviceAvailable(bool available);

    // Mixes frames of output at once; false (nothing mixed) while real time runs.
    bool Step(DWORD frames);
    bool StepMs(DWORD ms) { return Step(static_cast<DWORD>(static_cast<std::uint64_t>(ms) * 44100 / 1000)); }
    // Pulls the mix by the real clock until switched off.
    void SetRealTime(bool on);
    bool IsRealTime() const override { return m_Pump.IsRunning(); }

    // Keeps what is mixed from now on (interleaved stereo samples).
    void StartCapture();
    // Stops keeping and returns what was kept.
    std::vector<std::int16_t> StopCapture();
    // What was kept so far; capture goes on.
    std::vector<std::int16_t> GetCapture();

    // Every live buffer becomes lost: it stops, and Lock and Play fail with
    // DSERR_BUFFERLOST until it is restored.
    void LoseBuffers();

    // Real-time mode off, capture off and empty, device available.
    void Reset();

private:
    void _Keep(const std::int16_t* frames, DWORD count);

    CAudioMixer& m_Mixer;
    CAudioPump m_Pump;
    std::mutex m_Lock;
    bool m_Available = true;
    bool m_Capturing = false;
    std::vector<std::int16_t> m_Capture;
};

// The installed output when the backend is headless, else null.
CHeadlessAudio* GetHeadlessAudio();
