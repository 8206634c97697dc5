/*
 * Runs the numbered channel entries. Each caller channel 0..59 holds a loaded CSoundChannel or
 * null, a stored attenuation and pan, and four task objects made once in the constructor. Public
 * calls either act on the buffer at once or arm a task on the application's task list, and each
 * task's Run calls back into the manager. Which calls cancel which tasks matters: Play and Stop
 * leave fades and glides running, Pause and HaltChannel cancel all four, and the Raw calls cancel
 * nothing, so tasks can use them without cancelling themselves.
 */
#include "engine/sound_manager.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/app_manager.h"
#include "engine/task_list.h"

namespace {

// A fade or glide ticks every 33 ms, with its first tick 20 ms after it is armed.
constexpr DWORD kGlideInterval = 33;
constexpr DWORD kGlideFirstDelay = 20;
// Repeat play checks the channel every 20 ms after its initial delay.
constexpr DWORD kRepeatInterval = 20;

constexpr LONG kPanPresets[5] = {-10000, -917, 0, 917, 10000};  // presets -2..2

}  // namespace

// ---- channel tasks

void CChannelTask::_Arm(DWORD interval, DWORD delay, bool repeat) {
    // A task id of 0, from a missing list or a refused Add, marks the task unarmed and also drops
    // the list pointer.
    m_List = CAppManager::GetTaskList();
    m_TaskId = m_List ? m_List->Add(this, interval, delay, repeat) : 0;
    if (m_TaskId == 0) m_List = nullptr;
}

void CChannelTask::Cancel() {
    // Only an armed task is removed; on an idle task Cancel just clears the fields, so repeated
    // calls are harmless.
    if (m_TaskId != 0 && m_List) m_List->Remove(m_TaskId);
    _Disarm();
}

void CVolumeFader::Cancel() {
    CChannelTask::Cancel();
    m_Mode = kIdle;
}

void CVolumeFader::Start(Mode mode, LONG start, LONG end, unsigned steps) {
    // Cancelling first makes a new fade replace a running one on the same channel instead of
    // running beside it.
    Cancel();
    m_Mode = mode;
    m_StartValue = start;
    m_EndValue = end;
    m_LogTween.Start(start, end, steps);
    _Arm(kGlideInterval, kGlideFirstDelay, true);
}

void CVolumeFader::Run() {
    // With the entry empty, a tick does nothing and the tween does not advance.
    if (m_Mode == kIdle || !m_Manager->GetChannel(m_Channel)) return;
    int value = 0;
    bool finished = m_LogTween.Next(value);
    if (finished) {
        // HaltChannel cancels all four tasks, this fader included, so the Cancel after it finds
        // nothing armed; the last tween value is still applied after the halt.
        if (m_Mode == kFadeOutAndHalt) m_Manager->HaltChannel(m_Channel);
        Cancel();
    }
    m_Manager->SetVolumeRaw(m_Channel, value);
}

void CPanGlider::Cancel() {
    CChannelTask::Cancel();
    m_Mode = kIdle;
}

void CPanGlider::Start(LONG target, unsigned steps) {
    Cancel();
    // The glide starts from the buffer's actual pan, not the stored one. The 64-bit values keep d
    // * s from overflowing in the crossing cases.
    const std::int64_t d = m_Manager->GetPanRaw(m_Channel);
    const std::int64_t s = steps;
    m_StartPan = static_cast<LONG>(d);
    m_EndPan = target;
    // When both ends are at or above 0, the positive-side curve is used; a glide from 0 to 0 also
    // lands here.
    if (d >= 0 && target >= 0) {
        m_Mode = kPositive;
        m_NegLogTween.Start(static_cast<int>(d), target, steps);
    } else if (d <= 0 && target <= 0) {
        m_Mode = kNegative;
        m_LogTween.Start(static_cast<int>(d), target, steps);
    } else if (target > 0) {
        // From the left through the centre: the centre is reached after the
        // share of the steps that the left part of the way takes.
        m_Mode = kNegativeToPositive;
        // Example: d = -917, target = 10000, steps = 60 gives e = 55020 / 10917 = 5, so 5 steps to
        // the centre and 55 beyond. From -10000 to 10000 the split is 30 and 30.
        auto e = static_cast<unsigned>(-(d * s) / (target - d));
        m_LogTween.Start(static_cast<int>(d), 0, e);
        m_NegLogTween.Start(0, target, steps - e);
    } else {
        m_Mode = kPositiveToNegative;
        // Mirror of the case above: d = 917, target = -10000, steps = 60 gives e = 5 steps on the
        // positive curve, then 55 on the negative one.
        auto e = static_cast<unsigned>(d * s / (d - target));
        m_NegLogTween.Start(static_cast<int>(d), 0, e);
        m_LogTween.Start(0, target, steps - e);
    }
    m_Leg = 0;
    _Arm(kGlideInterval, kGlideFirstDelay, true);
}

