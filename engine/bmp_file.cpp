/*
 * Decodes BMP pictures into one pixel buffer and draws them. Load opens a file and hands it to
 * Read, which parses the 54 header bytes and checks type, sides and depth. It then either expands
 * 8-bit indexes through the palette into 24-bit rows or reads 24- and 32-bit rows as stored. Read
 * sets every member only at its end, so the getters, GetPitch and BitBlt see one whole picture or
 * an empty object.
 */
#include "engine/bmp_file.h"

#include "platform/gdi.h"

#include <climits>

namespace {

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Rounds a row length up to the next multiple of 4, as BMP rows are padded: 15 gives 18 & ~3 = 16,
// and 16 stays 16.
std::size_t PadTo4(std::size_t row) { return (row + 3) & ~static_cast<std::size_t>(3); }

// Positions file at offset; false when the offset lies beyond what a seek can reach.
bool SeekTo(CFileBase& file, std::uint64_t offset) {
    // The offset is checked against LONG_MAX before the cast, since Seek takes a long and a larger
    // offset would not survive narrowing.
    return offset <= static_cast<std::uint64_t>(LONG_MAX) && file.Seek(static_cast<long>(offset), 0);
}

}  // namespace

bool CBmpFile::Load(const std::string& name) {
    Free();
    CFile file;
    if (!file.Load(name)) return false;
    return Read(file);
}

bool CBmpFile::Read(CFileBase& file) {
    // Emptying first means any early return leaves no picture rather than the previous one.
    Free();
    std::uint8_t header[54];
    // 54 bytes are the 14-byte file header followed by a 40-byte info header, whose fields are
    // unpacked below at fixed offsets.
    if (!file.Seek(0, 0) || file.Read(header, 1, sizeof(header)) != sizeof(header)) return false;
    BmpFileHeader fileHeader{Le16(header), Le32(header + 2), Le32(header + 10)};
    const std::uint8_t* info = header + 14;
    BmpInfoHeader infoHeader{Le32(info),      static_cast<std::int32_t>(Le32(info + 4)),
                             static_cast<std::int32_t>(Le32(info + 8)),
                             Le16(info + 12), Le16(info + 14),
                             Le32(info + 16), Le32(info + 20),
                             static_cast<std::int32_t>(Le32(info + 24)),
                             static_cast<std::int32_t>(Le32(info + 28)),
                             Le32(info + 32), Le32(info + 36)};
    if (fileHeader.type != 0x4D42) return false;
    const std::int32_t width = infoHeader.width, height = infoHeader.height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);

    std::vector<BYTE> pixels;
    int bitCount = infoHeader.bitCount;
    if (bitCount == 8) {
        std::uint8_t palette[1024] = {};
        // The palette is taken as 256 four-byte entries right after the headers; bytes the file
        // lacks stay zero, and any index byte in[x] has an entry to read.
        file.Read(palette, 1, sizeof(palette));
        std::size_t sourceRow = PadTo4(w);
        // Example: width 5 gives index rows of 8 bytes and output rows of PadTo4(15) = 16 bytes.
        std::size_t destinationRow = PadTo4(w * 3);
        std::vector<std::uint8_t> indexes(sourceRow * h, 0);
        // Index rows start after the file header, the info header and the 1024-byte palette: 14 +
        // size + 1024 = size + 1038.
        if (SeekTo(file, std::uint64_t{infoHeader.size} + 1038)) file.Read(indexes.data(), 1, indexes.size());
        pixels.assign(destinationRow * h, 0);
        for (std::size_t y = 0; y < h; ++y) {
            const std::uint8_t* in = indexes.data() + y * sourceRow;
            BYTE* out = pixels.data() + y * destinationRow;
            for (std::size_t x = 0; x < w; ++x) {
                const std::uint8_t* entry = palette + 4 * in[x];
                out[3 * x] = entry[0];
                out[3 * x + 1] = entry[1];
                out[3 * x + 2] = entry[2];
            }
        }
        // Recorded as 24 so GetPitch and BitBlt treat the expanded buffer as the 24-bit rows it
        // now holds.
        bitCount = 24;
    } else if (bitCount == 24 || bitCount == 32) {
        pixels.assign(PadTo4(w * static_cast<std::size_t>(bitCount / 8)) * h, 0);
        if (SeekTo(file, std::uint64_t{infoHeader.size} + 14)) file.Read(pixels.data(), 1, pixels.size());
    } else {
        return false;
    }
    infoHeader.bitCount = static_cast<std::uint16_t>(bitCount);
    m_FileHeader = fileHeader;
    m_InfoHeader = infoHeader;
    m_Width = width;
    m_Height = height;
    m_BitCount = bitCount;
    m_Pixels = std::move(pixels);
    return true;
}

void CBmpFile::Free() {
    m_FileHeader = BmpFileHeader{};
    m_InfoHeader = BmpInfoHeader{};
    m_Width = m_Height = m_BitCount = 0;
    m_Pixels.clear();
    m_Pixels.shrink_to_fit();
}

void CBmpFile::GetSize(int& width, int& height) {
    width = m_Width;
    height = m_Height;
}

BYTE* CBmpFile::GetPixels() { return m_Pixels.empty() ? nullptr : m_Pixels.data(); }

int CBmpFile::GetPitch() {
    // Example: width 5 at 24 bits gives 15, padded to 16; any other depth, including the empty
    // state, gives 0.
    int row = m_BitCount == 24 ? m_Width * 3 : m_BitCount == 32 ? m_Width * 4 : 0;
    return (row + 3) & ~3;
}

// Draws through the platform's SetDIBitsToDevice, the source point equal to the
// destination point; width and height 0 draw the whole picture.
void CBmpFile::BitBlt(HDC dc, int x, int y, int width, int height) {
    if (m_Pixels.empty() || width < 0 || height < 0) return;
    BITMAPINFO info = MakeBitmapInfo(m_Width, m_Height, static_cast<WORD>(m_BitCount));
    // Only both being 0 selects the whole picture; a single 0 is passed through as it is.
    if (width == 0 && height == 0) {
        width = m_Width;
        height = m_Height;
    }
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), x, y, 0,
                      static_cast<UINT>(m_Height), m_Pixels.data(), &info, DIB_RGB_COLORS);
}
