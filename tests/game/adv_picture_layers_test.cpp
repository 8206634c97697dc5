/*
 * Tests the picture-layer stack of the adventure scene, each inside a CGameRunner whose data
 * folder gets solid-colour BMPs from WriteSolid. Layer requests from SetLayer, SetPlacedLayer,
 * ClearLayer and RemovePlacedLayer stay pending until ApplyWithTransition takes them up, and the
 * result is read back as pixels of a 640x480 Target. The tests cover which requests are refused,
 * which effect numbers show at once and which blend, centring on layers one to three, the drawing
 * order of placed layers, pictures that carry a movie, and the picture-animations option.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/adv_picture_layers.h"
#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "game/system_config.h"
#include "graphics/surface.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/movie_writer.h"

namespace {

// A solid picture written into the runner's data folder.
void WriteSolid(CGameRunner& r, const std::string& name, int w, int h, unsigned colour) {
    // The picture is 24-bit, and every pixel is set to the one colour, so any sampled point shows
    // that colour.
    CPicture p = CPicture::Make(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Set(x, y, colour);
    const Bytes bytes = CBmpWriter::Build(p);
    // Layers are named with backslashes, but the file goes to the host folder under a
    // forward-slash path, so "bg\\red.bmp" is stored as "bg/red.bmp".
    std::string host = name;
    for (char& c : host)
        if (c == '\\') c = '/';
    r.Folder().WriteFile(host, std::string(bytes.begin(), bytes.end()));
}

// A screen-sized target to draw the layers into.
struct Target {
    Target() { surface.Create(nullptr, 640, 480, false, true, 0); }
    std::uint32_t At(int x, int y) { return pictures::GetRgb(surface, x, y); }
    CSurface surface;
};

// Draws the part over the whole screen.
std::uint32_t DrawnAt(CAdvPictureLayers& layers, Target& t, int x, int y) {
    // Grey differs from every colour the tests expect, so a black or coloured result must come
    // from the layers rather than from an earlier draw.
    t.surface.Fill(0x808080);
    layers.Draw(&t.surface, 0, 0, 640, 480);
    return t.At(x, y);
}

}  // namespace

TEST(AdvPictureLayers, RequestsWaitForTheTransitionAndTheLastOneWins) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        WriteSolid(r, "bg\\red.bmp", 640, 480, 0xFF0000);
        WriteSolid(r, "bg\\blue.bmp", 640, 480, 0x0000FF);
        CAdvPictureLayers layers;
        Target t;
        // Nothing shows before the transition: the black backdrop.
        ASSERT_TRUE(layers.SetLayer(0, "bg\\red.bmp"));
        EXPECT_EQ(DrawnAt(layers, t, 10, 10), 0x000000u);
        // Set then clear before applying leaves the layer clear.
        layers.ClearLayer(0);
        layers.ApplyWithTransition(0, 0);
        EXPECT_FALSE(layers.IsLayerUsed(0));
        EXPECT_EQ(DrawnAt(layers, t, 10, 10), 0x000000u);
        // Two sets keep only the second name.
        layers.SetLayer(0, "bg\\red.bmp");
        layers.SetLayer(0, "bg\\blue.bmp");
        // Effect 1 shows at once even with 30 frames, so no Update is needed before drawing.
        layers.ApplyWithTransition(1, 30);
        EXPECT_FALSE(layers.IsTransitionRunning());
        EXPECT_EQ(DrawnAt(layers, t, 10, 10), 0x0000FFu);
        // Bad indexes and over-long names are refused and change nothing.
        EXPECT_FALSE(layers.SetLayer(4, "bg\\red.bmp"));
        EXPECT_FALSE(layers.SetLayer(-1, "bg\\red.bmp"));
        EXPECT_FALSE(layers.SetPlacedLayer(10, "bg\\red.bmp", 0, 0));
        // The name limit lies between these two lengths: 260 characters are refused and 259 are
        // taken.
        EXPECT_FALSE(layers.SetLayer(0, std::string(260, 'a')));
        EXPECT_TRUE(layers.SetLayer(0, std::string(259, 'a')));
        layers.ClearLayer(0);
        // The 259-character request was replaced by the clear, so a later request on the same
        // layer overrides an earlier one.
        EXPECT_EQ(layers.GetPendingRequest(0), CAdvPictureLayers::kClear);
    });
}

TEST(AdvPictureLayers, EffectsZeroAndOneShowAtOnceAndOthersBlendOverTheirFrames) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        WriteSolid(r, "bg\\red.bmp", 640, 480, 0xFF0000);
        struct Case {
            int effect, frames;
            bool running;
        };
        // Only effect 2 runs a transition; 0 and 1 show at once, and 39 and -5 are handled the
        // same way.
        for (const Case& c : {Case{1, 30, false}, Case{0, 30, false}, Case{2, 30, true}, Case{39, 30, false},
                              Case{-5, 30, false}}) {
            CAdvPictureLayers layers;
            layers.SetLayer(0, "bg\\red.bmp");
            layers.ApplyWithTransition(c.effect, c.frames);
            EXPECT_EQ(layers.IsTransitionRunning(), c.running) << c.effect;
            if (!c.running) continue;
            Target t;
            int updates = 0;
            // Progress is counted up to 256; the cap of 100 updates ends the loop if the
            // transition never finishes.
            while (layers.GetTransition().GetProgress() < 256 && updates < 100) {
                layers.Update();
                layers.Draw(&t.surface, 0, 0, 640, 480);
                ++updates;
                // Halfway through the 30 frames the transition is still running.
                if (updates == 15) {
                    EXPECT_TRUE(layers.IsTransitionRunning());
                }
            }
            // 30 frames take 30 or 31 updates, depending on whether the update that reaches 256 is
            // counted.
            EXPECT_GE(updates, 30) << c.effect;
            EXPECT_LE(updates, 31) << c.effect;
        }
    });
}

TEST(AdvPictureLayers, CentresPicturesOnLayersOneToThree) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        WriteSolid(r, "sc\\w400.bmp", 400, 480, 0x00FF00);
        WriteSolid(r, "sc\\w641.bmp", 641, 20, 0x00FF00);
        CAdvPictureLayers layers;
        struct Case {
            int layer;
            const char* name;
            int x;
        };
        // A 400-wide picture sits at 120 on layer 1 ((640-400)/2), at 0 on layer 2 and at 240 on
        // layer 3 (640-400). A 641-wide picture on layer 1 gives -1, and layer 0 stays at 0.
        for (const Case& c : {Case{1, "sc\\w400.bmp", 120}, Case{2, "sc\\w400.bmp", 0}, Case{3, "sc\\w400.bmp", 240},
                              Case{1, "sc\\w641.bmp", -1}, Case{0, "sc\\w400.bmp", 0}}) {
            // SetLayerNow shows the picture without a call to ApplyWithTransition.
            layers.SetLayerNow(c.layer, c.name);
            // The 99s reveal a GetPosition that leaves x or y unwritten.
            int x = 99, y = 99;
            layers.GetFrame(c.layer).GetPosition(x, y);
            EXPECT_EQ(x, c.x) << c.layer << " " << c.name;
            EXPECT_EQ(y, 0);
        }
    });
}

TEST(AdvPictureLayers, DrawsPlacedLayersAroundThePictureLayersByIndex) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        WriteSolid(r, "bg\\grey.bmp", 640, 480, 0x404040);
        WriteSolid(r, "obj\\red.bmp", 100, 100, 0xFF0000);
        WriteSolid(r, "sc\\green.bmp", 400, 480, 0x00C000);
        WriteSolid(r, "obj\\blue.bmp", 50, 50, 0x0000FF);
        WriteSolid(r, "obj\\white.bmp", 20, 20, 0xFFFFFF);
        WriteSolid(r, "obj\\yellow.bmp", 20, 20, 0xFFFF00);
        CAdvPictureLayers layers;
        layers.SetLayer(0, "bg\\grey.bmp");
        layers.SetPlacedLayer(5, "obj\\red.bmp", 100, 100);   // behind the picture layers
        layers.SetLayer(1, "sc\\green.bmp");                 // x 120 to 520
        layers.SetPlacedLayer(4, "obj\\blue.bmp", 130, 130);  // in front of them
        layers.SetPlacedLayer(0, "obj\\white.bmp", 140, 140);  // in front of placed 4
        layers.SetPlacedLayer(3, "obj\\yellow.bmp", 145, 145); // behind placed 0
        layers.ApplyWithTransition(0, 0);
        Target t;
        EXPECT_EQ(DrawnAt(layers, t, 10, 10), 0x404040u);
        // Green covers x 120 to 520, so red placed layer 5 is visible only at x below 120, and
        // green hides it at (125,190). Blue (130 to 180) is over green, white (140 to 160) is over
        // blue, and yellow (145 to 165) shows only outside the white square, as at (162,162).
        EXPECT_EQ(DrawnAt(layers, t, 105, 150), 0xFF0000u);
        EXPECT_EQ(DrawnAt(layers, t, 125, 190), 0x00C000u);
        EXPECT_EQ(DrawnAt(layers, t, 135, 135), 0x0000FFu);
        EXPECT_EQ(DrawnAt(layers, t, 150, 150), 0xFFFFFFu);
        EXPECT_EQ(DrawnAt(layers, t, 162, 162), 0xFFFF00u);
        // Removing placed layer 0 shows placed layer 3 where they overlap.
        layers.RemovePlacedLayer(0);
        // A removal is also only a request; it needs this apply before it is drawn.
        layers.ApplyWithTransition(0, 0);
        EXPECT_EQ(DrawnAt(layers, t, 150, 150), 0xFFFF00u);
    });
}

TEST(AdvPictureLayers, APictureWithALoopingMovieOpensTheMovieWithoutItsMark) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        WriteSolid(r, "bg\\still.bmp", 640, 480, 0x123456);
        CMovieSpec spec;
        spec.container = EMovieContainer::Asf;
        spec.frames = 10;
        spec.audio = false;
        // The writer is given a path under mov, so the folder is created first.
        std::filesystem::create_directories(r.Folder().GetPath() + "/mov");
        ASSERT_TRUE(CMovieWriter::Write(r.Folder().GetPath() + "/mov/x.wmv", spec));
        CAdvPictureLayers layers;
        // The still picture comes before the '@' and the movie after it; the trailing '%' is the
        // mark that makes the movie loop.
        layers.SetLayer(0, "bg\\still.bmp@mov\\x.wmv%");
        layers.ApplyWithTransition(0, 0);
        EXPECT_EQ(layers.GetLayerKind(0), CAdvPictureLayers::kWithMovie);
        EXPECT_TRUE(layers.GetMovieLayer().IsLooping());
        EXPECT_TRUE(layers.GetMovieLayer().GetMovie().IsOpen());
        // Movies are off by default (options value 49): only the still shows.
        Target t;
        EXPECT_EQ(DrawnAt(layers, t, 320, 240), 0x123456u);
        // A picture with a movie never animates nor is hit, but takes a value.
        EXPECT_FALSE(layers.IsLayerAnimating(0));
        EXPECT_FALSE(layers.HitTestLayer(0, 10, 10));
        // At its end a looping movie starts again.
        CDShowMovie& movie = layers.GetMovieLayer().GetMovie();
        // Moving the headless clock on by 3000 puts the ten-frame movie at or past its end, as the
        // ASSERT below checks.
        GetHeadlessBackend()->AdvanceClock(3000);
        ASSERT_LE(movie.GetDuration(), movie.GetPosition());
        layers.UpdateMovie();
        EXPECT_LT(movie.GetPosition(), movie.GetDuration());
        // Without the mark the movie plays once.
        layers.SetLayer(0, "bg\\still.bmp@mov\\x.wmv");
        layers.ApplyWithTransition(0, 0);
        // The same picture and movie without '%' reopen with looping off.
        EXPECT_FALSE(layers.GetMovieLayer().IsLooping());
    });
}

TEST(AdvPictureLayers, PictureAnimationsOffHoldModeAndValueAtZero) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost host(20);
        host.SetGame(&r.Game());
        CAdvScene& adv = *host.GetAdvScene();
        adv.Start(nullptr);
        CAdvPictureLayers& layers = adv.GetPictureLayers();
        // With the picture-animations option at 0, both the value and the mode requests are
        // dropped, and both stay 0.
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kPictureAnimations, 0);
        layers.SetLayerValue(0, 5);
        layers.SetLayerMode(0, 2);
        EXPECT_EQ(layers.GetStoredValue(0), 0);
        EXPECT_EQ(layers.GetLayerMode(0), 0);
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kPictureAnimations, 1);
        // Once the option is 1, the same value request is stored.
        layers.SetLayerValue(0, 5);
        EXPECT_EQ(layers.GetStoredValue(0), 5);
        // End pairs with the Start above, so the scene does not stay running after the test.
        adv.End(nullptr);
    });
}
