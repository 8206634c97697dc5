// The animation definition reader, the playback of the animated picture and
// its drawing, and the bonus slide panel's timeline.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/text_reader.h"
#include "game/parts/anime_object.h"
#include "game/parts/slide_panel.h"
#include "game/system_config.h"
#include "graphics/dib_surface.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"
#include "tools/datagen/anime_writer.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/sample_game.h"

namespace {

// Result of one read. complete holds what ReadAnimeDefinition returned, while def keeps whatever
// was gathered before the read stopped, so a test can check both.
struct Parsed {
    bool complete;
    AnimeDefinition def;
};

// Runs the definition reader over an in-memory text, with no file involved. The definition is
// returned even when the read stopped early.
Parsed Parse(const std::string& text) {
    CTextReader reader;
    reader.Assign(text.data(), text.size());
    Parsed p;
    p.complete = ReadAnimeDefinition(reader, p.def);
    return p;
}

// Writes a w x h picture of one solid colour as a 24-bit BMP into the runner's game folder, so
// animation files can refer to it. The tests later tell base from cell by reading these colours
// back.
void WriteBox(CGameRunner& r, const std::string& name, int w, int h, std::uint32_t colour) {
    CPicture p = CPicture::Make(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Set(x, y, colour);
    demo::WriteDataFile(r.Folder().GetPath(), name, CBmpWriter::Build(p));
}

// A 100 x 100 base with three 20 x 10 cells at (30, 40); begin 1:0 2:1,
// loop 3:0, exit 1:1.
constexpr std::uint32_t kBaseColour = 0x2040A0, kCellColours[3] = {0xE02020, 0x20E020, 0xE0E020};
// Builds the small animation described above. Each cell is a different solid colour at the same
// offset, so a pixel near (35, 45) from the base origin shows which cell, if any, is drawn. Each
// step list can be replaced per test, and the returned name is what LoadDefinition takes.
std::string WriteSmallAnime(CGameRunner& r, std::vector<CAnimeText::Step> begin = {{1, 0}, {2, 1}},
                            std::vector<CAnimeText::Step> loop = {{3, 0}},
                            std::vector<CAnimeText::Step> exit = {{1, 1}}) {
    WriteBox(r, "sc\\small.bmp", 100, 100, kBaseColour);
    CAnimeText a;
    a.base = "sc\\small.bmp";
    for (int i = 0; i < 3; ++i) {
        const std::string cell = "sc\\small_c" + std::to_string(i + 1) + ".bmp";
        WriteBox(r, cell, 20, 10, kCellColours[i]);
        a.cells.push_back({cell, 30, 40});
    }
    a.begin = std::move(begin);
    a.loop = std::move(loop);
    a.exit = std::move(exit);
    demo::WriteDataFile(r.Folder().GetPath(), "sc\\small_a1d.txt", a.Build());
    return "sc\\small_a1d.txt";
}

using Trace = std::vector<std::pair<int, int>>;  // (section, index) after each call; (-1, -1) stopped

// Turns the object's state into one trace entry: (-1, -1) once it stops, otherwise the playhead's
// section and its index within that section. The traces below show section 0 as begin, 1 as loop
// and 2 as exit.
std::pair<int, int> Where(const CAnimeObject& a) {
    if (!a.IsPlaying()) return {-1, -1};
    return {a.GetPlayhead().section, a.GetPlayhead().index};
}

}  // namespace

// Each case records how far the reader got. cells and counts (begin, loop, exit) keep what was
// read before the text broke off or went wrong. For example, "cut in the loop" keeps its one begin
// step and one loop step, giving {1, 1, 0}, and reports an incomplete read.
TEST(AnimeDefinition, TheReaderKeepsWhatCameBeforeAMissingOrBrokenLine) {
    const std::string head = "#base sc\\b.bmp\n#anime_obj\na.bmp, 1, 2\nb.bmp 3 4\n##\n";
    const std::string steps = "#begin_anime\n1 0\n2 5\n#loop_anime\n2,1\n#exit_anime\n1 9\n##\n";
    struct Case {
        const char* what;
        std::string text;
        bool complete;
        std::size_t cells;
        std::array<int, 3> counts;
    };
    // A name one character too long for the reader. In both the cell-name and base-name cases the
    // read stops with no cell kept.
    const std::string longName(261, 'x');
    const std::vector<Case> cases = {
        {"whole", head + steps, true, 2, {2, 1, 1}},
        {"comments and blank lines", "/ c\n\n" + head + "/ more\n" + steps, true, 2, {2, 1, 1}},
        {"empty", "", false, 0, {0, 0, 0}},
        {"no #base", "#anime_obj\n##\n", false, 0, {0, 0, 0}},
        {"no #anime_obj", "#base b.bmp\nx.bmp 1 1\n", false, 0, {0, 0, 0}},
        {"cut in the cells", "#base b.bmp\n#anime_obj\na.bmp 1 2\n", false, 1, {0, 0, 0}},
        {"ends after the cells", head, false, 2, {0, 0, 0}},
        {"cut in the loop", head + "#begin_anime\n1 0\n#loop_anime\n2 2\n", false, 2, {1, 1, 0}},
        {"no final ##", head + "#begin_anime\n#loop_anime\n#exit_anime\n1 1\n", false, 2, {0, 0, 1}},
        {"keyword out of place", head + "#begin_anime\n1 0\n#exit_anime\n1 0\n##\n", false, 2, {1, 0, 0}},
        {"empty sequences", head + "#begin_anime\n#loop_anime\n#exit_anime\n##\n", true, 2, {0, 0, 0}},
        {"overlong cell name", "#base b.bmp\n#anime_obj\n" + longName + " 1 1\n##\n", false, 0, {0, 0, 0}},
        {"overlong base name", "#base " + longName + "\n", false, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.text);
        EXPECT_EQ(p.complete, c.complete) << c.what;
        EXPECT_EQ(p.def.cells.size(), c.cells) << c.what;
        EXPECT_EQ(p.def.counts, c.counts) << c.what;
    }
    // All three sequences share one steps list in file order, so steps[1] is the second begin step
    // "2 5", with duration 5. Fields may be split by spaces or commas, as "a.bmp, 1, 2" and "2,1"
    // show.
    const Parsed whole = Parse(head + steps);
    EXPECT_EQ(whole.def.base, "sc\\b.bmp");
    EXPECT_EQ(whole.def.cells[1].file, "b.bmp");
    EXPECT_EQ(whole.def.cells[0].y, 2);
    EXPECT_EQ(whole.def.steps[1].duration, 5);
}

// Out-of-range values in one text. An x offset past the limit is held to kMaxOffset, but y -7 is
// kept. Duration -5 becomes 0 and 999999 becomes kMaxDuration. Cell 7 stays 7 although only one
// cell exists, and "x y" reads as cell 0. The loop then adds kMaxSteps + 10 lines, which fills the
// shared step list to kMaxSteps and makes the read incomplete.
TEST(AnimeDefinition, CellNumbersAreKeptDurationsHeldToTheirRangeAndListsCapped) {
    std::string text = "#base b.bmp\n#anime_obj\na.bmp 99999999999 -7\n##\n#begin_anime\n0 -5\n7 999999\nx y\n";
    text += "#loop_anime\n";
    for (std::size_t i = 0; i < AnimeDefinition::kMaxSteps + 10; ++i) text += "1 1\n";
    text += "#exit_anime\n##\n";
    const Parsed p = Parse(text);
    EXPECT_FALSE(p.complete);  // too many steps
    EXPECT_EQ(p.def.steps.size(), AnimeDefinition::kMaxSteps);
    EXPECT_EQ(p.def.cells[0].x, AnimeDefinition::kMaxOffset);
    EXPECT_EQ(p.def.cells[0].y, -7);
    EXPECT_EQ(p.def.steps[0].cell, 0);
    EXPECT_EQ(p.def.steps[0].duration, 0);
    EXPECT_EQ(p.def.steps[1].cell, 7);
    EXPECT_EQ(p.def.steps[1].duration, AnimeDefinition::kMaxDuration);
    EXPECT_EQ(p.def.steps[2].cell, 0);  // not a number: 0
}

// The traces fit a rule where each step lasts its duration + 1 ticks and each Update advances the
// playhead by speed ticks. At speed 1, the begin steps 1:0 and 2:1 take 1 and 2 ticks, the loop
// step 1 tick and the exit step 2 ticks. So mode 1 reaches the loop at tick 3, the exit at ticks 4
// and 5, and stops at tick 6. At speed 2 the reads fall on ticks 0, 2, 4 and 6, so the loop step
// at tick 3 is never seen.
TEST(AnimeObject, ModesWalkTheSequencesStepByStep) {
    struct Case {
        int mode, speed;
        Trace trace;  // after Play, then after each Update
    };
    const std::vector<Case> cases = {
        // begin 1:0 (1 step) 2:1 (2 steps), loop 3:0, exit 1:1 (2 steps).
        {1, 1, {{0, 0}, {0, 1}, {0, 1}, {1, 0}, {2, 0}, {2, 0}, {-1, -1}, {-1, -1}}},
        {2, 1, {{0, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}},
        {3, 1, {{0, 0}, {0, 1}, {0, 1}, {1, 0}, {2, 0}, {2, 0}, {-1, -1}}},
        {1, 2, {{0, 0}, {0, 1}, {2, 0}, {-1, -1}}},
        {2, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {1, 0}}},
        {3, 2, {{0, 0}, {0, 1}, {2, 0}, {-1, -1}}},
        {1, 0, {{0, 0}, {0, 0}, {0, 0}}},  // 0 steps per frame holds still
    };
    CGameRunner runner;
    runner.Run([&](CGameRunner& r) {
        r.Frame(1);
        const std::string name = WriteSmallAnime(r);
        // A fresh object for each case, so no playhead or speed carries over from the previous
        // case.
        for (const Case& c : cases) {
            CAnimeObject a;
            ASSERT_TRUE(a.LoadDefinition(name));
            a.SetSpeed(c.speed);
            EXPECT_EQ(a.GetSpeed(), c.speed);
            a.Play(c.mode);
            Trace seen{Where(a)};
            // The first trace entry is the state right after Play, so Update runs one time fewer
            // than the trace has entries.
            for (std::size_t i = 1; i < c.trace.size(); ++i) {
                a.Update();
                seen.push_back(Where(a));
            }
            EXPECT_EQ(seen, c.trace) << "mode " << c.mode << " speed " << c.speed;
        }
        // Mode 3 while looping plays out the loop and the exit.
        CAnimeObject a;
        ASSERT_TRUE(a.LoadDefinition(name));
        a.SetSpeed(1);
        a.SetPlayMode(2);
        // Ten updates in mode 2 leave the playhead on the loop step, because mode 2 never moves to
        // the exit.
        for (int i = 0; i < 10; ++i) a.Update();
        a.SetPlayMode(3);  // runs one step: the loop has ended
        EXPECT_EQ(Where(a), (std::pair{2, 0}));
        // The exit step 1:1 lasts two ticks: the first Update stays on (2, 0) and the second stops
        // playback.
        a.Update();
        a.Update();
        EXPECT_FALSE(a.IsPlaying());
        a.Play(0);
        EXPECT_EQ(Where(a), (std::pair{-1, -1}));
    });
}

// Three definitions are loaded in turn into one object, and each load replaces the sequences of
// the one before.
TEST(AnimeObject, EmptySequencesAndEmptyLoopsHoldStill) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        CAnimeObject a;
        a.SetSpeed(1);
        // With all three sequences empty, Play(1) has nothing to show and playback does not start.
        ASSERT_TRUE(a.LoadDefinition(WriteSmallAnime(r, {}, {}, {})));
        a.Play(1);
        EXPECT_FALSE(a.IsPlaying());
        ASSERT_TRUE(a.LoadDefinition(WriteSmallAnime(r, {{1, 0}}, {}, {{2, 0}})));
        a.Play(2);  // begin, then nothing to loop: it stays
        for (int i = 0; i < 5; ++i) a.Update();
        EXPECT_TRUE(a.IsPlaying());
        // The only begin step names cell 1, which GetCurrentCell reports as 0.
        EXPECT_EQ(a.GetCurrentCell(), 0);
        ASSERT_TRUE(a.LoadDefinition(WriteSmallAnime(r, {}, {}, {{2, 0}})));
        a.Play(1);  // empty begin and loop are skipped
        EXPECT_EQ(Where(a), (std::pair{2, 0}));
    });
}

