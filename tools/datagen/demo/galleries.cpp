// The pictures and sounds of the extras pages: the event-picture and portrait
// galleries (backgrounds, list buttons, grid frames, thumbnails, the pictures
// themselves, the viewer's control bar), the music room (controls, track
// buttons, titles, the tracks) and the options page (tabs, panels, buttons,
// sliders, test sounds); and the sample's unlocks in "save\gdata.sav".
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/global_variables.h"
#include "screens/cg_gallery.h"
#include "screens/config_page.h"
#include "screens/slot_entry.h"
#include "tools/datagen/anime_writer.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/galleries.h"
#include "tools/datagen/demo/heroine_names.h"
#include "tools/datagen/demo/label.h"
#include "tools/datagen/demo/menu_drawing.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/tunes.h"
#include "tools/datagen/sound_writer.h"

namespace demo {

namespace {

std::string Obj(char group, int a, int b) {
    char name[32];
    std::snprintf(name, sizeof name, "obj\\%c_%03d_%03d.bmp", group, a, b);
    return name;
}

// A filled box with a label centred in it (at most the scale given).
CPicture Box(int width, int height, std::uint32_t colour, const std::string& label, std::uint32_t ink, int scale) {
    CPicture p = CPicture::Make(width, height, 24);
    FillBox(p, 0, 0, width, height, colour);
    if (!label.empty()) DrawLabelIn(p, {0, 0, width, height}, label, ink, scale);
    return p;
}

// An option panel's frame: its heading at the top left, above the frame's
// buttons (which the page places 34 rows down).
CPicture Heading(int width, int height, const std::string& label) {
    CPicture p = CPicture::Make(width, height, 24);
    FillBox(p, 0, 0, width, height, 0x3A3020);
    FillBox(p, 0, 0, width, 1, 0x6A5A40);
    DrawLabel(p, 8, 6, label, 0xE0C080, 2);
    return p;
}

bool Write(const std::string& host, const std::string& name, const CPicture& picture) {
    return WriteCheckedPicture(host, name, picture);
}

// A page panel drawn at (8, 0): see-through over the menu's header and tabs.
bool WritePanel(const std::string& host, const std::string& name, std::uint32_t top, std::uint32_t bottom,
                const std::string& label) {
    constexpr int w = 624, h = 480, clear = 30;
    CPicture p = CPicture::Make(w, h, 24);
    FillGradient(p, top, bottom);
    // Left of the page's buttons, above its grid or rows.
    DrawLabel(p, 8, 36, label, 0xE0E0E0, 2);
    DrawLabel(p, 8, 56, ShortName(name), 0x909090, 2);
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w * h), 255);
    std::fill(alpha.begin(), alpha.begin() + w * clear, std::uint8_t{0});
    return Write(host, name, p) && WriteDataFile(host, CBmpWriter::MaskName(name), CBmpWriter::BuildMask(alpha));
}

// The grid's entry button: a frame whose inside lets the thumbnail through.
bool WriteEntryButton(const std::string& host, const std::string& name, std::uint32_t colour) {
    constexpr int w = 172, h = 126;
    CPicture p = CPicture::Make(w, h * 3, 24);
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w * h * 3), 255);
    const std::uint32_t looks[3] = {colour, 0xF0D060, 0xFFFFFF};
    for (int row = 0; row < 3; ++row) {
        FillBox(p, 0, row * h, w, (row + 1) * h, looks[row]);
        for (int y = 4; y < 108; ++y)
            for (int x = 8; x < 164; ++x) alpha[static_cast<std::size_t>((row * h + y) * w + x)] = 0;
    }
    return Write(host, name, p) && WriteDataFile(host, CBmpWriter::MaskName(name), CBmpWriter::BuildMask(alpha));
}

CPicture Locked(std::uint32_t colour) {
    CPicture p = Box(172, 126, colour, "LOCKED", 0x808080, 2);
    FillBox(p, 70, 20, 102, 24, 0x808080);
    return p;
}

