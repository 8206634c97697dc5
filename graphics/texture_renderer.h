// The renderer at the end of a movie's video: it takes bottom-up 24-bit RGB
// frames only, copies each into one of two frame buffers on the streaming
// thread, and converts the buffered frame into a surface on the game thread.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/critical_section.h"
#include "graphics/surface_base.h"
#include "platform/movie.h"

class CTextureRenderer : public CBaseVideoRenderer {
public:
    explicit CTextureRenderer(HRESULT* result);
    ~CTextureRenderer() override = default;
    CTextureRenderer(const CTextureRenderer&) = delete;
    CTextureRenderer& operator=(const CTextureRenderer&) = delete;

    // S_OK for video, RGB24, video-info format; E_FAIL otherwise.
    HRESULT CheckMediaType(const CMediaType& type) override;
    // Takes the frame size (width and |height| in 1..kMaxMovieSide) and makes
    // two zero-filled buffers of pitch x height bytes.
    HRESULT SetMediaType(const CMediaType& type) override;
    // Switches buffers and copies the sample (at most one buffer) into the one
    // the game does not read: the game always sees the frame before the latest.
    HRESULT DoRenderSample(IMediaSample* sample) override;

    // The buffer the game reads and its marker (the pitch of the frame stored
    // there, 0 before one is); null before any frame size is known.
    const BYTE* GetFrame(int* marker);
    // Converts the buffered frame into surface (15/16/24/32 bits), row 0 of the
    // frame into the surface's last row, clipped to the surface.
    void CopyFrameTo(CSurfaceBase* surface);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetPitch() const { return m_Pitch; }
    std::size_t GetBufferSize() const { return m_BufferSize; }

private:
    int m_Width = 0;
    int m_Height = 0;
    int m_Pitch = 0;
    std::size_t m_BufferSize = 0;
    std::unique_ptr<BYTE[]> m_Buffers[2];
    int m_Markers[2] = {0, 0};
    int m_Index = 0;
    CCriticalSection m_Lock;
};

// Converts one row of B, G, R pixels into a surface row of the given depth
// (15 with the top bit set, 16 as 5-6-5, 24, 32 with alpha 0xFF); other depths
// write nothing.
void ConvertRgb24Row(BYTE* dst, const BYTE* src, int width, int bpp);
