// The main menu's files: its background, the panel behind the buttons, the
// button strips, the next-heroine button, the heroines' idle and reaction
// animations, the system-voice data that turns on the full menu, and the bonus
// definition file with the files it names.
#include <cstdio>

#include "game/parts/bonus_exporter.h"
#include "platform/encoding.h"
#include "screens/main_menu_heroine.h"
#include "screens/main_menu_items.h"
#include "tools/datagen/anime_writer.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/menu_drawing.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/sound_writer.h"
#include "tools/datagen/text_writer.h"

namespace demo {

namespace {

// What each button does, as its label.
const char* ButtonLabel(const MainMenuButton& button) {
    // The action picks the label first; only a kCall button falls through, and then the screen it
    // calls picks it, with "?" (which the caps font draws) for any other screen.
    switch (button.action) {
        case EMainMenuAction::kNewGame: return "NEW GAME";
        case EMainMenuAction::kContinue: return "CONTINUE";
        case EMainMenuAction::kDictionary: return "DICTIONARY";
        case EMainMenuAction::kShowExtras: return "EXTRAS";
        case EMainMenuAction::kShowMain: return "BACK";
        case EMainMenuAction::kQuit: return "QUIT";
        case EMainMenuAction::kCall: break;
    }
    switch (button.screen) {
        case 8: return "LOAD";
        case 11: return "EVENT CG";
        case 12: return "PORTRAITS";
        case 13: return "SCENE REPLAY";
        case 14: return "MUSIC ROOM";
        case 15: return "OPTIONS";
        case 16: return "ANIME REPLAY";
        default: return "?";
    }
}

CPicture Background() {
    CPicture p = CPicture::Make(640, 480, 24);
    FillGradient(p, 0x283C78, 0x8C5A8C);
    // Twelve stripes, 2 pixels wide, every 30 pixels from x = 240; the last spans 570 to 572.
    for (int i = 0; i < 12; ++i) FillBox(p, 240 + i * 30, 0, 242 + i * 30, 480, 0x3C4C90);
    // "C_000_000" is 9 characters at 4 x 2 pixels each, 72 pixels, so it runs from 250 to 322.
    DrawLabel(p, 250, 440, "C_000_000", 0xFFFFFF, 2);
    return p;
}

CPicture Panel() {
    CPicture p = CPicture::Make(200, 480, 24);
    FillGradient(p, 0x1C2440, 0x30203C);
    // The right 4 columns are a gold edge.
    FillBox(p, 196, 0, 200, 480, 0xC0A060);
    DrawLabel(p, 12, 40, "C_000_002", 0xC0C0C0, 2);
    return p;
}

// Indexed by the same h as kMainMenuHeroines in WriteMainMenuFiles.
constexpr std::uint32_t kHeroineColours[kMainMenuHeroineCount] = {0xD04070, 0x4070D0, 0x40A060, 0xC08030,
                                                                   0x806080};

// "sc\tf_000_000_a1d.txt" -> "sc\tf_000_000" + suffix.
std::string HeroineFile(const char* definition, const char* suffix) {
    std::string stem(definition);
    // Only the length of "_a1d.txt" (8) is cut; the suffix itself is not compared.
    stem.resize(stem.size() - std::string("_a1d.txt").size());
    return stem + suffix;
}

// A standing figure on a tinted card; the reaction pose raises its arms.
CPicture HeroineBase(std::uint32_t colour, bool reaction, const std::string& name) {
    CPicture p = CPicture::Make(240, 440, 24);
    FillGradient(p, 0xF0E8F0, colour);
    FillBox(p, 80, 30, 160, 120, 0xF8D8C0);      // head
    FillBox(p, 60, 130, 180, 330, colour);       // body
    FillBox(p, 70, 330, 110, 440, 0x402838);     // legs
    FillBox(p, 130, 330, 170, 440, 0x402838);
    if (reaction) {
        FillBox(p, 20, 60, 50, 170, colour);     // raised arms
        FillBox(p, 190, 60, 220, 170, colour);
    } else {
        FillBox(p, 30, 140, 55, 300, colour);
        FillBox(p, 185, 140, 210, 300, colour);
    }
    // For example, "sc\tf_000_000.bmp" gives "TF_000_000" in capitals, 80 pixels at scale 2,
    // ending at x = 88 of 240.
    DrawLabel(p, 8, 8, ShortName(name), 0x202020, 2);
    return p;
}

CPicture HeroineCell(int width, int height, std::uint32_t colour, const std::string& label) {
    CPicture p = CPicture::Make(width, height, 24);
    FillBox(p, 0, 0, width, height, colour);
    // The label is fitted to a 16-pixel strip under the top edge; "SMILE" needs 40 pixels at scale
    // 2 against a box 76 wide.
    DrawLabelIn(p, {2, 2, width - 2, 18}, label, 0x000000, 2);
    return p;
}

bool Put(const std::string& folder, const std::string& name, const CPicture& picture) {
    // Every picture of this file passes the label check before it is written.
    return WriteCheckedPicture(folder, name, picture);
}

// One heroine animation: the first cell is the body (the part a click hits),
// the other two are the face, open and smiling, which the sequences show.
bool WriteHeroineAnimation(const std::string& folder, const char* definition, std::uint32_t colour,
                           bool reaction) {
    CAnimeText a;
    a.base = HeroineFile(definition, ".bmp");
    // The cell offsets match HeroineBase: the body cell at (60, 130) is the body box, and both
    // faces at (80, 30) are the head box.
    a.cells = {{HeroineFile(definition, "_c1.bmp"), 60, 130},
               {HeroineFile(definition, "_c2.bmp"), 80, 30},
               {HeroineFile(definition, "_c3.bmp"), 80, 30}};
    if (reaction) {
        // The reaction alternates the two faces in both sequences and exits on the body cell; the
        // idle one starts and ends on the open face.
        a.begin = {{2, 2}, {3, 2}};
        a.loop = {{2, 2}, {3, 2}};
        a.exit = {{1, 3}};
    } else {
        a.begin = {{2, 6}};
        a.loop = {{3, 10}, {2, 10}};
        a.exit = {{2, 6}};
    }
    // Each call comes before "&& ok", so a failure does not stop the later files from being
    // written.
    bool ok = Put(folder, a.base, HeroineBase(colour, reaction, a.base));
    // The complement of the heroine's tint: 0xD04070 gives 0x2FBF8F.
    ok = Put(folder, a.cells[0].file, HeroineCell(120, 200, 0xFFFFFF - colour, "BODY")) && ok;
    ok = Put(folder, a.cells[1].file, HeroineCell(80, 90, 0xFFC0A0, "FACE")) && ok;
    ok = Put(folder, a.cells[2].file, HeroineCell(80, 90, 0xFFE080, "SMILE")) && ok;
    return WriteDataFile(folder, definition, a.Build()) && ok;
}

std::string ShortVoice() {
    const WAVEFORMATEX format = MakePcmFormat(1, 22050, 16);
    // 2205 frames at 22050 Hz is 0.1 s of mono 16-bit sound.
    return WaveFile(format, CountingPcm(format, 2205));
}

}  // namespace

bool WriteMainMenuFiles(const std::string& hostFolder) {
    // Drops labels left over from pictures drawn but not checked, so each check sees only its own
    // picture's labels.
    ForgetLabels();
    bool ok = Put(hostFolder, kMainMenuBackground, Background());
    ok = Put(hostFolder, kMainMenuPanel, Panel()) && ok;
    for (const MainMenuButton& button : kMainMenuButtons) {
        const std::string label = ButtonLabel(button);
        const std::uint32_t colour = button.extras ? 0x7A4AA0 : 0x3A6AB0;
        // The strip is 160 x 120 (three rows of 40), at scale 2.
        ok = Put(hostFolder, button.image, ButtonStrip(160, 40, label, colour)) && ok;
    }
    // Height 24 still gives scale 2; "NEXT" needs 32 pixels of the 60-pixel box.
    ok = Put(hostFolder, kMainMenuNextButton, ButtonStrip(64, 24, "NEXT", 0xA06030)) && ok;
    for (int h = 0; h < kMainMenuHeroineCount; ++h) {
        ok = WriteHeroineAnimation(hostFolder, kMainMenuHeroines[h].idle, kHeroineColours[h], false) && ok;
        ok = WriteHeroineAnimation(hostFolder, kMainMenuHeroines[h].reaction, kHeroineColours[h], true) && ok;
    }
    // The system-voice data: its probe file turns on the full menu.
    ok = WriteDataFile(hostFolder, Utf8ToSjis("data\\システムボイス\\sys_i\\sys_i_003.wav"), ShortVoice()) && ok;
    // Bonus data: two single files and a set of two.
    ok = WriteDataFile(hostFolder, CBonusExporter::kDefinitionFile,
                       BuildDefinitionText("/ bonus sets: global id, odds, file or #set ... ##\n"
                                           "5000 2 omake\\wallpaper1.bmp\n"
                                           "5001 4 #set\n"
                                           "omake\\wallpaper2.bmp\n"
                                           "omake\\readme.txt\n"
                                           "##\n"
                                           "5002 9 omake\\wallpaper3.bmp\n")) &&
         ok;
    // The three wallpapers that the definition names; for i = 3 the top colour is 0xB04080.
    for (int i = 1; i <= 3; ++i) {
        CPicture p = CPicture::Make(320, 240, 24);
        FillGradient(p, 0x204080 + 0x300000 * static_cast<std::uint32_t>(i), 0xE0C080);
        // "BONUS WALLPAPER 1" is 17 characters at 12 pixels each, 204 pixels, ending at x = 224 of
        // 320.
        DrawLabel(p, 20, 100, "BONUS WALLPAPER " + std::to_string(i), 0xFFFFFF, 3);
        ok = Put(hostFolder, "data\\omake\\wallpaper" + std::to_string(i) + ".bmp", p) && ok;
    }
    // The second file of set 5001.
    ok = WriteDataFile(hostFolder, "data\\omake\\readme.txt", std::string("Bonus data of the sample game.\r\n")) && ok;
    // False when any file failed; all of them have still been tried.
    return ok;
}

}  // namespace demo
