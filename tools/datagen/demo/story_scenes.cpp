// The story scenes' files: the day-count calendar with its stamp, digits and
// label; the choice-list panel and five test entries; the background list
// "cfg\bg.txt"; and the opening movie "mv.dat". Each picture carries its own
// name in a small block font so that a screenshot tells what is on screen.
#include "tools/datagen/demo/story_scenes.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/choice_list_scene.h"
#include "game/day_count_scene.h"
#include "game/movie_scene.h"
#include "game/resource_path.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/label.h"
#include "tools/datagen/demo/menu_drawing.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/small_font.h"
#include "tools/datagen/movie_writer.h"
#include "tools/datagen/text_writer.h"

namespace demo {

namespace {

constexpr std::uint32_t kKey = 0x00FF00;

// A framed panel with its name.
CPicture Panel(const std::string& name, int w, int h, std::uint32_t colour, int scale = 2) {
    CPicture p = CPicture::Make(w, h, 24);
    FillBox(p, 0, 0, w, h, 0x202020);
    FillBox(p, 2, 2, w - 2, h - 2, colour);
    DrawSmallText(p, 6, 6, ShortName(name), 0xFFFFFF, scale);
    return p;
}

CPicture Backdrop(const std::string& name) {
    CPicture p = CPicture::Make(640, 480, 24);
    for (int y = 0; y < 480; ++y) FillBox(p, 0, y, 640, y + 1, Shade(0x6080C0, 30 + 50 * y / 479));
    DrawSmallText(p, 8, 456, ShortName(name), 0xFFFFFF, 3);
    return p;
}

// The month: 7 columns of 32-pixel cells from (8, 138), five rows, each cell
// framed; the title of the grid above.
CPicture Calendar(const std::string& name) {
    CPicture p = Panel(name, 240, 310, 0xE8E0C8);
    DrawSmallText(p, 8, 40, "day", 0x404040, 4);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 7; ++col) {
            const int x = 8 + 32 * col, y = 138 + 32 * row;
            FillBox(p, x, y, x + 32, y + 32, 0x808070);
            FillBox(p, x + 1, y + 1, x + 31, y + 31, 0xFFFFF0);
        }
    return p;
}

CPicture Stamp() {
    CPicture p = CPicture::Make(32, 32, 24);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int dx = 2 * x - 31, dy = 2 * y - 31;
            p.Set(x, y, dx * dx + dy * dy <= 26 * 26 ? story::kStampColour : kKey);
        }
    return p;
}

CPicture Digit(int digit) {
    CPicture p = CPicture::Make(story::kDigitWidth, story::kDigitHeight, 24);
    FillBox(p, 0, 0, p.width, p.height, story::kDigitColours[digit]);
    DrawSmallText(p, 3, 6, std::to_string(digit), 0xFFFFFF, 6);
    return p;
}

// A choice entry: three cells (normal, hover, pressed), darker per cell.
CPicture Choice(const std::string& name, std::uint32_t colour) {
    const int w = story::kChoiceWidth, h = story::kChoiceHeight;
    CPicture p = CPicture::Make(w, h * 3, 24);
    for (int cell = 0; cell < 3; ++cell) {
        FillBox(p, 0, cell * h, w, cell * h + h, 0x101010);
        FillBox(p, 2, cell * h + 2, w - 2, cell * h + h - 2, Shade(colour, 100 - 25 * cell));
        DrawSmallText(p, 8, cell * h + 6, ShortName(name), 0xFFFFFF, 3);
        DrawSmallText(p, w - 20, cell * h + 6, std::to_string(cell), 0xFFFF80, 3);
    }
    return p;
}

}  // namespace

bool WriteStorySceneFiles(const std::string& hostFolder) {
    FileWriter w{hostFolder};
    w.Put(day_count::kBackground, Backdrop(day_count::kBackground));
    w.Put(day_count::kTitle, Panel(day_count::kTitle, 320, 60, 0x6060A0, 4));
    w.Put(day_count::kCalendar, Calendar(day_count::kCalendar));
    w.Put(day_count::kStamp, Stamp());
    w.Put(day_count::kFooter, Panel(day_count::kFooter, 210, 56, 0x405070));
    for (int d = 0; d < 10; ++d) {
        char name[32];
        std::snprintf(name, sizeof name, day_count::kDigitPattern, d);
        w.Put(name, Digit(d));
    }
    w.Put(day_count::kLabel, Panel(day_count::kLabel, 120, 24, 0x405070));

    w.Put(CChoiceListScene::kPanel, Panel(CChoiceListScene::kPanel, 336, 200, 0x303048));
    for (int k = 0; k < 5; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, story::kChoicePattern, k);
        w.Put(name, Choice(name, story::kChoiceColours[k]));
    }

    std::string list = "// backgrounds kept in the bg folder\n";
    for (const char* path : story::kListedBackgrounds) list += std::string(path) + "\n";
    w.ok = WriteDataFile(hostFolder, kBackgroundListPath, BuildDefinitionText(list)) && w.ok;

    CMovieSpec movie;
    movie.fps = story::kMovieFps;
    movie.frames = story::kMovieFrames;
    w.ok = ClaimDataFile(CMovieScene::kMovieName) && CMovieWriter::Write(hostFolder + "/" + CMovieScene::kMovieName, movie) &&
           w.ok;
    return w.ok;
}

}  // namespace demo
