/*
 * Plays a movie file through a CMoviePipeline stream and draws its frames into DirectDraw
 * surfaces. Open needs the display changer's DirectDraw device; it opens the stream and creates a
 * sample surface of the movie's size. Each DrawRect copies the newest decoded frame into that
 * sample, converting 24-bit rows to the display's pixel format, then blits it. Pause is kept as a
 * saved position that Resume seeks back to. When a draw fails, Reopen rebuilds stream and sample
 * and restores position and pause state.
 */
#include "graphics/am_stream_movie.h"

#include <bit>
#include <cstring>

#include "engine/app_manager.h"
#include "engine/change_display.h"
#include "graphics/missing_movie.h"
#include "graphics/surface.h"

namespace {

// A mask's lowest bit and width.
struct CChannel {
    int shift = 0;
    int bits = 0;
};

// For example, the 565 green mask 0x07E0 gives shift 5 and 6 bits; a zero mask gives an empty
// channel.
CChannel ChannelOf(DWORD mask) {
    if (mask == 0) return {};
    return {std::countr_zero(mask), std::popcount(mask)};
}

// Narrow channels keep the top bits of the 8-bit value, so green 0xFF in 6 bits becomes 63 << 5;
// channels of 8 or more bits put the value at their top.
inline DWORD Place(BYTE value, CChannel c) {
    return c.bits >= 8 ? static_cast<DWORD>(value) << (c.shift + c.bits - 8) : static_cast<DWORD>(value >> (8 - c.bits)) << c.shift;
}

}  // namespace

void ConvertRgb24ToDisplay(BYTE* dst, const BYTE* src, int width, const DDPIXELFORMAT& format) {
    // Bytes per pixel, rounded up, so a 15-bit format counts as 2.
    const int bytes = static_cast<int>(format.dwRGBBitCount + 7) / 8;
    if (bytes == 3) {
        // A 3-byte display takes the source row unchanged.
        std::memcpy(dst, src, static_cast<std::size_t>(width) * 3);
        return;
    }
    const CChannel r = ChannelOf(format.dwRBitMask), g = ChannelOf(format.dwGBitMask), b = ChannelOf(format.dwBBitMask);
    if (bytes == 4) {
        for (int x = 0; x < width; ++x, src += 3) {
            // Source pixels are in blue, green, red order, hence src[2] for red.
            DWORD v = Place(src[2], r) | Place(src[1], g) | Place(src[0], b);
            std::memcpy(dst + x * 4, &v, 4);
        }
    } else if (bytes == 2) {
        for (int x = 0; x < width; ++x, src += 3) {
            WORD v = static_cast<WORD>(Place(src[2], r) | Place(src[1], g) | Place(src[0], b));
            std::memcpy(dst + x * 2, &v, 2);
        }
    }
}

CAMStreamMovie::CAMStreamMovie() {
    m_DesktopDepth = GetScreenBitsPerPixel();
    // COM stays initialised for the object's lifetime and is released in the destructor.
    CoInitialize(nullptr);
}

CAMStreamMovie::~CAMStreamMovie() {
    Close();
    CoUninitialize();
}

bool CAMStreamMovie::_CreateSample(IDirectDraw7* device) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(m_Stream->GetWidth());
    desc.dwHeight = static_cast<DWORD>(m_Stream->GetHeight());
    // Video memory is tried first, then system memory.
    desc.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    m_Sample = device->CreateSurface(desc);
    if (!m_Sample) {
        desc.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        m_Sample = device->CreateSurface(desc);
    }
    if (!m_Sample) return false;
    m_SourceRect = RECT{0, 0, m_Stream->GetWidth(), m_Stream->GetHeight()};
    // Holds one whole frame at the stream's pitch; a pitch of 960 and height of 240 need 230400
    // bytes.
    m_Frame.assign(static_cast<std::size_t>(m_Stream->GetPitch()) * static_cast<std::size_t>(m_Stream->GetHeight()), 0);
    // Forces the first _UpdateSample to copy even when the stream reports no change.
    m_SampleFresh = true;
    return true;
}

bool CAMStreamMovie::Open(const std::string& name) {
    Close();
    CChangeDisplayDDraw* changer = CAppManager::GetChangeDisplay();
    IDirectDraw7* device = changer ? changer->GetDirectDraw() : nullptr;
    if (!device) return false;
    m_Stream = CMoviePipeline::Open(name);
    // A missing movie is reported before Open fails.
    if (!m_Stream) CMissingMovie::Report(name);
    if (!m_Stream || !_CreateSample(device)) {
        Close();
        return false;
    }
    // The event is cleared before the callback that sets it is installed.
    m_EndOfStream.Reset();
    m_Stream->SetEndOfStreamCallback([this] { m_EndOfStream.Set(); });
    m_Open = true;
    m_Playing = false;
    m_SavedTime = 0;
    m_FileName = name;
    m_DesktopDepth = GetScreenBitsPerPixel();
    CAppManager::AddMessageHandler(this);
    return true;
}

void CAMStreamMovie::Close() {
    CAppManager::RemoveMessageHandler(this);
    // Stop runs before m_Open is cleared, since it does nothing once closed.
    Stop();
    m_Open = false;
    m_Playing = false;
    m_Stream.reset();
    if (m_Sample) m_Sample->Release();
    m_Sample = nullptr;
}