CPicture Scene(int width, int height, std::uint32_t top, std::uint32_t bottom, const std::string& label, int scale) {
    CPicture p = CPicture::Make(width, height, 24);
    FillGradient(p, top, bottom);
    FillBox(p, width / 4, height / 3, width * 3 / 4, height * 2 / 3, top ^ 0x505050);
    if (!label.empty()) DrawLabelIn(p, {0, 0, width, height}, label, 0xFFFFFF, scale);
    return p;
}

// A strip of one column and four rows, the last one greyed (disabled).
CPicture FourRowStrip(int width, int height, const std::string& label, std::uint32_t colour) {
    CPicture p = CPicture::Make(width, height * 4, 24);
    const std::uint32_t looks[4] = {colour, 0xB07090, 0xF0D060, 0x404040};
    for (int row = 0; row < 4; ++row) {
        FillBox(p, 0, row * height, width, (row + 1) * height, 0x101010);
        FillBox(p, 1, row * height + 1, width - 1, (row + 1) * height - 1, looks[row]);
        DrawLabelIn(p, {2, row * height + 1, width - 2, (row + 1) * height - 1}, label,
                    row == 3 ? 0x707070 : row == 2 ? 0x202020 : 0xFFFFFF, 2);
    }
    return p;
}

std::string Tone(double hz, DWORD ms) {
    const DWORD frames = FramesForMs(22050, ms);
    return OggVorbisFile(2, 22050, ToneSamples(2, 22050, frames, hz, 6000), 0.1f);
}

// The portrait viewer's animations: every entry's definitions of a list share
// that list's full-screen figure and its three cells (a face, open and
// smiling, and a waving hand); the two variants play them at other paces.
bool WritePortraitAnimations(const std::string& host) {
    static const std::uint32_t kFigure[5] = {0xD04070, 0x4070D0, 0x40A060, 0xC08030, 0x806080};
    bool ok = true;
    for (int k = 0; k < 5; ++k) {
        const std::string stem = "sc\\tf_" + std::string(1, static_cast<char>('1' + k)) + "_figure";
        CAnimeText a;
        a.base = stem + ".bmp";
        a.cells = {{stem + "_c1.bmp", 280, 80}, {stem + "_c2.bmp", 280, 80}, {stem + "_c3.bmp", 420, 200}};
        // The title above the head, clear of the cells and the viewer's bar.
        CPicture figure = Scene(640, 480, Shade(kFigure[k], 40), 0x100810, "", 3);
        DrawLabelIn(figure, {0, 16, 640, 52}, "PORTRAIT " + std::to_string(k + 1), 0xFFFFFF, 3);
        FillBox(figure, 260, 60, 380, 200, 0xF8D8C0);  // head
        FillBox(figure, 220, 210, 420, 480, kFigure[k]);  // body
        ok = Write(host, a.base, figure) && ok;
        ok = Write(host, a.cells[0].file, Box(80, 60, 0xFFC0A0, "FACE", 0x000000, 2)) && ok;
        ok = Write(host, a.cells[1].file, Box(80, 60, 0xFFE080, "SMILE", 0x000000, 2)) && ok;
        ok = Write(host, a.cells[2].file, Box(60, 60, kFigure[k], "HI", 0xFFFFFF, 2)) && ok;
        for (int e = 0; e < kDemoPortraitEntries; ++e)
            for (int v = 0; v < 2; ++v) {
                const int hold = 4 + 4 * v;
                a.begin = {{1, hold}};
                a.loop = {{2, hold}, {3, hold}, {1, hold}};
                a.exit = {{1, hold}};
                ok = WriteDataFile(host, DemoPortraitDefinition(k, e, v), a.Build()) && ok;
            }
    }
    return ok;
}

// The extras menu's background while a gallery or a replay page is open (all
// four load it at (0, 0)): the whole screen, opaque, under the menu's header
// and tabs and the page's own parts.
// Its name stands right of the grid, which the replay pages leave open (the
// galleries' panels cover it).
CPicture GalleryBackground() {
    CPicture p = CPicture::Make(640, 480, 24);
    FillGradient(p, 0x203050, 0x102030);
    DrawLabel(p, 562, 240, ShortName(kGalleryBackground), 0x8090B0, 2);
    return p;
}

