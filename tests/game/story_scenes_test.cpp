/*
 * Drives the calendar of days left, the choice list and the movie scene of the demo story inside a
 * game scene host, taking expected colours and names from the story data. Each test enters the
 * host with training_kit helpers, sets game-state values, opens a scene by its type and advances
 * frames with CGameRunner. It then reads back-buffer pixels, game-state values, channel volumes,
 * the frame rate and the cursor frame. A scene finishes by asking the host for kGameSceneFlow,
 * which the host takes over the following frames. Some cases build a scene by hand and call Start,
 * Draw, Update and End directly, to see a decision made before any frame runs.
 */
#include "tools/datagen/demo/story_scenes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/direct_sound.h"
#include "engine/frame_limiter.h"
#include "engine/sound_manager.h"
#include "game/adv_scene.h"
#include "game/choice_list_scene.h"
#include "game/day_count_scene.h"
#include "game/movie_scene.h"
#include "game/system_config.h"
#include "game/text_history.h"
#include "graphics/am_stream_movie.h"
#include "graphics/mouse_cursor.h"
#include "graphics/surface.h"
#include "tests/game/training_kit.h"
#include "tests/support/surface_pictures.h"
#include "tools/datagen/movie_writer.h"

using namespace training_kit;
namespace story = demo::story;

namespace {

// Colours on a 16-bit display keep only the top bits of each channel.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 12) {
    // Each of the three 8-bit channels must lie within tolerance of the other colour's channel.
    // The movie test widens the tolerance to 24.
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(d) > tolerance) return false;
    }
    return true;
}

std::uint32_t Pixel(CGameRunner& r, int x, int y) { return pictures::GetRgb(BackBuffer(r), x, y); }

// Returns the frame limiter's rate cut to an int; in the tests below it is 45 during a movie and
// 30 otherwise.
int Fps(CGameRunner& r) { return static_cast<int>(r.Game().GetFrameLimiter()->GetFps()); }

// Waits up to limit frames for the host's current scene to become the flow.
bool BackInFlow(CGameRunner& r, CGameSceneHost* host, int limit = 3) {
    return r.FrameUntil([&] { return host->GetCurrentType() == kGameSceneFlow; }, limit);
}

// Formats the story's choice name pattern with k into a 32-byte buffer; snprintf cuts any longer
// result.
std::string ChoiceName(int k) {
    char name[32];
    std::snprintf(name, sizeof name, story::kChoicePattern, k);
    return name;
}

// Writes the given texts from kFirstSlot onward, then the entry count, then -1 as the result, so a
// test can tell whether the scene wrote a result. Slots past the given texts keep what they held
// before.
void SetChoices(CGameRunner& r, int count, std::initializer_list<const char*> slots) {
    CGameState& state = *r.Game().GetGameState();
    int k = 0;
    for (const char* s : slots) state.SetText(CChoiceListScene::kFirstSlot + k++, s);
    state.SetValue(CChoiceListScene::kCountValue, count);
    state.SetValue(CChoiceListScene::kResultValue, -1);
}

// Centre of the calendar cell of past day i on screen (the calendar stands at
// (16, 8)).
int CellX(int i) { return 16 + CDayCountScene::StampX(i) + 16; }
int CellY(int i) { return 8 + CDayCountScene::StampY(i) + 16; }

}  // namespace

