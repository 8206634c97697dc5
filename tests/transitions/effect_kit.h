// Fixtures for the effect tests: surfaces whose rows are exactly as long as
// their pixels (so that the sanitizer sees any write past a row's end), pictures
// whose every pixel tells which picture and place it came from, and checks
// shared by the effect families.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/blend_tables.h"
#include "graphics/surface_base.h"
#include "transitions/transition_table.h"
#include "tests/support/surface_pictures.h"

namespace effects {

// An opaque system-memory surface with packed rows, top-down or bottom-up.
class CExactSurface : public CSurfaceBase {
public:
    CExactSurface(int width, int height, int bpp, bool bottomUp = false)
        : m_Width(width),
          m_Height(height),
          m_Bpp(bpp),
          m_BottomUp(bottomUp),
          m_Pixels(static_cast<std::size_t>(width) * height * BytesPerPixel(bpp)) {}
    bool Create(HWND, int, int, bool, bool, int) override { return false; }
    bool Load(const std::string&, bool, bool, int) override { return false; }
    void Release() override {}
    int GetKind() override { return kFamilyDIB * 10 + kKindOpaque; }
    int GetBpp() override { return m_Bpp; }
    COLORREF GetColorKey() override { return kDefaultColorKey; }
    void SetColorKey(COLORREF) override {}
    bool IsValid() override { return true; }
    int Lock() override { return ++m_Locks; }
    void Unlock() override { --m_Locks; }
    BYTE* GetPixels() override { return m_Pixels.data(); }
    BYTE* GetAlphaPlane() override { return nullptr; }
    HDC GetDC() override { return nullptr; }
    void ReleaseDC(HDC) override {}
    void GetSize(int& width, int& height) override {
        width = m_Width;
        height = m_Height;
    }
    int GetPitch() override { return m_Width * BytesPerPixel(m_Bpp); }
    void FillRect(COLORREF, int, int, int, int) override {}
    void Fill(COLORREF) override {}
    bool CopyAlphaPlane(const RECT&, CSurfaceBase*, const RECT&) override { return false; }
    void MapRectToRows(RECT& r) override {
        if (m_BottomUp) r = RECT{r.left, m_Height - r.bottom, r.right, m_Height - r.top};
    }

    int GetLocks() const { return m_Locks; }
    // Pixel (x, y) of the picture (top row first) as stored: 2, 3 or 4 bytes.
    DWORD Get(int x, int y) const {
        DWORD v = 0;
        std::memcpy(&v, _At(x, y), static_cast<std::size_t>(BytesPerPixel(m_Bpp)));
        return v;
    }
    void Put(int x, int y, DWORD v) { std::memcpy(_At(x, y), &v, static_cast<std::size_t>(BytesPerPixel(m_Bpp))); }
    const std::vector<BYTE>& Bytes() const { return m_Pixels; }

private:
    BYTE* _At(int x, int y) const {
        const int row = m_BottomUp ? m_Height - 1 - y : y;
        return const_cast<BYTE*>(m_Pixels.data()) +
               (static_cast<std::size_t>(row) * m_Width + x) * BytesPerPixel(m_Bpp);
    }

    int m_Width, m_Height, m_Bpp;
    bool m_BottomUp;
    std::vector<BYTE> m_Pixels;
    int m_Locks = 0;
};

// Tagged pictures: pixel (x, y) of picture `which` (0 old, 1 new) holds
// which << 12 | y * w + x (fits 15 bits for up to 4096 pixels), the same value
// at every depth. A target pixel then names the picture and place it came from.
inline DWORD Tag(int which, int x, int y, int w) { return static_cast<DWORD>(which << 12 | (y * w + x)); }
inline int TagPicture(DWORD v) { return static_cast<int>(v >> 12); }

// Three surfaces of one size and depth: target (filled with `fill`), and the
// tagged old and new pictures.
struct CTrio {
    CTrio(int w, int h, int bpp, bool bottomUp = false, DWORD fill = 0x3FFF)
        : width(w),
          height(h),
          target(w, h, bpp, bottomUp),
          oldImage(w, h, bpp, bottomUp),
          newImage(w, h, bpp, bottomUp) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                target.Put(x, y, fill);
                oldImage.Put(x, y, Tag(0, x, y, w));
                newImage.Put(x, y, Tag(1, x, y, w));
            }
    }
    // Draws a frame of effect n over the whole area.
    void Run(int effect, int progress) { Run(effect, progress, RECT{0, 0, width, height}); }
    void Run(int effect, int progress, RECT dst, RECT clip = RECT{-10000, -10000, 10000, 10000}) {
        TransitionEffectTable[effect](&target, &oldImage, &newImage, dst, dst, dst, clip, progress);
    }
    bool IsOld(int x, int y) const { return target.Get(x, y) == Tag(0, x, y, width); }
    bool IsNew(int x, int y) const { return target.Get(x, y) == Tag(1, x, y, width); }
    bool AllOld() const { return Count(0) == width * height; }
    bool AllNew() const { return Count(1) == width * height; }
    // Pixels showing picture `which` at their own place.
    int Count(int which) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += target.Get(x, y) == Tag(which, x, y, width);
        return n;
    }
    // "O" / "N" / "?" per pixel of row y: old or new at its place, or neither.
    std::string RowPattern(int y) const {
        std::string s;
        for (int x = 0; x < width; ++x) s += IsOld(x, y) ? 'O' : IsNew(x, y) ? 'N' : '?';
        return s;
    }

    int width, height;
    CExactSurface target, oldImage, newImage;
};

