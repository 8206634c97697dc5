/*
 * Draws the demonstration pictures pixel by pixel into CPicture objects, encodes them with
 * CBmpWriter and writes them under the data folder. HostName turns the engine's backslash names
 * into host paths, and Write creates any missing folders first. The sprite strip also gets a
 * one-byte-per-pixel alpha mask, written under CBmpWriter::MaskName, while the button strip uses a
 * green colour key instead. Each write is tried even after an earlier one fails, and the result is
 * false if any of them failed.
 */
#include "tools/datagen/scene_demo.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tools/datagen/bmp_writer.h"

namespace scene_demo {

namespace {

namespace fs = std::filesystem;

// Moves each of the three colour bytes num/den of the way from a to b. Mix(0x000000, 0xFFFFFF, 1,
// 5) gives 255 / 5 = 51 per channel, which is 0x333333; the division truncates toward zero.
unsigned Mix(unsigned a, unsigned b, int num, int den) {
    unsigned out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<unsigned>(ca + (cb - ca) * num / den) << shift;
    }
    return out;
}

bool Write(const fs::path& path, const Bytes& bytes) {
    std::error_code ec;
    // A failure here is not reported directly; opening the file then fails, and the stream state
    // gives false.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

fs::path HostName(const std::string& folder, const char* engineName) {
    std::string relative = engineName;
    for (char& c : relative)
        if (c == '\\') c = '/';
    return fs::path(folder) / relative;
}

// A vertical gradient with a panel and a grid of faint lines.
CPicture FirstBackground() {
    CPicture p = CPicture::Make(640, 480, 24);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // Later rules overwrite earlier ones: grid lines are lightened by a fifth, the panel
            // is then darkened by a third, and the top 24 rows are replaced by a flat bar.
            unsigned c = Mix(0x102040, 0x20A0A0, y, 479);
            if (x % 64 == 0 || y % 64 == 0) c = Mix(c, 0xFFFFFF, 1, 5);
            if (x >= 200 && x < 440 && y >= 180 && y < 420) c = Mix(c, 0x000000, 1, 3);
            if (y < 24) c = 0x202020;
            p.Set(x, y, c);
        }
    return p;
}

// A diagonal warm gradient with rings around the centre.
CPicture SecondBackground() {
    CPicture p = CPicture::Make(640, 480, 24);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            unsigned c = Mix(0xF08030, 0x602080, x + y, 639 + 479);
            const double r = std::hypot(x - 320.0, y - 240.0);
            // Draws rings 4 pixels wide every 40 pixels of distance from the centre.
            if (static_cast<int>(r) % 40 < 4) c = Mix(c, 0xFFFFFF, 1, 2);
            p.Set(x, y, c);
        }
    return p;
}

}  // namespace

bool WritePictures(const std::string& hostFolder) {
    bool ok = Write(HostName(hostFolder, kFirstBackground), CBmpWriter::Build(FirstBackground()));
    ok = Write(HostName(hostFolder, kSecondBackground), CBmpWriter::Build(SecondBackground())) && ok;

    // Sprite: four round gems, soft-edged through the mask.
    const int s = kSpriteCell;
    CPicture sprite = CPicture::Make(4 * s, s, 24);
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(4 * s * s), 0);
    for (int cell = 0; cell < 4; ++cell)
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                // Distance from the cell centre in units of the radius, measured at pixel centres.
                const double r = std::hypot(x + 0.5 - s / 2.0, y + 0.5 - s / 2.0) / (s / 2.0);
                const int px = cell * s + x;
                // A flat core, darkening towards the rim.
                const int shade = r < 0.3 ? 0 : static_cast<int>((r - 0.3) * 80);
                sprite.Set(px, y, Mix(kSpriteColours[cell], 0x000000, shade, 100));
                // Fully opaque inside 0.8 of the radius, then fading linearly to 0 at the rim: r =
                // 0.9 gives 0.1 / 0.2 * 255 = 127.
                const int a = r >= 1.0 ? 0 : r > 0.8 ? static_cast<int>((1.0 - r) / 0.2 * 255) : 255;
                // The mask is row-major across the whole strip, with 4 * s bytes per row.
                alpha[static_cast<std::size_t>(y) * 4 * s + px] = static_cast<std::uint8_t>(a);
            }
    ok = Write(HostName(hostFolder, kSprite), CBmpWriter::Build(sprite)) && ok;
    ok = Write(HostName(hostFolder, CBmpWriter::MaskName(kSprite).c_str()), CBmpWriter::BuildMask(alpha)) && ok;

    // Button: a bordered face per state, corners cut to the colour key.
    const int w = kButtonWidth, h = kButtonHeight;
    CPicture button = CPicture::Make(w, 4 * h, 24);
    for (int state = 0; state < 4; ++state)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Distance to the nearest border, used to draw the 3-pixel light frame.
                const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
                // A pixel is a corner when its horizontal and vertical border distances sum to
                // less than 6: (2, 2) and (5, 0) qualify, but (6, 0) does not.
                const bool corner = std::min(x, w - 1 - x) + std::min(y, h - 1 - y) < 6;
                // The lower half is darkened by a sixth, and the middle row is then reset to the
                // flat face colour.
                unsigned c = edge < 3 ? 0xF0F0F0 : Mix(kButtonFaces[state], 0x000000, y > h / 2 ? 1 : 0, 6);
                if (edge >= 3 && y == h / 2) c = kButtonFaces[state];
                button.Set(x, state * h + y, corner ? 0x00FF00 : c);
            }
    ok = Write(HostName(hostFolder, kButton), CBmpWriter::Build(button)) && ok;
    return ok;
}

}  // namespace scene_demo
