/*
 * Chooses a concrete sound source from the file name's extension and forwards every CSoundSource
 * call to it, answering 0 or false while none is open. A failed Open leaves no source behind.
 * SecondsToMs turns a length in seconds into whole milliseconds.
 */
#include "engine/sound_source.h"

#include <climits>
#include <cmath>

#include "engine/ogg_vorbis_source.h"
#include "engine/utility.h"
#include "engine/wave_source.h"

int SecondsToMs(double seconds) {
    double ms = seconds * 1000.0;
    if (!(ms > 0.0)) return 0;  // negative, zero or not a number
    // Lengths of INT_MAX ms or more are clamped, so the cast never overflows; other values are
    // truncated, for example 1.2345 s gives 1234.
    if (ms >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(ms);
}

CSoundFileOpener::~CSoundFileOpener() { Close(); }

void CSoundFileOpener::CreateByExtension(const std::string& name) {
    // Any previous source is deleted here without its Close being called.
    delete m_Source;
    m_Source = nullptr;
    std::string base, extension;
    SplitFileName(base, extension, name);
    ToLowerPath(extension);
    // The extension is lower-cased first, so a name ending in WAV also opens as WAVE.
    if (extension == "wav" || extension == "wave") {
        m_Source = new CWaveSource;
    } else if (extension == "ogg") {
        m_Source = new COggVorbisSource;
    }
}

bool CSoundFileOpener::Open(const std::string& name) {
    CreateByExtension(name);
    if (!m_Source) return false;
    // A source that fails to open is discarded, so every later call answers 0 or false.
    if (!m_Source->Open(name)) {
        delete m_Source;
        m_Source = nullptr;
        return false;
    }
    return true;
}

void CSoundFileOpener::Close() {
    if (!m_Source) return;
    m_Source->Close();
    delete m_Source;
    m_Source = nullptr;
}

void CSoundFileOpener::GetFormat(WAVEFORMATEX* format) {
    if (m_Source) m_Source->GetFormat(format);
}

double CSoundFileOpener::GetTotalSeconds() { return m_Source ? m_Source->GetTotalSeconds() : 0.0; }

int CSoundFileOpener::GetTotalMs() { return m_Source ? m_Source->GetTotalMs() : 0; }

DWORD CSoundFileOpener::Read(void* buffer, DWORD bytes, bool loop) {
    return m_Source ? m_Source->Read(buffer, bytes, loop) : 0;
}

bool CSoundFileOpener::Seek(DWORD ms) { return m_Source && m_Source->Seek(ms); }

DWORD CSoundFileOpener::Tell() { return m_Source ? m_Source->Tell() : 0; }
