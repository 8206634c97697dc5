/*
 * Chooses the process's single audio output on first use, by whether the installed backend is
 * headless. CAudioPump runs a thread that mixes frames by a steady clock and hands each piece to
 * an optional sink. Start launches that thread once. Stop sets the shared stop flag under the
 * lock, wakes the thread and joins it, and the destructor calls Stop.
 */
#include "platform/audio_output.h"

#include <chrono>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/backend.h"

CAudioOutput& GetAudioOutput() {
    // Never destroyed: its thread may still be pulling while the process exits.
    static CAudioOutput* output =
        (GetBackend().IsHeadless() ? CreateHeadlessAudioOutput() : CreateDesktopAudioOutput()).release();
    return *output;
}

CAudioPump::CAudioPump(CAudioMixer& mixer, Sink sink) : m_Mixer(mixer), m_Sink(std::move(sink)) {}

CAudioPump::~CAudioPump() { Stop(); }

void CAudioPump::Start() {
    if (m_Thread.joinable()) return;
    // No lock is taken here because no thread is running yet.
    m_Stop = false;
    m_Thread = std::thread(&CAudioPump::_Run, this);
}

void CAudioPump::Stop() {
    if (!m_Thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Stop = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void CAudioPump::_Run() {
    using Clock = std::chrono::steady_clock;
    constexpr DWORD kPiece = 441;  // 10 ms
    std::vector<std::int16_t> buffer(kPiece * kMixChannels);
    const Clock::time_point start = Clock::now();
    std::uint64_t mixed = 0;
    std::unique_lock<std::mutex> lock(m_Lock);
    while (!m_Stop) {
        // The lock is dropped while mixing so that Stop can set the flag without waiting for a
        // whole catch-up.
        lock.unlock();
        auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        // Frames owed since Start come from elapsed time, not from counting wakes, so late wakes
        // catch up: with 1000 owed, the inner loop mixes 441, 441, then 118.
        std::uint64_t due = static_cast<std::uint64_t>(elapsed) * kMixRate / 1000000;
        while (mixed < due) {
            DWORD n = static_cast<DWORD>(std::min<std::uint64_t>(due - mixed, kPiece));
            m_Mixer.Mix(buffer.data(), n);
            if (m_Sink) m_Sink(buffer.data(), n);
            mixed += n;
        }
        lock.lock();
        // The wait lasts at most 5 ms, and Stop's notify ends it at once.
        m_Wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_Stop; });
    }
}