TEST(DayCount, StampsThePastDaysAndShowsTheDaysLeft) {
    struct Case {
        int day;
        int tens, units;
    };
    // The days left are 31 minus the day, split into digits. Day 17 leaves 14 (tens 1, units 4),
    // day 1 leaves 30 and day 30 leaves 01.
    for (const Case c : {Case{1, 3, 0}, Case{30, 0, 1}, Case{17, 1, 4}}) {
        CGameRunner runner;
        runner.Run([&](CGameRunner& r) {
            CGameSceneHost* host = EnterHost(r);
            ASSERT_NE(host, nullptr);
            // The day comes from the game state when the scene starts, so it must be set before
            // the scene is opened.
            SetValues(r, {{CDayCountScene::kDayValue, c.day}});
            auto* scene = Open<CDayCountScene>(r, host, kGameSceneDayCount);
            ASSERT_NE(scene, nullptr);
            r.Frame(1);
            EXPECT_EQ(scene->GetDay(), c.day);
            r.SaveFrame("day_count_" + std::to_string(c.day));
            // Every cell of the month's 30 days: stamped exactly when the day is
            // past.
            for (int i = 0; i < 30; ++i)
                EXPECT_EQ(Near(Pixel(r, CellX(i), CellY(i)), story::kStampColour), i < c.day - 1)
                    << "day " << c.day << ", cell of day " << i + 1;
            // The digits are checked one pixel inside their boxes at (226, 420) and (250, 420).
            // Each must match the colour the story gives that digit.
            EXPECT_TRUE(Near(Pixel(r, 226 + 1, 420 + 1), story::kDigitColours[c.tens])) << c.day;
            EXPECT_TRUE(Near(Pixel(r, 250 + 1, 420 + 1), story::kDigitColours[c.units])) << c.day;
        });
    }
}

TEST(DayCount, EndsOnAClickOnCtrlOrAfter200Frames) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        SetValues(r, {{CDayCountScene::kDayValue, 5}});

        ASSERT_NE(Open<CDayCountScene>(r, host, kGameSceneDayCount), nullptr);
        int frames = 1;  // the first update ran with the switch
        // Counting stops as soon as the scene is replaced, with 300 frames as a guard.
        while (host->GetCurrentType() == kGameSceneDayCount && frames < 300) {
            r.Frame(1);
            ++frames;
        }
        // Update 200 asks for the flow; the host switches before that frame's
        // drawing.
        EXPECT_EQ(frames, 200);

        ASSERT_NE(Open<CDayCountScene>(r, host, kGameSceneDayCount), nullptr);
        r.Frame(3);
        r.ClickAt(320, 240);
        EXPECT_TRUE(BackInFlow(r, host, 4));

        ASSERT_NE(Open<CDayCountScene>(r, host, kGameSceneDayCount), nullptr);
        r.Frame(3);
        // Key code 17 is Ctrl. It is released afterwards so it is not still held in later frames.
        Headless().KeyDown(17);
        EXPECT_TRUE(BackInFlow(r, host, 4));
        Headless().KeyUp(17);
        r.Frame(1);
    });
}

TEST(DayCount, TheStorysSkipModeSkipsItButNotDuringATransition) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        // Skip mode on, skipping everything (not only what was read).
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kSkipReadOnly, 0);
        SetValues(r, {{CDayCountScene::kDayValue, 5}, {CAdvScene::kValueSkip, 1}});
        // A 20-frame transition starts before the calendar opens. For the first frames skip mode
        // is held back, so the scene stays up.
        r.Game().GetSceneManager()->StartTransition(2, 20);
        ASSERT_NE(Open<CDayCountScene>(r, host, kGameSceneDayCount), nullptr);
        r.Frame(3);
        EXPECT_EQ(host->GetCurrentType(), kGameSceneDayCount);
        // Once the transition ends, skipping returns to the flow within 30 frames.
        EXPECT_TRUE(BackInFlow(r, host, 30));
        // Skip mode off again: the calendar stays up.
        SetValues(r, {{CAdvScene::kValueSkip, 0}});
        ASSERT_NE(Open<CDayCountScene>(r, host, kGameSceneDayCount), nullptr);
        r.Frame(10);
        EXPECT_EQ(host->GetCurrentType(), kGameSceneDayCount);
    });
}

TEST(DayCount, ADayOutsideTheMonthShowsNothing) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        for (int day : {0, 31, -5}) {
            // Days 0, 31 and -5 all lie outside 1 to 30. For each, Start stores day 0, adds no
            // children and asks for the flow at once.
            SetValues(r, {{CDayCountScene::kDayValue, day}});
            // The scene is built by hand rather than opened, so Start's decision is seen before
            // any frame runs. The frame after it lets the host take the pending switch before the
            // next day is tried.
            CDayCountScene scene;
            scene.SetHost(host);
            scene.Start(&BackBuffer(r));
            EXPECT_EQ(scene.GetDay(), 0);
            EXPECT_EQ(scene.GetRoot().GetChildCount(), 0) << day;
            EXPECT_EQ(host->GetPendingType(), kGameSceneFlow) << day;
            r.Frame(1);
        }
    });
}

