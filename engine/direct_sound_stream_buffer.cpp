/*
 * Streams a decoded sound file through a two-second DirectSound ring. Load opens the source, sizes
 * the ring at twice the bytes per second and works out the total byte count. _Play and _RePlay
 * halt any refill thread, position the source and start ThreadProc on a new thread. ThreadProc
 * silences the ring, decodes its first two thirds and starts looping playback, then tops the ring
 * up until the source ends and drains with silence until the play cursor passes the end. The
 * caller's thread and the refill thread share m_Lock for the buffer and source; m_StartPending is
 * atomic and also read outside it.
 */
#include "engine/direct_sound_stream_buffer.h"

#include <cstring>

#include "engine/direct_sound.h"
#include "engine/sound_source.h"

CDirectSoundStreamBuffer::CDirectSoundStreamBuffer() {
    // The description points at m_Format, so Load fills the format before creating the buffer, and
    // the buffer takes the source's own format.
    m_Desc = DSBUFFERDESC{20, kSoundBufferFlags, 0, 0, &m_Format};
}

CDirectSoundStreamBuffer::~CDirectSoundStreamBuffer() { Release(); }

// Returns to the unloaded state but does not end the refill thread; that is why Release and Load
// call Stop first.
void CDirectSoundStreamBuffer::_Reset() {
    CCriticalLock lock(m_Lock);
    if (m_Buffer) {
        m_Buffer->Release();
        m_Buffer = nullptr;
    }
    delete m_Source;
    m_Source = nullptr;
    m_RingSize = 0;
    m_TotalBytes = 0;
    m_Loop = false;
    m_Produced = 0;
    m_ResumeMs = 0;
    m_StartPending = false;
    m_Length = 0;
}

// Always false; any loaded sound is released first.
bool CDirectSoundStreamBuffer::Create(DWORD) {
    Release();
    return false;
}

// Stop comes first so that no refill thread is still reading a source that _Reset deletes.
bool CDirectSoundStreamBuffer::Load(const std::string& name) {
    Stop();
    _Reset();
    CCriticalLock lock(m_Lock);
    m_Source = new CSoundFileOpener;
    if (!m_Source->Open(name)) {
        // A file that cannot be opened leaves nothing allocated.
        _Reset();
        return false;
    }
    m_Source->GetFormat(&m_Format);
    m_Length = m_Source->GetTotalMs();
    m_Produced = 0;
    // Two seconds of audio: at 176,400 bytes per second the ring is 352,800 bytes.
    m_Desc.dwBufferBytes = 2 * m_Format.nAvgBytesPerSec;
    IDirectSound* ds = GetCurrentDirectSound();
    if (!ds || FAILED(ds->CreateSoundBuffer(&m_Desc, &m_Buffer))) {
        m_Buffer = nullptr;
        _Reset();
        return false;
    }
    m_RingSize = m_Desc.dwBufferBytes;
    // The total in bytes is the wrap point Fill uses for looping; a non-positive product or one
    // outside the checked range gives 0.
    double total = m_Source->GetTotalSeconds() * m_Format.nAvgBytesPerSec;
    m_TotalBytes = total > 0.0 && total < 9.0e15 ? static_cast<std::int64_t>(total) : 0;
    m_ResumeMs = 0;
    m_Produced = 0;
    m_StartPending = false;
    m_Source->Seek(0);
    m_Buffer->SetCurrentPosition(0);
    return true;
}

void CDirectSoundStreamBuffer::Release() {
    Stop();
    _Reset();
}

// Stops the buffer and asks the thread to stop while holding the lock, then joins outside it. The
// thread takes m_Lock on each pass and could not finish while the joiner held it.
void CDirectSoundStreamBuffer::_Halt() {
    m_StartPending = false;
    {
        CCriticalLock lock(m_Lock);
        if (m_Buffer) m_Buffer->Stop();
        RequestStop();
    }
    Join();
}

