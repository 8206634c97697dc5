// The story flow's files in the sample game: every script the day schedule
// can start, each showing one line of the story with its name at the end
// (story_lines.h), staged as the story's plan says, and every choice picture
// its tables offer, a strip of three button states saying what picking it
// does, with its name.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/adv_script.h"
#include "platform/encoding.h"
#include "story/flow_names.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/choice_words.h"
#include "tools/datagen/demo/label.h"
#include "tools/datagen/demo/label_check.h"
#include "tools/datagen/demo/menu_drawing.h"
#include "tools/datagen/demo/room_text.h"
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
// The words in the game's font at the left of the cell; the picture's name in
// small letters at its right end, so that testers can tell pictures apart.
constexpr int kWordsLeft = 8;
constexpr int kWordsHeight = 16;
constexpr int kNameScale = 2;
constexpr int kNameMargin = 6;
constexpr int kGap = 4;

// A strip of the three button states, each saying what picking the entry
// does (choice_words.h) with the picture's name small at its end. False, with
// the picture named on standard error, when the words run out of their room.
bool ChoicePicture(const std::string& name, CPicture& p) {
    p = CPicture::Make(kCellWidth, kCellHeight * 3, 24);
    const std::string label = ShortName(name);
    const std::string words = choice_words::WordsOfPicture(name);
    for (int row = 0; row < 3; ++row)
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                const bool frame = x < 2 || y < 2 || x >= kCellWidth - 2 || y >= kCellHeight - 2;
                p.Set(x, row * kCellHeight + y, frame ? 0xF0F0F0 : kCellColours[row]);
            }
    SetLabelCells(p, 1, 3);
    const int nameLeft = kCellWidth - kNameMargin - LabelInkWidth(label, kNameScale, ELabelFont::kLowerCase);
    const int nameTop = (kCellHeight - LabelInkHeight(kNameScale, ELabelFont::kLowerCase)) / 2;
    bool fits = true;
    for (int row = 0; row < 3; ++row) {
        const int top = row * kCellHeight;
        DrawSmallText(p, nameLeft, top + nameTop, label, 0xFFFFFF, kNameScale);
        if (words.empty()) continue;
        const SLabelBox room{kWordsLeft - 2, top + 3, nameLeft - kGap, top + kCellHeight - 3};
        fits = DrawRoomTextIn(p, name, room, kWordsLeft, top + (kCellHeight - kWordsHeight) / 2, kWordsHeight, words,
                              0xFFFFFF) &&
               fits;
    }
    return fits;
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
    for (const std::string& name : GetFlowChoicePictureNames()) {
        CPicture picture;
        const bool fits = ChoicePicture(name, picture);
        ok = WriteCheckedPicture(host, name, picture) && fits && ok;
    }
    return ok;
}

}  // namespace demo