TEST(ChoiceList, StoredVolumesGoToTwoThirdsAndBack) {
    struct Case {
        int stored, lowered, raised;
    };
    // Bits from 0x8000 up pass through unchanged, and the rest is the volume. Lowering takes two
    // thirds and raising takes three halves; both round down and cap at 100. So 100 goes to 66 and
    // back to 99, 67 goes to 44 and then 66, and 1 goes to 0 and stays there.
    const Case cases[] = {
        {100, 66, 99},
        {100 | 0x8000, 66 | 0x8000, 99 | 0x8000},
        {90 | 0x10000, 60 | 0x10000, 90 | 0x10000},
        {0, 0, 0},
        {1, 0, 0},
        {67, 44, 66},
        {200, 100, 100},  // louder than full is brought down to full
        {0x7FFF, 100, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CChoiceListScene::LoweredVolume(c.stored), c.lowered) << c.stored;
        EXPECT_EQ(CChoiceListScene::RaisedVolume(c.lowered), c.raised) << c.stored;
    }
    // Numbers 0 to 9 map to values 20 to 29, 11 to 20 map to 40 to 49, and 21 to 30 map to 30 to
    // 39. Number 10 and anything past 30 give -1.
    EXPECT_EQ(CChoiceListScene::StoredVolumeIndex(0), 20);
    EXPECT_EQ(CChoiceListScene::StoredVolumeIndex(9), 29);
    EXPECT_EQ(CChoiceListScene::StoredVolumeIndex(10), -1);
    EXPECT_EQ(CChoiceListScene::StoredVolumeIndex(11), 40);
    EXPECT_EQ(CChoiceListScene::StoredVolumeIndex(20), 49);
    EXPECT_EQ(CChoiceListScene::StoredVolumeIndex(21), 30);
    EXPECT_EQ(CChoiceListScene::StoredVolumeIndex(30), 39);
    EXPECT_EQ(CChoiceListScene::StoredVolumeIndex(31), -1);
}

TEST(ChoiceList, NoneOrOneUsableEntryDecidesWithoutShowing) {
    const std::string x = ChoiceName(0), y = ChoiceName(1);
    struct Case {
        int count;
        const char* slots[6];
        int result;
    };
    // An entry is a non-empty slot among the first count slots, with count held between 0 and 5.
    // With exactly one entry the result is its slot, and with none the result is 0.
    const Case cases[] = {
        {3, {"", x.c_str(), "", "", "", ""}, 1},
        {1, {x.c_str(), y.c_str(), "", "", "", ""}, 0},  // only the counted entries
        {0, {x.c_str(), y.c_str(), "", "", "", ""}, 0},
        {-4, {x.c_str(), y.c_str(), "", "", "", ""}, 0},
        {5, {"", "", "", "", "", ""}, 0},
        {99, {"", "", "", "", "", y.c_str()}, 0},  // count kept to five: slot 35 is not an entry
        {99, {"", "", "", "", x.c_str(), y.c_str()}, 4},
    };
    CGameRunner runner;
    runner.Run([&](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        for (const Case& c : cases) {
            SetChoices(r, c.count, {c.slots[0], c.slots[1], c.slots[2], c.slots[3], c.slots[4], c.slots[5]});
            CChoiceListScene scene;
            scene.SetHost(host);
            scene.Start(&BackBuffer(r));
            // Start alone decides here. The result is written and no children are made. Draw and
            // Restore leave the back buffer's hash unchanged, and the first Update asks for the
            // flow.
            EXPECT_TRUE(scene.IsDecided());
            EXPECT_EQ(Value(r, CChoiceListScene::kResultValue), c.result) << c.count;
            EXPECT_EQ(scene.GetRoot().GetChildCount(), 0);
            const std::uint64_t before = pictures::HashAll(BackBuffer(r));
            scene.Draw(&BackBuffer(r));
            scene.Restore(&BackBuffer(r));
            EXPECT_EQ(pictures::HashAll(BackBuffer(r)), before) << "nothing drawn";
            scene.Update(&BackBuffer(r));
            EXPECT_EQ(host->GetPendingType(), kGameSceneFlow);
            scene.End(&BackBuffer(r));
            r.Frame(1);
        }
    });
}