bool CDirectSoundStreamBuffer::_Start(bool loop, bool resume) {
    _Halt();
    {
        CCriticalLock lock(m_Lock);
        if (!m_Buffer || !m_Source) return false;
        m_Loop = loop;
        // Resume seeks to the time Stop kept. m_Produced is recomputed from Tell so the wrap in
        // Fill stays in step with the source: Tell 3,000 ms at 176,400 bytes/s gives 529,200.
        if (resume) {
            m_Source->Seek(m_ResumeMs);
            // The source lands on a whole second: count from where it really is.
            m_Produced = static_cast<std::int64_t>(m_Format.nAvgBytesPerSec) * m_Source->Tell() / 1000;
        } else {
            m_ResumeMs = 0;
            m_Source->Seek(0);
            m_Produced = 0;
        }
        // Playback restarts at ring offset 0; ThreadProc fills from the write cursor, wherever
        // that is.
        m_Buffer->SetCurrentPosition(0);
    }
    // Pending before the thread exists, so the thread's own clearing always comes last.
    m_StartPending = true;
    // Start launches ThreadProc; if it fails, the pending flag is cleared here because no thread
    // will clear it.
    if (!Start()) {
        m_StartPending = false;
        return false;
    }
    // Refilling runs at time-critical priority so a late top-up is less likely to let the play
    // cursor reach old data.
    SetPriority(THREAD_PRIORITY_TIME_CRITICAL);
    return true;
}

bool CDirectSoundStreamBuffer::_Play(bool loop) { return _Start(loop, false); }

bool CDirectSoundStreamBuffer::_RePlay(bool loop) { return _Start(loop, true); }

// Clearing the pending flag first makes GetStatus stop reporting playing at once.
bool CDirectSoundStreamBuffer::Stop() {
    m_StartPending = false;
    bool result = true;
    {
        CCriticalLock lock(m_Lock);
        if (!m_Buffer) return false;
        result = SUCCEEDED(m_Buffer->Stop());
        m_ResumeMs = 0;
        if (m_Source && m_Format.nAvgBytesPerSec != 0) {
            DWORD play = 0;
            if (FAILED(m_Buffer->GetCurrentPosition(&play, nullptr))) play = 0;
            // Converts the play cursor to milliseconds into the ring, keeps the part within one
            // second, and resumes that much plus one more second before the source position. E.g.
            // Tell 10,000 ms, play 264,600 bytes at 176,400 bytes/s: 1,500 ms, 500 after % 1000,
            // resume at 8,500 ms. A non-positive result gives 0.
            std::int64_t intoRing = static_cast<std::int64_t>(play) * 1000 / m_Format.nAvgBytesPerSec;
            std::int64_t resume = static_cast<std::int64_t>(m_Source->Tell()) - intoRing % 1000 - 1000;
            m_ResumeMs = resume > 0 ? static_cast<DWORD>(resume) : 0;
        }
        RequestStop();
    }
    // Joined outside the lock, for the same reason as in _Halt.
    Join();
    return result;
}

bool CDirectSoundStreamBuffer::GetStatus(DWORD* status) {
    CCriticalLock lock(m_Lock);
    if (!m_Buffer || !status || FAILED(m_Buffer->GetStatus(status))) return false;
    // While the thread is still preparing the ring, the hardware buffer is not yet playing, so the
    // flag supplies the playing bit.
    if (m_StartPending) *status |= DSBSTATUS_PLAYING;
    return true;
}

bool CDirectSoundStreamBuffer::SetPosition(DWORD offset) {
    CCriticalLock lock(m_Lock);
    return m_Buffer && SUCCEEDED(m_Buffer->SetCurrentPosition(offset));
}

bool CDirectSoundStreamBuffer::GetPosition(DWORD* play, DWORD* write) {
    CCriticalLock lock(m_Lock);
    return m_Buffer && SUCCEEDED(m_Buffer->GetCurrentPosition(play, write));
}

bool CDirectSoundStreamBuffer::SetVolume(LONG volume) {
    CCriticalLock lock(m_Lock);
    return m_Buffer && SUCCEEDED(m_Buffer->SetVolume(volume));
}

bool CDirectSoundStreamBuffer::GetVolume(LONG* volume) {
    CCriticalLock lock(m_Lock);
    return m_Buffer && SUCCEEDED(m_Buffer->GetVolume(volume));
}

bool CDirectSoundStreamBuffer::SetPan(LONG pan) {
    CCriticalLock lock(m_Lock);
    return m_Buffer && SUCCEEDED(m_Buffer->SetPan(pan));
}

bool CDirectSoundStreamBuffer::GetPan(LONG* pan) {
    CCriticalLock lock(m_Lock);
    return m_Buffer && SUCCEEDED(m_Buffer->GetPan(pan));
}

