#include "engine/pixel_buffer.h"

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
    m_Plane.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * perPixel + kSlack, 255);
}

BYTE* CPixelBuffer::GetPixels() {
    if (m_Plane.empty()) Allocate();
    return m_Plane.empty() ? nullptr : m_Plane.data();
}

// Mask files are read once the file front exists.
bool CPixelBuffer::Load(const std::string&) {
    Free();
    return false;
}
