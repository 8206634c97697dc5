/*
 * Tests the adventure-screen parts one by one: the slanted rain streaks, the caption that fades or
 * vanishes, the decoration's cell animation, the sliding frame bars with the system bar's two
 * button pages, and the bounded text history. All but the text-history test run their checks
 * inside a CGameRunner, and the system-bar test first switches to the game screen so the bar
 * belongs to a live adventure scene. The Sequence helper feeds scripted numbers into particle
 * creation so that each streak's fields can be checked exactly.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/game_state.h"
#include "game/adv_caption.h"
#include "game/adv_decoration.h"
#include "game/adv_frame_bars.h"
#include "game/adv_particles.h"
#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "game/system_config.h"
#include "game/text_history.h"
#include "graphics/scene_switcher.h"
#include "graphics/surface.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"

namespace {

// Scripted number source whose values come out in order and then repeat from the first.
struct Sequence {
    std::vector<std::uint32_t> values;
    std::size_t next = 0;
    // Static and taking a void pointer so it can be handed over as a plain callback, with the
    // Sequence passed beside it as context.
    static std::uint32_t Next(void* self) {
        auto* s = static_cast<Sequence*>(self);
        return s->values[s->next++ % s->values.size()];
    }
};

}  // namespace

TEST(AdvParticles, StreaksFallAlongTheAngleAndLeaveTheScreen) {
    CGameRunner runner;
    runner.Run([](CGameRunner&) {
        // length 12 + 3, x 100 - 640, y -(7) - 15, speed 30 + 10, d from an even
        // draw: -(value & 3) with value 2, so -2 degrees.
        Sequence s{{3, 740, 7, 10, 4, 2}};
        // Each draw is used in turn: 3 gives length 15, 740 gives x 100, 7 gives y -7 - 15 = -22,
        // and 10 gives speed 40.
        const CAdvParticles::Particle p = CAdvParticles::MakeParticle(0, Sequence::Next, &s);
        EXPECT_EQ(p.length, 15);
        EXPECT_EQ(p.x, 100);
        EXPECT_EQ(p.y, -22);
        EXPECT_EQ(p.vy, 39);  // 40 * sin(268 degrees) truncated, turned down
        EXPECT_EQ(p.vx, -1);
        // An angle of 360 + 90 acts as 90: the streaks fly sideways.
        CAdvParticles rain;
        // Angles are wrapped into 0..359, so 450 becomes 90 and -90 becomes 270.
        rain.SetAngle(450);
        EXPECT_EQ(rain.GetAngle(), 90);
        rain.SetAngle(-90);
        EXPECT_EQ(rain.GetAngle(), 270);
        // Angle 0 makes the new streaks fall almost straight down, which the loop below checks
        // through small vx and large vy.
        rain.SetAngle(0);
        rain.Start();
        rain.Update();
        // Streaks born left of the screen that do not move right go at once.
        ASSERT_GT(rain.GetParticles().size(), 0u);
        ASSERT_LE(rain.GetParticles().size(), 50u);
        for (const auto& q : rain.GetParticles()) {
            EXPECT_LE(std::abs(q.vx), 4);
            EXPECT_GE(q.vy, 29);
        }
        // Stopping keeps the falling streaks until they leave the screen.
        rain.Stop();
        rain.Update();
        EXPECT_FALSE(rain.GetParticles().empty());
        // The loop stops as soon as the list is empty; 40 updates bound it so a streak that never
        // leaves fails the check instead of looping forever.
        for (int i = 0; i < 40 && !rain.GetParticles().empty(); ++i) rain.Update();
        EXPECT_TRUE(rain.GetParticles().empty());
        rain.Start();
        rain.Update();
        rain.Clear();
        EXPECT_TRUE(rain.GetParticles().empty());
        // Clear still leaves one dirty rectangle to be redrawn.
        EXPECT_EQ(rain.GetDirtyRectCount(), 1);
    });
}

TEST(AdvParticles, DrawsWhiteStreaksAtHalfOpacity) {
    CGameRunner runner;
    runner.Run([](CGameRunner&) {
        CAdvParticles rain;
        rain.SetAngle(0);
        rain.Start();
        for (int i = 0; i < 8; ++i) rain.Update();
        CSurface target;
        ASSERT_TRUE(target.Create(nullptr, 640, 480, false, true, 0));
        target.Fill(0x000000);
        rain.DrawAll(&target);
        // Some pixels turn grey (white at opacity 128), none go beyond it.
        int grey = 0;
        // Every second row is sampled, which is enough to count the streak pixels.
        for (int y = 0; y < 480; y += 2)
            for (int x = 0; x < 640; ++x) {
                const std::uint32_t c = pictures::GetRgb(target, x, y);
                if (c != 0) {
                    ++grey;
                    // White at half opacity over black gives a channel near 0x80, so any value of
                    // 0xC0 or more would mean a streak was drawn too bright.
                    EXPECT_LT(c & 0xFF, 0xC0u);
                }
            }
        EXPECT_GT(grey, 100);
    });
}

TEST(AdvCaptionPart, FadesOutOverFourUpdatesWhenAskedAndOtherwiseGoesAtOnce) {
    CGameRunner runner;
    runner.Run([](CGameRunner&) {
        CAdvCaptionPart caption;
        caption.SetFadeOnClear(true);
        caption.SetCaption(3);
        // Setting a caption alone leaves it invisible until Appear is called.
        EXPECT_EQ(caption.GetFrame().GetAlpha(), 0);
        caption.Appear();
        EXPECT_EQ(caption.GetFrame().GetAlpha(), 256);
        caption.SetCaption(0);
        std::vector<int> alphas;
        for (int i = 0; i < 4; ++i) {
            caption.Update();
            alphas.push_back(caption.GetFrame().GetAlpha());
        }
        // The first update after clearing still shows full alpha, then each update takes off 80:
        // 256, 176, 96, 16.
        EXPECT_EQ(alphas, (std::vector<int>{256, 176, 96, 16}));
        EXPECT_NE(caption.GetFrame().GetImage(), nullptr);
        // The fifth update ends the fade and drops the image.
        caption.Update();
        EXPECT_EQ(caption.GetFrame().GetImage(), nullptr);
        EXPECT_FALSE(caption.IsFading());
        // Without the flag the caption goes at once; numbers out of range and
        // negative ones load nothing.
        CAdvCaptionPart plain;
        // 21 is the highest caption number that loads an image; 22 loads nothing.
        plain.SetCaption(21);
        EXPECT_NE(plain.GetFrame().GetImage(), nullptr);
        plain.Appear();
        plain.SetCaption(0);
        EXPECT_FALSE(plain.IsVisible());
        EXPECT_EQ(plain.GetFrame().GetImage(), nullptr);
        for (int n : {22, -1}) {
            plain.SetCaption(n);
            EXPECT_EQ(plain.GetFrame().GetImage(), nullptr) << n;
        }
        EXPECT_STREQ(GetCaptionImage(1), "obj\\k_000_015.bmp");
        EXPECT_STREQ(GetCaptionImage(10), "obj\\k_010_000.bmp");
        EXPECT_EQ(GetCaptionImage(0), nullptr);
    });
}

TEST(AdvDecoration, GroupsMoveOnAtTheirOwnPace) {
    CGameRunner runner;
    runner.Run([](CGameRunner&) {
        CAdvDecoration decoration;
        std::vector<int> a, b;
        for (int i = 0; i < 9; ++i) {
            decoration.Update();
            a.push_back(decoration.GetCell(0));
            b.push_back(decoration.GetCell(1));
        }
        // Group 0 first moves after two updates and then every three; group 1 moves every two
        // updates and wraps from cell 2 back to 0.
        EXPECT_EQ(a, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3}));
        EXPECT_EQ(b, (std::vector<int>{0, 1, 1, 2, 2, 0, 0, 1, 1}));
        // After nine updates image 3 is fully shown and image 0 is hidden.
        EXPECT_EQ(decoration.GetImage(3).GetAlpha(), 256);
        EXPECT_EQ(decoration.GetImage(0).GetAlpha(), 0);
    });
}

TEST(AdvFrameBars, SlideInAndOutOverTenSteps) {
    CGameRunner runner;
    runner.Run([](CGameRunner&) {
        CAdvFrameBars bars;
        bars.SlideIn();
        EXPECT_TRUE(bars.IsSliding());
        // Nine updates are not enough; the tenth finishes the slide.
        for (int i = 0; i < 9; ++i) bars.Update();
        EXPECT_TRUE(bars.IsSliding());
        bars.SlideIn();  // ignored while sliding in
        bars.Update();
        EXPECT_TRUE(bars.IsShown());
        bars.SlideOut();
        for (int i = 0; i < 10; ++i) bars.Update();
        EXPECT_EQ(bars.GetSlideState(), kSlideHidden);
        // The bar's buttons: page A places 0..8, page B 0..4 and 9..12.
        EXPECT_EQ(CAdvSystemBar::ButtonPlace(4, false, 320).y, 463);
        EXPECT_EQ(CAdvSystemBar::ButtonPlace(9, false, 320).x, -640);
        EXPECT_EQ(CAdvSystemBar::ButtonPlace(9, true, 320).x, 364);
        EXPECT_EQ(CAdvSystemBar::ButtonPlace(5, true, 320).x, -640);
        // With 640 as the last argument, button 0 lands at y 779, below a 480-high screen.
        EXPECT_EQ(CAdvSystemBar::ButtonPlace(0, false, 640).y, 779);
    });
}

TEST(AdvSystemBar, PagesTextSpeedAndTheQuitQuestion) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        r.Switcher().RequestScene(kScreenGame);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame));
        CAdvScene& adv = *CGameSceneHost::GetCurrentHost()->GetAdvScene();
        CAdvSystemBar& bar = *adv.GetFrameBars().GetSystemBar();
        // Page B keeps the states of page A for its return.
        bar.SetButtonState(4, 2);
        bar.SetButtonState(7, 3);
        bar.SetPage(true);
        EXPECT_TRUE(bar.IsPageB());
        // On page B, button 0 is disabled and button 6 is hidden with alpha 0.
        EXPECT_EQ(bar.GetButton(0).GetState(), CButton::kDisabled);
        EXPECT_EQ(bar.GetButton(6).GetAlpha(), 0);
        bar.SetPage(false);
        EXPECT_TRUE(bar.GetButton(4).IsOn());
        EXPECT_EQ(bar.GetButton(7).GetState(), CButton::kDisabled);
        EXPECT_EQ(bar.GetButton(0).GetState(), CButton::kNormal);
        // Text speed cycles 0, 1, 2, 0.
        CSystemConfig& options = *r.Game().GetSystemConfig();
        options.SetSaved(CSystemConfig::kTextSpeed, 1);
        // Starting from speed 1, three clicks give 2, 0 and then 1 again.
        for (int expected : {2, 0, 1}) {
            bar.Update();  // arms the handlers
            bar.OnClick(6);
            EXPECT_EQ(options.GetSaved(CSystemConfig::kTextSpeed), expected);
        }
        // The skip button's press and its click switch the skip mode.
        bar.Update();
        bar.OnPress(4);
        // Game-state value 5 holds the skip mode: the press sets it, and the click that follows
        // clears it.
        EXPECT_EQ(r.Game().GetGameState()->GetValue(5), 1);
        bar.Update();
        bar.OnClick(4);
        EXPECT_EQ(r.Game().GetGameState()->GetValue(5), 0);
        // A second click in one frame is ignored.
        bar.Update();
        // The click on 8 takes effect and switches to page B; the click on 12 in the same frame is
        // dropped.
        bar.OnClick(8);
        bar.OnClick(12);
        EXPECT_TRUE(bar.IsPageB());
        bar.SetPage(false);
        // Quitting: "No" keeps playing, "Yes" goes to the title.
        GetHeadlessBackend()->ScriptMessageBox(IDNO);
        bar.Update();
        bar.OnClick(11);
        r.Frame(2);
        EXPECT_EQ(r.GetScreenId(), kScreenGame);
        GetHeadlessBackend()->ScriptMessageBox(IDYES);
        bar.Update();
        bar.OnClick(11);
        // Up to 60 frames are allowed for the move to the title screen.
        EXPECT_TRUE(r.WaitForScreen(kScreenTitle, 60));
    });
}

TEST(TextHistory, KeepsBoundedRecordsNewestFirst) {
    CTextHistory history;
    // Add returns the number of records now held.
    EXPECT_EQ(history.Add("one"), 1);
    EXPECT_EQ(history.Add(3, "two", "voice\\b.ogg", 2, 80), 2);
    std::int32_t speaker = -1;
    std::string text, voice;
    // Index 0 is the newest record.
    ASSERT_TRUE(history.Get(0, speaker, text, voice));
    EXPECT_EQ(speaker, 3);
    EXPECT_EQ(text, "two");
    EXPECT_EQ(voice, "voice\\b.ogg");
    TextHistoryRecord full;
    ASSERT_TRUE(history.GetFull(0, full));
    EXPECT_EQ(full.pan, 2);
    EXPECT_EQ(full.volume, 80);
    EXPECT_EQ(history.GetText(1), "one");
    // Indexes past the last record, and negative ones, return false.
    EXPECT_FALSE(history.Get(2, speaker, text, voice));
    EXPECT_FALSE(history.Get(-1, speaker, text, voice));
    // Over-long texts are cut to fit, never inside a double-byte character.
    std::string longText(254, 'a');
    longText += "\x82\xA0\x82\xA0";  // two double-byte characters
    history.Add(0, longText, std::string(100, 'v'));
    // The text is cut to exactly the 254 single bytes, so the double-byte pair is dropped whole
    // rather than split.
    EXPECT_EQ(history.GetText(0), std::string(254, 'a'));
    ASSERT_TRUE(history.GetFull(0, full));
    // The 100-byte voice path is cut to 63 bytes.
    EXPECT_EQ(full.GetVoice().size(), 63u);
    // Clear resets the position along with the records.
    history.SetPosition(5);
    history.Clear();
    EXPECT_EQ(history.GetCount(), 0);
    EXPECT_EQ(history.GetPosition(), 0);
}
