/*
 * Mixes sound that nobody hears. The mixer is pulled either by Step on the caller's thread or by a
 * pump started through SetRealTime, and both paths hand the mixed frames to _Keep, which appends
 * them to the capture buffer while capturing is on. Open only reports the scripted availability
 * flag. Capture and availability share the single mutex m_Lock.
 */
#include "platform/headless/headless_audio.h"

#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/backend.h"

CHeadlessAudio::CHeadlessAudio(CAudioMixer& mixer)
    : m_Mixer(mixer), m_Pump(mixer, [this](const std::int16_t* frames, DWORD count) { _Keep(frames, count); }) {}

CHeadlessAudio::~CHeadlessAudio() { m_Pump.Stop(); }

bool CHeadlessAudio::Open() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Available;
}

void CHeadlessAudio::SetDeviceAvailable(bool available) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Available = available;
}

bool CHeadlessAudio::Step(DWORD frames) {
    // Stepping is refused while the pump runs, so the mixer is pulled by only one of the two paths
    // at a time.
    if (m_Pump.IsRunning()) return false;
    // The buffer holds frames times kMixChannels samples: with two channels, a step of 441 frames
    // needs 882 samples.
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(frames) * kMixChannels);
    m_Mixer.Mix(buffer.data(), frames);
    _Keep(buffer.data(), frames);
    return true;
}

void CHeadlessAudio::SetRealTime(bool on) {
    if (on) {
        m_Pump.Start();
    } else {
        m_Pump.Stop();
    }
}

void CHeadlessAudio::_Keep(const std::int16_t* frames, DWORD count) {
    std::lock_guard<std::mutex> lock(m_Lock);
    // count is in frames, so count times kMixChannels interleaved samples are appended to whatever
    // was kept before.
    if (m_Capturing) m_Capture.insert(m_Capture.end(), frames, frames + static_cast<std::size_t>(count) * kMixChannels);
}

void CHeadlessAudio::StartCapture() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Capture.clear();
    m_Capturing = true;
}

std::vector<std::int16_t> CHeadlessAudio::StopCapture() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Capturing = false;
    // The kept samples are moved out rather than copied, and the next StartCapture clears whatever
    // is left.
    return std::move(m_Capture);
}

std::vector<std::int16_t> CHeadlessAudio::GetCapture() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Capture;
}

void CHeadlessAudio::LoseBuffers() { m_Mixer.LoseAll(); }

void CHeadlessAudio::Reset() {
    // The pump is stopped before the lock is taken, because its callback _Keep takes m_Lock
    // itself.
    m_Pump.Stop();
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Capturing = false;
    m_Capture.clear();
    m_Available = true;
}

std::unique_ptr<CAudioOutput> CreateHeadlessAudioOutput() { return std::make_unique<CHeadlessAudio>(GetAudioMixer()); }

CHeadlessAudio* GetHeadlessAudio() {
    if (!GetBackend().IsHeadless()) return nullptr;
    // dynamic_cast gives null when the installed output is some other CAudioOutput, even under a
    // headless backend.
    return dynamic_cast<CHeadlessAudio*>(&GetAudioOutput());
}
