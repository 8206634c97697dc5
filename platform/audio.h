// Sound output in the shape the engine's sound code expects: a device, its
// primary buffer (the mixer's output format and the master volume) and
// secondary buffers of PCM that our own software mixer plays, resampled, at
// their volume and pan. The desktop feeds the mix to SDL's audio output (or, with
// no sound device, to a silent clock so that cursors still move in real time);
// the headless backend's sink is stepped by tests (platform/headless/headless_audio.h).
//
// Buffers may be used from any thread. Lock hands out pointers into the buffer's
// own memory; the caller writes between Lock and Unlock while the mixer may be
// reading other parts of the same buffer, as with the real thing: write only
// ahead of the write cursor of a playing buffer.
#pragma once

#include "platform/wintypes.h"

// PCM format record (18 bytes of fields; the size field is the caller's).
struct WAVEFORMATEX {
    WORD wFormatTag = 0;
    WORD nChannels = 0;
    DWORD nSamplesPerSec = 0;
    DWORD nAvgBytesPerSec = 0;
    WORD nBlockAlign = 0;
    WORD wBitsPerSample = 0;
    WORD cbSize = 0;
};
inline constexpr WORD WAVE_FORMAT_PCM = 1;

struct DSBUFFERDESC {
    DWORD dwSize = 0;
    DWORD dwFlags = 0;
    DWORD dwBufferBytes = 0;
    DWORD dwReserved = 0;
    WAVEFORMATEX* lpwfxFormat = nullptr;
};

// Buffer capabilities asked for at creation.
inline constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
inline constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
inline constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
inline constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
inline constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
inline constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;
inline constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

inline constexpr DWORD DSBPLAY_LOOPING = 0x1;
inline constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x1;
inline constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;
inline constexpr DWORD DSBSTATUS_PLAYING = 0x1;
inline constexpr DWORD DSBSTATUS_BUFFERLOST = 0x2;
inline constexpr DWORD DSBSTATUS_LOOPING = 0x4;
inline constexpr DWORD DSSCL_NORMAL = 1;
inline constexpr DWORD DSSCL_PRIORITY = 2;

inline constexpr LONG DSBVOLUME_MIN = -10000;
inline constexpr LONG DSBVOLUME_MAX = 0;
inline constexpr LONG DSBPAN_LEFT = -10000;
inline constexpr LONG DSBPAN_RIGHT = 10000;
inline constexpr DWORD DSBFREQUENCY_MIN = 100;
inline constexpr DWORD DSBFREQUENCY_MAX = 200000;
inline constexpr DWORD DSBSIZE_MIN = 4;
inline constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

// Results.
inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);
inline constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x88780057u);
inline constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
inline constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
inline constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
inline constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046u);
inline constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
inline constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8878000Eu);

// The mixer's output: 44,100 Hz, 16-bit signed, stereo.
inline constexpr DWORD kMixRate = 44100;
inline constexpr WORD kMixChannels = 2;
inline constexpr WORD kMixBits = 16;

// A primary or secondary buffer. Operations a kind does not support return
// DSERR_INVALIDCALL. Release frees the object (after which it must not be used).
class IDirectSoundBuffer {
public:
    // Play and write cursors in bytes. A playing buffer's write cursor is a little
    // ahead of its play cursor: the bytes between may already be in the mix.
    virtual HRESULT GetCurrentPosition(DWORD* play, DWORD* write) = 0;
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    virtual HRESULT GetFormat(WAVEFORMATEX* format) = 0;
    // The primary buffer's format only (needs the priority level).
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
    // DSBSTATUS_* bits.
    virtual HRESULT GetStatus(DWORD* status) = 0;
    // Hundredths of a decibel, DSBVOLUME_MIN..DSBVOLUME_MAX; anything else is refused.
    // On the primary buffer this is the master volume, which scales every voice.
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT GetVolume(LONG* volume) = 0;
    // DSBPAN_LEFT..DSBPAN_RIGHT: a positive pan attenuates the left side by that
    // many hundredths of a decibel, a negative one the right side.
    virtual HRESULT SetPan(LONG pan) = 0;
    virtual HRESULT GetPan(LONG* pan) = 0;
    // Only for buffers created with DSBCAPS_CTRLFREQUENCY.
    virtual HRESULT SetFrequency(DWORD hz) = 0;
    virtual HRESULT GetFrequency(DWORD* hz) = 0;
    // One or two regions (the second when the range wraps past the end).
    // DSBLOCK_ENTIREBUFFER locks everything from offset 0; DSBLOCK_FROMWRITECURSOR
    // starts at the write cursor.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, void** region1, DWORD* bytes1, void** region2, DWORD* bytes2,
                         DWORD flags) = 0;
    virtual HRESULT Unlock(void* region1, DWORD bytes1, void* region2, DWORD bytes2) = 0;
    // Plays from the current position, once or (DSBPLAY_LOOPING) round and round.
    // A one-shot buffer stops by itself at its end, with the cursor back at 0.
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    // Stops and keeps the position.
    virtual HRESULT Stop() = 0;
    // A lost buffer refuses Lock and Play with DSERR_BUFFERLOST until restored.
    virtual HRESULT Restore() = 0;
    virtual void Release() = 0;

protected:
    virtual ~IDirectSoundBuffer() = default;
};

// The device. Buffers keep working after the device is released.
class IDirectSound {
public:
    // Secondary buffers: PCM, 1 or 2 channels, 8 or 16 bits, DSBFREQUENCY_MIN..MAX
    // samples per second with consistent block alignment and byte rate, and
    // DSBSIZE_MIN..DSBSIZE_MAX bytes, zero-filled. With DSBCAPS_PRIMARYBUFFER: the
    // primary buffer (no size, no format).
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer) = 0;
    // DSSCL_NORMAL or DSSCL_PRIORITY; the window may be null.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    virtual void Release() = 0;

protected:
    virtual ~IDirectSound() = default;
};

// Opens the process's sound output on first use. Fails (DSERR_NODRIVER) only
// when the host has no sound output at all (headless: when scripted so).
HRESULT DirectSoundCreate(IDirectSound** device);

// True when format is a PCM format the mixer plays (the rules of CreateSoundBuffer).
bool IsPlayablePcmFormat(const WAVEFORMATEX& format);
