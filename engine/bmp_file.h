// The BMP reader: 8-bit (palette expanded), 24- and 32-bit uncompressed
// bottom-up pictures; after loading the pixels are 24 or 32 bits per pixel.
#pragma once

#include <vector>

#include "engine/image_file.h"

class CBmpFile : public CImageFile {
public:
    bool Load(const std::string& name) override;
    void Free() override;
    void GetSize(int& width, int& height) override;
    BYTE* GetPixels() override;
    int GetPitch() override;
    void BitBlt(HDC dc, int x, int y, int width, int height) override;
    bool IsTopDown() override { return false; }

    // 24 or 32 once loaded; 0 when empty.
    int GetBitCount() const { return m_BitCount; }

private:
    int m_Width = 0;
    int m_Height = 0;
    int m_BitCount = 0;
    std::vector<BYTE> m_Pixels;
};