bool WriteGalleryPictures(const std::string& host) {
    ForgetLabels();
    bool ok = Write(host, kGalleryBackground, GalleryBackground());
    ok = WritePanel(host, Obj('e', 0, 1), 0x283048, 0x18182A, "EVENT CG") && ok;
    ok = WritePanel(host, Obj('e', 0, 10), 0x30284A, 0x1A142A, "PORTRAITS") && ok;
    for (int k = 0; k < 4; ++k)
        ok = Write(host, Obj('e', 0, 2 + k), ButtonStrip(96, 20, "LIST " + std::to_string(k + 1), 0x3A6A8A, 2)) && ok;
    for (int k = 0; k < 5; ++k)
        ok = Write(host, Obj('e', 0, 11 + k), ButtonStrip(96, 20, "CHARA " + std::to_string(k + 1), 0x6A3A8A, 2)) && ok;
    ok = Write(host, kSlotLockedFrames[0], Locked(0x303030)) && ok;
    ok = Write(host, kSlotLockedFrames[1], Locked(0x383028)) && ok;
    ok = WriteEntryButton(host, kSlotEntryButtons[0], 0x6080C0) && ok;
    ok = WriteEntryButton(host, kSlotEntryButtons[1], 0x60A080) && ok;
    static const std::uint32_t kTints[4] = {0x8040A0, 0x4080C0, 0xC08040, 0x40A060};
    for (int k = 0; k < 4; ++k)
        for (int e = 0; e < kDemoEventEntries[k]; ++e) {
            const std::string tag = std::to_string(k + 1) + "-" + std::to_string(e + 1);
            ok = Write(host, DemoThumbnail(k, e), Scene(156, 104, kTints[k], 0x101010, "CG " + tag, 2)) && ok;
            for (int v = 0; v < 3; ++v)
                ok = Write(host, DemoEventPicture(k, e, v),
                           Scene(640, 480, kTints[(k + v) % 4], 0x080808, "CG " + tag + " V" + std::to_string(v), 4)) &&
                     ok;
        }
    for (int k = 0; k < 5; ++k)
        for (int e = 0; e < kDemoPortraitEntries; ++e)
            ok = Write(host, DemoPortraitThumbnail(k, e),
                       Scene(156, 104, kTints[k % 4] ^ 0x202020, 0x101010,
                             "CHARA " + std::to_string(k + 1) + "-" + std::to_string(e + 1), 2)) &&
                 ok;
    ok = WritePortraitAnimations(host) && ok;
    ok = Write(host, Obj('h', 0, 0), Box(608, 40, 0x202020, "", 0xFFFFFF, 1)) && ok;
    static const char* const kViewer[6] = {"FAST", "MID", "SLOW", "LOOP", "STOP", "CLOSE"};
    for (int i = 0; i < 6; ++i) ok = Write(host, Obj('h', 0, 1 + i), ButtonStrip(46, 20, kViewer[i], 0x506070, 2)) && ok;
    return ok;
}

bool WriteMusicRoom(const std::string& host) {
    ForgetLabels();
    bool ok = WritePanel(host, Obj('f', 0, 0), 0x183028, 0x0C1810, "MUSIC ROOM");
    static const char* const kControls[7] = {"PLAY", "PAUSE", "STOP", "NEXT", "PREV", "RAND", "LOOP"};
    for (int i = 0; i < 7; ++i) ok = Write(host, Obj('f', 0, 2 + i), ButtonStrip(46, 20, kControls[i], 0x3A8A5A, 2)) && ok;
    ok = Write(host, Obj('f', 0, 9), Box(56, 20, 0xC04040, "NOW", 0xFFFFFF, 2)) && ok;
    for (int t = 1; t <= 17; ++t) {
        const std::string n = std::to_string(t);
        ok = Write(host, Obj('f', 1, t), Box(330, 20, 0x204030, "TRACK " + n + " TITLE", 0xFFE0A0, 2)) && ok;
        ok = Write(host, Obj('f', 2, t), ButtonStrip(300, 22, "TRACK " + n, 0x2A5A4A, 2)) && ok;
    }
    // Track 0 is the title music, which the system sounds write.
    static constexpr ETune kTracks[kDemoMusicTracks] = {ETune::Title, ETune::Room1, ETune::Room2, ETune::Room3,
                                                        ETune::Room4};
    for (int t = 1; t < kDemoMusicTracks; ++t) ok = WriteDataFile(host, DemoMusicTrack(t), TuneFile(kTracks[t])) && ok;
    return ok;
}

