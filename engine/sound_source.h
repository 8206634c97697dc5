// Sound sources: objects that open a sound file through the file front, describe
// its format and length, and deliver 16-bit (or 8-bit) PCM on demand. The file
// opener picks the kind by the file's extension and forwards to it.
#pragma once

#include <string>

#include "platform/audio.h"
#include "platform/wintypes.h"

class CSoundSource {
public:
    virtual ~CSoundSource() = default;

    virtual bool Open(const std::string& name) = 0;
    virtual void Close() = 0;
    virtual void GetFormat(WAVEFORMATEX* format) = 0;
    virtual double GetTotalSeconds() = 0;
    virtual int GetTotalMs() = 0;
    // Fills up to bytes of buffer; with loop the sound continues from its start
    // after its end. Returns the bytes produced.
    virtual DWORD Read(void* buffer, DWORD bytes, bool loop) = 0;
    // Positions at whole seconds (the milliseconds below a second are dropped).
    virtual bool Seek(DWORD ms) = 0;
    // Position in milliseconds.
    virtual DWORD Tell() = 0;
};

// "wav" and "wave" open as WAVE, "ogg" as Ogg Vorbis (compared lower-cased);
// any other extension does not open.
class CSoundFileOpener : public CSoundSource {
public:
    CSoundFileOpener() = default;
    ~CSoundFileOpener() override;
    CSoundFileOpener(const CSoundFileOpener&) = delete;
    CSoundFileOpener& operator=(const CSoundFileOpener&) = delete;

    // Replaces the inner source by a new one of the kind the extension names (or none).
    void CreateByExtension(const std::string& name);

    bool Open(const std::string& name) override;
    void Close() override;
    void GetFormat(WAVEFORMATEX* format) override;
    double GetTotalSeconds() override;
    int GetTotalMs() override;
    DWORD Read(void* buffer, DWORD bytes, bool loop) override;
    bool Seek(DWORD ms) override;
    DWORD Tell() override;

private:
    CSoundSource* m_Source = nullptr;
};

// Milliseconds of a length in seconds, truncated and kept inside int.
int SecondsToMs(double seconds);
