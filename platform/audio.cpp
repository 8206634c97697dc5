/*
 * Implements the sound device and buffer interfaces in software on top of a mixer and an audio
 * output. DirectSoundCreate opens the output and builds a device; the device makes primary
 * buffers, which share its CDeviceState through a shared_ptr, and secondary buffers, each holding
 * a CAudioVoice registered with the mixer until Release. A secondary buffer reads and writes its
 * voice under the mixer's lock, while primary buffers keep the format and playing flag in the
 * shared state and pass volume to the mixer's master volume. Release deletes an object at once.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "platform/audio_mixer.h"
#include "platform/audio_output.h"

// For 44100 Hz 16-bit stereo the block align must be 4 and the bytes per second 176400; any
// derived field that disagrees rejects the format.
bool IsPlayablePcmFormat(const WAVEFORMATEX& f) {
    if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
    if (f.nChannels != 1 && f.nChannels != 2) return false;
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
    if (f.nSamplesPerSec < DSBFREQUENCY_MIN || f.nSamplesPerSec > DSBFREQUENCY_MAX) return false;
    if (f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8) return false;
    return f.nAvgBytesPerSec == f.nSamplesPerSec * f.nBlockAlign;
}

namespace {

// What a device and its primary buffers share; a primary buffer may outlive its device.
struct CDeviceState {
    // Guards the fields below for the device and all of its primary buffers.
    std::mutex lock;
    DWORD level = DSSCL_NORMAL;
    // Block align 4 and bytes per second kMixRate * 4 describe four-byte frames.
    WAVEFORMATEX primaryFormat{WAVE_FORMAT_PCM, kMixChannels, kMixRate, kMixRate * 4, 4, kMixBits, 0};
    bool primaryPlaying = false;
};

class CSecondaryBuffer final : public IDirectSoundBuffer {
public:
    CSecondaryBuffer(CAudioMixer& mixer, std::shared_ptr<CAudioVoice> voice)
        : m_Mixer(mixer), m_Voice(std::move(voice)) {
        // The voice is registered with the mixer here and removed in Release.
        m_Mixer.AddVoice(m_Voice);
    }

    HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override {
        {
            std::lock_guard<std::mutex> lock(m_Mixer.GetLock());
            if (play) *play = m_Mixer.GetPlayCursorLocked(*m_Voice);
            if (write) *write = m_Mixer.GetWriteCursorLocked(*m_Voice);
        }
        // This is called only after the lock is released.
        m_Mixer.NoteCursorRead();
        return DS_OK;
    }

    HRESULT SetCurrentPosition(DWORD position) override {
        std::lock_guard<std::mutex> lock(m_Mixer.GetLock());
        if (position >= m_Voice->data.size()) return DSERR_INVALIDPARAM;
        // The byte offset is rounded down to a frame: block align 4 and position 10 give frame 2.
        DWORD frame = position / m_Voice->format.nBlockAlign;
        // An offset in a trailing partial frame goes back to frame 0.
        if (frame >= m_Voice->frames) frame = 0;
        // The frame number goes in the upper 32 bits and the lower 32 bits are cleared.
        m_Voice->position = static_cast<std::uint64_t>(frame) << 32;
        return DS_OK;
    }

    HRESULT GetFormat(WAVEFORMATEX* format) override {
        if (!format) return DSERR_INVALIDPARAM;
        *format = m_Voice->format;
        return DS_OK;
    }

    // The format is fixed when the buffer is created.
    HRESULT SetFormat(const WAVEFORMATEX*) override { return DSERR_INVALIDCALL; }

    HRESULT GetStatus(DWORD* status) override {
        if (!status) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(m_Mixer.GetLock());
        const CAudioVoice& v = *m_Voice;
        *status = (v.playing ? DSBSTATUS_PLAYING : 0) | (v.playing && v.looping ? DSBSTATUS_LOOPING : 0) |
                  (v.lost ? DSBSTATUS_BUFFERLOST : 0);
        return DS_OK;
    }

    HRESULT SetVolume(LONG volume) override {
        // The control flag is checked before the value, so a buffer made without it fails even
        // with a valid volume.
        if (!(m_Voice->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(m_Mixer.GetLock());
        m_Voice->volume = volume;
        // The mixer recomputes the voice's gains after each volume or pan change.
        m_Mixer.UpdateGainsLocked(*m_Voice);
        return DS_OK;
    }

    HRESULT GetVolume(LONG* volume) override {
        if (!(m_Voice->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        if (!volume) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(m_Mixer.GetLock());
        *volume = m_Voice->volume;
        return DS_OK;
    }

    HRESULT SetPan(LONG pan) override {
        if (!(m_Voice->flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(m_Mixer.GetLock());
        m_Voice->pan = pan;
        m_Mixer.UpdateGainsLocked(*m_Voice);
        return DS_OK;
    }

    HRESULT GetPan(LONG* pan) override {
        if (!(m_Voice->flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
        if (!pan) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(m_Mixer.GetLock());
        *pan = m_Voice->pan;
        return DS_OK;
    }

    HRESULT SetFrequency(DWORD hz) override {
        if (!(m_Voice->flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
        // The buffer's own rate passes the range check below, since IsPlayablePcmFormat required
        // it in range at creation.
        if (hz == 0) hz = m_Voice->format.nSamplesPerSec;  // back to the buffer's own rate
        if (hz < DSBFREQUENCY_MIN || hz > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(m_Mixer.GetLock());
        CAudioMixer::SetFrequencyLocked(*m_Voice, hz);
        return DS_OK;
    }

    HRESULT GetFrequency(DWORD* hz) override {
        if (!(m_Voice->flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
        if (!hz) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(m_Mixer.GetLock());
        *hz = m_Voice->frequency;
        return DS_OK;
    }

    HRESULT Lock(DWORD offset, DWORD bytes, void** region1, DWORD* bytes1, void** region2, DWORD* bytes2,
                 DWORD flags) override {
        if (!region1 || !bytes1) return DSERR_INVALIDPARAM;
        const DWORD size = static_cast<DWORD>(m_Voice->data.size());
        {
            std::lock_guard<std::mutex> lock(m_Mixer.GetLock());
            if (m_Voice->lost) return DSERR_BUFFERLOST;
            // Only the cursor read and the lost check run under the lock; the rest works unlocked.
            if (flags & DSBLOCK_FROMWRITECURSOR) offset = m_Mixer.GetWriteCursorLocked(*m_Voice);
        }
        if (flags & DSBLOCK_ENTIREBUFFER) {
            // The whole buffer starts at 0 unless the write cursor was asked for.
            offset = flags & DSBLOCK_FROMWRITECURSOR ? offset : 0;
            bytes = size;
        }
        // The offset must lie inside the buffer and the length may not exceed it.
        if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
        BYTE* base = m_Voice->data.data();
        // With size 1000, offset 900 and 300 bytes, region1 is 100 bytes at 900 and region2 200
        // bytes at 0.
        DWORD first = std::min(bytes, size - offset);
        *region1 = base + offset;
        *bytes1 = first;
        if (bytes > first) {
            // A wrapping lock needs both second-region outputs.
            if (!region2 || !bytes2) return DSERR_INVALIDPARAM;
            *region2 = base;
            *bytes2 = bytes - first;
        } else {
            if (region2) *region2 = nullptr;
            if (bytes2) *bytes2 = 0;
        }
        return DS_OK;
    }

    HRESULT Unlock(void* region1, DWORD bytes1, void* region2, DWORD bytes2) override {
        // The locked regions point into the voice's data, so writes land there directly and Unlock
        // only checks their ranges.
        if (!_Inside(region1, bytes1) || !_Inside(region2, bytes2)) return DSERR_INVALIDPARAM;
        return DS_OK;
    }

    HRESULT Play(DWORD, DWORD, DWORD flags) override {
        std::lock_guard<std::mutex> lock(m_Mixer.GetLock());
        if (m_Voice->lost) return DSERR_BUFFERLOST;
        // The other arguments are ignored, and the position is kept, so Play resumes where the
        // voice stopped.
        m_Voice->looping = (flags & DSBPLAY_LOOPING) != 0;
        m_Voice->playing = true;
        return DS_OK;
    }

    HRESULT Stop() override {
        std::lock_guard<std::mutex> lock(m_Mixer.GetLock());
        m_Voice->playing = false;
        return DS_OK;
    }

    HRESULT Restore() override {
        std::lock_guard<std::mutex> lock(m_Mixer.GetLock());
        // Only the lost flag is cleared; the data keeps its bytes.
        m_Voice->lost = false;
        return DS_OK;
    }

    void Release() override {
        m_Mixer.RemoveVoice(m_Voice.get());
        delete this;
    }

private:
    ~CSecondaryBuffer() override = default;

    bool _Inside(const void* region, DWORD bytes) const {
        // A null region is valid only with length 0, as Lock returns when nothing wraps.
        if (!region) return bytes == 0;
        auto* p = static_cast<const BYTE*>(region);
        const BYTE* base = m_Voice->data.data();
        // The region's offset from the start plus its length must fit inside the data.
        return p >= base && static_cast<std::size_t>(p - base) + bytes <= m_Voice->data.size();
    }

    CAudioMixer& m_Mixer;
    std::shared_ptr<CAudioVoice> m_Voice;
};

class CPrimaryBuffer final : public IDirectSoundBuffer {
public:
    // The control flags come from the descriptor used at creation.
    CPrimaryBuffer(CAudioMixer& mixer, std::shared_ptr<CDeviceState> state, DWORD flags)
        : m_Mixer(mixer), m_State(std::move(state)), m_Flags(flags) {}

    HRESULT GetCurrentPosition(DWORD*, DWORD*) override { return DSERR_INVALIDCALL; }
    HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }

    HRESULT GetFormat(WAVEFORMATEX* format) override {
        if (!format) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(m_State->lock);
        *format = m_State->primaryFormat;
        return DS_OK;
    }

    // The mix itself stays 44.1 kHz 16-bit stereo; the output converts.
    HRESULT SetFormat(const WAVEFORMATEX* format) override {
        if (!format) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(m_State->lock);
        // The priority level must have been set on the device sharing this state; it is checked
        // before the format.
        if (m_State->level < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
        if (!IsPlayablePcmFormat(*format)) return DSERR_BADFORMAT;
        // The format is only stored and returned by GetFormat.
        m_State->primaryFormat = *format;
        return DS_OK;
    }

    HRESULT GetStatus(DWORD* status) override {
        if (!status) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(m_State->lock);
        *status = m_State->primaryPlaying ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0;
        return DS_OK;
    }

    HRESULT SetVolume(LONG volume) override {
        if (!(m_Flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
        // The volume is handed to the mixer's master volume, not kept here.
        m_Mixer.SetMasterVolume(volume);
        return DS_OK;
    }

    HRESULT GetVolume(LONG* volume) override {
        if (!(m_Flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        if (!volume) return DSERR_INVALIDPARAM;
        *volume = m_Mixer.GetMasterVolume();
        return DS_OK;
    }

    HRESULT SetPan(LONG) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT GetPan(LONG*) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT SetFrequency(DWORD) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT GetFrequency(DWORD*) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) override { return DSERR_INVALIDCALL; }
    HRESULT Unlock(void*, DWORD, void*, DWORD) override { return DSERR_INVALIDCALL; }

    // The primary buffer only plays looping; it mixes nothing of its own.
    HRESULT Play(DWORD, DWORD, DWORD flags) override {
        // A play without the looping flag is rejected.
        if (!(flags & DSBPLAY_LOOPING)) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(m_State->lock);
        m_State->primaryPlaying = true;
        return DS_OK;
    }

    HRESULT Stop() override {
        std::lock_guard<std::mutex> lock(m_State->lock);
        m_State->primaryPlaying = false;
        return DS_OK;
    }

    HRESULT Restore() override { return DS_OK; }
    void Release() override { delete this; }

private:
    ~CPrimaryBuffer() override = default;

    CAudioMixer& m_Mixer;
    std::shared_ptr<CDeviceState> m_State;
    DWORD m_Flags;
};

class CSoftwareDevice final : public IDirectSound {
public:
    // The state is created with the device and shared with each primary buffer it makes.
    explicit CSoftwareDevice(CAudioMixer& mixer) : m_Mixer(mixer), m_State(std::make_shared<CDeviceState>()) {}

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer) override {
        if (!desc || !buffer) return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            // A primary buffer descriptor must have no size and no format.
            if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
            *buffer = new CPrimaryBuffer(m_Mixer, m_State, desc->dwFlags);
            return DS_OK;
        }
        // The format is checked before the size.
        if (!desc->lpwfxFormat || !IsPlayablePcmFormat(*desc->lpwfxFormat)) return DSERR_BADFORMAT;
        if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
        auto voice = std::make_shared<CAudioVoice>();
        // An allocation failure becomes DSERR_OUTOFMEMORY instead of an exception.
        try {
            voice->data.assign(desc->dwBufferBytes, 0);
        } catch (const std::bad_alloc&) {
            return DSERR_OUTOFMEMORY;
        }
        voice->format = *desc->lpwfxFormat;
        voice->flags = desc->dwFlags;
        // Integer division: 1001 bytes at block align 4 give 250 frames, and the last byte is no
        // whole frame.
        voice->frames = desc->dwBufferBytes / voice->format.nBlockAlign;
        // The voice starts at its format's own rate.
        CAudioMixer::SetFrequencyLocked(*voice, voice->format.nSamplesPerSec);
        *buffer = new CSecondaryBuffer(m_Mixer, std::move(voice));
        return DS_OK;
    }

    HRESULT SetCooperativeLevel(HWND, DWORD level) override {
        // Only the normal and priority levels are accepted.
        if (level != DSSCL_NORMAL && level != DSSCL_PRIORITY) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(m_State->lock);
        m_State->level = level;
        return DS_OK;
    }

    void Release() override { delete this; }

private:
    ~CSoftwareDevice() override = default;

    CAudioMixer& m_Mixer;
    std::shared_ptr<CDeviceState> m_State;
};

}  // namespace

HRESULT DirectSoundCreate(IDirectSound** device) {
    if (!device) return DSERR_INVALIDPARAM;
    *device = nullptr;
    // The output must open before a device is made; on failure *device stays null.
    if (!GetAudioOutput().Open()) return DSERR_NODRIVER;
    *device = new CSoftwareDevice(GetAudioMixer());
    return DS_OK;
}
