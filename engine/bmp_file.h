// The BMP reader: 8-bit (palette expanded), 24- and 32-bit uncompressed
// bottom-up pictures; after loading the pixels are 24 or 32 bits per pixel, in
// the file's row order, each row padded to a multiple of 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/file.h"
#include "engine/image_file.h"

// The two headers as read from the file (little-endian fields).
struct BmpFileHeader {
    std::uint16_t type = 0;  // "BM"
    std::uint32_t size = 0;
    std::uint32_t offBits = 0;  // not used: pixels follow the headers
};
struct BmpInfoHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;  // 24 or 32 once loaded
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

class CBmpFile : public CImageFile {
public:
    static constexpr int kMaxSide = 16384;

    bool Load(const std::string& name) override;
    void Free() override;
    void GetSize(int& width, int& height) override;
    BYTE* GetPixels() override;
    int GetPitch() override;
    void BitBlt(HDC dc, int x, int y, int width, int height) override;
    bool IsTopDown() override { return false; }

    // Reads a picture from an open file positioned anywhere (the headers are
    // read from its start). Pictures whose sides are not 1 to kMaxSide, whose
    // type is not "BM" or whose depth is not 8, 24 or 32 bits are refused; pixel
    // data the file does not hold reads as zero.
    bool Read(CFileBase& file);

    // 24 or 32 once loaded; 0 when empty.
    int GetBitCount() const { return m_BitCount; }
    const BmpFileHeader& GetFileHeader() const { return m_FileHeader; }
    const BmpInfoHeader& GetInfoHeader() const { return m_InfoHeader; }

private:
    BmpFileHeader m_FileHeader;
    BmpInfoHeader m_InfoHeader;
    int m_Width = 0;
    int m_Height = 0;
    int m_BitCount = 0;
    std::vector<BYTE> m_Pixels;
};
