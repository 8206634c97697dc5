// The game's single point of sound control: the device and 61 numbered channel
// entries, each able to hold one loaded sound with a stored volume and pan, and
// four channel tasks that act over time (volume fader, pan glider, delayed play,
// repeated play) on the application's task list. Callers use channels 0 to 59;
// entry 60 holds a silent 128 ms buffer that loops for the whole run. Volumes
// are given as percentages 0 to 100 along a logarithmic curve.
#pragma once

#include <string>

#include "engine/direct_sound.h"
#include "engine/sound_channel.h"
#include "engine/timed_task.h"
#include "engine/tween.h"
#include "platform/wintypes.h"

class CSoundManager;
class CTaskList;

class CSoundManagerBase {
public:
    virtual ~CSoundManagerBase() = default;

    // Stops the channel and prepares the file on it without sounding; false and
    // an empty entry when the file does not open. Also channel 60.
    virtual bool PlayFile(int n, const std::string& name) = 0;
    // Halts the channel and unloads it. Also channel 60.
    virtual void StopChannel(int n) = 0;
    // StopChannel for every entry, 60 included.
    virtual void StopAll() = 0;
    // Cancels fades and glides, applies the stored volume and pan and plays from the start.
    virtual bool PlayLevels(int n, bool loop) = 0;
    // The same, playing on from the kept position.
    virtual bool ResumeLevels(int n, bool loop) = 0;
    // Plays count times in a row, the first check after delay ms.
    virtual void PlayRepeated(int n, int count, DWORD delay) = 0;
    // PlayLevels once after delay ms.
    virtual void PlayAfter(int n, bool loop, DWORD delay) = 0;
    // Cancels the channel's tasks and pauses it at its position.
    virtual bool Pause(int n) = 0;
    // Cancels the channel's tasks and stops it.
    virtual bool HaltChannel(int n) = 0;
    // Cancels delayed and repeated play, then plays from the start.
    virtual bool Play(int n, bool loop) = 0;
    virtual bool Stop(int n) = 0;
    // Play and stop without cancelling anything.
    virtual bool PlayRaw(int n, bool loop) = 0;
    virtual bool StopRaw(int n) = 0;
    // Plays starting silent and rising to the stored volume over time ms.
    virtual void FadeInPlay(int n, int time, bool loop) = 0;
    // Rises from silence to the stored volume over time ms, started by the repeat
    // task (count plays after delay ms) or already playing.
    virtual void FadeIn(int n, int count, int time, DWORD delay) = 0;
    // FadeInPlay after delay ms.
    virtual void FadeInPlayAfter(int n, int time, bool loop, DWORD delay) = 0;
    // From the current volume to silence over time ms, then halts the channel.
    virtual void FadeOut(int n, int time) = 0;
    // From the current volume to the volume of percent over time ms; the stored volume stays.
    virtual void FadeVolume(int n, int time, int percent) = 0;
    // From the current pan to a preset's over time ms; the stored pan stays.
    virtual void GlidePan(int n, int time, int preset) = 0;
    virtual bool IsPlaying(int n) = 0;
    // Stores the volume of percent and applies it. Also channel 60.
    virtual void SetVolume(int n, int percent) = 0;
    // Stores a preset's pan (0, ±1, ±2; another value keeps the old one) and applies it. Also channel 60.
    virtual void SetPanMode(int n, int preset) = 0;
    // The percentage of the buffer's volume along the curve; 0 without a channel.
    virtual int GetVolume(int n) = 0;
    virtual LONG GetPan(int n) = 0;
    virtual int GetLength(int n) = 0;
    virtual void SetVolumeRaw(int n, LONG volume) = 0;
    virtual LONG GetVolumeRaw(int n) = 0;
    virtual void SetPanRaw(int n, LONG pan) = 0;
    virtual LONG GetPanRaw(int n) = 0;
};

// A timed task bound to one channel of the manager, armed on the task list of
// the thread that arms it.
class CChannelTask : public CTimedTask {
public:
    CChannelTask(CSoundManager* manager, int channel) : m_Manager(manager), m_Channel(channel) {}
    ~CChannelTask() override { Cancel(); }
    CChannelTask(const CChannelTask&) = delete;
    CChannelTask& operator=(const CChannelTask&) = delete;

    // Takes the task off its list; the task goes idle.
    virtual void Cancel();
    bool IsArmed() const { return m_TaskId != 0; }

protected:
    void _Arm(DWORD interval, DWORD delay, bool repeat);
    // Forgets the record (a one-shot record goes by itself).
    void _Disarm() {
        m_TaskId = 0;
        m_List = nullptr;
    }

    CSoundManager* m_Manager;
    int m_Channel;
    DWORD m_TaskId = 0;
    CTaskList* m_List = nullptr;
};

class CVolumeFader : public CChannelTask {
public:
    enum Mode { kIdle = -1, kToLevel = 0, kFadeIn = 1, kFadeOutAndHalt = 2 };

    using CChannelTask::CChannelTask;
    void Cancel() override;
    // Cancels, then moves the buffer's volume from start to end over steps.
    void Start(Mode mode, LONG start, LONG end, unsigned steps);
    void Run() override;
    Mode GetMode() const { return m_Mode; }

private:
    // Volumes are never positive: the logarithmic curve serves every mode.
    CLogTween m_LogTween;
    Mode m_Mode = kIdle;
    LONG m_StartValue = 0;
    LONG m_EndValue = 0;
};

