// Sound buffers: the interface shared by the static and the streaming kind, and
// the static kind, which holds a whole sound (or a silent stretch) decoded at
// load time in one DirectSound buffer.
#pragma once

#include <string>

#include "platform/audio.h"
#include "platform/wintypes.h"

class CSoundSource;

class CSoundBufferBase {
public:
    virtual ~CSoundBufferBase() = default;

    // A silent buffer of that length.
    virtual bool Create(DWORD ms) = 0;
    // Opens the sound and prepares the buffer.
    virtual bool Load(const std::string& name) = 0;
    // Stops and frees everything.
    virtual void Release() = 0;
    virtual bool SetPosition(DWORD offset) = 0;
    virtual bool GetPosition(DWORD* play, DWORD* write) = 0;
    // Plays from the start.
    virtual bool _Play(bool loop) = 0;
    // Plays on from where it stopped.
    virtual bool _RePlay(bool loop) = 0;
    virtual bool Pause() = 0;
    virtual bool Stop() = 0;
    // DSBSTATUS_PLAYING (1), DSBSTATUS_LOOPING (4).
    virtual bool GetStatus(DWORD* status) = 0;
    // Hundredths of a decibel, 0 to -10000.
    virtual bool SetVolume(LONG volume) = 0;
    virtual bool GetVolume(LONG* volume) = 0;
    virtual bool SetPan(LONG pan) = 0;
    virtual bool GetPan(LONG* pan) = 0;
    virtual bool SetFrequency(DWORD hz) = 0;
    virtual bool GetFrequency(DWORD* hz) = 0;
    // Length of the loaded sound in ms (0 when none).
    virtual int GetLength() = 0;
};

// The description every game buffer asks for: current-position reporting, global
// focus, volume and pan control, software mixing; no frequency control.
inline constexpr DWORD kSoundBufferFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME |
                                           DSBCAPS_CTRLPAN | DSBCAPS_LOCSOFTWARE;

// Lock with one retry after restoring a lost buffer.
HRESULT LockSoundBuffer(IDirectSoundBuffer* buffer, DWORD offset, DWORD bytes, void** region1, DWORD* bytes1,
                        void** region2, DWORD* bytes2, DWORD flags);
// Play with one retry after restoring a lost buffer.
HRESULT PlaySoundBuffer(IDirectSoundBuffer* buffer, DWORD flags);

class CSoundBuffer : public CSoundBufferBase {
public:
    CSoundBuffer();
    ~CSoundBuffer() override;
    CSoundBuffer(const CSoundBuffer&) = delete;
    CSoundBuffer& operator=(const CSoundBuffer&) = delete;

    // ms x 176400 / 1000 bytes of silence in the standard format.
    bool Create(DWORD ms) override;
    // Decodes the whole sound into a buffer of its own format.
    bool Load(const std::string& name) override;
    void Release() override;
    bool SetPosition(DWORD offset) override;
    bool GetPosition(DWORD* play, DWORD* write) override;
    bool _Play(bool loop) override;
    bool _RePlay(bool loop) override;
    bool Pause() override;
    bool Stop() override;
    bool GetStatus(DWORD* status) override;
    bool SetVolume(LONG volume) override;
    bool GetVolume(LONG* volume) override;
    bool SetPan(LONG pan) override;
    bool GetPan(LONG* pan) override;
    bool SetFrequency(DWORD hz) override;
    bool GetFrequency(DWORD* hz) override;
    int GetLength() override { return m_Length; }
    // Size of the DirectSound buffer asked for by the last Create or Load.
    DWORD GetByteCount() const { return m_Buffer ? m_Desc.dwBufferBytes : 0; }

private:
    bool _FillAll();

    IDirectSoundBuffer* m_Buffer = nullptr;
    DSBUFFERDESC m_Desc;
    WAVEFORMATEX m_Format;
    CSoundSource* m_Source = nullptr;
    int m_Length = 0;
};