HRESULT CAMStreamMovie::Play() {
    if (!m_Open) return E_FAIL;
    // Play always restarts from the beginning and clears any pause.
    Seek(0);
    m_Stream->Run();
    m_Playing = true;
    m_SavedTime = 0;
    m_Paused = false;
    return S_OK;
}

HRESULT CAMStreamMovie::Stop() {
    if (!m_Open) return E_FAIL;
    m_Stream->Stop();
    m_Playing = false;
    return S_OK;
}

bool CAMStreamMovie::Pause() {
    if (!m_Open || !m_Playing) return false;
    if (m_Paused) return true;
    m_Stream->Stop();
    // The position is saved so Resume can seek back to it.
    m_SavedTime = GetTime();
    m_Paused = true;
    return true;
}

bool CAMStreamMovie::Resume() {
    if (!m_Open || !m_Paused) return false;
    HRESULT result = Seek(m_SavedTime);
    if (SUCCEEDED(result)) m_Stream->Run();
    m_Playing = true;
    m_Paused = false;
    return SUCCEEDED(result);
}

bool CAMStreamMovie::_UpdateSample() {
    bool changed = false;
    // Returning true with no frame ready lets DrawRect blit the previous sample.
    if (!m_Stream->GetCurrentFrame(m_Frame.data(), m_Frame.size(), changed)) return true;  // nothing decoded yet
    // Unchanged frames skip the lock and conversion unless the sample was just created.
    if (!changed && !m_SampleFresh) return true;
    DDSURFACEDESC2 desc;
    if (!m_Sample->Lock(&desc, DDLOCK_WAIT)) return false;
    const int width = m_Stream->GetWidth(), height = m_Stream->GetHeight(), pitch = m_Stream->GetPitch();
    auto* pixels = static_cast<BYTE*>(desc.lpSurface);
    for (int y = 0; y < height; ++y) {
        // The stream's rows are bottom-up; the sample's are top-down.
        ConvertRgb24ToDisplay(pixels + static_cast<std::ptrdiff_t>(y) * desc.lPitch,
                              m_Frame.data() + static_cast<std::size_t>(height - 1 - y) * pitch, width,
                              desc.ddpfPixelFormat);
    }
    m_Sample->Unlock();
    m_SampleFresh = false;
    return true;
}

HRESULT CAMStreamMovie::DrawRect(CSurfaceBase* surface, const RECT& rect) {
    if (!m_Open || !surface) return E_FAIL;
    // Only targets whose kind divided by 10 gives the DirectDraw family qualify.
    if (surface->GetKind() / 10 != kFamilyDirectDraw) return E_FAIL;
    auto* target = dynamic_cast<CSurface*>(surface);
    if (!target || !target->GetDirectDrawSurface()) return E_FAIL;
    if (!m_Sample) return E_FAIL;
    // A locked target is reported busy without touching the sample.
    if (target->GetLockCount() > 0) return DDERR_SURFACEBUSY;
    bool ok = _UpdateSample() && target->GetDirectDrawSurface()->Blt(&rect, m_Sample, &m_SourceRect, DDBLT_WAIT);
    if (ok) return S_OK;
    // A failed update or blit triggers a reopen, and the draw reports success if the reopen works,
    // even though nothing was blitted.
    return Reopen() ? S_OK : DDERR_SURFACELOST;
}

HRESULT CAMStreamMovie::Draw(CSurfaceBase* surface) {
    if (!surface) return E_FAIL;
    int width = 0, height = 0;
    surface->GetSize(width, height);
    return DrawRect(surface, RECT{0, 0, width, height});
}

bool CAMStreamMovie::Reopen() {
    if (!m_Open) return false;
    // State is captured first because Open calls Close, which stops the stream and clears
    // m_Playing.
    const bool wasPlaying = m_Playing && !m_Paused;
    const bool wasPaused = m_Paused;
    const REFERENCE_TIME saved = m_SavedTime;
    REFERENCE_TIME time = 0;
    if (wasPlaying) {
        time = GetTime();
        m_Stream->Stop();
    }
    const std::string name = m_FileName;
    // Open resets m_Playing and m_SavedTime, which the steps below restore.
    if (!Open(name)) return false;
    if (wasPaused) {
        // Still paused: Resume continues where the pause was.
        m_Playing = true;
        m_SavedTime = saved;
    }
    if (!wasPlaying) return true;
    // Seeks to 0 and runs before jumping to the saved time, so the stream is already running when
    // it seeks.
    Seek(0);
    m_Stream->Run();
    HRESULT result = Seek(time);
    m_Playing = true;
    return SUCCEEDED(result);
}

REFERENCE_TIME CAMStreamMovie::GetTime() { return m_Open ? m_Stream->GetPosition() : 0; }

REFERENCE_TIME CAMStreamMovie::GetDuration() { return m_Open ? m_Stream->GetDuration() : 0; }

HRESULT CAMStreamMovie::Seek(REFERENCE_TIME time) {
    if (!m_Open) return E_FAIL;
    // Every seek clears the end-of-stream event, so playback can report its end again after a
    // seek.
    m_EndOfStream.Reset();
    return m_Stream->Seek(time) ? S_OK : E_FAIL;
}
