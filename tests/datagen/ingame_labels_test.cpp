// The words on the in-game screens' pictures of the sample game: every label
// the adventure scene, the training scenes and the command scenario draw lies
// inside its box and clear of the others (checked as the pictures are
// written); the system bar's buttons and the visit screen's way on read as
// the words of what they do, and every bar cell fits the screen wherever the
// game shows it; the character room's and bonus screen's texts are checked
// against their boxes too.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/adv_frame_bars.h"
#include "screens/dic_names.h"
#include "tests/support/rgb_bmp.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/label.h"
#include "tools/datagen/demo/label_check.h"
#include "tools/datagen/demo/room_text.h"
#include "tools/datagen/demo/sample_game.h"

namespace {

std::string HostName(std::string engineName) {
    for (char& c : engineName)
        if (c == '\\') c = '/';
    return engineName;
}

// Pixel (x, y) of a 24-bit picture as 0xRRGGBB.
std::uint32_t PixelOf(const CPicture& p, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * p.width + x) * 3;
    return static_cast<std::uint32_t>(p.pixels[at + 2]) << 16 | p.pixels[at + 1] << 8 | p.pixels[at];
}

// Whether the cell (left, top, w, h) of the picture shows exactly the word in
// the font at the scale, in the ink colour, with the ink inside the cell's
// frame (two pixels in from each edge); a reason otherwise.
std::string ShowsWord(const SRgbPicture& p, int left, int top, int w, int h, const std::string& word, int scale,
                      std::uint32_t ink, demo::ELabelFont font = demo::ELabelFont::kBlock) {
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (p.At(left + x, top + y) == ink) {
                minX = std::min(minX, x), minY = std::min(minY, y);
                maxX = std::max(maxX, x), maxY = std::max(maxY, y);
            }
    if (maxX < 0) return "no ink";
    if (minX < 2 || minY < 2 || maxX >= w - 2 || maxY >= h - 2) return "the ink runs into the frame";
    // The word drawn alone, its ink placed where the cell's ink begins.
    CPicture expected = CPicture::Make(w + 16 * scale, h + 16 * scale, 24);
    demo::FillBox(expected, 0, 0, expected.width, expected.height, 0x000000);
    if (demo::DrawLabelIn(expected, {0, 0, expected.width, expected.height}, word, 0xFFFFFF, scale, font) != scale)
        return "\"" + word + "\" is wider than the cell at scale " + std::to_string(scale);
    demo::ForgetLabels();
    int inkX = expected.width, inkY = expected.height;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            if (PixelOf(expected, x, y) == 0xFFFFFF) inkX = std::min(inkX, x), inkY = std::min(inkY, y);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int ex = x - minX + inkX, ey = y - minY + inkY;
            const bool want = ex >= 0 && ey >= 0 && ex < expected.width && ey < expected.height &&
                              PixelOf(expected, ex, ey) == 0xFFFFFF;
            if (want != (p.At(left + x, top + y) == ink))
                return "the ink differs from \"" + word + "\" at (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    return "";
}

TEST(InGameLabels, EveryLabelFitsItsBoxAndNoneIsDrawnOverAnother) {
    const CTempFolder folder;
    struct Part {
        const char* name;
        std::function<bool(const std::string&)> write;
        int labels;  // at least this many are checked
    };
    const Part parts[] = {
        {"adventure", demo::WriteAdventureFiles, 13 * 4 + 16},  // bar buttons' cells, other speakers' captions
        {"training", demo::WriteTrainingFiles, 240},
        {"commands", demo::WriteCommandFiles, 2},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        demo::ClearLabelCounts();
        EXPECT_TRUE(part.write(folder.GetPath()));
        const demo::SLabelCounts counts = demo::GetLabelCounts();
        EXPECT_EQ(counts.faults, 0);
        EXPECT_GE(counts.checked, part.labels);
    }
    // The character room's and the bonus screen's texts, in the game's font.
    EXPECT_TRUE(demo::WriteCharacterRoomFiles(folder.GetPath()));
    EXPECT_TRUE(demo::WriteOmakeScreenFiles(folder.GetPath()));
}

// What each system-bar button does when clicked, as its picture must say it:
// buttons 0 to 12 show "obj\k_000_002.bmp" .. "obj\k_000_014.bmp".
const char* const kBarWords[13] = {
    "LOAD",    // calls the extras menu on the save/load page in load mode
    "SAVE",    // the same page in save mode
    "OLDER",   // one page back in the message history
    "NEWER",   // one page forward
    "SKIP",    // skip mode on; a second click off
    "AUTO",    // automatic advance on; a second click off
    "SPEED",   // the text speed, round its three values
    "VOICE",   // the voice of the message shown, again
    "MORE",    // page B of the bar
    "OPTION",  // the options page (also on the dictionary's bar)
    "QUIT",    // closes the game window, after its question (also on the dictionary's bar)
    "TITLE",   // back to the title (also on the dictionary's bar)
    "BACK",    // back to page A
};

std::string BarPicture(int button) {
    char name[32];
    std::snprintf(name, sizeof name, "obj/k_000_%03d.bmp", button + 2);
    return name;
}