void CPanGlider::Run() {
    if (m_Mode == kIdle || !m_Manager->GetChannel(m_Channel)) return;
    int value = 0;
    Mode side = m_Mode;
    // In leg 0 of a crossing, the first curve runs until it finishes or reaches 0. Leg 1 begins on
    // the next tick, so the centre value is applied once before the second curve starts.
    if (m_Leg == 0 && (m_Mode == kPositiveToNegative || m_Mode == kNegativeToPositive)) {
        bool finished = m_Mode == kNegativeToPositive ? m_LogTween.Next(value) : m_NegLogTween.Next(value);
        if (finished || value == 0) m_Leg = 1;
        m_Manager->SetPanRaw(m_Channel, value);
        return;
    }
    // From here a crossing glide acts as the single-side mode of its target side. When that curve
    // finishes, Cancel sets the mode idle and the final value is still applied.
    if (m_Mode == kPositiveToNegative) side = kNegative;
    if (m_Mode == kNegativeToPositive) side = kPositive;
    bool finished = side == kPositive ? m_NegLogTween.Next(value) : m_LogTween.Next(value);
    if (finished) Cancel();
    m_Manager->SetPanRaw(m_Channel, value);
}

void CDelayedPlayTask::Arm(bool fadeIn, bool loop, int fadeTime, DWORD delay) {
    // Cancelling first means a new Arm replaces a pending play instead of queueing a second one.
    Cancel();
    m_FadeIn = fadeIn;
    m_Loop = loop;
    m_FadeTime = fadeTime;
    // An interval of 0 with no repeat makes this a one-shot record.
    _Arm(0, delay, false);
}

void CDelayedPlayTask::Run() {
    if (!IsArmed()) return;
    // Disarming before the callback matters: FadeInPlay calls Play, which cancels this task. With
    // the id already 0, that Cancel does not try to remove the record the list drops by itself.
    _Disarm();  // the list drops a one-shot record itself
    if (m_FadeIn) {
        m_Manager->FadeInPlay(m_Channel, m_FadeTime, m_Loop);
    } else {
        m_Manager->PlayLevels(m_Channel, m_Loop);
    }
}

void CRepeatPlayTask::Arm(int count, DWORD delay) {
    // A count of 0 or less returns before Cancel, so a repeat that is already running is left as
    // it is.
    if (count <= 0) return;
    Cancel();
    m_Remaining = count;
    _Arm(kRepeatInterval, delay, true);
}

void CRepeatPlayTask::Run() {
    if (!IsArmed() || m_Manager->IsPlaying(m_Channel)) return;
    // PlayRaw is used instead of Play because Play would cancel this very task.
    m_Manager->PlayRaw(m_Channel, false);
    // Post-decrement: with count 3, plays happen at m_Remaining 3, 2 and 1, and the third play
    // cancels the task, giving count plays in all. An empty entry still counts down, because
    // IsPlaying reports false and PlayRaw fails.
    if (m_Remaining-- <= 1) Cancel();
}

// ---- the manager