bool CDirectSoundStreamBuffer::SetFrequency(DWORD hz) {
    CCriticalLock lock(m_Lock);
    return m_Buffer && SUCCEEDED(m_Buffer->SetFrequency(hz));
}

bool CDirectSoundStreamBuffer::GetFrequency(DWORD* hz) {
    CCriticalLock lock(m_Lock);
    return m_Buffer && SUCCEEDED(m_Buffer->GetFrequency(hz));
}

// The lock may return two regions when the span wraps past the ring end. Each region is read from
// the source until the end is reached, and the regions after that are zeroed. Fill takes no lock
// itself; ThreadProc calls it under m_Lock.
int CDirectSoundStreamBuffer::Fill(DWORD offset, DWORD bytes, DWORD& written) {
    written = 0;
    if (!m_Buffer || !m_Source) return -1;
    void* region[2] = {nullptr, nullptr};
    DWORD size[2] = {0, 0};
    if (FAILED(LockSoundBuffer(m_Buffer, offset, bytes, &region[0], &size[0], &region[1], &size[1], 0))) return -1;
    bool end = false;
    for (int i = 0; i < 2; ++i) {
        if (!region[i] || size[i] == 0) continue;
        auto* p = static_cast<BYTE*>(region[i]);
        if (end) {
            std::memset(p, 0, size[i]);
            continue;
        }
        DWORD n = m_Source->Read(p, size[i], m_Loop);
        m_Produced += n;
        written += n;
        // m_Produced counts bytes from the source's start. Reaching m_TotalBytes either wraps it
        // for a loop (total 1,000, produced 1,200 becomes 200) or marks the end.
        if (m_Produced >= m_TotalBytes) {
            if (m_Loop) {
                m_Produced -= m_TotalBytes;
            } else {
                end = true;
            }
        }
        // A one-shot source that gives less than asked has ended, whatever its
        // announced length said.
        if (n < size[i] && !m_Loop) end = true;
        // A shortfall is zero-filled so the region holds no bytes left from an earlier pass round
        // the ring.
        if (n < size[i]) std::memset(p + n, 0, size[i] - n);
    }
    if (FAILED(m_Buffer->Unlock(region[0], size[0], region[1], size[1]))) return -1;
    return end ? 1 : 0;
}

// Zeroes both locked regions; used to clear the whole ring at start and to write ahead during the
// drain.
bool CDirectSoundStreamBuffer::Silence(DWORD offset, DWORD bytes) {
    if (!m_Buffer) return false;
    void* region[2] = {nullptr, nullptr};
    DWORD size[2] = {0, 0};
    if (FAILED(LockSoundBuffer(m_Buffer, offset, bytes, &region[0], &size[0], &region[1], &size[1], 0))) return false;
    for (int i = 0; i < 2; ++i)
        if (region[i]) std::memset(region[i], 0, size[i]);
    return SUCCEEDED(m_Buffer->Unlock(region[0], size[0], region[1], size[1]));
}

// 0 when the query fails, which topUp then treats as a cursor at the ring start.
DWORD CDirectSoundStreamBuffer::_WriteCursor() {
    DWORD play = 0, write = 0;
    if (FAILED(m_Buffer->GetCurrentPosition(&play, &write))) return 0;
    return write;
}