// The options' slider. The page puts the knob's left edge at
// bar x - 4 + 16 step and its top 20 rows below the bar's top, and takes a
// click at bar x + 16 step - 7 .. + 7 as that step. The bar reaches down over
// the knob, whose first four columns are see-through: the knob shows at
// bar x + 16 step .. + 7, on the bar and where a click keeps its step, from
// step 0 to step 20.
bool WriteSlider(const std::string& host) {
    constexpr int w = 336, h = 32, knobW = 12, knobH = 12, clear = 4;
    CPicture bar = Box(w, h, 0x202020, "", 0, 1);
    FillBox(bar, 2, 23, w - 2, 29, 0x505050);  // the groove the knob runs in
    for (int s = 0; s <= 20; ++s)
        FillBox(bar, 3 + 16 * s, s % 10 == 0 ? 13 : 16, 5 + 16 * s, 21, 0x909090);
    // The percentages over the ends and the middle.
    DrawLabel(bar, 1, 2, std::string("0"), 0xB0B0B0, 2);
    DrawLabel(bar, 3 + 16 * 10 + 1 - LabelInkWidth("50", 2, ELabelFont::kCaps) / 2, 2, std::string("50"), 0xB0B0B0, 2);
    DrawLabel(bar, 3 + 16 * 20 + 1 - LabelInkWidth("100", 2, ELabelFont::kCaps) / 2, 2, std::string("100"), 0xB0B0B0, 2);
    bool ok = Write(host, kConfigSliderBar, bar);
    CPicture knob = CPicture::Make(knobW, knobH, 24);
    FillBox(knob, clear, 0, knobW, knobH, 0x805010);
    FillBox(knob, clear + 1, 1, knobW - 1, knobH - 1, 0xF0C040);
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(knobW * knobH), 255);
    for (int y = 0; y < knobH; ++y)
        for (int x = 0; x < clear; ++x) alpha[static_cast<std::size_t>(y * knobW + x)] = 0;
    ok = Write(host, kConfigSliderKnob, knob) && ok;
    return WriteDataFile(host, CBmpWriter::MaskName(kConfigSliderKnob), CBmpWriter::BuildMask(alpha)) && ok;
}

