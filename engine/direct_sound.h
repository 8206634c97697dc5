// The sound device: the DirectSound object of the application's thread and its
// primary buffer (44,100 Hz 16-bit stereo, master volume). Devices register in a
// process-wide list by thread, so buffers made later on the same thread find
// theirs without being handed it. One device per thread.
#pragma once

#include "platform/audio.h"
#include "platform/wintypes.h"

class CPrimarySoundBuffer {
public:
    CPrimarySoundBuffer() = default;
    virtual ~CPrimarySoundBuffer() { Release(); }
    CPrimarySoundBuffer(const CPrimarySoundBuffer&) = delete;
    CPrimarySoundBuffer& operator=(const CPrimarySoundBuffer&) = delete;

    // Releases a held buffer, then creates the primary buffer with volume control.
    bool Create(IDirectSound* directSound);
    // The format record made of its five words: format tag (low) and channels
    // (high), samples per second, bytes per second, block alignment (low) and
    // bits per sample (high), and the size field.
    bool SetFormat(DWORD tagAndChannels, DWORD samplesPerSec, DWORD bytesPerSec, DWORD alignAndBits, WORD size);
    bool SetVolume(LONG volume);
    // 0 when there is no buffer or the query fails.
    LONG GetVolume();
    bool PlayLooping();
    bool Stop();
    void Release();
    bool IsCreated() const { return m_Buffer != nullptr; }

private:
    IDirectSoundBuffer* m_Buffer = nullptr;
};

class CDirectSound {
public:
    // Creates the device for the calling thread's window and registers it; a
    // device that cannot be created has no DirectSound object (every buffer made
    // for it then fails and the game runs silent).
    CDirectSound();
    virtual ~CDirectSound();
    CDirectSound(const CDirectSound&) = delete;
    CDirectSound& operator=(const CDirectSound&) = delete;

    // (Re)creates the DirectSound object, releasing one held before; sets up the
    // primary buffer when the priority level is granted, else runs without it.
    bool Initialize();
    // Registers the device for the calling thread; a second one on the same
    // thread is refused with a message box and stays unregistered.
    void Create();

    IDirectSound* GetDirectSound() const { return m_DirectSound; }
    DWORD GetThreadId() const { return m_ThreadId; }
    CPrimarySoundBuffer& GetPrimaryBuffer() { return m_PrimaryBuffer; }

private:
    void _ReleaseObject();

    IDirectSound* m_DirectSound = nullptr;
    HWND m_hWnd = nullptr;
    DWORD m_ThreadId = 0;
    CPrimarySoundBuffer m_PrimaryBuffer;
};

// The DirectSound object of the device registered for the calling thread; null when none.
IDirectSound* GetCurrentDirectSound();
// That device's primary buffer object; null when none.
CPrimarySoundBuffer* GetCurrentPrimarySoundBuffer();

// The sound format used throughout: PCM, 2 channels, 44,100 Hz, 16 bits, block
// alignment 4, 176,400 bytes per second, size field 18.
WAVEFORMATEX GetStandardSoundFormat();
