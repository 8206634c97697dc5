// Helpers for the text tests: a headless display of a chosen depth, a screen
// surface in its format, pixels read back as 0x00RRGGBB, and pictures saved to
// look at.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/change_display.h"
#include "graphics/blend_tables.h"
#include "graphics/surface.h"
#include "platform/encoding.h"
#include "tests/graphics/surface_kit.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"
#include "tools/datagen/bmp_writer.h"

namespace textkit {

inline std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8); }

// Runs body in a live application on a fresh headless display of the depth,
// with the blend tables built and the processor flags pinned (MMX and SSE).
inline void WithApp(int depth, const std::function<void(CTestApp&, CChangeDisplayDDraw&)>& body) {
    CBlendTables::BuildAll();
    kit::CPinnedCpu cpu(true, true);
    ResetHeadlessDisplay();
    Headless().SetDesktopDepth(depth == 15 ? 16 : depth);
    Headless().SetSixteenBit555(depth == 15);
    CTestApp app([&](CTestApp& self) {
        CChangeDisplayDDraw changer;
        body(self, changer);
    });
    app.Run();
}

inline void WithDisplay(int depth, const std::function<void(CChangeDisplayDDraw&)>& body) {
    WithApp(depth, [&](CTestApp&, CChangeDisplayDDraw& changer) { body(changer); });
}

// The colour at (x, y) widened to 8 bits a channel, 0x00RRGGBB.
inline std::uint32_t GetRgb(CSurfaceBase& s, int x, int y) {
    int w = 0, h = 0;
    s.GetSize(w, h);
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    s.Lock();
    RECT row{0, y, 1, y + 1};
    s.MapRectToRows(row);
    const int bpp = s.GetBpp();
    const BYTE* p = s.GetPixels() + static_cast<std::ptrdiff_t>(row.top) * s.GetPitch() +
                    static_cast<std::ptrdiff_t>(x) * BytesPerPixel(bpp);
    std::uint32_t rgb = 0;
    if (bpp == 15 || bpp == 16) {
        unsigned v = p[0] | (p[1] << 8);
        if (bpp == 15) {
            rgb = (((v >> 10) & 31) << 19) | (((v >> 5) & 31) << 11) | ((v & 31) << 3);
        } else {
            rgb = (((v >> 11) & 31) << 19) | (((v >> 5) & 63) << 10) | ((v & 31) << 3);
        }
    } else {
        rgb = p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
    }
    s.Unlock();
    return rgb;
}

// Pixels of the rectangle that differ from colour.
inline int CountOther(CSurfaceBase& s, const RECT& r, std::uint32_t colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += GetRgb(s, x, y) != colour;
    return n;
}

// The bounding box of the pixels that differ from colour (empty when none).
inline RECT InkBox(CSurfaceBase& s, std::uint32_t colour) {
    int w = 0, h = 0;
    s.GetSize(w, h);
    RECT box{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (GetRgb(s, x, y) == colour) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box.right > box.left ? box : RECT{};
}

// Saves the surface as a 24-bit BMP in the folder for pictures to look at
// ("<build>/test_pictures" under ctest, the temporary folder otherwise).
inline std::string SavePicture(CSurfaceBase& s, const std::string& name) {
    std::filesystem::path dir = std::getenv("QV_TEST_PROGRAM_DIR")
                                    ? std::filesystem::absolute(GetProgramDir()) / "test_pictures"
                                    : std::filesystem::temp_directory_path() / "quorvan_test_pictures";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int w = 0, h = 0;
    s.GetSize(w, h);
    CPicture picture = CPicture::Make(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.Set(x, y, GetRgb(s, x, y));
    Bytes bytes = CBmpWriter::Build(picture);
    std::string path = (dir / name).string();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(static_cast<bool>(out)) << path;
    return path;
}

}  // namespace textkit
