/*
 * Static DirectSound buffers. Create makes a silent buffer in the standard format, and Load
 * decodes a whole sound through a temporary source into a buffer of the sound's own format. The
 * play and control methods pass straight through to the DirectSound buffer. Release is the common
 * reset: it stops and releases the buffer, frees any source and zeroes the length, and both Create
 * and Load begin with it. The two helpers retry Lock and Play once after a lost buffer is
 * restored.
 */
#include "engine/sound_buffer.h"

#include <cstring>

#include "engine/direct_sound.h"
#include "engine/sound_source.h"

HRESULT LockSoundBuffer(IDirectSoundBuffer* buffer, DWORD offset, DWORD bytes, void** region1, DWORD* bytes1,
                        void** region2, DWORD* bytes2, DWORD flags) {
    HRESULT hr = buffer->Lock(offset, bytes, region1, bytes1, region2, bytes2, flags);
    if (hr == DSERR_BUFFERLOST) {
        // If restoring fails, the original lost-buffer error is returned.
        if (FAILED(buffer->Restore())) return hr;
        hr = buffer->Lock(offset, bytes, region1, bytes1, region2, bytes2, flags);
    }
    return hr;
}

HRESULT PlaySoundBuffer(IDirectSoundBuffer* buffer, DWORD flags) {
    HRESULT hr = buffer->Play(0, 0, flags);
    if (hr == DSERR_BUFFERLOST) {
        if (FAILED(buffer->Restore())) return hr;
        hr = buffer->Play(0, 0, flags);
    }
    return hr;
}

CSoundBuffer::CSoundBuffer() {
    // The description points at m_Format, so whatever Create or Load stores there is what
    // CreateSoundBuffer reads.
    m_Desc = DSBUFFERDESC{20, kSoundBufferFlags, 0, 0, &m_Format};
}

CSoundBuffer::~CSoundBuffer() {
    Release();
    delete m_Source;
}

void CSoundBuffer::Release() {
    if (m_Buffer) {
        m_Buffer->Stop();
        m_Buffer->Release();
        m_Buffer = nullptr;
    }
    delete m_Source;
    m_Source = nullptr;
    m_Length = 0;
}

bool CSoundBuffer::Create(DWORD ms) {
    Release();
    m_Format = GetStandardSoundFormat();
    // Example: 500 ms gives 88200 bytes; the 64-bit product keeps a large ms from overflowing
    // before the division.
    m_Desc.dwBufferBytes = static_cast<DWORD>(static_cast<std::uint64_t>(ms) * 176400 / 1000);
    IDirectSound* ds = GetCurrentDirectSound();
    if (!ds || FAILED(ds->CreateSoundBuffer(&m_Desc, &m_Buffer))) {
        m_Buffer = nullptr;
        Release();
        return false;
    }
    m_Length = static_cast<int>(ms);
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // The whole buffer is locked so that both returned regions can be zeroed into silence.
    if (FAILED(LockSoundBuffer(m_Buffer, 0, m_Desc.dwBufferBytes, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER))) return false;
    if (p1) std::memset(p1, 0, n1);
    if (p2) std::memset(p2, 0, n2);
    m_Buffer->Unlock(p1, n1, p2, n2);
    return true;
}

bool CSoundBuffer::Load(const std::string& name) {
    Release();
    auto* opener = new CSoundFileOpener;
    m_Source = opener;
    if (!opener->Open(name)) {
        Release();
        return false;
    }
    m_Source->GetFormat(&m_Format);
    double bytes = m_Source->GetTotalSeconds() * m_Format.nAvgBytesPerSec;
    // A length the platform could never hold is left for CreateSoundBuffer to refuse.
    m_Desc.dwBufferBytes = bytes > 0.0 ? static_cast<DWORD>(bytes < DSBSIZE_MAX + 1.0 ? bytes : DSBSIZE_MAX + 1.0) : 0;
    IDirectSound* ds = GetCurrentDirectSound();
    if (!ds || FAILED(ds->CreateSoundBuffer(&m_Desc, &m_Buffer))) {
        m_Buffer = nullptr;
        Release();
        return false;
    }
    // The length in ms comes from the source, which must stay open until _FillAll has read from
    // it.
    m_Length = m_Source->GetTotalMs();
    if (!_FillAll()) {
        Release();
        return false;
    }
    // The buffer now holds the whole sound, so the source is no longer needed.
    delete m_Source;
    m_Source = nullptr;
    return true;
}

bool CSoundBuffer::_FillAll() {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(LockSoundBuffer(m_Buffer, 0, m_Desc.dwBufferBytes, &p1, &n1, &p2, &n2, 0))) return false;
    // The reads never loop, so the part of a region that the source cannot fill is not written.
    if (p1) m_Source->Read(p1, n1, false);
    if (p2) m_Source->Read(p2, n2, false);
    return SUCCEEDED(m_Buffer->Unlock(p1, n1, p2, n2));
}

bool CSoundBuffer::SetPosition(DWORD offset) { return m_Buffer && SUCCEEDED(m_Buffer->SetCurrentPosition(offset)); }

bool CSoundBuffer::GetPosition(DWORD* play, DWORD* write) {
    return m_Buffer && SUCCEEDED(m_Buffer->GetCurrentPosition(play, write));
}

bool CSoundBuffer::_Play(bool loop) {
    Stop();
    // Rewinding first makes this a play from the start; _RePlay skips the rewind and resumes where
    // Stop left the position.
    if (!SetPosition(0)) return false;
    return SUCCEEDED(PlaySoundBuffer(m_Buffer, loop ? DSBPLAY_LOOPING : 0));
}

bool CSoundBuffer::_RePlay(bool loop) {
    Stop();
    if (!m_Buffer) return false;
    return SUCCEEDED(PlaySoundBuffer(m_Buffer, loop ? DSBPLAY_LOOPING : 0));
}

// DirectSound's Stop keeps the play position, so Pause followed by _RePlay resumes.
bool CSoundBuffer::Pause() { return Stop(); }

// Each pass-through returns false when there is no buffer or when the call fails.
bool CSoundBuffer::Stop() { return m_Buffer && SUCCEEDED(m_Buffer->Stop()); }

bool CSoundBuffer::GetStatus(DWORD* status) { return m_Buffer && SUCCEEDED(m_Buffer->GetStatus(status)); }

bool CSoundBuffer::SetVolume(LONG volume) { return m_Buffer && SUCCEEDED(m_Buffer->SetVolume(volume)); }

bool CSoundBuffer::GetVolume(LONG* volume) { return m_Buffer && SUCCEEDED(m_Buffer->GetVolume(volume)); }

bool CSoundBuffer::SetPan(LONG pan) { return m_Buffer && SUCCEEDED(m_Buffer->SetPan(pan)); }

bool CSoundBuffer::GetPan(LONG* pan) { return m_Buffer && SUCCEEDED(m_Buffer->GetPan(pan)); }

bool CSoundBuffer::SetFrequency(DWORD hz) { return m_Buffer && SUCCEEDED(m_Buffer->SetFrequency(hz)); }

bool CSoundBuffer::GetFrequency(DWORD* hz) { return m_Buffer && SUCCEEDED(m_Buffer->GetFrequency(hz)); }