class CPanGlider : public CChannelTask {
public:
    enum Mode { kIdle = -1, kPositive = 0, kNegative = 1, kPositiveToNegative = 2, kNegativeToPositive = 3 };

    using CChannelTask::CChannelTask;
    void Cancel() override;
    // Cancels, then glides the buffer's pan from where it is to target over steps;
    // a glide across the centre takes one curve to 0 and the mirrored one on.
    void Start(LONG target, unsigned steps);
    void Run() override;
    Mode GetMode() const { return m_Mode; }
    int GetLeg() const { return m_Leg; }

private:
    CLogTween m_LogTween;        // negative side
    CNegLogTween m_NegLogTween;  // positive side
    Mode m_Mode = kIdle;
    int m_Leg = 0;
    LONG m_StartPan = 0;
    LONG m_EndPan = 0;
};

class CDelayedPlayTask : public CChannelTask {
public:
    using CChannelTask::CChannelTask;
    // Replaces a pending play: after delay ms, FadeInPlay over fadeTime ms or PlayLevels.
    void Arm(bool fadeIn, bool loop, int fadeTime, DWORD delay);
    void Run() override;

private:
    bool m_FadeIn = false;
    bool m_Loop = false;
    int m_FadeTime = 0;
};

class CRepeatPlayTask : public CChannelTask {
public:
    using CChannelTask::CChannelTask;
    // Nothing for count <= 0; else restarts the count and checks every 20 ms
    // after delay ms.
    void Arm(int count, DWORD delay);
    void Run() override;
    int GetRemaining() const { return m_Remaining; }

private:
    int m_Remaining = 0;
};

class CSoundManager : public CSoundManagerBase {
public:
    static constexpr int kChannels = 61;
    static constexpr int kSilentChannel = 60;

    CSoundManager();
    ~CSoundManager() override;
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    bool PlayFile(int n, const std::string& name) override;
    void StopChannel(int n) override;
    void StopAll() override;
    bool PlayLevels(int n, bool loop) override;
    bool ResumeLevels(int n, bool loop) override;
    void PlayRepeated(int n, int count, DWORD delay) override;
    void PlayAfter(int n, bool loop, DWORD delay) override;
    bool Pause(int n) override;
    bool HaltChannel(int n) override;
    bool Play(int n, bool loop) override;
    bool Stop(int n) override;
    bool PlayRaw(int n, bool loop) override;
    bool StopRaw(int n) override;
    void FadeInPlay(int n, int time, bool loop) override;
    void FadeIn(int n, int count, int time, DWORD delay) override;
    void FadeInPlayAfter(int n, int time, bool loop, DWORD delay) override;
    void FadeOut(int n, int time) override;
    void FadeVolume(int n, int time, int percent) override;
    void GlidePan(int n, int time, int preset) override;
    bool IsPlaying(int n) override;
    void SetVolume(int n, int percent) override;
    void SetPanMode(int n, int preset) override;
    int GetVolume(int n) override;
    LONG GetPan(int n) override;
    int GetLength(int n) override;
    void SetVolumeRaw(int n, LONG volume) override;
    LONG GetVolumeRaw(int n) override;
    void SetPanRaw(int n, LONG pan) override;
    LONG GetPanRaw(int n) override;

    // The channel of entry n; null when empty or outside 0..60.
    CSoundChannel* GetChannel(int n);
    // The stored attenuation of entry n (0 outside 0..60).
    LONG GetStoredVolume(int n) const;
    CVolumeFader* GetFader(int n) { return _IsCallerChannel(n) ? m_Faders[n] : nullptr; }
    CPanGlider* GetGlider(int n) { return _IsCallerChannel(n) ? m_Gliders[n] : nullptr; }
    CDirectSound& GetDevice() { return m_Device; }

    // Attenuation of a percentage: 100 -> 0, 0 -> -10000, a logarithmic curve
    // between (the percentage clamped to 0..100, the result to -10000..0).
    static LONG VolumeCurve(int percent);
    // Pan of a preset: 0, ±917, ±10000; false for any other preset.
    static bool PanPreset(int preset, LONG& pan);
    // Steps of a fade or glide of ms milliseconds: floor(2 ms / 33).
    static unsigned GlideSteps(int ms);

private:
    static bool _IsCallerChannel(int n) { return n >= 0 && n < kSilentChannel; }
    static bool _IsEntry(int n) { return n >= 0 && n < kChannels; }
    // The channel of a caller channel number (0..59), or null.
    CSoundChannel* _Caller(int n) { return _IsCallerChannel(n) ? m_Channels[n] : nullptr; }
    void _InitChannels();
    void _ResetChannel(int n);
    void _CancelAll(int n);
    bool _PlayWithLevels(int n, bool loop, bool resume);

    CSoundChannel* m_Channels[kChannels] = {};
    CVolumeFader* m_Faders[kChannels] = {};
    CPanGlider* m_Gliders[kChannels] = {};
    CDelayedPlayTask* m_DelayedPlays[kChannels] = {};
    CRepeatPlayTask* m_RepeatPlays[kChannels] = {};
    LONG m_Volumes[kChannels] = {};
    LONG m_Pans[kChannels] = {};
    CDirectSound m_Device;
};
