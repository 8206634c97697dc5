/*
 * Keeps an alpha plane sized from its owner surface. Allocate builds an all-255 plane from the
 * owner's size and depth, and GetPixels builds one lazily. Load refills a fresh plane from a mask
 * file, writing each file row to the plane row that the owner's order calls for.
 */
#include "engine/pixel_buffer.h"

#include "engine/file.h"

void CPixelBuffer::Allocate() {
    m_Plane.clear();
    if (!m_Owner) return;
    int width = 0, height = 0;
    m_Owner->GetSize(width, height);
    int bpp = m_Owner->GetBpp();
    if (width <= 0 || height <= 0) return;
    std::size_t perPixel = 0;
    if (bpp == 15 || bpp == 16 || bpp == 32) perPixel = 1;
    if (bpp == 24) perPixel = 3;
    if (perPixel == 0) return;
    // Example: 640 x 480 at 24 bits gives 921600 bytes plus 16 bytes of slack.
    m_Plane.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * perPixel + kSlack, 255);
}

BYTE* CPixelBuffer::GetPixels() {
    if (m_Plane.empty()) Allocate();
    return m_Plane.empty() ? nullptr : m_Plane.data();
}

bool CPixelBuffer::Load(const std::string& name) {
    Free();
    CFile file;
    if (!file.Load(name)) return false;
    Allocate();
    // Also false when the owner's depth has no plane.
    if (m_Plane.empty()) return false;
    int width = 0, height = 0;
    m_Owner->GetSize(width, height);
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    // The mask is one byte per pixel, top row first. Its first width x height
    // bytes are used; a shorter file leaves the pixels it lacks opaque.
    std::vector<BYTE> mask(w * h, 255);
    file.Read(mask.data(), 1, mask.size());
    const std::size_t perPixel = m_Owner->GetBpp() == 24 ? 3 : 1;
    const int kind = m_Owner->GetKind();
    const bool topDown = kind >= 21 && kind <= 23;
    for (std::size_t y = 0; y < h; ++y) {
        // Bottom-up owners reverse the rows: with h = 480, file row 0 lands in plane row 479.
        std::size_t row = topDown ? y : h - 1 - y;
        BYTE* out = m_Plane.data() + row * w * perPixel;
        const BYTE* in = mask.data() + y * w;
        for (std::size_t x = 0; x < w; ++x)
            for (std::size_t k = 0; k < perPixel; ++k) out[x * perPixel + k] = in[x];
    }
    return true;
}