LONG CSoundManager::VolumeCurve(int percent) {
    // The table is built once, on the first call. Percent p reads step 100 - p of a tween from 0
    // to -10000 over 100 steps, so p = 99 reads step 1 and p = 1 reads step 99.
    static const std::array<LONG, 101> curve = [] {
        std::array<LONG, 101> table{};
        CLogTween tween;
        tween.Start(0, -10000, 100);
        for (int p = 1; p < 100; ++p) {
            int value = 0;
            tween.ValueAt(value, static_cast<unsigned>(100 - p));
            table[p] = std::clamp<LONG>(value, -10000, 0);
        }
        // Both ends are set exactly instead of being taken from the tween.
        table[0] = -10000;
        table[100] = 0;
        return table;
    }();
    return curve[std::clamp(percent, 0, 100)];
}

bool CSoundManager::PanPreset(int preset, LONG& pan) {
    // Any other preset returns false and leaves pan unchanged; SetPanMode depends on this to keep
    // the old pan.
    if (preset < -2 || preset > 2) return false;
    pan = kPanPresets[preset + 2];
    return true;
}

unsigned CSoundManager::GlideSteps(int ms) {
    // A negative ms wraps as a 32-bit unsigned value before it is doubled.
    std::uint32_t twice = 2u * static_cast<std::uint32_t>(ms);
    // Multiplying by 1041204193 (2^35 / 33 rounded up) and shifting right by 35 divides exactly by
    // 33 for any 32-bit value. Example: 1000 ms gives 2000 / 33 = 60 steps.
    return static_cast<unsigned>((static_cast<std::uint64_t>(twice) * 1041204193u) >> 35);
}

CSoundManager::CSoundManager() {
    // All entries are still null here, so SetVolume and SetPanMode only store values; entry 60
    // stores 0 attenuation and centre pan.
    _InitChannels();
    for (int n = 0; n < kChannels; ++n) {
        m_Faders[n] = new CVolumeFader(this, n);
        m_Gliders[n] = new CPanGlider(this, n);
        m_DelayedPlays[n] = new CDelayedPlayTask(this, n);
        m_RepeatPlays[n] = new CRepeatPlayTask(this, n);
    }
}

CSoundManager::~CSoundManager() {
    // StopAll must run before the tasks are deleted, because HaltChannel cancels them through
    // these pointers.
    StopAll();
    for (int n = 0; n < kChannels; ++n) {
        delete m_Faders[n];
        delete m_Gliders[n];
        delete m_DelayedPlays[n];
        delete m_RepeatPlays[n];
    }
}

void CSoundManager::_InitChannels() {
    for (int n = 0; n < kChannels; ++n) {
        m_Channels[n] = nullptr;
        SetVolume(n, 100);
        SetPanMode(n, 0);
    }
    // A silent buffer that loops for the whole run.
    auto* silent = new CSoundChannel;
    m_Channels[kSilentChannel] = silent;
    // If Create fails, the entry keeps a channel with no buffer and nothing plays.
    if (silent->Create(128)) {
        silent->SetVolume(-10000);
        silent->_Play(true);
    }
}

void CSoundManager::_ResetChannel(int n) {
    // Deleting the channel runs its destructor, which releases its buffer.
    delete m_Channels[n];
    m_Channels[n] = new CSoundChannel;
}

void CSoundManager::_CancelAll(int n) {
    m_Faders[n]->Cancel();
    m_Gliders[n]->Cancel();
    m_DelayedPlays[n]->Cancel();
    m_RepeatPlays[n]->Cancel();
}

CSoundChannel* CSoundManager::GetChannel(int n) { return _IsEntry(n) ? m_Channels[n] : nullptr; }

LONG CSoundManager::GetStoredVolume(int n) const { return _IsEntry(n) ? m_Volumes[n] : 0; }

bool CSoundManager::PlayFile(int n, const std::string& name) {
    if (!_IsEntry(n)) return false;
    // Stopping first cancels the entry's tasks and unloads the previous sound. After a failed Open
    // the entry ends null, as if StopChannel had run.
    StopChannel(n);
    _ResetChannel(n);
    if (!m_Channels[n]->Open(name)) {
        m_Channels[n]->Release();
        delete m_Channels[n];
        m_Channels[n] = nullptr;
        return false;
    }
    return true;
}

void CSoundManager::StopChannel(int n) {
    if (!_IsEntry(n) || !m_Channels[n]) return;
    // HaltChannel goes through _Caller, so for entry 60 it does nothing and only the release and
    // delete below apply.
    HaltChannel(n);
    m_Channels[n]->Release();
    delete m_Channels[n];
    m_Channels[n] = nullptr;
}

