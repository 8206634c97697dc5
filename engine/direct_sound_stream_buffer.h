// The streaming buffer: long sounds (music, long voices) play through a ring of
// two seconds that a refill thread keeps decoding into, ahead of the play
// cursor, every 50 ms. At the end of a looping sound the source continues from
// its start; a one-shot sound is followed by silence until its end has been
// heard, and then the thread stops the buffer.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/critical_section.h"
#include "engine/sound_buffer.h"
#include "engine/thread.h"

class CSoundFileOpener;

class CDirectSoundStreamBuffer : public CSoundBufferBase, public CThread {
public:
    CDirectSoundStreamBuffer();
    ~CDirectSoundStreamBuffer() override;

    // Refused: a streaming buffer is only ever loaded from a file.
    bool Create(DWORD ms) override;
    bool Load(const std::string& name) override;
    void Release() override;
    bool SetPosition(DWORD offset) override;
    bool GetPosition(DWORD* play, DWORD* write) override;
    // Halts a running refill thread, rewinds and starts a new one.
    bool _Play(bool loop) override;
    // The same from the resume position that the last Stop kept.
    bool _RePlay(bool loop) override;
    bool Pause() override { return Stop(); }
    // Stops, keeps where to resume (a little before what was decoded), and ends
    // the refill thread.
    bool Stop() override;
    // Playing also while a start is pending (the thread decodes the first part
    // before the buffer plays).
    bool GetStatus(DWORD* status) override;
    bool SetVolume(LONG volume) override;
    bool GetVolume(LONG* volume) override;
    bool SetPan(LONG pan) override;
    bool GetPan(LONG* pan) override;
    bool SetFrequency(DWORD hz) override;
    bool GetFrequency(DWORD* hz) override;
    int GetLength() override { return m_Length; }

    // Decodes bytes at a ring offset; -1 error, 1 end of data reached (not
    // looping), 0 otherwise. written counts the bytes the source gave.
    int Fill(DWORD offset, DWORD bytes, DWORD& written);
    // Writes silence at a ring offset.
    bool Silence(DWORD offset, DWORD bytes);
    void ThreadProc() override;

    DWORD GetRingSize() const { return m_RingSize; }
    std::int64_t GetTotalBytes() const { return m_TotalBytes; }
    DWORD GetResumeMs() const { return m_ResumeMs; }

private:
    void _Reset();
    void _Halt();
    bool _Start(bool loop, bool resume);
    DWORD _WriteCursor();

    IDirectSoundBuffer* m_Buffer = nullptr;
    DSBUFFERDESC m_Desc;
    WAVEFORMATEX m_Format;
    CSoundFileOpener* m_Source = nullptr;
    DWORD m_RingSize = 0;          // S
    std::int64_t m_TotalBytes = 0;  // T
    bool m_Loop = false;
    std::int64_t m_Produced = 0;
    DWORD m_ResumeMs = 0;
    std::atomic<bool> m_StartPending{false};
    int m_Length = 0;
    CCriticalSection m_Lock;
};