TEST(InGameLabels, SystemBarButtonsAndTheVisitScreensWayOnSayWhatTheyDo) {
    const CTempFolder folder;
    ASSERT_TRUE(demo::WriteAdventureFiles(folder.GetPath()));
    ASSERT_TRUE(demo::WriteTrainingFiles(folder.GetPath()));
    // Four cells of 60 x 16 (normal, hover, on, disabled), the word in the
    // small capitals; the disabled cell's word is grey.
    for (int i = 0; i < 13; ++i) {
        const std::string name = BarPicture(i);
        const SRgbPicture p = ReadRgbBmp(folder.ReadFile(name));
        ASSERT_EQ(p.width, 60) << name;
        ASSERT_EQ(p.height, 64) << name;
        for (int cell = 0; cell < 4; ++cell)
            EXPECT_EQ(ShowsWord(p, 0, cell * 16, 60, 16, kBarWords[i], 2, cell == 3 ? 0xB0B0B0u : 0xFFFFFFu,
                                demo::ELabelFont::kCaps),
                      "")
                << name << " cell " << cell;
    }
    // The none button, 128 x 26 in three cells.
    const SRgbPicture none = ReadRgbBmp(folder.ReadFile(HostName("obj\\u_010_023.bmp")));
    ASSERT_EQ(none.width, 128);
    ASSERT_EQ(none.height, 78);
    for (int cell = 0; cell < 3; ++cell)
        EXPECT_EQ(ShowsWord(none, 0, cell * 26, 128, 26, "VISIT NONE", 2, 0xFFFFFF), "") << "cell " << cell;
}

// Every place a bar picture is shown: the adventure scene's bar on its two
// pages (as the bar itself places its buttons, slid in), and the dictionary
// screens' bar, which shows buttons 2 to 5 as badges and 9 to 11 as its own
// buttons. Each cell, cut from its strip as the game cuts it (a quarter of the
// picture's height), lies inside the 640 x 480 screen with its word whole.
TEST(InGameLabels, EveryBarCellLiesInsideTheScreenWithItsWordAtEveryPlace) {
    struct Place {
        int button, x, y;
        std::string where;
    };
    std::vector<Place> places;
    for (bool pageB : {false, true})
        for (int i = 0; i < CAdvSystemBar::kButtons; ++i) {
            const POINT at = CAdvSystemBar::ButtonPlace(i, pageB, 320);
            if (at.x >= 0) places.push_back({i, at.x, at.y, pageB ? "page B" : "page A"});
        }
    EXPECT_EQ(places.size(), 18u);  // 9 on page A, 5 + 4 on page B
    auto onDictionary = [&](const char* picture, dic::BarPlace at) {
        int number = -1;
        ASSERT_EQ(std::sscanf(picture, "obj\\k_000_%d.bmp", &number), 1) << picture;
        ASSERT_GE(number, 2) << picture;
        ASSERT_LE(number, 14) << picture;
        places.push_back({number - 2, at.x, at.y, "dictionary"});
    };
    for (int i = 0; i < 4; ++i) onDictionary(dic::kBarSprites[i], dic::kBarSpritePlaces[i]);
    for (int i = 0; i < 3; ++i) onDictionary(dic::kBarButtons[i], dic::kBarButtonPlaces[i]);

    const CTempFolder folder;
    ASSERT_TRUE(demo::WriteAdventureFiles(folder.GetPath()));
    for (const Place& place : places) {
        const std::string name = BarPicture(place.button);
        SCOPED_TRACE(name + " at (" + std::to_string(place.x) + "," + std::to_string(place.y) + ") on " +
                     place.where);
        const SRgbPicture p = ReadRgbBmp(folder.ReadFile(name));
        const int w = p.width, h = p.height / 4;
        EXPECT_GE(place.x, 0);
        EXPECT_GE(place.y, 0);
        EXPECT_LE(place.x + w, 640);
        EXPECT_LE(place.y + h, 480);
        EXPECT_EQ(ShowsWord(p, 0, 0, w, h, kBarWords[place.button], 2, 0xFFFFFF, demo::ELabelFont::kCaps), "");
    }
}

TEST(InGameLabels, AGameFontTextThatRunsOutOfItsBoxFailsNamingThePicture) {
    struct Case {
        int x, y, height;
        const char* text;
        bool fits;
    };
    const Case cases[] = {
        {4, 4, 12, "BACK", true},
        {4, 4, 12, "A MUCH TOO LONG LABEL", false},  // wider than the box
        {4, 4, 24, "BACK", false},                   // taller than the box
        {-2, 4, 12, "BACK", false},                  // left of the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CPicture p = CPicture::Make(60, 24, 24);
        testing::internal::CaptureStderr();
        const bool fits = demo::DrawRoomTextIn(p, "obj\\r_000_108.bmp", {2, 2, 58, 22}, c.x, c.y, c.height, c.text,
                                               0xFFFFFF);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(fits, c.fits);
        EXPECT_EQ(said.find("obj\\r_000_108.bmp") != std::string::npos, !c.fits) << said;
    }
}

}  // namespace
