// The extras menu's files (its header and tab strip) and the save and load
// page's pictures: control buttons, slot and comment buttons, digits, marks
// and the detail panel's labels.
#include "screens/mode_menu.h"
#include "screens/save_load_scene.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/heroine_names.h"
#include "tools/datagen/demo/menu_drawing.h"
#include "tools/datagen/demo/sample_game.h"

namespace demo {

namespace {

// A filled box with a label centred in it (at most the scale given).
CPicture Box(int width, int height, std::uint32_t colour, const std::string& label, std::uint32_t ink, int scale) {
    CPicture p = CPicture::Make(width, height, 24);
    FillBox(p, 0, 0, width, height, colour);
    if (!label.empty()) DrawLabelIn(p, {0, 0, width, height}, label, ink, scale);
    return p;
}

// The tabs' strip: a column per page, in the order the tabs take them (save
// and load, event pictures, scene replay, portraits, animation replay, music
// room, options). The first tab opens the save and load page in the mode the
// menu was entered with (only loading from the main menu), so it names both,
// one word over the other.
CPicture TabStrip() {
    static const char* const kLabels[7][2] = {{"SAVE", "LOAD"}, {"CG", ""},    {"SCENE", ""}, {"CHARA", ""},
                                              {"ANIME", ""},    {"MUSIC", ""}, {"OPT", ""}};
    constexpr int w = 48, h = 24;
    CPicture p = CPicture::Make(w * 7, h * 3, 24);
    const std::uint32_t colours[3] = {0x404870, 0x6070B0, 0xE0C060};
    for (int column = 0; column < 7; ++column)
        for (int row = 0; row < 3; ++row) {
            FillBox(p, column * w, row * h, (column + 1) * w, (row + 1) * h, 0x101010);
            FillBox(p, column * w + 1, row * h + 1, (column + 1) * w - 1, (row + 1) * h - 1, colours[row]);
            const SLabelBox box{column * w + 2, row * h + 1, (column + 1) * w - 2, (row + 1) * h - 1};
            const std::uint32_t ink = row == 2 ? 0x202020 : 0xFFFFFF;
            const char* const* words = kLabels[column];
            if (words[1][0] == '\0') {
                DrawLabelIn(p, box, words[0], ink, 2);
            } else {
                const int middle = (box.top + box.bottom) / 2;
                DrawLabelIn(p, {box.left, box.top, box.right, middle}, words[0], ink, 2);
                DrawLabelIn(p, {box.left, middle, box.right, box.bottom}, words[1], ink, 2);
            }
        }
    return p;
}

bool Put(const std::string& hostFolder, const std::string& name, const CPicture& picture) {
    return WriteCheckedPicture(hostFolder, name, picture);
}

// The page's panel: transparent over the menu's header and tabs.
bool WriteSaveBackground(const std::string& hostFolder) {
    constexpr int w = 624, h = 480, top = 30;
    CPicture p = CPicture::Make(w, h, 24);
    FillGradient(p, 0x1E2A48, 0x2A1E3C);
    for (int r = 0; r < 3; ++r) FillBox(p, 176, 92 + 84 * r, 620, 180 + 84 * r, 0x303C60);
    FillBox(p, 0, 356, w, 358, 0xC0A060);
    // Left of the page buttons, above the slots.
    DrawLabel(p, 8, 36, "SAVE/LOAD", 0xE0E0E0, 2);
    DrawLabel(p, 8, 56, "D_000_000", 0x909090, 2);
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w * h), 255);
    for (int y = 0; y < top; ++y)
        for (int x = 0; x < w; ++x) alpha[static_cast<std::size_t>(y * w + x)] = 0;
    const std::string name = SaveLoadPicture(0, 0);
    return Put(hostFolder, name, p) &&
           WriteDataFile(hostFolder, CBmpWriter::MaskName(name), CBmpWriter::BuildMask(alpha));
}

}  // namespace

