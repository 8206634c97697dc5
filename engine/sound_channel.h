// One channel's player: opens a sound, reads its length and picks the buffer
// kind (below 2000 ms decoded whole, from 2000 ms on streamed), then forwards
// the buffer operations.
#pragma once

#include <string>

#include "engine/sound_buffer.h"

class CSoundChannel {
public:
    // Sounds this long or longer are streamed.
    static constexpr int kStreamFromMs = 2000;

    CSoundChannel() = default;
    virtual ~CSoundChannel();
    CSoundChannel(const CSoundChannel&) = delete;
    CSoundChannel& operator=(const CSoundChannel&) = delete;

    // A silent static buffer of that length.
    virtual bool Create(DWORD ms);
    virtual bool Open(const std::string& name);
    virtual void Release();
    virtual bool SetPosition(DWORD offset);
    virtual bool GetPosition(DWORD* play, DWORD* write);
    // Stops, then plays from the start.
    virtual bool _Play(bool loop);
    // Stops, then plays on from the kept position.
    virtual bool _RePlay(bool loop);
    virtual bool Pause();
    virtual bool Stop();
    virtual bool GetStatus(DWORD* status);
    virtual bool SetVolume(LONG volume);
    virtual bool GetVolume(LONG* volume);
    virtual bool SetPan(LONG pan);
    virtual bool GetPan(LONG* pan);
    virtual bool SetFrequency(DWORD hz);
    virtual bool GetFrequency(DWORD* hz);
    virtual int GetLength();

    // Replaces the buffer by a new one of the kind the length calls for.
    void CreateBuffer(int lengthMs);
    CSoundBufferBase* GetBuffer() const { return m_Buffer; }

private:
    void _DeleteBuffer();

    CSoundBufferBase* m_Buffer = nullptr;
};