TEST(ChoiceList, ShowsTheEntriesInRowsAndWritesTheEntryPicked) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        const std::string x = ChoiceName(0), y = ChoiceName(2);
        SetChoices(r, 3, {x.c_str(), "", y.c_str()});
        // Values 20, 40 and 30 hold stored volumes, two of them with flag bits, and value 39 holds
        // 30. Opening the list lowers each to two thirds, and picking raises them back to 99 and
        // 30.
        SetValues(r, {{20, 100 | 0x8000}, {40, 100}, {30, 100 | 0x10000}, {39, 30}});
        // Story music on channel 0 at full volume; the music option at 60.
        CSoundManager& sound = *r.Game().GetSoundManager();
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kMusicVolume, 60);
        // Channel 0 plays kTitleMusic with the music option at 60. StoredVolumeIndex(0) is 20, so
        // the fade target is 66 * 60 / 100 = 39.
        ASSERT_TRUE(sound.PlayFile(0, kTitleMusic));
        sound.SetVolume(0, 60);
        sound.Play(0, true);
        auto* scene = Open<CChoiceListScene>(r, host, kGameSceneChoice);
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->IsDecided());
        EXPECT_EQ(Value(r, 20), 66 | 0x8000);
        EXPECT_EQ(Value(r, 40), 66);
        EXPECT_EQ(Value(r, 30), 66 | 0x10000);
        EXPECT_EQ(Value(r, 39), 20);
        r.MoveMouse(600, 20);
        r.Frame(2);
        r.SaveFrame("choice_list");
        // The channel fades to two thirds of its stored volume, scaled by the option.
        r.Frame(30);
        EXPECT_EQ(sound.GetVolume(0), 66 * 60 / 100);

        int bx = 0, by = 0;
        // Rows start at (168, 136) and the next shown entry sits 32 lower. Entry 1 is empty and
        // not shown, so entry 2 takes the second row at 168.
        scene->GetButton(0).GetPosition(bx, by);
        EXPECT_EQ(by, 136);
        EXPECT_EQ(bx, 168);
        scene->GetButton(2).GetPosition(bx, by);
        EXPECT_EQ(by, 168);
        EXPECT_FALSE(scene->IsEntryShown(1));
        // Each row is coloured by its entry's own index, so the second row shows entry 2's colour.
        EXPECT_TRUE(Near(Pixel(r, 400, 136 + 24), story::kChoiceColours[0]));
        EXPECT_TRUE(Near(Pixel(r, 400, 168 + 24), story::kChoiceColours[2]));

        // Hover shows the second cell.
        r.MoveMouse(200, 168 + 14);
        r.Frame(2);
        EXPECT_EQ(scene->GetButton(2).GetState(), CButton::kHover);

        // The second row holds entry 2: that is what the flow reads.
        r.Click();
        EXPECT_TRUE(BackInFlow(r, host, 4));
        EXPECT_EQ(Value(r, CChoiceListScene::kResultValue), 2);
        EXPECT_EQ(Value(r, 20), 99 | 0x8000);
        EXPECT_EQ(Value(r, 40), 99);
        EXPECT_EQ(Value(r, 30), 99 | 0x10000);
        EXPECT_EQ(Value(r, 39), 30);
        r.Frame(40);
        // After the pick, the channel fades back up to 99 * 60 / 100 = 59 within 40 frames.
        EXPECT_EQ(sound.GetVolume(0), 99 * 60 / 100);
        sound.StopChannel(0);
    });
}