bool WriteExtrasMenuFiles(const std::string& hostFolder) {
    ForgetLabels();
    bool ok = Put(hostFolder, kModeMenuHeader, Box(80, 20, 0x804020, "EXTRAS", 0xFFFFFF, 2));
    CPicture tabs = TabStrip();
    SetLabelCells(tabs, 7, 3);
    ok = Put(hostFolder, kModeMenuTabStrip, tabs) && ok;
    ok = WriteSaveBackground(hostFolder) && ok;
    for (int i = 0; i < 8; ++i)
        ok = Put(hostFolder, SaveLoadPicture(0, 8 + i),
                           ButtonStrip(44, 20, std::to_string(i + 1), 0x3A6AB0, 2)) &&
             ok;
    ok = Put(hostFolder, SaveLoadPicture(0, 16), ButtonStrip(90, 20, "SAVE", 0x3A8A50, 2)) && ok;
    ok = Put(hostFolder, SaveLoadPicture(0, 17), ButtonStrip(90, 20, "LOAD", 0x8A5A3A, 2)) && ok;
    ok = Put(hostFolder, SaveLoadPicture(0, 18), ButtonStrip(60, 20, "BACK", 0x707070, 2)) && ok;
    // The slot button spans its row; the comment button sits on it.
    ok = Put(hostFolder, SaveLoadPicture(0, 20), ButtonStrip(440, 80, "", 0x283868)) && ok;
    ok = Put(hostFolder, SaveLoadPicture(0, 21), ButtonStrip(80, 24, "MEMO", 0x8A3A6A)) && ok;
    // The detail panel's columns 0 to 3 show the values of the story's
    // heroines 0 to 3: the first four names.
    for (int e = 0; e < 4; ++e)
        ok = Put(hostFolder, SaveLoadPicture(0, 22 + e), Box(86, 40, 0x404060, kHeroineCapitals[e], 0xFFE0A0, 2)) && ok;
    ok = Put(hostFolder, SaveLoadPicture(0, 27), Box(40, 14, 0xE04040, "NEW", 0xFFFFFF, 2)) && ok;
    for (int d = 0; d < 10; ++d)
        ok = Put(hostFolder, SaveLoadPicture(1, d),
                           Box(16, 20, 0x202840, std::to_string(d), 0xFFFFFF, 2)) &&
             ok;
    static const char* const kSigns[5] = {"Y", "M", "D", "H", "M"};
    for (int d = 0; d < 15; ++d)
        ok = Put(hostFolder, SaveLoadPicture(2, d),
                           Box(20, 16, 0x283050, d < 10 ? std::to_string(d) : kSigns[d - 10],
                                                 d < 10 ? 0xFFFFFF : 0xFFC060, 2)) &&
             ok;
    // Detail digits: one column of four cells, the first used. The thumbnail
    // grid's counters use digits 0 to 9 as well, and picture 12 as their
    // separator, a single "/" cell (the detail panel shows digits 0 to 9 only).
    for (int d = 0; d < 12; ++d) {
        CPicture p = CPicture::Make(8, 48, 24);
        FillBox(p, 0, 0, 8, 48, 0x202030);
        DrawLabel(p, 1, 1, d < 10 ? std::to_string(d) : "+", 0xFFFFFF, 2);
        SetLabelCells(p, 1, 4);
        ok = Put(hostFolder, SaveLoadPicture(3, d), p) && ok;
    }
    ok = Put(hostFolder, SaveLoadPicture(3, 12), Box(8, 12, 0x202030, "/", 0xFFFFFF, 2)) && ok;
    ok = Put(hostFolder, SaveLoadPicture(3, 13), Box(8, 12, 0x40A040, "O", 0xFFFFFF, 1)) && ok;
    ok = Put(hostFolder, SaveLoadPicture(3, 14), Box(8, 12, 0xA04040, "X", 0xFFFFFF, 1)) && ok;
    return ok;
}

}  // namespace demo
