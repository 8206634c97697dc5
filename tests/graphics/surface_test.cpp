/*
 * Checks the display-backed surface against a headless display: primaries, the off-screen format
 * choice, nested locks, clipped fills, alpha-plane copies, saving BMPs, loading pictures with
 * masks, and restoring after a depth change or lost video memory. SetUp resets the headless
 * display, and a test may then set its depth, 555 mode or video memory before calling WithDisplay.
 * WithDisplay runs the body inside a live test application that owns a display changer, so every
 * surface is made and destroyed while that application runs. Picture files are written to the
 * fixture's temporary folder and read back from it by relative name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/bmp_file.h"
#include "engine/change_display.h"
#include "graphics/surface.h"
#include "platform/direct_draw.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"
#include "tools/datagen/bmp_writer.h"

namespace {

class Surface : public testing::Test {
protected:
    // SetUp runs once per test, so tests that loop over display settings call ResetHeadlessDisplay
    // again for each case.
    void SetUp() override { ResetHeadlessDisplay(); }

    // Runs body inside a live application with a display changer.
    template <class F>
    void WithDisplay(F body) {
        // The changer is built inside the application's callback and destroyed when the callback
        // returns, before Run ends, so it exists only while the body runs.
        CTestApp app([&](CTestApp&) {
            CChangeDisplayDDraw changer;
            body(changer);
        });
        app.Run();
    }
    // A fixture member, so the folder lasts the whole test, including the WritePicture calls made
    // before WithDisplay starts.
    CTempFolder m_Folder;
};

std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A picture with a red top-left pixel and its mask, written by the data builder.
void WritePicture(CTempFolder& folder, const std::string& name, int width, int height, bool mask) {
    // Every pixel is green 0x00FF00 except (0, 0), which is red, so a test can check the first
    // pixel after a reload.
    CPicture picture = CPicture::Make(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.Set(x, y, 0x00FF00);
    picture.Set(0, 0, 0xFF0000);
    folder.WriteFile(name + ".bmp", AsString(CBmpWriter::Build(picture)));
    if (mask) {
        // One mask byte per pixel, all 255 except the first, which is 7 so the loaded plane can be
        // told apart from a default opaque one.
        std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width * height), 255);
        alpha[0] = 7;
        folder.WriteFile(name + ".alp", AsString(CBmpWriter::BuildMask(alpha)));
    }
}

}  // namespace

TEST_F(Surface, APrimaryHasNoSizeNoDepthAndKind21) {
    WithDisplay([](CChangeDisplayDDraw&) {
        CSurface s;
        // w and h start at -1 so the checks below prove that GetSize wrote zeros.
        ASSERT_TRUE(s.Create(nullptr, 0, 0, false, false, 0));
        int w = -1, h = -1;
        s.GetSize(w, h);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(s.GetBpp(), 0);
        EXPECT_EQ(s.GetKind(), 21);
        EXPECT_TRUE(s.IsPrimary());
    });
}

TEST_F(Surface, OffscreenSurfacesTakeTheDisplaysFormat) {
    struct Case {
        int desktop;
        bool is555;
        int depth;
    };
    // The requested 24 bits is ignored and the desktop depth is used, with a 16-bit desktop in 555
    // mode giving 15.
    for (const Case& c : {Case{32, false, 32}, Case{24, false, 24}, Case{16, false, 16}, Case{16, true, 15}}) {
        ResetHeadlessDisplay();
        Headless().SetDesktopDepth(c.desktop);
        Headless().SetSixteenBit555(c.is555);
        WithDisplay([&](CChangeDisplayDDraw&) {
            CSurface s;
            ASSERT_TRUE(s.Create(nullptr, 5, 3, true, false, 24));
            EXPECT_EQ(s.GetBpp(), c.depth);
            // With the fourth argument true the surface reports kind 22 and the color key
            // 0x00FF00.
            EXPECT_EQ(s.GetKind(), 22);
            EXPECT_EQ(s.GetColorKey(), 0x00FF00u);
            EXPECT_TRUE(s.IsSystemMemory());  // no video memory on this host
        });
    }
}

TEST_F(Surface, LocksNestAndReleaseDropsThem) {
    WithDisplay([](CChangeDisplayDDraw&) {
        CSurface s;
        ASSERT_TRUE(s.Create(nullptr, 4, 4, false, true, 0));
        EXPECT_EQ(s.GetPixels(), nullptr);
        // Lock returns the new nesting count, and the pixels stay mapped until the count falls
        // back to zero.
        EXPECT_EQ(s.Lock(), 1);
        EXPECT_EQ(s.Lock(), 2);
        s.Unlock();
        EXPECT_NE(s.GetPixels(), nullptr);
        s.Unlock();
        EXPECT_EQ(s.GetPixels(), nullptr);
        s.Lock();
        s.Lock();
        // Release drops both locks at once and leaves the surface invalid, so a later Lock returns
        // 0.
        s.Release();
        EXPECT_EQ(s.GetLockCount(), 0);
        EXPECT_EQ(s.GetPitch(), 0);
        EXPECT_FALSE(s.IsValid());
        EXPECT_EQ(s.Lock(), 0);
    });
}

TEST_F(Surface, FillRectIsClippedToTheSurface) {
    WithDisplay([](CChangeDisplayDDraw&) {
        CSurface s;
        ASSERT_TRUE(s.Create(nullptr, 3, 2, false, true, 0));
        // The rectangle is cut to the 3x2 surface, leaving all three pixels of row 0; the COLORREF
        // red 0x0000FF is stored as the pixel value 0xFF0000.
        s.FillRect(0x0000FF, -5, -5, 100, 1);  // red, the top row only
        s.Lock();
        const BYTE* p = s.GetPixels();
        std::uint32_t top, bottom;
        // Offset 8 is the third pixel of memory row 0 at four bytes per pixel; here memory row 0
        // is the top row.
        std::memcpy(&top, p + 8, 4);
        std::memcpy(&bottom, p + s.GetPitch(), 4);
        s.Unlock();
        EXPECT_EQ(top & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(bottom, 0u);
    });
}

TEST_F(Surface, CopyAlphaPlaneKeepsTheSourceBlockInside) {
    WithDisplay([](CChangeDisplayDDraw&) {
        CSurface src, dst;
        ASSERT_TRUE(src.Create(nullptr, 4, 4, false, true, 0));
        ASSERT_TRUE(dst.Create(nullptr, 8, 8, false, true, 0));
        src.GetAlphaPlane()[5] = 9;  // (1, 1)
        // The block's size comes from the destination rectangle (3x3) and starts at the source's
        // top-left; source byte 5 is (1, 1) in a plane 4 bytes wide, and it lands at (2, 2), index
        // 2 * 8 + 2.
        EXPECT_TRUE(dst.CopyAlphaPlane(RECT{2, 2, 5, 5}, &src, RECT{1, 1, 4, 4}));
        EXPECT_EQ(dst.GetAlphaPlane()[2 * 8 + 2], 9);
        // The source rectangle is inside, but a 4x4 block from (1, 1) is not.
        EXPECT_FALSE(dst.CopyAlphaPlane(RECT{0, 0, 4, 4}, &src, RECT{1, 1, 2, 2}));
        // A destination that starts left of the surface or ends past its width of 8 is refused.
        EXPECT_FALSE(dst.CopyAlphaPlane(RECT{-1, 0, 2, 2}, &src, RECT{0, 0, 3, 2}));
        EXPECT_FALSE(dst.CopyAlphaPlane(RECT{0, 0, 9, 2}, &src, RECT{0, 0, 2, 2}));
    });
}

TEST_F(Surface, SavedBmpRowsArePaddedAndReadBack) {
    struct Case {
        int desktop;
        int width;
        std::uint32_t rowBytes;
    };
    // Saved rows hold 3 bytes per pixel padded to 4: 100 pixels make 300 bytes and 101 make 303,
    // padded to 304.
    for (const Case& c : {Case{32, 100, 300}, Case{32, 101, 304}, Case{16, 101, 304}, Case{24, 100, 300}}) {
        ResetHeadlessDisplay();
        Headless().SetDesktopDepth(c.desktop);
        WithDisplay([&](CChangeDisplayDDraw&) {
            CSurface s;
            ASSERT_TRUE(s.Create(nullptr, c.width, 3, false, true, 0));
            s.Fill(0x00FFFFFF);
            s.FillRect(0x000000FF, 0, 0, 1, 1);  // red top-left
            s.SaveBmp("shot.bmp");
            std::string bytes = m_Folder.ReadFile("shot.bmp");
            // A 54-byte header followed by three padded rows.
            EXPECT_EQ(bytes.size(), 54 + 3 * c.rowBytes);
            CBmpFile bmp;
            ASSERT_TRUE(bmp.Load("shot.bmp"));
            int w = 0, h = 0;
            bmp.GetSize(w, h);
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, 3);
            EXPECT_EQ(bmp.GetPitch(), static_cast<int>(c.rowBytes));
            const BYTE* top = bmp.GetPixels() + 2 * bmp.GetPitch();  // bottom-up: the last row is the top
            EXPECT_EQ(top[0], 0);
            // top[2] is the red byte of the top-left pixel; a 16-bit surface keeps 5 bits of red,
            // so 31 comes back as 0xF8, while deeper surfaces give 0xFF.
            EXPECT_EQ(top[2], 0xF8 | (c.desktop == 16 ? 0 : 0x07));
            // Byte 3 of the first file row is the blue byte of the bottom row's second pixel,
            // which is white and so loses its low 3 bits at 16 bits.
            EXPECT_EQ(bmp.GetPixels()[3], c.desktop == 16 ? 0xF8 : 0xFF);
        });
    }
}

TEST_F(Surface, PicturesLoadWithTheirMaskAndComeBackAfterADepthChange) {
    WritePicture(m_Folder, "obj/a", 6, 4, true);
    WritePicture(m_Folder, "obj/b", 6, 4, false);
    WithDisplay([](CChangeDisplayDDraw& changer) {
        CSurface a, b;
        // The files were written as obj/a but load through a backslash name.
        ASSERT_TRUE(a.Load("obj\\a.bmp", true, true, 0));
        ASSERT_TRUE(b.Load("obj\\b.bmp", true, true, 0));
        // The picture with a mask file reports kind 23 and the one without reports kind 22.
        EXPECT_EQ(a.GetKind(), 23);
        EXPECT_EQ(b.GetKind(), 22);
        EXPECT_EQ(a.GetAlphaPlane()[0], 7);
        EXPECT_EQ(a.GetBpp(), 32);
        ASSERT_TRUE(changer.ChangeDisplay(16, 0, 0));
        // After the depth change, RestoreAllSurfaces rebuilds the loaded surface at 16 bits and
        // keeps its kind and mask; a second call, with nothing changed since, returns false.
        EXPECT_TRUE(CSurface::RestoreAllSurfaces());
        EXPECT_EQ(a.GetBpp(), 16);
        EXPECT_EQ(a.GetKind(), 23);
        EXPECT_EQ(a.GetAlphaPlane()[0], 7);
        EXPECT_EQ(b.GetKind(), 22);
        a.Lock();
        std::uint16_t p;
        std::memcpy(&p, a.GetPixels(), 2);
        a.Unlock();
        EXPECT_EQ(p, 0xF800);  // red, drawn again from the file at the new depth
        EXPECT_FALSE(CSurface::RestoreAllSurfaces());
    });
}

TEST_F(Surface, AMissingPictureFailsAndStaysEmpty) {
    WithDisplay([](CChangeDisplayDDraw&) {
        CSurface s;
        EXPECT_FALSE(s.Load("obj\\none.bmp", true, true, 0));
        EXPECT_FALSE(s.IsValid());
        // A surface that never loaded has nothing to restore.
        EXPECT_FALSE(s.Restore());
    });
}

TEST_F(Surface, VideoMemorySurfacesAreLostAndRestored) {
    // One mebibyte of headless video memory lets the surface created with false in the fifth
    // argument go to video memory.
    Headless().SetVideoMemory(1 << 20);
    WithDisplay([](CChangeDisplayDDraw&) {
        CSurface video, system;
        ASSERT_TRUE(video.Create(nullptr, 8, 8, false, false, 0));
        ASSERT_TRUE(system.Create(nullptr, 8, 8, false, true, 0));
        EXPECT_FALSE(video.IsSystemMemory());
        // Only the surface in video memory is marked lost.
        LoseAllDisplaySurfaces();
        EXPECT_TRUE(video.IsLost());
        EXPECT_FALSE(system.IsLost());
        // A lost surface still counts the lock, but maps no pixels; the Unlock below balances the
        // count.
        EXPECT_EQ(video.Lock(), 1);
        EXPECT_EQ(video.GetPixels(), nullptr);  // a lost surface cannot be locked
        video.Unlock();
        EXPECT_TRUE(video.Restore());
        EXPECT_FALSE(video.IsLost());
        // Restore returns false for a surface that was never lost.
        EXPECT_FALSE(system.Restore());
    });
}