void CSoundManager::StopAll() {
    for (int n = 0; n < kChannels; ++n) StopChannel(n);
}

bool CSoundManager::_PlayWithLevels(int n, bool loop, bool resume) {
    CSoundChannel* channel = _Caller(n);
    if (!channel) return false;
    // Fades and glides are cancelled so they cannot overwrite the stored levels; delayed and
    // repeated plays stay armed.
    m_Faders[n]->Cancel();
    m_Gliders[n]->Cancel();
    channel->SetVolume(m_Volumes[n]);
    channel->SetPan(m_Pans[n]);
    bool played = resume ? channel->_RePlay(loop) : channel->_Play(loop);
    channel->SetVolume(m_Volumes[n]);
    channel->SetPan(m_Pans[n]);
    return played;
}

bool CSoundManager::PlayLevels(int n, bool loop) { return _PlayWithLevels(n, loop, false); }

bool CSoundManager::ResumeLevels(int n, bool loop) { return _PlayWithLevels(n, loop, true); }

void CSoundManager::PlayRepeated(int n, int count, DWORD delay) {
    CSoundChannel* channel = _Caller(n);
    if (!channel) return;
    // Levels are applied now, before the first play the repeat task starts. A count of 0 or less
    // still applies them but arms nothing.
    channel->SetVolume(m_Volumes[n]);
    channel->SetPan(m_Pans[n]);
    m_RepeatPlays[n]->Arm(count, delay);
}

void CSoundManager::PlayAfter(int n, bool loop, DWORD delay) {
    CSoundChannel* channel = _Caller(n);
    if (!channel) return;
    channel->SetVolume(m_Volumes[n]);
    channel->SetPan(m_Pans[n]);
    m_DelayedPlays[n]->Arm(false, loop, 0, delay);
}

bool CSoundManager::Pause(int n) {
    CSoundChannel* channel = _Caller(n);
    if (!channel) return false;
    _CancelAll(n);
    return channel->Pause();
}

bool CSoundManager::HaltChannel(int n) {
    CSoundChannel* channel = _Caller(n);
    if (!channel) return false;
    _CancelAll(n);
    return channel->Stop();
}

bool CSoundManager::Play(int n, bool loop) {
    CSoundChannel* channel = _Caller(n);
    if (!channel) return false;
    // Only delayed and repeated plays are cancelled, so a running fade or glide carries on with
    // the new playback.
    m_DelayedPlays[n]->Cancel();
    m_RepeatPlays[n]->Cancel();
    return channel->_Play(loop);
}

bool CSoundManager::Stop(int n) {
    CSoundChannel* channel = _Caller(n);
    if (!channel) return false;
    m_DelayedPlays[n]->Cancel();
    m_RepeatPlays[n]->Cancel();
    return channel->Stop();
}

bool CSoundManager::PlayRaw(int n, bool loop) {
    // Used by the repeat task, which stays armed because nothing is cancelled here.
    CSoundChannel* channel = _Caller(n);
    return channel && channel->_Play(loop);
}

bool CSoundManager::StopRaw(int n) {
    CSoundChannel* channel = _Caller(n);
    return channel && channel->Stop();
}

void CSoundManager::FadeInPlay(int n, int time, bool loop) {
    CSoundChannel* channel = _Caller(n);
    if (!channel) return;
    m_Faders[n]->Cancel();
    // Playback starts silent; Play leaves the fader alone, and the fade armed after it rises from
    // -10000 to the stored volume.
    channel->SetVolume(-10000);
    Play(n, loop);
    m_Faders[n]->Start(CVolumeFader::kFadeIn, -10000, m_Volumes[n], GlideSteps(time));
}

void CSoundManager::FadeIn(int n, int count, int time, DWORD delay) {
    CSoundChannel* channel = _Caller(n);
    if (!channel) return;
    channel->SetVolume(-10000);
    // The fade starts now, not at the first play after delay. With a count of 0 or less nothing is
    // played, so only a channel that is already sounding is heard.
    m_Faders[n]->Start(CVolumeFader::kToLevel, -10000, m_Volumes[n], GlideSteps(time));
    m_RepeatPlays[n]->Arm(count, delay);
}

