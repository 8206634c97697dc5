/*
 * Reads pixels of locked surfaces as 0x00RRGGBB whatever their depth. On that single reader it
 * builds a hash of a region and a 24-bit BMP copy written through the BMP writer. Each public
 * function holds the surface lock for its whole pass.
 */
#include "tests/support/surface_pictures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"
#include "tools/datagen/bmp_writer.h"

namespace pictures {

namespace {

// Holds the surface lock for a scope, so a whole hash or copy is read under one lock, and the lock
// is released on every way out.
struct CReadLock {
    explicit CReadLock(CSurfaceBase& s) : surface(s) { surface.Lock(); }
    ~CReadLock() { surface.Unlock(); }
    CSurfaceBase& surface;
};

std::uint32_t ReadLocked(CSurfaceBase& s, int x, int y) {
    int w = 0, h = 0;
    s.GetSize(w, h);
    const int bpp = s.GetBpp(), bytes = BytesPerPixel(bpp);
    BYTE* pixels = s.GetPixels();
    // A missing pixel buffer, an unknown depth and points off the surface all read as 0.
    if (!pixels || bytes == 0 || x < 0 || y < 0 || x >= w || y >= h) return 0;
    RECT row{0, y, 1, y + 1};
    // The row goes through the surface's row mapping, and the mapped top picks the row in memory.
    s.MapRectToRows(row);
    const BYTE* p = pixels + static_cast<std::ptrdiff_t>(row.top) * s.GetPitch() + static_cast<std::ptrdiff_t>(x) * bytes;
    if (bytes == 2) {
        unsigned v = p[0] | (p[1] << 8);
        unsigned r, g, b;
        // In the 5-5-5 layout each channel moves to the top of its byte, so 31 becomes 0xF8.
        if (bpp == 15) {
            r = (v >> 10) & 31;
            g = (v >> 5) & 31;
            b = v & 31;
            return (r << 19) | (g << 11) | (b << 3);
        }
        // In the 5-6-5 layout green has six bits and is shifted by two, so 0xFFFF gives 0xF8FCF8.
        r = (v >> 11) & 31;
        g = (v >> 5) & 63;
        b = v & 31;
        return (r << 19) | (g << 10) | (b << 3);
    }
    // Wider pixels are read as their first three bytes, lowest byte first.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16);
}

}  // namespace

std::uint32_t GetRgb(CSurfaceBase& surface, int x, int y) {
    CReadLock lock(surface);
    return ReadLocked(surface, x, y);
}

std::uint64_t HashRegion(CSurfaceBase& surface, const RECT& rect) {
    CReadLock lock(surface);
    int w = 0, h = 0;
    surface.GetSize(w, h);
    // These are the FNV-1a 64-bit offset basis and prime. Each pixel feeds three bytes, blue
    // first. A rectangle that clips to nothing leaves the basis as the result.
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = std::max<int>(rect.top, 0); y < std::min<int>(rect.bottom, h); ++y)
        for (int x = std::max<int>(rect.left, 0); x < std::min<int>(rect.right, w); ++x) {
            std::uint32_t v = ReadLocked(surface, x, y);
            for (int i = 0; i < 3; ++i) {
                hash ^= (v >> (8 * i)) & 0xFF;
                hash *= 1099511628211ull;
            }
        }
    return hash;
}

std::uint64_t HashAll(CSurfaceBase& surface) {
    int w = 0, h = 0;
    surface.GetSize(w, h);
    return HashRegion(surface, RECT{0, 0, w, h});
}

bool SaveBmp(CSurfaceBase& surface, const std::string& hostPath) {
    int w = 0, h = 0;
    surface.GetSize(w, h);
    if (w <= 0 || h <= 0) return false;
    CPicture picture = CPicture::Make(w, h, 24);
    {
        CReadLock lock(surface);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) picture.Set(x, y, ReadLocked(surface, x, y));
    }
    Bytes bytes = CBmpWriter::Build(picture);
    std::ofstream out(hostPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // False when the file could not be opened or written.
    return static_cast<bool>(out);
}

std::string GetPictureDir() {
    // Under ctest beside the programs; run by hand, in the temporary folder.
    std::filesystem::path dir = std::getenv("QV_TEST_PROGRAM_DIR")
                                    ? std::filesystem::absolute(GetProgramDir()) / "test_pictures"
                                    : std::filesystem::temp_directory_path() / "quorvan_test_pictures";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

}  // namespace pictures
