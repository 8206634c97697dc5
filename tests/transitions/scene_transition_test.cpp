// Effects with begin and end listeners run through the real scene manager: the
// listeners come from the effect table, the frames from the manager's tween.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/scene_kit.h"
#include "tests/support/scene_runner.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/bmp_writer.h"
#include "transitions/strip_overlay_effect.h"
#include "transitions/trail_push_right_effect.h"

namespace {

// Scene 1 is filled with this colour and scene 2 with kBlue, so row samples tell the old scene
// from the new.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The 640 x 480 back buffer's colours at a row: 'r' or 'b' within a few steps of
// red or blue (the push's trails fade slowly, and the 16-bit blend settles a
// little short of the colour), else '?'.
std::string Colours(CSurface& back, int y, int step) {
    // A channel passes within 24 of the wanted value. For example, red stored at 16 bits and read
    // back as 0xF80000 is 7 short in red and still counts as 'r'.
    auto near = [](std::uint32_t c, std::uint32_t want) {
        for (int shift : {0, 8, 16}) {
            const int d = static_cast<int>((c >> shift) & 255) - static_cast<int>((want >> shift) & 255);
            if (d < -24 || d > 24) return false;
        }
        return true;
    };
    std::string r;
    // A step of 64 gives 10 samples and a step of 8 gives 80, which are the lengths of the
    // expected strings.
    for (int x = 0; x < 640; x += step) {
        const auto c = pictures::GetRgb(back, x, y);
        r += near(c, 0xFF0000u) ? 'r' : near(c, 0x0000FFu) ? 'b' : '?';
    }
    return r;
}

}  // namespace

TEST(SceneTransition, PushesAndTheStripRunFromTheirListenersToTheNewScene) {
    // Each depth and effect pair gets its own temporary folder and a reset headless display, so
    // nothing from the previous pair carries over.
    for (int depth : {32, 16}) {
        for (int effect : {36, 38}) {
            SCOPED_TRACE(std::to_string(effect) + " at " + std::to_string(depth));
            CTempFolder data;
            // The strip picture is green in its upper 15 rows and white in its lower 15. It is
            // written to the path the strip effect reads its picture from.
            CPicture strip = CPicture::Make(90, 30, 24);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 90; ++x) strip.Set(x, y, y < 15 ? 0x00FF00 : 0xFFFFFF);
            const Bytes bytes = CBmpWriter::Build(strip);
            data.WriteFile("obj/b_000_002.bmp", std::string(bytes.begin(), bytes.end()));
            ResetHeadlessDisplay();
            Headless().SetDesktopDepth(depth);
            CTestApp app([&](CTestApp& a) {
                CLogSceneFactory factory;
                factory.m_Fill[1] = kRed;
                factory.m_Fill[2] = kBlue;
                CSceneRunner runner(a, &factory);
                CSurface& back = *runner.GetBackBuffer();
                runner.GetSwitcher().RequestScene(1);
                // After two frames the request for scene 1 has taken effect, and row 200 is red
                // across the screen.
                runner.Frame(2);
                EXPECT_EQ(Colours(back, 200, 64), std::string(10, 'r'));

                ASSERT_TRUE(runner.GetManager().StartTransition(effect, 20));
                runner.GetSwitcher().RequestScene(2);
                // Requesting scene 2 ran the chosen effect's begin listener, so only that effect's
                // resource exists: effect 36's work image or effect 38's strip.
                EXPECT_EQ(CTrailPushRightEffect::GetInstance().GetWork().IsValid(), effect == 36);
                EXPECT_EQ(CStripOverlayEffect::GetInstance().GetStrip() != nullptr, effect == 38);
                runner.Frame(10);
                if (effect == 36) {
                    const std::string mid = Colours(back, 310, 8);
                    EXPECT_NE(mid.find('b'), std::string::npos) << mid;
                    EXPECT_NE(mid.find('r'), std::string::npos) << mid;
                } else {
                    // The strip's white lower half crosses row 320.
                    int white = 0;
                    for (int x = 0; x < 640; ++x) {
                        const auto c = pictures::GetRgb(back, x, 320);
                        // 0xF8FCF8 is white after a 16-bit 5-6-5 round trip, so the count works at
                        // both depths.
                        white += c == 0xFFFFFFu || c == 0xF8FCF8u;
                    }
                    EXPECT_EQ(white, 30);
                }
                runner.SaveFrame("scene_effect" + std::to_string(effect) + "_" + std::to_string(depth) + "_mid");

                // After these further frames the transition has finished. Its end listener must
                // have released the work image or the strip, and the screen must show only scene
                // 2.
                runner.Frame(14);
                EXPECT_FALSE(runner.GetManager().IsTransitionRunning());
                EXPECT_EQ(Colours(back, 310, 8), std::string(80, 'b'));
                EXPECT_FALSE(CTrailPushRightEffect::GetInstance().GetWork().IsValid());
                EXPECT_EQ(CStripOverlayEffect::GetInstance().GetStrip(), nullptr);
            });
            app.Run();
        }
    }
}