bool WriteOptionsPage(const std::string& host) {
    ForgetLabels();
    bool ok = WritePanel(host, Obj('g', 0, 0), 0x302818, 0x18140C, "OPTIONS");
    const struct {
        std::string name;
        const char* label;
    } tabs[] = {{Obj('g', 0, 1), "VIEW"}, {Obj('g', 0, 2), "TEXT"}, {Obj('g', 0, 3), "SOUND"},
                {Obj('g', 1, 0), "VOICE"}, {Obj('g', 0, 5), "RESET"}, {Obj('g', 0, 6), "OK"}};
    for (const auto& tab : tabs) ok = Write(host, tab.name, ButtonStrip(46, 20, tab.label, 0x8A6A3A, 2)) && ok;
    // Section headings: each frame's heading says what its buttons set. A
    // frame reaches over its buttons and sliders: a slider's knob hangs 20
    // rows below the bar's top, and the speakers' buttons take two rows.
    const struct {
        int a, b;
        const char* label;
        int height;
    } headings[] = {{0, 7, "SCREEN", 64},
                    {0, 8, "FULL SCREEN COLOURS", 64},
                    {0, 9, "EFFECTS", 64},
                    {0, 18, "ANIMATION", 64},
                    {0, 19, "MESSAGE WINDOW SEE-THROUGH", 70},
                    {0, 10, "TEXT SPEED", 64},
                    {0, 11, "SKIP", 64},
                    {0, 12, "AUTO ADVANCE", 64},
                    {0, 13, "AUTO SPEED", 64},
                    {0, 14, "MUSIC VOLUME", 70},
                    {0, 15, "EFFECT VOLUME", 70},
                    {0, 16, "VOICE VOLUME", 70},
                    {0, 17, "VOICE BY SPEAKER", 100},
                    {1, 1, "SYSTEM VOICE", 64},
                    {1, 2, "VOICE MODE", 64},
                    {3, 0, "MOVIES", 64}};
    for (const auto& h : headings)
        ok = Write(host, Obj('g', h.a, h.b), Heading(h.a == 3 ? 300 : 616, h.height, h.label)) && ok;
    for (int b : {20, 22, 23, 24, 25, 26, 27, 28, 29})
        ok = Write(host, Obj('g', 0, b), Box(12, 20, 0x806040, "", 0, 1)) && ok;
    ok = Write(host, Obj('g', 1, 4), Box(12, 20, 0x806040, "", 0, 1)) && ok;
    ok = Write(host, Obj('g', 1, 5), Box(12, 20, 0x806040, "", 0, 1)) && ok;
    // Value 49 is 0 with movie scenes off (button g_003_001) and 1 with them
    // on (g_003_002); values 9 to 13 switch the voices of speakers 1 to 5,
    // values 14 and 15 those of speakers 16 and 17.
    const struct {
        int a, b;
        const char* label;
    } buttons[] = {{0, 34, "FULL"},      {0, 35, "WINDOW"},    {0, 36, "16 BIT"},    {0, 37, "24 BIT"},
                   {0, 38, "32 BIT"},    {0, 39, "ON"},        {0, 40, "OFF"},       {3, 1, "OFF"},
                   {3, 2, "ON"},         {0, 41, "FAST"},      {0, 42, "NORMAL"},    {0, 43, "SLOW"},
                   {0, 44, "ALL"},       {0, 45, "READ"},      {0, 48, "TEST"},      {0, 49, "SPEAKER 1"},
                   {0, 50, "SPEAKER 2"}, {0, 51, "SPEAKER 3"}, {0, 52, "SPEAKER 4"}, {0, 53, "SPEAKER 5"},
                   {2, 0, "SPEAKER 16"}, {2, 1, "SPEAKER 17"}};
    for (const auto& b : buttons) ok = Write(host, Obj('g', b.a, b.b), ButtonStrip(88, 24, b.label, 0x5A4A8A)) && ok;
    // The system voice's heroine buttons (value 20 = 1..5), then value 21 on and off.
    for (int i = 0; i < 7; ++i)
        ok = Write(host, Obj('g', 1, 7 + i), FourRowStrip(80, 24, i < 5 ? kHeroineCapitals[i] : i == 5 ? "ON" : "OFF",
                                                          0x8A4A6A)) &&
             ok;
    ok = WriteSlider(host) && ok;
    ok = WriteDataFile(host, "bgm\\bgm1.ogg", TuneFile(ETune::VolumeTest)) && ok;
    ok = WriteDataFile(host, "se\\se_264.ogg", Tone(880, 400)) && ok;
    ok = WriteDataFile(host, "se\\sys\\voi00.ogg", Tone(660, 400)) && ok;
    for (const char* letter : {"f", "n", "i", "c", "m"})
        ok = WriteDataFile(host, std::string("voice\\sys_") + letter + "_036.ogg", Tone(500, 400)) && ok;
    return ok;
}

bool WriteUnlocks(const std::string& host) {
    // A player's own unlocks are never overwritten: the sample's are written
    // only into a game folder that has none yet.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(host) / "save" / "gdata.sav", ec)) return true;
    std::string bytes(CGlobalVariables::kCount * 4, '\0');
    for (int variable : kDemoUnlocks) bytes[static_cast<std::size_t>(variable) * 4] = 1;
    return WriteDataFile(host, "save\\gdata.sav", bytes);
}

}  // namespace

bool WriteGalleryFiles(const std::string& hostFolder) {
    bool ok = WriteGalleryPictures(hostFolder);
    ok = WriteMusicRoom(hostFolder) && ok;
    ok = WriteOptionsPage(hostFolder) && ok;
    ok = WriteUnlocks(hostFolder) && ok;
    return ok;
}

}  // namespace demo