TEST(ChoiceList, NamesAtTheSlotLimitAreReadToTheirEnd) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        // A slot filled to the last byte (a name no file has) still counts as an
        // entry.
        const std::string full(600, 'q');
        const std::string y = ChoiceName(1);
        // The 600-character text matches no picture, yet its entry still shows. The click on the
        // second row picks entry 1.
        SetChoices(r, 2, {full.c_str(), y.c_str()});
        auto* scene = Open<CChoiceListScene>(r, host, kGameSceneChoice);
        ASSERT_NE(scene, nullptr);
        EXPECT_FALSE(scene->IsDecided());
        EXPECT_TRUE(scene->IsEntryShown(0));
        r.Frame(2);
        r.ClickAt(200, 168 + 14);
        EXPECT_TRUE(BackInFlow(r, host, 4));
        EXPECT_EQ(Value(r, CChoiceListScene::kResultValue), 1);
    });
}

TEST(MovieScene, MasterVolumeFollowsTheMusicOption) {
    const LONG v = -600;
    // At 100 percent or more the volume is unchanged, and at 0 or less it is kSilent. In between,
    // the loop shows that it rises with the percent and never passes v.
    EXPECT_EQ(CMovieScene::ScaledMasterVolume(v, 100), v);
    EXPECT_EQ(CMovieScene::ScaledMasterVolume(v, 130), v);
    EXPECT_EQ(CMovieScene::ScaledMasterVolume(v, 0), CMovieScene::kSilent);
    EXPECT_EQ(CMovieScene::ScaledMasterVolume(v, -20), CMovieScene::kSilent);
    LONG previous = CMovieScene::kSilent;
    for (int m = 1; m < 100; ++m) {
        const LONG scaled = CMovieScene::ScaledMasterVolume(v, m);
        EXPECT_GE(scaled, previous) << m;
        EXPECT_LE(scaled, v) << m;
        previous = scaled;
    }
    EXPECT_LT(CMovieScene::ScaledMasterVolume(v, 50), v);
    EXPECT_GT(CMovieScene::ScaledMasterVolume(v, 50), CMovieScene::kSilent);
    // The curve dips below silence at 1 percent: held at the device's floor.
    EXPECT_EQ(CMovieScene::ScaledMasterVolume(0, 1), CMovieScene::kSilent);
    // Starting from a full volume of 0, an option of 50 gives -1582.
    EXPECT_EQ(CMovieScene::ScaledMasterVolume(0, 50), -1582);
}

TEST(MovieScene, PlaysTheMovieToItsEndAt45FramesASecond) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        // The option is set to 50 before the movie opens. The primary buffer's volume is scaled
        // when the scene starts and restored when it leaves.
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kMusicVolume, 50);
        CPrimarySoundBuffer* primary = GetCurrentPrimarySoundBuffer();
        const bool hasPrimary = primary && primary->IsCreated();
        const LONG before = hasPrimary ? primary->GetVolume() : 0;

        auto* scene = Open<CMovieScene>(r, host, kGameSceneMovie);
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(hasPrimary) << "the headless device has a primary buffer";
        EXPECT_EQ(scene->HasPrimaryBuffer(), hasPrimary);
        if (hasPrimary) {
            EXPECT_EQ(primary->GetVolume(), CMovieScene::ScaledMasterVolume(before, 50));
        }
        // While the movie plays, the frame limiter runs at 45 and the cursor shows frame 0. When
        // the scene ends, both return to 30 and frame 1.
        EXPECT_EQ(Fps(r), 45);
        EXPECT_EQ(r.Game().GetCursor()->GetFrame(), 0);
        ASSERT_TRUE(scene->GetMovie().IsPlaying());
        const REFERENCE_TIME duration = scene->GetMovie().GetDuration();
        EXPECT_GT(duration, 0);

        r.Frame(20);
        // REFERENCE_TIME counts 100-nanosecond units, 10,000,000 to a second. Time times the
        // movie's rate, divided by that, gives the frame on screen, whose centre pixel must match
        // the colour the writer gave that frame, within 24.
        const int frame = static_cast<int>(scene->GetMovie().GetTime() * story::kMovieFps / 10000000);
        r.SaveFrame("movie_scene");
        EXPECT_TRUE(Near(Pixel(r, 320, 240), CMovieWriter::FrameColour(frame), 24)) << frame;

        // It ends when the movie has played through, not before.
        REFERENCE_TIME last = 0;
        int frames = 0;
        while (host->GetCurrentType() == kGameSceneMovie && frames < 400) {
            last = scene->GetMovie().GetTime();
            r.Frame(1);
            ++frames;
        }
        EXPECT_EQ(host->GetCurrentType(), kGameSceneFlow);
        // The last position read before the switch is within 33 of the duration, so the scene left
        // only at the end.
        EXPECT_GE(last + 33, duration);
        EXPECT_EQ(Fps(r), 30);
        EXPECT_EQ(r.Game().GetCursor()->GetFrame(), 1);
        if (hasPrimary) {
            EXPECT_EQ(primary->GetVolume(), before);
        }
    });
}