// Position (200, 100) plus the cell offset (30, 40) puts a 20 x 10 cell at x 230..249, y 140..149,
// and the 100 x 100 base at x 200..299, y 100..199. The probes sit just inside and just outside
// these edges.
TEST(AnimeObject, TheCurrentCellReplacesItsRectangleOfTheBase) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        CDIBSurface target;
        ASSERT_TRUE(target.Create(nullptr, 640, 480, false, true, 32));
        CAnimeObject a;
        // Before any definition is loaded the alpha reads 0. A complete load sets it to 256.
        EXPECT_EQ(a.GetAlpha(), 0);
        ASSERT_TRUE(a.LoadDefinition(WriteSmallAnime(r, {{2, 5}}, {{7, 0}}, {})));  // cell 7 does not exist
        EXPECT_EQ(a.GetAlpha(), 256);
        int w = 0, h = 0;
        a.GetSize(w, h);
        EXPECT_EQ(w, 100);
        a.SetPosition(200, 100);
        auto draw = [&] {
            target.Fill(0);
            a.DrawAll(&target);
        };
        draw();  // stopped: the base alone
        EXPECT_EQ(pictures::GetRgb(target, 235, 145), kBaseColour);
        a.SetSpeed(1);
        // Play(2) starts on the begin step 2:5, so the second cell's colour fills the cell
        // rectangle and the base shows everywhere else.
        a.Play(2);
        draw();
        EXPECT_EQ(pictures::GetRgb(target, 235, 145), kCellColours[1]);
        EXPECT_EQ(pictures::GetRgb(target, 229, 145), kBaseColour);
        EXPECT_EQ(pictures::GetRgb(target, 250, 150), kBaseColour);
        EXPECT_EQ(pictures::GetRgb(target, 299, 199), kBaseColour);
        EXPECT_EQ(pictures::GetRgb(target, 300, 199), 0u);
        // The cell's area is marked for redrawing as the steps change.
        a.Draw(&target, 0, 0, 640, 480);
        EXPECT_EQ(a.GetDirtyRectCount(), 0);
        // Step 2:5 lasts six ticks, so six updates at speed 1 move onto the loop step, which names
        // cell 7. The cell area becomes dirty, and since there is no such cell only the base is
        // drawn.
        for (int i = 0; i < 6; ++i) a.Update();  // into the loop: a missing cell
        EXPECT_GT(a.GetDirtyRectCount(), 0);
        draw();
        EXPECT_EQ(pictures::GetRgb(target, 235, 145), kBaseColour);  // the base alone
        // Picture animations turned off: the base only, even while playing.
        ASSERT_TRUE(a.LoadDefinition(WriteSmallAnime(r)));
        a.SetPosition(200, 100);
        a.Play(2);
        // The setting takes effect on the next draw. Turning it off hides the cell of a playing
        // animation, and turning it back on shows the first begin step's cell again without a new
        // Play.
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kPictureAnimations, 0);
        draw();
        EXPECT_EQ(pictures::GetRgb(target, 235, 145), kBaseColour);
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kPictureAnimations, 1);
        draw();
        EXPECT_EQ(pictures::GetRgb(target, 235, 145), kCellColours[0]);
        pictures::SaveBmp(target, pictures::GetPictureDir() + "/anime_object_cell1.bmp");
        // Half alpha blends, 0 draws nothing.
        a.SetAlpha(128);
        draw();
        EXPECT_NE(pictures::GetRgb(target, 210, 110), kBaseColour);
        EXPECT_NE(pictures::GetRgb(target, 210, 110), 0u);
        a.SetAlpha(0);
        draw();
        EXPECT_EQ(pictures::GetRgb(target, 210, 110), 0u);
    });
}

