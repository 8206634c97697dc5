// Helpers for the effect tests: an old and a new picture whose every pixel tells
// which picture and which place it came from, a target, and running one frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "transitions/transition_table.h"
#include "tests/graphics/surface_kit.h"
#include "tests/support/surface_pictures.h"

namespace fx {

inline constexpr int kOld = 1;
inline constexpr int kNew = 2;

// A pixel of a coded picture: the picture's tag and the place, as far as the
// depth holds it (24 and 32 bits: x and y up to 1023; 16: x up to 255, y up to
// 63; 15: x up to 255, y up to 31).
inline DWORD Code(int tag, int x, int y, int bpp) {
    switch (bpp) {
        case 15:
            return static_cast<DWORD>((tag << 13) | ((y & 31) << 8) | (x & 255));
        case 16:
            return static_cast<DWORD>((tag << 14) | ((y & 63) << 8) | (x & 255));
        default:
            return static_cast<DWORD>((tag << 20) | ((y & 1023) << 10) | (x & 1023));
    }
}

struct Source {
    int tag = 0;  // 0 neither picture (black, white, ...)
    int x = 0, y = 0;
    bool operator==(const Source&) const = default;
};

inline Source Decode(CSurfaceBase& s, int x, int y) {
    const int bpp = s.GetBpp();
    const DWORD v = kit::Get(s, x, y) & (bpp == 32 ? 0xFFFFFFu : 0xFFFFFFFFu);
    Source r;
    switch (bpp) {
        case 15:
            r = {static_cast<int>(v >> 13) & 3, static_cast<int>(v & 255), static_cast<int>(v >> 8) & 31};
            break;
        case 16:
            r = {static_cast<int>(v >> 14) & 3, static_cast<int>(v & 255), static_cast<int>(v >> 8) & 63};
            break;
        default:
            r = {static_cast<int>(v >> 20) & 15, static_cast<int>(v & 1023), static_cast<int>(v >> 10) & 1023};
    }
    if (r.tag != kOld && r.tag != kNew) r = {0, 0, 0};
    return r;
}

// Which picture a pixel shows: 'o' old, 'n' new, '.' neither.
inline char Which(CSurfaceBase& s, int x, int y) {
    const int tag = Decode(s, x, y).tag;
    return tag == kOld ? 'o' : tag == kNew ? 'n' : '.';
}

// Target, old and new picture of one size and depth; the target starts as the
// value 0x0A0A0A (neither picture).
struct Trio {
    int w, h, bpp;
    std::unique_ptr<CDIBSurface> target, oldImage, newImage;

    Trio(int bpp_, int w_, int h_)
        : w(w_),
          h(h_),
          bpp(bpp_),
          target(kit::MakeSurface(w_, h_, bpp_)),
          oldImage(kit::MakeSurface(w_, h_, bpp_)),
          newImage(kit::MakeSurface(w_, h_, bpp_)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                kit::Put(*oldImage, x, y, Code(kOld, x, y, bpp));
                kit::Put(*newImage, x, y, Code(kNew, x, y, bpp));
                kit::Put(*target, x, y, 0x0A0A);
            }
    }
    RECT All() const { return RECT{0, 0, w, h}; }
    void Run(int effect, int progress) { Run(effect, progress, All(), All()); }
    void Run(int effect, int progress, RECT dst, RECT clip) {
        TransitionEffectTable[effect](target.get(), oldImage.get(), newImage.get(), dst, dst, dst, clip, progress);
    }
    // The picture each pixel of row y shows.
    std::string Row(int y) {
        std::string r;
        for (int x = 0; x < w; ++x) r += Which(*target, x, y);
        return r;
    }
    std::string Column(int x) {
        std::string r;
        for (int y = 0; y < h; ++y) r += Which(*target, x, y);
        return r;
    }
    // The whole frame as one string of 'o', 'n' and '.'.
    std::string Map() {
        std::string r;
        for (int y = 0; y < h; ++y) r += Row(y);
        return r;
    }
};

// Two bold pictures to look at, for saved frames: an orange and cream
// checkerboard (old) and blue diagonal stripes (new).
inline void PaintForLooking(Trio& t) {
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            const bool check = ((x / 40) + (y / 40)) & 1;
            const COLORREF o = check ? RGB(240, 140, 30) : RGB(250, 235, 200);
            const COLORREF n = ((x + y) / 24) & 1 ? RGB(30, 60, 200) : RGB(120, 190, 250);
            kit::Put(*t.oldImage, x, y, ColorToPixel(o, t.bpp));
            kit::Put(*t.newImage, x, y, ColorToPixel(n, t.bpp));
        }
}

// Saves the target under the test-picture folder as name.bmp.
inline void SaveFrame(CSurfaceBase& s, const std::string& name) {
    EXPECT_TRUE(pictures::SaveBmp(s, pictures::GetPictureDir() + "/" + name + ".bmp"));
}

}  // namespace fx