TEST(MovieScene, ARightClickSkipsAndAMissingMovieEndsAtOnce) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        auto* scene = Open<CMovieScene>(r, host, kGameSceneMovie);
        ASSERT_NE(scene, nullptr);
        r.MoveMouse(320, 240);
        r.Frame(10);
        // Button 3 is the right button. The skip lands within four frames and restores 30 frames a
        // second.
        Headless().ButtonDown(3);
        EXPECT_TRUE(BackInFlow(r, host, 4));
        Headless().ButtonUp(3);
        EXPECT_EQ(Fps(r), 30);

        // With mv.dat removed, a hand-built scene starts with no movie and asks for nothing at
        // Start. It asks for the flow on its first Update, and End still restores the frame rate
        // and the cursor.
        std::remove("mv.dat");
        CMovieScene missing;
        missing.SetHost(host);
        missing.Start(&BackBuffer(r));
        EXPECT_FALSE(missing.GetMovie().IsPlaying());
        EXPECT_EQ(host->GetPendingType(), -1);
        missing.Update(&BackBuffer(r));
        EXPECT_EQ(host->GetPendingType(), kGameSceneFlow);
        missing.End(&BackBuffer(r));
        EXPECT_EQ(Fps(r), 30);
        EXPECT_EQ(r.Game().GetCursor()->GetFrame(), 1);
        r.Frame(1);
    });
}

TEST(ChoiceList, AClickDuringATransitionDoesNotCount) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        const std::string x = ChoiceName(3), y = ChoiceName(4);
        SetChoices(r, 2, {x.c_str(), y.c_str()});
        auto* scene = Open<CChoiceListScene>(r, host, kGameSceneChoice);
        ASSERT_NE(scene, nullptr);
        CSceneManager& manager = *r.Game().GetSceneManager();
        // A 30-frame transition runs while the list is up. A click on row 0 during it leaves the
        // result at -1 and the scene open.
        ASSERT_TRUE(manager.StartTransition(2, 30));
        r.Frame(2);
        ASSERT_TRUE(manager.IsTransitionRunning());
        r.ClickAt(400, 136 + 24);
        r.Frame(3);
        EXPECT_EQ(host->GetCurrentType(), kGameSceneChoice);
        EXPECT_EQ(Value(r, CChoiceListScene::kResultValue), -1);

        // After the transition, Click presses where the mouse still is, on row 0, so entry 0 is
        // picked.
        ASSERT_TRUE(r.FrameUntil([&] { return !manager.IsTransitionRunning(); }, 60));
        r.Frame(1);
        r.Click();
        EXPECT_TRUE(BackInFlow(r, host, 4));
        EXPECT_EQ(Value(r, CChoiceListScene::kResultValue), 0);
    });
}

