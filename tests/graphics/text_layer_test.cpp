// Text layers: coverage reduction, drawing with shadow and box, opacity, fades,
// the appearance effects, and rendering again after a display change.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/gdi_font.h"
#include "graphics/text_layer.h"
#include "platform/font.h"
#include "tests/graphics/text_kit.h"

using textkit::GetRgb;
using textkit::Sjis;
using textkit::WithDisplay;

namespace {

// The blits floor, so a fully covered white pixel may come out as 0xFEFEFE.
bool NearWhite(std::uint32_t rgb) { return (rgb & 0xF0F0F0) == 0xF0F0F0; }

// Copies the part's dirty rectangles in index order, so a test can compare the whole set at once
// with EXPECT_EQ.
std::vector<RECT> DirtyRects(CDisplayPart& part) {
    std::vector<RECT> out;
    const int count = part.GetDirtyRectCount();
    for (int i = 0; i < count; ++i) {
        RECT r;
        part.GetDirtyRect(r, i);
        out.push_back(r);
    }
    return out;
}

// A font and a black 640 x 480 screen for one test; it must be built inside WithDisplay so the
// screen takes the headless display's format, and it reports failures with EXPECT because a fatal
// ASSERT cannot be used in a constructor.
struct CLayerScene {
    CGdiFont font;
    CSurface screen;
    explicit CLayerScene(int height = 24) {
        EXPECT_TRUE(font.Create(height, 0, 0, false, false, false, FIXED_PITCH, Sjis("ＭＳ ゴシック").c_str()));
        EXPECT_TRUE(screen.Create(nullptr, 640, 480, false, true, 0));
        screen.Fill(0x000000);
    }
};

TEST(TextLayer, CoverageOfEachTwoByTwoBlockIsOneOfFiveLevels) {
    // Five blocks side by side, covering 0, 1, 2, 3 and 4 pixels, above a row of
    // full blocks; the large picture is bottom-up, 3 bytes a pixel.
    const int w = 5, h = 2, pitch = (w * 2 * 3 + 3) & ~3;
    // The picture is twice the plane's size each way: with w = 5 a row holds 10 pixels of 3 bytes,
    // 30 bytes, which the pitch rounds up to a multiple of 4, 32.
    std::vector<BYTE> large(static_cast<std::size_t>(pitch) * h * 2, 0);
    // Marks one pixel by setting only its first byte; yTop counts from the top, so with 4 rows
    // yTop 0 is the last row in memory and yTop 3 the first.
    auto set = [&](int x, int yTop) {
        int memRow = h * 2 - 1 - yTop;
        large[static_cast<std::size_t>(memRow) * pitch + x * 3] = 0xFF;
    };
    // Pixel lists for the top row of blocks: block b covers x = 2b and 2b + 1, so block 2 marks
    // (4, 0) and (5, 1), and block 0 marks none.
    const int covered[5][4][2] = {{},
                                  {{2, 0}},
                                  {{4, 0}, {5, 1}},
                                  {{6, 0}, {7, 0}, {6, 1}},
                                  {{8, 0}, {9, 0}, {8, 1}, {9, 1}}};
    const int counts[5] = {0, 1, 2, 3, 4};
    for (int b = 0; b < 5; ++b)
        for (int i = 0; i < counts[b]; ++i) set(covered[b][i][0], covered[b][i][1]);
    // Both lower picture rows are fully marked, which gives a second plane row of full blocks.
    for (int x = 0; x < 10; ++x) {
        set(x, 2);
        set(x, 3);
    }
    // Runs once with one byte a pixel and once with three; the 0xAA fill makes any byte that the
    // reduction leaves unwritten fail the checks.
    for (int planeBytes : {1, 3}) {
        std::vector<BYTE> plane(static_cast<std::size_t>(w) * h * planeBytes, 0xAA);
        CTextLayer::ReduceCoverage(large.data(), pitch, true, w, h, plane.data(), planeBytes);
        // One step of 64 per covered pixel: 1, 2 and 3 pixels give 64, 128 and 192, while all 4
        // give 255 rather than 256, which a byte cannot hold.
        const BYTE expected[5] = {0, 64, 128, 192, 255};
        for (int i = 0; i < w; ++i)
            for (int k = 0; k < planeBytes; ++k) {
                // The plane's first row holds the top blocks, and every byte of a pixel gets the
                // same level; the second row, from the fully marked lower half, must be 255
                // throughout.
                EXPECT_EQ(plane[static_cast<std::size_t>(i * planeBytes + k)], expected[i]) << i;
                EXPECT_EQ(plane[static_cast<std::size_t>((w + i) * planeBytes + k)], 255) << i;
            }
    }
}

TEST(TextLayer, RendersTheTextAsAnAlphaPlaneAndDrawsItInTheTextColour) {
    // Depth 15 runs a 16-bit display in 5-5-5 format, as WithApp sets it up, so both 16-bit
    // layouts are covered.
    for (int depth : {15, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        WithDisplay(depth, [&](CChangeDisplayDDraw&) {
            CLayerScene scene;
            CTextLayer layer;
            layer.SetFont(&scene.font);
            layer.SetText(Sjis("漢").c_str());
            int w = 0, h = 0;
            layer.GetSize(w, h);
            int halfWidth = 0, cell = 0;
            // The font is fixed pitch, so the half-width "A" gives the unit that a double-byte
            // character takes twice.
            ASSERT_TRUE(scene.font.GetTextExtent("A", halfWidth, cell));
            EXPECT_EQ(w, 2 * halfWidth);  // a full-width character
            EXPECT_EQ(h, 24);
            EXPECT_EQ(layer.GetGlyphImage().GetKind(), 23);
            // The glyph image follows the display depth, so its pixel format changes with each
            // pass.
            EXPECT_EQ(layer.GetGlyphImage().GetBpp(), depth);
            layer.SetShadow(false);
            layer.SetTextColor(0xFFFFFF);
            layer.SetPosition(100, 50);
            // ShowNow makes the layer visible before the full draw; the checks then keep the ink
            // inside the layer's rectangle at (100, 50) and require more than 12 pixels of width,
            // so a sliver fails.
            layer.ShowNow();
            layer.DrawAll(&scene.screen);
            RECT ink = textkit::InkBox(scene.screen, 0);
            EXPECT_GE(ink.left, 100);
            EXPECT_GE(ink.top, 50);
            EXPECT_LE(ink.right, 100 + w);
            EXPECT_LE(ink.bottom, 50 + h);
            EXPECT_GT(ink.right - ink.left, 12);
            // Fully covered pixels take the text colour.
            int full = 0;
            // NearWhite allows for the floored blits, so a covered pixel that comes out as
            // 0xFEFEFE still counts.
            for (int y = ink.top; y < ink.bottom; ++y)
                for (int x = ink.left; x < ink.right; ++x) full += NearWhite(GetRgb(scene.screen, x, y));
            EXPECT_GT(full, 10);
        });
    }
}

TEST(TextLayer, OpacityIsCappedAt255AndBelowItBlends) {
    WithDisplay(32, [&](CChangeDisplayDDraw&) {
        CLayerScene scene;
        CTextLayer layer;
        layer.SetFont(&scene.font);
        layer.SetText("I");
        layer.SetShadow(false);
        layer.ShowNow();
        // 256 is over the cap, so GetAlpha reads back 255.
        layer.SetAlpha(256);
        EXPECT_EQ(layer.GetAlpha(), 255);
        layer.DrawAll(&scene.screen);
        RECT ink = textkit::InkBox(scene.screen, 0);
        ASSERT_GT(ink.right, ink.left);
        // The stem is fully covered and drawn in the text colour.
        int exact = 0;
        for (int y = ink.top; y < ink.bottom; ++y)
            for (int x = ink.left; x < ink.right; ++x) exact += NearWhite(GetRgb(scene.screen, x, y));
        EXPECT_GT(exact, 0);

        // The screen goes back to black so the blended pass is measured on its own, reusing the
        // ink box found at full opacity.
        scene.screen.Fill(0);
        layer.SetAlpha(128);
        // White over black at opacity 128 gives about 0x80 in each channel; checking that the blue
        // byte stays below 0x90 shows no pixel came out fully white, and the count afterwards
        // shows the text was still drawn.
        layer.Draw(&scene.screen, 0, 0, 640, 480);
        for (int y = ink.top; y < ink.bottom; ++y)
            for (int x = ink.left; x < ink.right; ++x) {
                std::uint32_t c = GetRgb(scene.screen, x, y);
                EXPECT_LT(c & 0xFF, 0x90u);
            }
        EXPECT_GT(textkit::CountOther(scene.screen, ink, 0), 0);
    });
}

TEST(TextLayer, ShadowAndBoxReachTwoPixelsFurther) {
    WithDisplay(32, [&](CChangeDisplayDDraw&) {
        CLayerScene scene;
        // Both passes draw a red opaque box; with the shadow on, the box and the dirty rectangle
        // reach 2 pixels further right and down, so grow is 2.
        for (bool shadow : {false, true}) {
            SCOPED_TRACE(shadow);
            CTextLayer layer;
            layer.SetFont(&scene.font);
            layer.SetText("AB");
            layer.SetShadow(shadow);
            layer.SetPosition(10, 20);
            layer.SetTransparent(false);
            layer.SetBackColor(0x0000FF);  // red box
            layer.SetShadowColor(0x00FF00);
            layer.Draw(&scene.screen, 0, 0, 640, 480);  // clears what the setters added
            layer.ShowNow();
            int w = 0, h = 0;
            layer.GetSize(w, h);
            const int grow = shadow ? 2 : 0;
            // After the clearing draw, ShowNow alone leaves exactly one dirty rectangle: the
            // position (10, 20) plus the size plus grow.
            std::vector<RECT> dirty = DirtyRects(layer);
            ASSERT_EQ(dirty.size(), 1u);
            EXPECT_EQ(dirty[0], (RECT{10, 20, 10 + w + grow, 20 + h + grow}));

            scene.screen.Fill(0);
            layer.Draw(&scene.screen, 0, 0, 640, 480);
            // Drawing empties the dirty list.
            EXPECT_EQ(layer.GetDirtyRectCount(), 0);
            // The box covers exactly the drawn area; the shadow shows inside it.
            EXPECT_EQ(textkit::InkBox(scene.screen, 0), (RECT{10, 20, 10 + w + grow, 20 + h + grow}));
            // The back colour is a COLORREF, so 0x0000FF has red in its low byte, and GetRgb
            // returns 0x00RRGGBB, so the box's last pixel reads 0xFF0000.
            EXPECT_EQ(GetRgb(scene.screen, 10 + w + grow - 1, 20 + h + grow - 1), 0xFF0000u);
            int green = 0;
            for (int y = 20; y < 20 + h + grow; ++y)
                for (int x = 10; x < 10 + w + grow; ++x) green += (GetRgb(scene.screen, x, y) & 0xFF00FF) == 0;
            EXPECT_EQ(green > 0, shadow);
        }
    });
}

TEST(TextLayer, NothingIsRenderedWithoutFontOrText) {
    WithDisplay(32, [&](CChangeDisplayDDraw&) {
        CLayerScene scene;
        CGdiFont failed;  // never created
        struct Case {
            CGdiFont* font;
            const char* text;
        };
        // A null font, empty text, and a font whose Create was never called must each give an
        // empty destination, no primary glyph image and no ink, even with an opaque box.
        for (const Case& c : {Case{nullptr, "A"}, Case{&scene.font, ""}, Case{&failed, "A"}}) {
            CTextLayer layer;
            layer.SetFont(c.font);
            layer.SetText(c.text);
            layer.SetTransparent(false);
            layer.ShowNow();
            RECT dest;
            layer.GetDestRect(dest);
            EXPECT_EQ(dest, RECT{});
            EXPECT_FALSE(layer.GetGlyphImage().IsPrimary());
            layer.DrawAll(&scene.screen);
            EXPECT_EQ(textkit::InkBox(scene.screen, 0), RECT{});
        }
    });
}

TEST(TextLayer, TextKeepsElevenBytesWithoutSplittingACharacter) {
    struct Case {
        std::string in, out;
    };
    // Text is cut to 11 bytes at character boundaries: twelve single bytes lose the last one; six
    // double-byte characters (12 bytes) keep five, 10 bytes; after ten single bytes a double-byte
    // character would need bytes 11 and 12, so it is dropped; nine plus one fill exactly 11 and
    // are kept.
    const Case cases[] = {
        {"abcdefghijk", "abcdefghijk"},
        {"abcdefghijkl", "abcdefghijk"},
        {Sjis("あいうえおか"), Sjis("あいうえお")},
        {"abcdefghij" + Sjis("あ"), "abcdefghij"},
        {"abcdefghi" + Sjis("あ"), "abcdefghi" + Sjis("あ")},
    };
    for (const Case& c : cases) {
        CTextLayer layer;
        layer.SetText(c.in.c_str());
        EXPECT_EQ(std::string(layer.GetText()), c.out);
    }
}

TEST(TextLayer, FadeOutLowersTheOpacityAndHides) {
    WithDisplay(32, [&](CChangeDisplayDDraw&) {
        CLayerScene scene;
        CTextLayer layer;
        layer.SetFont(&scene.font);
        layer.SetText("A");
        layer.ShowNow();
        // Over four steps, the opacity read after each update goes 255, 192, 128, 64, then the
        // next update hides the layer, recorded as -1; the cap of 10 entries stops a layer that
        // never hides.
        layer.FadeOut(4);
        std::vector<int> alphas;
        while (layer.IsShown() && alphas.size() < 10) {
            layer.Update();
            alphas.push_back(layer.IsShown() ? layer.GetAlpha() : -1);
        }
        EXPECT_EQ(alphas, (std::vector<int>{255, 192, 128, 64, -1}));

        // At opacity 0 the next update hides it.
        layer.ShowNow();
        // A layer already at opacity 0 is hidden by a single update after FadeOut, even when 10
        // steps are asked for.
        layer.SetAlpha(0);
        layer.FadeOut(10);
        layer.Update();
        EXPECT_FALSE(layer.IsShown());
    });
}

TEST(TextLayer, AppearanceEffectsMoveFromTheirStartToTheWholeGlyph) {
    // Destinations after the first update for a w x h glyph (a = w / 2, b = h / 2).
    enum EStart { kWhole, kDouble, kPoint };
    struct Case {
        int kind;
        EStart start;
        int firstAlpha;
    };
    // Kind 1 fades in at full size; kinds 2 and 3 start doubled or at a point at full opacity;
    // kinds 4 and 5 do the same but start from opacity 0.
    const Case cases[] = {
        {1, kWhole, 0}, {2, kDouble, 255}, {3, kPoint, 255}, {4, kDouble, 0}, {5, kPoint, 0},
    };
    WithDisplay(32, [&](CChangeDisplayDDraw&) {
        CLayerScene scene;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.kind);
            std::unique_ptr<CTextLayer> layer;
            switch (c.kind) {
                case 1: layer = std::make_unique<CFadeTextLayer>(); break;
                case 2: layer = std::make_unique<CZoomTextLayer>(); break;
                case 3: layer = std::make_unique<CGrowTextLayer>(); break;
                case 4: layer = std::make_unique<CZoomFadeTextLayer>(); break;
                default: layer = std::make_unique<CGrowFadeTextLayer>(); break;
            }
            layer->SetFont(&scene.font);
            layer->SetText(Sjis("あ").c_str());
            layer->SetEffectDuration(4);
            layer->Show();
            EXPECT_TRUE(layer->IsEffectRunning());
            int w = 0, h = 0;
            layer->GetSize(w, h);
            const RECT whole{0, 0, w, h};
            // For a 24 x 24 glyph, the doubled start is {-12, -12, 36, 36}, centred on the glyph,
            // and the point start is {12, 12, 12, 12}; with an odd width such as 25, the point
            // start spans x 12 to 13, one pixel wide.
            const RECT first = c.start == kWhole    ? whole
                               : c.start == kDouble ? RECT{-w / 2, -h / 2, w + w / 2, h + h / 2}
                                                    : RECT{w / 2, h / 2, w - w / 2, h - h / 2};
            layer->Update();
            RECT dest;
            layer->GetDestRect(dest);
            EXPECT_EQ(dest, first);
            EXPECT_EQ(layer->GetAlpha(), c.firstAlpha);
            layer->Update();
            RECT second;
            layer->GetDestRect(second);
            // The second update must change the rectangle or the opacity, so an effect that stalls
            // at its start fails.
            EXPECT_TRUE(second != first || layer->GetAlpha() != c.firstAlpha);
            int updates = 2;
            // With duration 4, the effect shows t = 0 through 4 on updates 1 to 5 and finishes on
            // the sixth; the cap of 20 stops an effect that never ends.
            while (layer->IsEffectRunning() && updates < 20) {
                layer->Update();
                ++updates;
            }
            EXPECT_EQ(updates, 6);  // values at t = 0..4, then finished
            layer->GetDestRect(dest);
            EXPECT_EQ(dest, whole);
            EXPECT_EQ(layer->GetAlpha(), 255);
        }
        // The plain layer is done at its first update.
        CPlainTextLayer plain;
        // The plain layer has no effect, so one update ends it.
        plain.SetFont(&scene.font);
        plain.SetText("A");
        plain.Show();
        plain.Update();
        EXPECT_FALSE(plain.IsEffectRunning());
    });
}