// The depths an effect draws at.
inline constexpr int kDepths[] = {15, 16, 24, 32};

// For every depth and a few progress values: a frame drawn into an inner area
// leaves every pixel outside it as it was, and balances the surfaces' locks.
inline void ExpectDrawsOnlyInside(int effect) {
    for (int bpp : kDepths)
        for (int p : {-50, 0, 1, 77, 128, 200, 255, 256, 1000}) {
            CTrio s(37, 23, bpp);
            const RECT inner{3, 2, 34, 19};
            s.Run(effect, p, inner);
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x) {
                    const bool in = x >= inner.left && x < inner.right && y >= inner.top && y < inner.bottom;
                    if (!in) {
                        ASSERT_EQ(s.target.Get(x, y), 0x3FFFu) << effect << " " << bpp << " " << p;
                    }
                }
            EXPECT_EQ(s.target.GetLocks(), 0);
            EXPECT_EQ(s.oldImage.GetLocks(), 0);
        }
}

// A frame at one depth as the tag of every target pixel (24- and 32-bit pixels
// hold the same small numbers as the 16-bit ones).
inline std::vector<DWORD> TagsAt(int effect, int bpp, int progress, int w = 64, int h = 48) {
    CTrio s(w, h, bpp);
    s.Run(effect, progress);
    std::vector<DWORD> tags;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tags.push_back(s.target.Get(x, y));
    return tags;
}

// Two pictures to look at: old, a blue-to-red gradient with a grid; new, green
// rings on a dark ground. Drawn through 0x00RRGGBB colours at any depth.
inline void PaintPictures(CSurfaceBase& oldImage, CSurfaceBase& newImage) {
    int w = 0, h = 0;
    oldImage.GetSize(w, h);
    auto put = [](CSurfaceBase& s, int x, int y, DWORD rgb) {
        const int bpp = s.GetBpp();
        const COLORREF c = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        DWORD v = ColorToPixel(c, bpp);
        RECT row{0, y, 1, y + 1};
        s.MapRectToRows(row);
        std::memcpy(s.GetPixels() + static_cast<std::ptrdiff_t>(row.top) * s.GetPitch() + x * BytesPerPixel(bpp), &v,
                    static_cast<std::size_t>(BytesPerPixel(bpp)));
    };
    oldImage.Lock();
    newImage.Lock();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const DWORD r = static_cast<DWORD>(255 * x / w), b = 255 - r;
            const bool grid = x % 40 == 0 || y % 40 == 0;
            put(oldImage, x, y, grid ? 0xFFFFFF : (r << 16 | 0x40 << 8 | b));
            const int dx = x - w / 2, dy = y - h / 2;
            const int ring = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy))) / 12 % 4;
            put(newImage, x, y, ring == 0 ? 0x20E040 : ring == 2 ? 0xE0E0E0 : 0x102030);
        }
    oldImage.Unlock();
    newImage.Unlock();
}

// Draws one frame of an effect from the two pictures above at 320 x 240, saves it
// as "<name>.bmp" in the test-picture folder and returns the path.
inline std::string SaveFrame(int effect, int progress, const std::string& name, int bpp = 32) {
    CExactSurface target(320, 240, bpp, true), oldImage(320, 240, bpp, true), newImage(320, 240, bpp, true);
    PaintPictures(oldImage, newImage);
    const RECT all{0, 0, 320, 240};
    TransitionEffectTable[effect](&target, &oldImage, &newImage, all, all, all, all, progress);
    const std::string path = pictures::GetPictureDir() + "/" + name + ".bmp";
    EXPECT_TRUE(pictures::SaveBmp(target, path)) << path;
    return path;
}

}  // namespace effects
