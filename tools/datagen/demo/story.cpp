// The story flow's files in the sample game: every script the day schedule
// can start, each showing one line of the story with its name at the end
// (story_lines.h), staged as the story's plan says, and every choice picture
// its tables offer, a strip of three button states with its name.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/adv_script.h"
#include "platform/encoding.h"
#include "story/flow_names.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/label.h"
#include "tools/datagen/demo/menu_drawing.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/small_font.h"
#include "tools/datagen/demo/story_lines.h"
#include "tools/datagen/demo/story_plan.h"
#include "tools/datagen/demo/story_scenes.h"
#include "tools/datagen/demo/story_sounds.h"
#include "tools/datagen/script_writer.h"

namespace demo {

namespace {

// The choice list's cell: rows stand 32 pixels apart on a panel 336 wide, so
// a cell of 300 x 28 keeps a gap between rows and stays on the panel.
constexpr int kCellWidth = story::kChoiceWidth;
constexpr int kCellHeight = story::kChoiceHeight;
// Normal, hover and pressed rows.
constexpr unsigned kCellColours[3] = {0x304870, 0x5070A8, 0x8098D0};

CPicture ChoicePicture(const std::string& name) {
    CPicture p = CPicture::Make(kCellWidth, kCellHeight * 3, 24);
    const std::string label = ShortName(name);
    for (int row = 0; row < 3; ++row)
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                const bool frame = x < 2 || y < 2 || x >= kCellWidth - 2 || y >= kCellHeight - 2;
                p.Set(x, row * kCellHeight + y, frame ? 0xF0F0F0 : kCellColours[row]);
            }
    for (int row = 0; row < 3; ++row) DrawSmallText(p, 12, row * kCellHeight + 7, label, 0xFFFFFF, 3);
    return p;
}

// One line of the story, ending in the script's name. Where a scene begins, a
// background first (a room for the schedule's days, the sky for routes and
// endings, both in "cfg\bg.txt"), shown with a short cross-fade; the lines
// that follow keep it, and the message window stays up from line to line.
std::string StoryScript(const std::string& path) {
    const story_plan::SStoryCue cue = story_plan::CueOf(path);
    RawScriptFile file;
    if (cue.setsBackground) {
        RawScriptRecord background;
        background.code = 4;
        background.SetString(0, path.find("day_0") != std::string::npos ? "adv_room" : "cmd_sky");
        background.link[0] = 2;
        file.records.push_back(background);
        RawScriptRecord show;
        show.code = 11;
        show.param[0] = 2;
        show.param[1] = 300;
        show.link[0] = 3;
        file.records.push_back(show);
    }
    RawScriptRecord message;
    message.code = 3;
    message.SetString(0, story_lines::LineOf(path, cue));
    file.records.push_back(message);
    AddStorySounds(file, cue);
    return file.ToBytes();
}

}  // namespace

bool WriteStoryFiles(const std::string& host) {
    bool ok = true;
    for (const std::string& path : story_plan::GetStoryPlan().conflicts) {
        std::fprintf(stderr, "qvdata demo: no theme fits the story script %s\n", path.c_str());
        ok = false;
    }
    for (const std::string& path : GetFlowScriptNames()) ok = WriteDataFile(host, path, StoryScript(path)) && ok;
    for (const std::string& name : GetFlowChoicePictureNames())
        ok = WriteDataFile(host, name, CBmpWriter::Build(ChoicePicture(name))) && ok;
    return ok;
}

}  // namespace demo
