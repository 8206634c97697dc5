/*
 * Owns the sound device of one thread. Construction runs Initialize, which creates the DirectSound
 * object and tries for the priority level and the primary buffer's format. It then runs Create,
 * which adds the device to a process-wide list keyed by thread id. GetCurrentDirectSound and
 * GetCurrentPrimarySoundBuffer search that list for the caller's thread id under g_DeviceLock, so
 * buffers reach their device without being given a pointer. The destructor removes the device from
 * the list before releasing its objects.
 */
#include "engine/direct_sound.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <string>

#include "engine/app_manager.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/system.h"

namespace {

// The live devices, in order of registration.
std::mutex g_DeviceLock;
// Function-local static, built on first use; each access in this file holds g_DeviceLock.
std::list<CDirectSound*>& Devices() {
    static std::list<CDirectSound*> devices;
    return devices;
}

// Linear search in registration order; returns the first device whose recorded thread id equals
// the caller's, or null.
CDirectSound* FindCurrentDevice() {
    DWORD thread = GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(g_DeviceLock);
    for (CDirectSound* device : Devices())
        if (device->GetThreadId() == thread) return device;
    return nullptr;
}

}  // namespace

// Field order is tag, channels, rate, bytes per second (44,100 × 4 = 176,400), block alignment (2
// channels × 16 bits / 8 = 4), bits, size.
WAVEFORMATEX GetStandardSoundFormat() { return WAVEFORMATEX{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 18}; }

// Releasing first means a second Create does not keep the old buffer; on failure m_Buffer stays
// null and the other methods return false or 0.
bool CPrimarySoundBuffer::Create(IDirectSound* directSound) {
    Release();
    if (!directSound) return false;
    // The primary buffer is described with no byte count and no format; its format is applied
    // afterwards through SetFormat.
    DSBUFFERDESC desc{20, DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME, 0, 0, nullptr};
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(directSound->CreateSoundBuffer(&desc, &buffer))) return false;
    m_Buffer = buffer;
    return true;
}

// Undoes the MAKELPARAM packing done in Initialize: the low word of each packed DWORD is the first
// field, the high word the second.
bool CPrimarySoundBuffer::SetFormat(DWORD tagAndChannels, DWORD samplesPerSec, DWORD bytesPerSec, DWORD alignAndBits,
                                    WORD size) {
    if (!m_Buffer) return false;
    WAVEFORMATEX format{LOWORD(tagAndChannels), HIWORD(tagAndChannels), samplesPerSec, bytesPerSec,
                        LOWORD(alignAndBits),   HIWORD(alignAndBits),   size};
    return SUCCEEDED(m_Buffer->SetFormat(&format));
}

bool CPrimarySoundBuffer::SetVolume(LONG volume) { return m_Buffer && SUCCEEDED(m_Buffer->SetVolume(volume)); }

LONG CPrimarySoundBuffer::GetVolume() {
    LONG volume = 0;
    if (!m_Buffer || FAILED(m_Buffer->GetVolume(&volume))) return 0;
    return volume;
}

bool CPrimarySoundBuffer::PlayLooping() { return m_Buffer && SUCCEEDED(m_Buffer->Play(0, 0, DSBPLAY_LOOPING)); }

bool CPrimarySoundBuffer::Stop() { return m_Buffer && SUCCEEDED(m_Buffer->Stop()); }

void CPrimarySoundBuffer::Release() {
    if (m_Buffer) {
        m_Buffer->Release();
        m_Buffer = nullptr;
    }
}

// Initialize runs first so that m_ThreadId is set when Create compares it. Create runs whatever
// Initialize returned, so a device without a DirectSound object still registers.
CDirectSound::CDirectSound() {
    Initialize();
    Create();
}

// Unregisters under the list lock first, so later lookups no longer find this device, and then
// releases its objects.
CDirectSound::~CDirectSound() {
    {
        std::lock_guard<std::mutex> lock(g_DeviceLock);
        Devices().remove(this);
    }
    _ReleaseObject();
}

void CDirectSound::_ReleaseObject() {
    m_PrimaryBuffer.Release();
    if (m_DirectSound) {
        // Returns to the normal cooperative level before the object is released.
        m_DirectSound->SetCooperativeLevel(m_hWnd, DSSCL_NORMAL);
        m_DirectSound->Release();
        m_DirectSound = nullptr;
    }
}

// The window and the caller's thread are recorded here; Create and the lookups compare against
// this thread id.
bool CDirectSound::Initialize() {
    m_hWnd = CAppManager::GetHWnd();
    m_ThreadId = GetCurrentThreadId();
    _ReleaseObject();
    if (FAILED(DirectSoundCreate(&m_DirectSound))) {
        m_DirectSound = nullptr;
        return false;
    }
    const WAVEFORMATEX f = GetStandardSoundFormat();
    // Short-circuit order: priority level, then primary buffer, then its format, each needing the
    // one before. Any failure falls through to the second attempt.
    if (SUCCEEDED(m_DirectSound->SetCooperativeLevel(m_hWnd, DSSCL_PRIORITY)) && m_PrimaryBuffer.Create(m_DirectSound) &&
        m_PrimaryBuffer.SetFormat(MAKELPARAM(f.wFormatTag, f.nChannels), f.nSamplesPerSec, f.nAvgBytesPerSec,
                                  MAKELPARAM(f.nBlockAlign, f.wBitsPerSample), f.cbSize)) {
        return true;
    }
    // Without the primary format: a fresh object at the normal level. The first
    // object is released before the second is made.
    _ReleaseObject();
    if (FAILED(DirectSoundCreate(&m_DirectSound))) {
        m_DirectSound = nullptr;
        return false;
    }
    // If even the normal level is refused, the object is released and m_DirectSound stays null.
    if (SUCCEEDED(m_DirectSound->SetCooperativeLevel(m_hWnd, DSSCL_NORMAL))) return true;
    _ReleaseObject();
    return false;
}

// The check and the insert happen in one hold of the list lock, so two registrations with the same
// thread id cannot both get in.
void CDirectSound::Create() {
    {
        std::lock_guard<std::mutex> lock(g_DeviceLock);
        auto& devices = Devices();
        bool taken = std::any_of(devices.begin(), devices.end(),
                                 [this](const CDirectSound* d) { return d->m_ThreadId == m_ThreadId; });
        if (!taken) {
            devices.push_back(this);
            return;
        }
    }
    // Built once, on the first refusal; the message box is shown after the list lock is dropped,
    // so lookups are not held up while it is open.
    static const std::string text = Utf8ToSjis("DirectSoundオブジェクトは１スレッドに２つ以上持てません。");
    MessageBoxA(nullptr, text.c_str(), "CDirectSound::Create()", MB_OK);
}

// Null when the calling thread has no registered device.
IDirectSound* GetCurrentDirectSound() {
    CDirectSound* device = FindCurrentDevice();
    return device ? device->GetDirectSound() : nullptr;
}

// Points into the device's own member, so it is usable only while that device exists.
CPrimarySoundBuffer* GetCurrentPrimarySoundBuffer() {
    CDirectSound* device = FindCurrentDevice();
    return device ? &device->GetPrimaryBuffer() : nullptr;
}