TEST(TextLayer, DrawsAgainInTheNewFormatAfterADepthChange) {
    ResetHeadlessDisplay();
    Headless().SetDesktopDepth(16);
    // Both depths are offered, so the change to 32 bits can succeed from the 16-bit start.
    Headless().SetOfferedDepths({16, 32});
    CTestApp app([&](CTestApp&) {
        CChangeDisplayDDraw changer;
        CLayerScene scene;
        CTextLayer layer;
        layer.SetFont(&scene.font);
        layer.SetText(Sjis("字").c_str());
        layer.SetShadow(false);
        layer.ShowNow();
        layer.DrawAll(&scene.screen);
        RECT before = textkit::InkBox(scene.screen, 0);
        ASSERT_GT(before.right, before.left);

        ASSERT_TRUE(changer.ChangeDisplay(32, 0, 0));
        // Restoring the surfaces gives both the screen and the glyph image the new 32-bit format,
        // which the next two checks confirm.
        CSurface::RestoreAllSurfaces();
        ASSERT_EQ(scene.screen.GetBpp(), 32);
        EXPECT_EQ(layer.GetGlyphImage().GetBpp(), 32);
        scene.screen.Fill(0);
        // A dirty-rectangle draw renders the lost glyph again rather than a solid box.
        layer.Draw(&scene.screen, 0, 0, 640, 480);
        EXPECT_EQ(textkit::InkBox(scene.screen, 0), before);
        // Some pixels in the old ink box are not white, so the glyph's shape was drawn rather than
        // a filled rectangle; the full draw that follows must land in the same box.
        EXPECT_GT(textkit::CountOther(scene.screen, before, 0xFFFFFF), 0);
        scene.screen.Fill(0);
        layer.DrawAll(&scene.screen);
        EXPECT_EQ(textkit::InkBox(scene.screen, 0), before);
        changer.ChangeDisplay(0, 0, 0);
    });
    app.Run();
}

