#include "engine/bmp_file.h"

// Reading arrives with the file front; until then no picture loads.
bool CBmpFile::Load(const std::string&) {
    Free();
    return false;
}

void CBmpFile::Free() {
    m_Width = m_Height = m_BitCount = 0;
    m_Pixels.clear();
}

void CBmpFile::GetSize(int& width, int& height) {
    width = m_Width;
    height = m_Height;
}

BYTE* CBmpFile::GetPixels() { return m_Pixels.empty() ? nullptr : m_Pixels.data(); }

int CBmpFile::GetPitch() {
    int row = m_BitCount == 24 ? m_Width * 3 : m_BitCount == 32 ? m_Width * 4 : 0;
    return (row + 3) & ~3;
}

void CBmpFile::BitBlt(HDC, int, int, int, int) {}