TEST(ChoiceList, TheStorysWindowSlidesInAndItsHistoryPagesOverTheList) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        CAdvScene* story = host->GetAdvScene();
        ASSERT_NE(story, nullptr);
        CTextHistory::Global().Clear();
        // Two records go into the global history. The history is cleared first and last so no
        // other test sees them.
        for (const char* text : {"older", "newer"}) CTextHistory::Global().Add(1, text);
        const std::string x = ChoiceName(0), y = ChoiceName(1);
        SetChoices(r, 2, {x.c_str(), y.c_str()});
        r.MoveMouse(600, 20);
        auto* scene = Open<CChoiceListScene>(r, host, kGameSceneChoice);
        ASSERT_NE(scene, nullptr);
        CAdvFrameBars& bars = story->GetFrameBars();
        // Opening the list starts the story window's bars sliding in, and they are shown within 30
        // frames.
        EXPECT_EQ(bars.GetSlideState(), kSlideIn);
        ASSERT_TRUE(r.FrameUntil([&] { return bars.IsShown(); }, 30));
        r.Frame(2);
        r.SaveFrame("choice_list_window");
        // The bottom bar stands over the dimmed screen, below the panel.
        EXPECT_FALSE(Near(Pixel(r, 40, 470), RGB(0, 0, 0), 4));

        // Wheel up opens the history at the newest record, then the older one.
        Headless().Wheel(1);
        r.Frame(2);
        ASSERT_TRUE(story->IsHistoryOpen());
        // Index 0 is the newest record. The second wheel step moves to index 1, shown by caption
        // 1.
        EXPECT_EQ(story->GetHistoryIndex(), 0);
        Headless().Wheel(1);
        r.Frame(2);
        EXPECT_EQ(story->GetHistoryIndex(), 1);
        EXPECT_EQ(story->GetHistoryCaption().GetCaption(), 1);
        r.Frame(3);
        r.SaveFrame("choice_list_history");
        // While it is shown a click on an entry only leaves the history.
        r.ClickAt(200, 136 + 14);
        r.Frame(4);
        EXPECT_FALSE(story->IsHistoryOpen());
        EXPECT_EQ(host->GetCurrentType(), kGameSceneChoice);
        // The click was spent closing the history, so the list stays up and the result stays -1.
        EXPECT_EQ(Value(r, CChoiceListScene::kResultValue), -1);
        // Page Up opens it again, a right click leaves it.
        Headless().KeyDown(33);
        r.Frame(2);
        Headless().KeyUp(33);
        r.Frame(2);
        EXPECT_TRUE(story->IsHistoryOpen());
        r.MoveMouse(200, 136 + 14);
        Headless().Click(3);
        r.Frame(4);
        EXPECT_FALSE(story->IsHistoryOpen());
        // Now the entry takes the click.
        r.ClickAt(200, 168 + 14);
        EXPECT_TRUE(BackInFlow(r, host, 4));
        EXPECT_EQ(Value(r, CChoiceListScene::kResultValue), 1);
        CTextHistory::Global().Clear();
    });
}

TEST(ChoiceList, TheStorysPicturesAreDimmedUnderTheList) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = EnterHost(r);
        ASSERT_NE(host, nullptr);
        const char* picture = "bg\\bg_000_002.bmp";
        CAdvPictureLayers& layers = host->GetAdvScene()->GetPictureLayers();
        // The picture goes onto layer 0 and is applied with both transition arguments 0, before
        // the list opens.
        ASSERT_TRUE(layers.SetLayer(0, picture));
        layers.ApplyWithTransition(0, 0);
        CSurface source;
        ASSERT_TRUE(source.Load(picture, false, true, 0));
        // The expected pixel at (60, 200) is read from the file itself and must not be near black;
        // otherwise the halving check below would prove nothing.
        const std::uint32_t full = pictures::GetRgb(source, 60, 200);
        ASSERT_FALSE(Near(full, RGB(0, 0, 0), 24));
        const std::string x = ChoiceName(0), y = ChoiceName(1);
        SetChoices(r, 2, {x.c_str(), y.c_str()});
        r.MoveMouse(600, 20);
        ASSERT_NE(Open<CChoiceListScene>(r, host, kGameSceneChoice), nullptr);
        r.Frame(20);
        r.SaveFrame("choice_list_dimmed");
        // Left of the panel, above the window: the picture at half strength.
        const std::uint32_t half = ((full >> 1) & 0x7F7F7F);
        EXPECT_TRUE(Near(Pixel(r, 60, 200), half)) << std::hex << Pixel(r, 60, 200) << " " << half;
    });
}