TEST(TextLayer, SavesAPictureWithShadowAndBoxAtSixteenAndThirtyTwoBits) {
    for (int depth : {16, 32}) {
        WithDisplay(depth, [&](CChangeDisplayDDraw&) {
            // A 28-pixel font; the scene's own screen is unused, and both layers draw on a smaller
            // 320 x 120 surface.
            CLayerScene scene(28);
            CSurface screen;
            ASSERT_TRUE(screen.Create(nullptr, 320, 120, false, true, 0));
            screen.Fill(0x604020);
            CTextLayer plain;
            plain.SetFont(&scene.font);
            plain.SetText(Sjis("漢字かなABC").c_str());
            plain.SetPosition(16, 16);
            plain.ShowNow();
            CTextLayer boxed;
            boxed.SetFont(&scene.font);
            boxed.SetText(Sjis("漢字かなABC").c_str());
            boxed.SetTextColor(0x000000);
            boxed.SetShadowColor(0x808080);
            boxed.SetTransparent(false);
            boxed.SetBackColor(0xFFFFFF);
            boxed.SetPosition(16, 64);
            boxed.ShowNow();
            plain.DrawAll(&screen);
            boxed.DrawAll(&screen);
            int w = 0, h = 0;
            plain.GetSize(w, h);
            int half = 0, cell = 0;
            scene.font.GetTextExtent("A", half, cell);
            // Four double-byte characters and three single-byte ones take 4 x 2 + 3 = 11
            // half-width cells.
            EXPECT_EQ(w, 11 * half);
            // The box reaches the shadow's corner.
            EXPECT_EQ(GetRgb(screen, 16 + w + 1, 64 + h + 1), depth == 32 ? 0xFFFFFFu : 0xF8FCF8u);
            // One pixel further is past the box, so it matches the background; it is compared with
            // the corner's own readback, so both depths share the same rounding.
            EXPECT_EQ(GetRgb(screen, 16 + w + 2, 64 + h + 2), GetRgb(screen, 0, 0));
            textkit::SavePicture(screen, "text_layer_" + std::to_string(depth) + ".bmp");
        });
    }
}

}  // namespace
