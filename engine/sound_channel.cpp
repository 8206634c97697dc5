/*
 * Owns at most one sound buffer and picks its kind from a length: below kStreamFromMs a
 * CSoundBuffer, otherwise a CDirectSoundStreamBuffer. Create and Open release the old buffer,
 * build a new one and leave the channel empty if setup fails. The other calls forward to the
 * buffer and give false or 0 while it is empty.
 */
#include "engine/sound_channel.h"

#include "engine/direct_sound_stream_buffer.h"
#include "engine/sound_source.h"

CSoundChannel::~CSoundChannel() { Release(); }

void CSoundChannel::_DeleteBuffer() {
    delete m_Buffer;
    m_Buffer = nullptr;
}

void CSoundChannel::CreateBuffer(int lengthMs) {
    // Deletes the old buffer without calling its Release; Create and Open call Release before
    // this.
    _DeleteBuffer();
    if (lengthMs < kStreamFromMs) {
        m_Buffer = new CSoundBuffer;
    } else {
        m_Buffer = new CDirectSoundStreamBuffer;
    }
}

bool CSoundChannel::Create(DWORD ms) {
    Release();
    // Capping at kStreamFromMs before the cast stops a DWORD above INT_MAX from becoming a
    // negative int. Example: 128 gives a CSoundBuffer, while 5000 is passed as 2000 and gives a
    // streaming buffer.
    CreateBuffer(ms < static_cast<DWORD>(kStreamFromMs) ? static_cast<int>(ms) : kStreamFromMs);
    if (!m_Buffer->Create(ms)) {
        _DeleteBuffer();
        return false;
    }
    return true;
}

bool CSoundChannel::Open(const std::string& name) {
    Release();
    int length = 0;
    {
        // The opener exists only in this block to read the total length, and it is closed before
        // the buffer loads the same name itself.
        CSoundFileOpener opener;
        if (!opener.Open(name)) return false;
        length = opener.GetTotalMs();
        opener.Close();
    }
    CreateBuffer(length);
    if (!m_Buffer->Load(name)) {
        _DeleteBuffer();
        return false;
    }
    return true;
}

void CSoundChannel::Release() {
    if (!m_Buffer) return;
    m_Buffer->Release();
    _DeleteBuffer();
}

bool CSoundChannel::SetPosition(DWORD offset) { return m_Buffer && m_Buffer->SetPosition(offset); }

bool CSoundChannel::GetPosition(DWORD* play, DWORD* write) { return m_Buffer && m_Buffer->GetPosition(play, write); }

bool CSoundChannel::_Play(bool loop) {
    if (!m_Buffer) return false;
    // Both play calls stop the buffer first, so calling them on a playing buffer restarts
    // playback.
    m_Buffer->Stop();
    return m_Buffer->_Play(loop);
}

bool CSoundChannel::_RePlay(bool loop) {
    if (!m_Buffer) return false;
    m_Buffer->Stop();
    return m_Buffer->_RePlay(loop);
}

bool CSoundChannel::Pause() { return m_Buffer && m_Buffer->Pause(); }

bool CSoundChannel::Stop() { return m_Buffer && m_Buffer->Stop(); }

bool CSoundChannel::GetStatus(DWORD* status) { return m_Buffer && m_Buffer->GetStatus(status); }

bool CSoundChannel::SetVolume(LONG volume) { return m_Buffer && m_Buffer->SetVolume(volume); }

bool CSoundChannel::GetVolume(LONG* volume) { return m_Buffer && m_Buffer->GetVolume(volume); }

bool CSoundChannel::SetPan(LONG pan) { return m_Buffer && m_Buffer->SetPan(pan); }

bool CSoundChannel::GetPan(LONG* pan) { return m_Buffer && m_Buffer->GetPan(pan); }

bool CSoundChannel::SetFrequency(DWORD hz) { return m_Buffer && m_Buffer->SetFrequency(hz); }

bool CSoundChannel::GetFrequency(DWORD* hz) { return m_Buffer && m_Buffer->GetFrequency(hz); }

int CSoundChannel::GetLength() { return m_Buffer ? m_Buffer->GetLength() : 0; }