// The text ends after the cell block, so LoadDefinition reports failure. The base is still loaded
// (width 50), but the alpha stays 0, so nothing shows.
TEST(AnimeObject, ADefinitionCutShortKeepsItsPicturesButStaysInvisible) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        WriteBox(r, "sc\\cut.bmp", 50, 50, kBaseColour);
        WriteBox(r, "sc\\cut_c1.bmp", 10, 10, kCellColours[0]);
        r.Folder().WriteFile("sc/cut_a1d.txt", "#base sc\\cut.bmp\r\n#anime_obj\r\nsc\\cut_c1.bmp 5 5\r\n##\r\n");
        CAnimeObject a;
        EXPECT_FALSE(a.LoadDefinition("sc\\cut_a1d.txt"));
        int w = 0, h = 0;
        a.GetSize(w, h);
        EXPECT_EQ(w, 50);
        EXPECT_EQ(a.GetAlpha(), 0);
        // A file that does not open leaves nothing to draw, even at full alpha.
        CAnimeObject shown;
        ASSERT_TRUE(shown.LoadDefinition(WriteSmallAnime(r)));
        // A failed open keeps the alpha of the earlier load but loses its pictures. The size then
        // reads 0, drawing leaves the black fill, and Play does not start.
        EXPECT_FALSE(shown.LoadDefinition("sc\\missing.txt"));
        EXPECT_EQ(shown.GetAlpha(), 256);
        shown.GetSize(w, h);
        EXPECT_EQ(w, 0);
        CDIBSurface target;
        ASSERT_TRUE(target.Create(nullptr, 640, 480, false, true, 32));
        target.Fill(0);
        shown.DrawAll(&target);
        EXPECT_EQ(pictures::GetRgb(target, 50, 50), 0u);
        shown.Play(1);
        EXPECT_FALSE(shown.IsPlaying());
        // Hit testing uses the first cell, strictly inside.
        CAnimeObject b;
        ASSERT_TRUE(b.LoadDefinition(WriteSmallAnime(r)));
        // At (10, 10), the first cell's offset (30, 40) gives the rectangle 40..60 x 50..60. A
        // point hits only with both coordinates strictly between those bounds, so x 40, x 60 and y
        // 50 miss.
        b.SetPosition(10, 10);  // cell 1 covers 40..60 x 50..60
        EXPECT_TRUE(b.HitTest(41, 51));
        EXPECT_TRUE(b.HitTest(59, 59));
        EXPECT_FALSE(b.HitTest(40, 55));
        EXPECT_FALSE(b.HitTest(50, 50));
        EXPECT_FALSE(b.HitTest(60, 55));
        EXPECT_FALSE(b.HitTest(15, 15));  // the base itself does not count
        // After Unload nothing hits and the size reads 0.
        b.Unload();
        EXPECT_FALSE(b.HitTest(41, 51));
        b.GetSize(w, h);
        EXPECT_EQ(w, 0);
    });
}

