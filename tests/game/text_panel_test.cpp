/*
 * Checks the message panel under a headless display: each new text goes to the other of its two
 * windows and types in, Clear goes back to window 0 with no links, parts with no data stay inert,
 * and one opacity value reaches both windows. The drawing tests reset the display and build the
 * blend tables before building CTestApp, then do their work in its callback with a display changer
 * alive and a 640 by 480, 32-bit surface as the target.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/change_display.h"
#include "game/parts/anime_object.h"
#include "game/parts/slide_panel.h"
#include "game/parts/text_panel.h"
#include "graphics/blend_tables.h"
#include "graphics/dib_surface.h"
#include "platform/encoding.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/test_app.h"

TEST(TextPanel, ANewTextTypesInTheOtherWindowAndClearStartsOver) {
    // Both drawing tests do this reset and table build before the app is created, not inside its
    // callback.
    ResetHeadlessDisplay();
    CBlendTables::BuildAll();
    CTestApp app([](CTestApp&) {
        CChangeDisplayDDraw changer;
        CDIBSurface target;
        ASSERT_TRUE(target.Create(nullptr, 640, 480, false, true, 32));
        target.Fill(0);
        CTextPanel panel;
        int x = 0, y = 0;
        // The panel's text origin is (6, 368); the link rectangles in the glossary test are
        // measured from the same point.
        panel.GetPosition(x, y);
        EXPECT_EQ(x, 6);
        EXPECT_EQ(y, 368);
        EXPECT_EQ(panel.GetCurrentIndex(), 0);
        // "/n" inside the text is the panel's line break. The first SetText moves the current
        // index from 0 to 1, so a fresh panel types into window 1.
        panel.SetText(Utf8ToSjis("こんにちは/n二行目").c_str());
        EXPECT_EQ(panel.GetCurrentIndex(), 1);
        EXPECT_TRUE(panel.IsTyping());
        // ShowAllNow and 40 updates bring the whole text into view before it is drawn.
        panel.ShowAllNow();
        for (int i = 0; i < 40; ++i) panel.Update();
        panel.DrawAll(&target);
        // Text somewhere in the message area.
        bool lit = false;
        // The target was filled with 0, so any non-zero pixel in rows 368 to 429 and columns 6 to
        // 199 is drawn text.
        for (int yy = 368; yy < 430 && !lit; ++yy)
            for (int xx = 6; xx < 200 && !lit; ++xx) lit = pictures::GetRgb(target, xx, yy) != 0u;
        EXPECT_TRUE(lit);
        // The next text flips the index back to 0: the windows alternate 1, 0, 1, and so on.
        panel.SetText("b");
        EXPECT_EQ(panel.GetCurrentIndex(), 0);
        panel.Clear();
        EXPECT_EQ(panel.GetCurrentIndex(), 0);
        EXPECT_TRUE(panel.GetLinks().empty());
    });
    app.Run();
}

TEST(TextPanel, PartsWithoutDataStayEmpty) {
    CAnimeObject anime;
    // A definition that cannot be loaded leaves the object inert: a play mode set afterwards does
    // not start it, and no point hits it.
    EXPECT_FALSE(anime.LoadDefinition("sc\\none.txt"));
    anime.SetPlayMode(2);
    EXPECT_FALSE(anime.IsPlaying());
    EXPECT_FALSE(anime.HitTest(1, 1));
    CSlidePanel slide;
    EXPECT_FALSE(slide.IsOpen());
    // A second Open keeps the panel open rather than toggling it.
    slide.Open();
    slide.Open();
    EXPECT_TRUE(slide.IsOpen());
}

// The panel's opacity is its two windows': a shown text and the one before it
// disappear at 0 and come back whole at 256.
TEST(TextPanel, AlphaAppliesToBothWindows) {
    ResetHeadlessDisplay();
    CBlendTables::BuildAll();
    CTestApp app([](CTestApp&) {
        CChangeDisplayDDraw changer;
        CDIBSurface target;
        ASSERT_TRUE(target.Create(nullptr, 640, 480, false, true, 32));
        CTextPanel panel;
        panel.SetText(Utf8ToSjis("一つ目の文").c_str());
        panel.ShowAllNow();
        panel.SetText(Utf8ToSjis("二つ目").c_str());
        panel.ShowAllNow();
        // The first text sits in the window that is not current, 1 minus the index, and is brought
        // back so both windows contribute to the picture.
        panel.GetWindow(1 - panel.GetCurrentIndex()).ShowAllNow();  // the first text back in view
        for (int i = 0; i < 40; ++i) panel.Update();
        const RECT area{0, 360, 640, 480};
        target.Fill(0);
        panel.DrawAll(&target);
        const std::uint64_t whole = pictures::HashRegion(target, area);
        target.Fill(0);
        // The two hashes must differ, or the alpha checks below could not tell a drawn panel from
        // a blank one.
        const std::uint64_t black = pictures::HashRegion(target, area);
        ASSERT_NE(whole, black);

        panel.SetAlpha(0);
        for (int w = 0; w < 2; ++w) EXPECT_EQ(panel.GetWindow(w).GetAlpha(), 0) << w;
        // The target is still black from the fill above, so at alpha 0 the draw must leave it
        // unchanged.
        panel.DrawAll(&target);
        EXPECT_EQ(pictures::HashRegion(target, area), black);
        panel.SetAlpha(256);
        for (int w = 0; w < 2; ++w) EXPECT_EQ(panel.GetWindow(w).GetAlpha(), 256) << w;
        // Drawn over the black target again at 256, the area must hash exactly as the first full
        // draw did.
        panel.DrawAll(&target);
        EXPECT_EQ(pictures::HashRegion(target, area), whole);
    });
    app.Run();
}
