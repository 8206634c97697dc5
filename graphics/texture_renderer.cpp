/*
 * Accepts only video frames in RGB24 with a video-info format, sizes two frame buffers when the
 * format is set, and fills them from incoming samples while GetFrame and CopyFrameTo read them.
 * Every method that touches the buffers or the index takes m_Lock, so switching buffers and
 * copying cannot interleave with a reader. SetMediaType must come first: until it runs the buffers
 * are null, and DoRenderSample and CopyFrameTo return without copying. Frames are kept with rows
 * padded to four bytes, and CopyFrameTo turns them upside down while converting each row to the
 * surface's depth.
 */
#include "graphics/texture_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Nothing here can fail, so the only outcome reported is success, and only when result is given.
CTextureRenderer::CTextureRenderer(HRESULT* result) {
    if (result) *result = S_OK;
}

// All three of major type, subtype and format type must match; any one mismatch rejects the type.
HRESULT CTextureRenderer::CheckMediaType(const CMediaType& type) {
    if (type.majortype != EMediaMajorType::Video || type.subtype != EMediaSubtype::RGB24 ||
        type.formattype != EMediaFormatType::VideoInfo)
        return E_FAIL;
    return S_OK;
}

HRESULT CTextureRenderer::SetMediaType(const CMediaType& type) {
    if (type.formattype != EMediaFormatType::VideoInfo) return E_FAIL;
    const BITMAPINFOHEADER& h = type.format.bmiHeader;
    const long long width = h.biWidth;
    // Only the height's magnitude is kept, so -480 and 480 both give 480.
    const long long height = std::llabs(static_cast<long long>(h.biHeight));
    // The bounds are checked on long long values before narrowing, so the int casts below keep the
    // value.
    if (width < 1 || height < 1 || width > kMaxMovieSide || height > kMaxMovieSide) return E_FAIL;
    CCriticalLock lock(m_Lock);
    m_Width = static_cast<int>(width);
    m_Height = static_cast<int>(height);
    // Rows are rounded up to a multiple of four bytes: width 5 gives 15 bytes, and (15 + 3) & ~3
    // is 16.
    m_Pitch = static_cast<int>((width * 3 + 3) & ~3LL);
    m_BufferSize = static_cast<std::size_t>(m_Pitch) * static_cast<std::size_t>(m_Height);
    for (int i = 0; i < 2; ++i) {
        // Both buffers are replaced, which drops frames of an earlier size, and a marker of 0
        // means no frame has been copied into that buffer since.
        m_Buffers[i] = std::make_unique<BYTE[]>(m_BufferSize);  // zero-filled
        m_Markers[i] = 0;
    }
    return S_OK;
}

HRESULT CTextureRenderer::DoRenderSample(IMediaSample* sample) {
    CCriticalLock lock(m_Lock);
    // The index toggles even when the sample is then skipped, so a skipped sample still changes
    // which buffer GetFrame returns.
    m_Index = m_Index + 1 == 2 ? 0 : m_Index + 1;
    BYTE* data = nullptr;
    // Every early return reports S_OK, so the base renderer never sees a failure from here.
    if (!sample || FAILED(sample->GetPointer(&data)) || !data) return S_OK;
    BYTE* target = m_Buffers[1 - m_Index].get();
    if (!target) return S_OK;
    const long length = sample->GetActualDataLength();
    if (length <= 0) return S_OK;
    // The copy is clamped to the buffer; a shorter sample leaves the earlier bytes past its end in
    // place.
    std::memcpy(target, data, std::min(static_cast<std::size_t>(length), m_BufferSize));
    m_Markers[1 - m_Index] = m_Pitch;
    return S_OK;
}

const BYTE* CTextureRenderer::GetFrame(int* marker) {
    CCriticalLock lock(m_Lock);
    if (marker) *marker = m_Markers[m_Index];
    return m_Buffers[m_Index].get();
}

void ConvertRgb24Row(BYTE* dst, const BYTE* src, int width, int bpp) {
    switch (bpp) {
        case 32:
            for (int x = 0; x < width; ++x, src += 3) {
                // Source bytes are B, G, R: B=0x10, G=0x20, R=0x30 gives 0xFF302010.
                DWORD v = 0xFF000000u | static_cast<DWORD>(src[2]) << 16 | static_cast<DWORD>(src[1]) << 8 | src[0];
                std::memcpy(dst + x * 4, &v, 4);
            }
            break;
        case 24:
            std::memcpy(dst, src, static_cast<std::size_t>(width) * 3);
            break;
        case 16:
            for (int x = 0; x < width; ++x, src += 3) {
                // The top 5 bits of red go to bits 11-15, the top 6 of green to 5-10, the top 5 of
                // blue to 0-4; white gives 0xFFFF.
                WORD v = static_cast<WORD>((src[2] >> 3) << 11 | (src[1] >> 2) << 5 | (src[0] >> 3));
                std::memcpy(dst + x * 2, &v, 2);
            }
            break;
        case 15:
            for (int x = 0; x < width; ++x, src += 3) {
                // Five bits per channel under a set top bit, so black gives 0x8000 and white
                // 0xFFFF.
                WORD v = static_cast<WORD>(0x8000 | (src[2] >> 3) << 10 | (src[1] >> 3) << 5 | (src[0] >> 3));
                std::memcpy(dst + x * 2, &v, 2);
            }
            break;
        default:
            break;
    }
}

void CTextureRenderer::CopyFrameTo(CSurfaceBase* surface) {
    // The lock is held for the whole copy, so DoRenderSample cannot switch or overwrite the frame
    // being read.
    CCriticalLock lock(m_Lock);
    const BYTE* frame = m_Buffers[m_Index].get();
    if (!frame || !surface) return;
    surface->Lock();
    BYTE* pixels = surface->GetPixels();
    int sw = 0, sh = 0;
    surface->GetSize(sw, sh);
    const int pitch = surface->GetPitch();
    const int bpp = surface->GetBpp();
    const int bytes = BytesPerPixel(bpp);
    // bytes must be positive because pitch is divided by it below.
    if (pixels && sw > 0 && sh > 0 && bytes > 0) {
        const int rows = std::min(m_Height, sh);
        // A frame 800 wide into a 640-wide 32-bit surface with pitch 2560 copies 640 pixels per
        // row.
        const int cols = std::min({m_Width, sw, pitch / bytes});
        for (int r = 0; r < rows; ++r) {
            // Frame row r goes to surface row sh-1-r: 240 frame rows on a 480-row surface fill
            // rows 479 down to 240.
            BYTE* dst = pixels + static_cast<std::ptrdiff_t>(sh - 1 - r) * pitch;
            ConvertRgb24Row(dst, frame + static_cast<std::size_t>(r) * m_Pitch, cols, bpp);
        }
    }
    surface->Unlock();
}