// Plays the sample game's own animation once through in mode 1 at speed 1. The cap of 100 keeps
// the loop finite if playback never stops.
TEST(AnimeObject, TheSampleAnimationPlays) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        CAnimeObject a;
        ASSERT_TRUE(a.LoadDefinition(demo::kDemoAnime));
        a.SetSpeed(1);
        a.Play(1);
        // The state right after Play counts as the first frame.
        int frames = 1;
        while (a.IsPlaying() && frames < 100) {
            a.Update();
            ++frames;
        }
        EXPECT_EQ(frames, 5 + 7 + 7 + 5 + 1);  // begin, loop, exit, and the stop
    });
}

// frames[p] counts the loop turns that began in phase p, read before each Update, so the six
// totals are the phase lengths. Together they come to 42 updates before IsOpen turns false.
TEST(SlidePanel, ItOpensSlidesFlashesRestsLeavesAndClosesIn6_8_5_9_8_6Frames) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        CSlidePanel panel;
        EXPECT_FALSE(panel.IsOpen());
        panel.Open();
        ASSERT_TRUE(panel.IsOpen());
        int bandW = 0, bandH = 0;
        panel.GetBand().GetImageSize(bandW, bandH);
        ASSERT_GT(bandH, 0);
        RECT dest;
        panel.GetBand().GetDestRect(dest);
        // The band opens from its middle: its top starts half the band height below kBandTop.
        // After the six roll-open updates it spans the full kBandTop..kBandTop + bandH.
        EXPECT_EQ(dest.top, CSlidePanel::kBandTop + bandH / 2);
        int frames[6] = {};
        int updates = 0;
        bool flashed = false;
        while (panel.IsOpen() && updates < 100) {
            ++frames[panel.GetPhase()];
            panel.Update();
            ++updates;
            if (updates == 3) panel.Open();  // ignored while running
            // The flash is read right after each Update and must reach full alpha 256 at some
            // point during phase 2.
            if (panel.GetPhase() == 2 && panel.GetFlash().GetAlpha() == 256) flashed = true;
            if (updates == 6) {
                panel.GetBand().GetDestRect(dest);
                EXPECT_EQ(dest.top, CSlidePanel::kBandTop);
                EXPECT_EQ(dest.bottom, CSlidePanel::kBandTop + bandH);
            }
        }
        EXPECT_EQ(std::vector<int>(frames, frames + 6), (std::vector<int>{6, 8, 5, 9, 8, 6}));
        EXPECT_TRUE(flashed);
        // Closed, it starts again from the roll-open.
        panel.Open();
        EXPECT_TRUE(panel.IsOpen());
        EXPECT_EQ(panel.GetPhase(), 0);
        // 18 updates run past the 6 roll-open and 8 slide frames, so drawing puts pixels on screen
        // at (200, 420).
        for (int i = 0; i < 18; ++i) panel.Update();
        CDIBSurface target;
        ASSERT_TRUE(target.Create(nullptr, 640, 480, false, true, 32));
        target.Fill(0);
        panel.DrawAll(&target);
        EXPECT_NE(pictures::GetRgb(target, 200, 420), 0u);
        pictures::SaveBmp(target, pictures::GetPictureDir() + "/slide_panel_resting.bmp");
    });
}