void CSoundManager::FadeInPlayAfter(int n, int time, bool loop, DWORD delay) {
    if (!_Caller(n)) return;
    m_DelayedPlays[n]->Arm(true, loop, time, delay);
}

void CSoundManager::FadeOut(int n, int time) {
    if (!_Caller(n)) return;
    // The fade starts from the buffer's current attenuation (0 if it cannot be read), and the
    // stored volume stays unchanged.
    m_Faders[n]->Start(CVolumeFader::kFadeOutAndHalt, GetVolumeRaw(n), -10000, GlideSteps(time));
}

void CSoundManager::FadeVolume(int n, int time, int percent) {
    if (!_Caller(n)) return;
    m_Faders[n]->Start(CVolumeFader::kToLevel, GetVolumeRaw(n), VolumeCurve(percent), GlideSteps(time));
}

void CSoundManager::GlidePan(int n, int time, int preset) {
    if (!_Caller(n)) return;
    LONG target = 0;
    // Only ±1 and ±2 select a preset; 0 and every other value glide to the centre.
    if (preset == -1 || preset == 1 || preset == -2 || preset == 2) PanPreset(preset, target);
    m_Gliders[n]->Start(target, GlideSteps(time));
}

bool CSoundManager::IsPlaying(int n) {
    CSoundChannel* channel = _Caller(n);
    DWORD status = 0;
    if (!channel || !channel->GetStatus(&status)) return false;
    // Returns true for a playing buffer, looped or not, and false for an empty or unreadable
    // channel.
    return (status & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING)) != 0;
}

void CSoundManager::SetVolume(int n, int percent) {
    if (!_IsEntry(n)) return;
    m_Volumes[n] = VolumeCurve(percent);
    // Entry 60 is accepted here, so setting its volume replaces the silence applied at start-up.
    if (m_Channels[n]) m_Channels[n]->SetVolume(m_Volumes[n]);
}

void CSoundManager::SetPanMode(int n, int preset) {
    if (!_IsEntry(n)) return;
    // An invalid preset keeps the old stored pan, which is then applied again.
    PanPreset(preset, m_Pans[n]);
    if (m_Channels[n]) m_Channels[n]->SetPan(m_Pans[n]);
}

int CSoundManager::GetVolume(int n) {
    CSoundChannel* channel = _Caller(n);
    LONG a = 0;
    if (!channel || !channel->GetVolume(&a)) return 0;
    // Past the two ends, the loop returns the largest p, counting down from 100, whose curve value
    // is at or below the buffer's attenuation. Because it reads the buffer, it reflects a fade in
    // progress.
    if (a == 0) return 100;
    if (a == -10000) return 0;
    for (int p = 100; p > 0; --p)
        if (VolumeCurve(p) <= a) return p;
    return 0;
}

// Returns the stored pan, not the buffer's, so a glide in progress does not show here.
LONG CSoundManager::GetPan(int n) { return _IsCallerChannel(n) ? m_Pans[n] : 0; }

int CSoundManager::GetLength(int n) {
    CSoundChannel* channel = _Caller(n);
    return channel ? channel->GetLength() : 0;
}

void CSoundManager::SetVolumeRaw(int n, LONG volume) {
    if (CSoundChannel* channel = _Caller(n)) channel->SetVolume(volume);
}

LONG CSoundManager::GetVolumeRaw(int n) {
    CSoundChannel* channel = _Caller(n);
    LONG volume = 0;
    // A failed read returns 0, the same value as full volume.
    if (!channel || !channel->GetVolume(&volume)) return 0;
    return volume;
}

void CSoundManager::SetPanRaw(int n, LONG pan) {
    if (CSoundChannel* channel = _Caller(n)) channel->SetPan(pan);
}

LONG CSoundManager::GetPanRaw(int n) {
    CSoundChannel* channel = _Caller(n);
    LONG pan = 0;
    // A failed read returns 0, the same value as centre pan.
    if (!channel || !channel->GetPan(&pan)) return 0;
    return pan;
}