// The ring size and frame size are copied under the lock, so the rest of the thread works with
// fixed values.
void CDirectSoundStreamBuffer::ThreadProc() {
    DWORD S = 0;
    DWORD block = 1;
    {
        CCriticalLock lock(m_Lock);
        if (!m_Buffer || !m_Source || m_RingSize == 0) {
            m_StartPending = false;
            return;
        }
        S = m_RingSize;
        block = m_Format.nBlockAlign ? m_Format.nBlockAlign : 1;
    }
    // Whole frames only, so that every write starts on a frame.
    const DWORD A = 2 * S / 3 / block * block;
    // A is the lead to refill up to, two thirds of the ring; margin is half of it; both are whole
    // frames. With S 352,800 and block 4, A is 235,200 and margin 176,400.
    const DWORD margin = (S / 3 + S / 6) / block * block;
    DWORD W = 0;  // next ring offset to write
    // W keeps moving during the drain because silence is written there; E only moves when
    // decoding, so the drain waits on it.
    DWORD E = 0;  // ring offset just after the last decoded byte
    bool ended = false;

    // Silence everywhere, then the first two thirds, before playing starts.
    {
        CCriticalLock lock(m_Lock);
        Silence(0, S);
        DWORD C = _WriteCursor();
        DWORD written = 0;
        // The first fill starts at the write cursor. W advances by the whole span asked for, but E
        // only by what the source gave, so a short sound ends before W.
        int r = Fill(C, A, written);
        W = (C + A) % S;
        E = (C + written) % S;
        // Each early exit clears m_StartPending so GetStatus no longer reports playing.
        if (r == -1) {
            m_StartPending = false;
            return;
        }
        ended = r == 1 && !m_Loop;
    }
    // After WaitWake(50), a stop requested in the meantime ends the thread before playback is
    // started.
    WaitWake(50);
    if (!IsRunning()) {
        m_StartPending = false;
        return;
    }
    {
        CCriticalLock lock(m_Lock);
        if (FAILED(PlaySoundBuffer(m_Buffer, DSBPLAY_LOOPING))) {
            m_StartPending = false;
            return;
        }
    }
    // Cleared only once the buffer really plays, so GetStatus reports playing with no gap between
    // pending and playing.
    m_StartPending = false;
    if (!IsRunning()) return;

    // Keeps between S/2 and 2S/3 written ahead of the write cursor.
    auto topUp = [&](bool decode, bool& end) -> bool {
        DWORD C = _WriteCursor();
        // Lead of W over the write cursor, measured round the ring: S 352,800, C 300,000 and W
        // 50,000 give 102,800.
        DWORD ahead = W >= C ? W - C : W + S - C;
        // Nothing is written while the lead exceeds margin; otherwise the lead is raised back to
        // A, here 235,200 - 102,800 = 132,400 bytes.
        if (ahead > margin) return true;
        DWORD n = A - ahead;
        if (!decode) {
            Silence(W, n);
            W = (W + n) % S;
            return true;
        }
        DWORD written = 0;
        int r = Fill(W, n, written);
        E = (W + written) % S;
        W = (W + n) % S;
        if (r == -1) return false;
        // Only the decoding path sets end; the silence path leaves the caller's flag as it was.
        end = r == 1 && !m_Loop;
        return true;
    };

    // Top-up and wait alternate; m_Lock is held only while writing, so the owner's calls can get
    // in between passes.
    while (!ended) {
        {
            CCriticalLock lock(m_Lock);
            if (!topUp(true, ended)) return;  // the ring repeats what it holds until the owner stops it
        }
        if (ended) break;
        WaitWake(50);
        if (!IsRunning()) return;
    }

    // Drain: silence after the end until the play cursor has passed it.
    DWORD previous = 0;
    bool wrapped = false;
    {
        CCriticalLock lock(m_Lock);
        DWORD play = 0;
        m_Buffer->GetCurrentPosition(&play, nullptr);
        wrapped = E <= play;  // the end lies behind: the cursor must first pass the ring's end
        previous = play;
    }
    if (!IsRunning()) return;
    // Each pass keeps writing silence ahead of the cursor and watches the play cursor to learn
    // when E has been played.
    for (;;) {
        m_Lock.Enter();
        DWORD play = 0;
        m_Buffer->GetCurrentPosition(&play, nullptr);
        bool unused = false;
        topUp(false, unused);
        // A wrap shows as the cursor's value falling below its previous reading.
        bool cursorWrapped = play < previous;
        previous = play;
        // When the end lay behind the cursor, the first wrap only clears wrapped. After that,
        // passing E or wrapping again means the end has been heard.
        if (wrapped) {
            if (cursorWrapped) {
                wrapped = false;
                m_Lock.Leave();
                continue;
            }
        } else if (E < play || cursorWrapped) {
            break;  // the end has been played; the lock is still held
        }
        m_Lock.Leave();
        WaitWake(50);
        if (!IsRunning()) return;
    }
    // Reached with the lock still held from the last pass; the final Leave balances that Enter.
    // Zeroing m_ResumeMs makes a later _RePlay start from the beginning.
    m_StartPending = false;
    if (SUCCEEDED(m_Buffer->Stop())) {
        m_ResumeMs = 0;
        RequestStop();
    }
    m_Lock.Leave();
}
