// The bonus screen's files: background, title, list frames, the name plates
// of every item (and the locked plate), the plates of every way an item is
// obtained, scroll buttons, thumbs, the back button and the greetings.
#include <string>
#include <vector>

#include "game/bonus_screen.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/label_check.h"
#include "tools/datagen/demo/room_text.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/sound_writer.h"

namespace demo {

namespace {

constexpr int kPlateWidth = 224;
constexpr int kPlateHeight = 26;

bool WriteBox(const std::string& host, const std::string& name, int w, int h, std::uint32_t fill,
              std::uint32_t rim, const std::string& label, int textHeight = 16) {
    CPicture p = CPicture::Make(w, h, 24);
    FillRoomRect(p, 0, 0, w, h, rim);
    FillRoomRect(p, 2, 2, w - 2, h - 2, fill);
    const SLabelBox box{4, 2, w - 4, h - 2};
    bool fits = true;
    if (!label.empty()) {
        fits = DrawRoomTextIn(p, name, box, 6, (h - textHeight) / 2, textHeight, label, 0xFFFFFF);
        RecordLabelArea(p, label, box);
    }
    return WriteCheckedPicture(host, name, p) && fits;
}

// A button of three cells stacked: normal, hover, pressed; with a label, or
// else an arrow pointing up (arrow -1) or down (1).
bool WriteButton(const std::string& host, const std::string& name, int w, int h, const std::string& label,
                 int arrow = 0) {
    CPicture p = CPicture::Make(w, h * 3, 24);
    const std::uint32_t fills[3] = {0x405080, 0x6080C0, 0xE0A040};
    bool fits = true;
    for (int row = 0; row < 3; ++row) {
        const int top = row * h;
        FillRoomRect(p, 0, top, w, top + h, 0xFFFFFF);
        FillRoomRect(p, 1, top + 1, w - 1, top + h - 1, fills[row]);
        if (!label.empty()) {
            const SLabelBox box{2, top + 1, w - 2, top + h - 1};
            fits = DrawRoomTextIn(p, name, box, 4, top + (h - 12) / 2, 12, label, 0xFFFFFF) && fits;
            RecordLabelArea(p, label, box);
        }
        // A triangle, its point towards the way the list scrolls.
        for (int i = 0; arrow != 0 && i < (h - 4) / 2; ++i) {
            const int y = arrow < 0 ? top + 3 + i : top + h - 4 - i;
            FillRoomRect(p, w / 2 - i, y, w / 2 + i + 1, y + 1, 0xFFFFFF);
        }
    }
    return WriteCheckedPicture(host, name, p) && fits;
}

}  // namespace

bool WriteOmakeScreenFiles(const std::string& host) {
    bool ok = true;
    {
        CPicture bg = CPicture::Make(640, 480, 24);
        for (int y = 0; y < 480; ++y) FillRoomRect(bg, 0, y, 640, y + 1, (0x10 + y / 8) << 16 | 0x1810 | (y / 6));
        ok = WriteDataFile(host, "obj\\r_000_000.bmp", CBmpWriter::Build(bg)) && ok;
    }
    ok = WriteBox(host, "obj\\r_000_001.bmp", 184, 40, 0x803050, 0xFFC0E0, "おまけ (bonus)", 20) && ok;
    ok = WriteBox(host, "obj\\r_000_002.bmp", 540, 176, 0x202838, 0x8090C0, "") && ok;
    ok = WriteBox(host, "obj\\r_000_104.bmp", 540, 196, 0x202838, 0x80C090, "") && ok;

    // Name plates: the locked one, then every item number's.
    ok = WriteBox(host, COmakeScene::NamePlate(COmakeScene::kLockedPlate), kPlateWidth, kPlateHeight, 0x303030,
                  0x606060, "？？？ (locked)") &&
         ok;
    for (int item = 0; item <= 64; ++item)
        ok = WriteBox(host, COmakeScene::NamePlate(item), kPlateWidth, kPlateHeight, 0x2050A0, 0xA0C0FF,
                      "おまけ " + std::to_string(item) + " (item)") &&
             ok;
    // Source plates: new, sources 0..31, the character room.
    ok = WriteBox(host, COmakeScene::SourcePlate(COmakeScene::kNewItemSource), kPlateWidth, kPlateHeight, 0xC03030,
                  0xFFD0D0, "NEW 新着") &&
         ok;
    for (int source = 0; source <= 31; ++source)
        ok = WriteBox(host, COmakeScene::SourcePlate(source), kPlateWidth, kPlateHeight, 0x306030, 0xC0FFC0,
                      "入手 " + std::to_string(source) + " (source)") &&
             ok;
    ok = WriteBox(host, COmakeScene::SourcePlate(COmakeScene::kRoomSource), kPlateWidth, kPlateHeight, 0x806020,
                  0xFFE0A0, "ルーム (room)") &&
         ok;

    // Scroll buttons: log up, log down, items up, items down.
    ok = WriteButton(host, "obj\\r_000_003.bmp", 12, 12, "", -1) && ok;
    ok = WriteButton(host, "obj\\r_000_004.bmp", 12, 12, "", 1) && ok;
    ok = WriteButton(host, "obj\\r_000_105.bmp", 12, 12, "", -1) && ok;
    ok = WriteButton(host, "obj\\r_000_106.bmp", 12, 12, "", 1) && ok;
    ok = WriteButton(host, "obj\\r_000_108.bmp", 60, 24, "BACK") && ok;
    ok = WriteBox(host, "obj\\r_000_005.bmp", 12, 120, 0xD0D0F0, 0x404080, "") && ok;
    ok = WriteBox(host, "obj\\r_000_107.bmp", 12, 40, 0xD0F0D0, 0x408040, "") && ok;

    // Greetings: lines 21 to 24 of each character.
    for (int c = 0; c < 5; ++c) {
        const DWORD frames = FramesForMs(22050, 300);
        const std::string voice = OggVorbisFile(1, 22050, ToneSamples(1, 22050, frames, 500 + 50 * c, 7000), 0.1f);
        for (int rows : {0, 1, 6, 11}) ok = WriteDataFile(host, COmakeScene::GreetingVoice(c, rows), voice) && ok;
    }
    return ok;
}

}  // namespace demo
