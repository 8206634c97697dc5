// The main menu's files: its background, the panel behind the buttons, the
// button strips, the next-heroine button, the system-voice data that turns on
// the full menu, and the bonus definition file with the files it names.
#include "platform/encoding.h"
#include "screens/bonus_exporter.h"
#include "screens/main_menu_heroine.h"
#include "screens/main_menu_items.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/menu_drawing.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/sound_writer.h"
#include "tools/datagen/text_writer.h"

namespace demo {

namespace {

// What each button does, as its label.
const char* ButtonLabel(const MainMenuButton& button) {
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
        case 11: return "CG GALLERY";
        case 12: return "PORTRAITS";
        case 13: return "SCENES";
        case 14: return "MUSIC";
        case 15: return "OPTIONS";
        case 16: return "ANIME";
        default: return "?";
    }
}

CPicture Background() {
    CPicture p = CPicture::Make(640, 480, 24);
    FillGradient(p, 0x283C78, 0x8C5A8C);
    for (int i = 0; i < 12; ++i) FillBox(p, 240 + i * 30, 0, 242 + i * 30, 480, 0x3C4C90);
    DrawLabel(p, 250, 440, "C_000_000", 0xFFFFFF, 2);
    return p;
}

CPicture Panel() {
    CPicture p = CPicture::Make(200, 480, 24);
    FillGradient(p, 0x1C2440, 0x30203C);
    FillBox(p, 196, 0, 200, 480, 0xC0A060);
    DrawLabel(p, 12, 40, "C_000_002", 0xC0C0C0, 2);
    return p;
}

std::string ShortVoice() {
    const WAVEFORMATEX format = MakePcmFormat(1, 22050, 16);
    return WaveFile(format, CountingPcm(format, 2205));
}

}  // namespace

bool WriteMainMenuFiles(const std::string& hostFolder) {
    bool ok = WriteDataFile(hostFolder, kMainMenuBackground, CBmpWriter::Build(Background()));
    ok = WriteDataFile(hostFolder, kMainMenuPanel, CBmpWriter::Build(Panel())) && ok;
    for (const MainMenuButton& button : kMainMenuButtons) {
        const std::string label = ButtonLabel(button);
        const std::uint32_t colour = button.extras ? 0x7A4AA0 : 0x3A6AB0;
        ok = WriteDataFile(hostFolder, button.image, CBmpWriter::Build(ButtonStrip(160, 40, label, colour))) && ok;
    }
    ok = WriteDataFile(hostFolder, kMainMenuNextButton, CBmpWriter::Build(ButtonStrip(64, 24, "NEXT", 0xA06030))) && ok;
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
    for (int i = 1; i <= 3; ++i) {
        CPicture p = CPicture::Make(320, 240, 24);
        FillGradient(p, 0x204080 + 0x300000 * static_cast<std::uint32_t>(i), 0xE0C080);
        DrawLabel(p, 20, 100, "BONUS WALLPAPER " + std::to_string(i), 0xFFFFFF, 3);
        ok = WriteDataFile(hostFolder, "data\\omake\\wallpaper" + std::to_string(i) + ".bmp", CBmpWriter::Build(p)) && ok;
    }
    ok = WriteDataFile(hostFolder, "data\\omake\\readme.txt", std::string("Bonus data of the sample game.\r\n")) && ok;
    return ok;
}

}  // namespace demo
