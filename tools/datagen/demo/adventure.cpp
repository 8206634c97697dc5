// The adventure scene's files: window bars, system-bar buttons, captions,
// icons, decoration cells, a background, three characters with alpha masks
// and the scenario "scr\adv_demo" that shows them with three messages.
#include "tools/datagen/demo/adventure.h"

#include <array>

#include <cstdio>

#include "engine/adv_script.h"
#include "platform/encoding.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/label.h"
#include "tools/datagen/demo/label_check.h"
#include "tools/datagen/demo/room_text.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/story_lines.h"
#include "tools/datagen/script_writer.h"

namespace demo {

namespace {

constexpr unsigned kKey = 0x00FF00;

bool WritePicture(const std::string& host, const std::string& name, const CPicture& picture) {
    return WriteDataFile(host, name, CBmpWriter::Build(picture));
}

bool WriteMasked(const std::string& host, const std::string& name, const CPicture& picture,
                 const std::vector<std::uint8_t>& mask) {
    return WritePicture(host, name, picture) &&
           WriteDataFile(host, CBmpWriter::MaskName(name), CBmpWriter::BuildMask(mask));
}

// A room: a sky gradient over a wooden floor, with a window frame.
CPicture Background() {
    CPicture p = CPicture::Make(640, 480, 24);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            unsigned c = y < 300 ? Shade(kAdvSky, 70 + y / 10) : Shade(kAdvFloor, 80 + (x / 40 % 2) * 20);
            if (x >= 220 && x < 420 && y >= 60 && y < 200 && (x < 228 || x >= 412 || y < 68 || y >= 192 || x / 2 == 160))
                c = 0xF0F0F0;
            p.Set(x, y, c);
        }
    return p;
}

// A standing figure: a round head over a dress, opaque inside, clear outside.
void Character(unsigned colour, CPicture& p, std::vector<std::uint8_t>& mask) {
    constexpr int w = kAdvCharacterWidth, h = 480;
    p = CPicture::Make(w, h, 24);
    mask.assign(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x - w / 2, dyHead = y - 110;
            const bool head = dx * dx + dyHead * dyHead < 60 * 60;
            const int half = 40 + (y - 170) / 3;
            const bool body = y >= 170 && dx > -half && dx < half;
            const bool in = head || body;
            p.Set(x, y, head ? 0xF8E0D0 : in ? Shade(colour, 60 + y * 40 / h) : 0);
            mask[static_cast<std::size_t>(y) * w + x] = in ? 255 : 0;
        }
}

// A bar of the message window: dark blue, lighter at its top edge.
CPicture Bar(int height) {
    CPicture p = CPicture::Make(640, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 640; ++x) p.Set(x, y, y < 3 ? 0x90B0E0 : Shade(kAdvWindowColour, 100 + y / 4));
    return p;
}

// A system-bar button: four state cells of 60 x 16 stacked (normal, hover, on,
// disabled), each with the button's word centred in the small capitals at the
// bar's one scale; a word that does not fit at that scale fails the picture.
CPicture Button(int index, bool& fits) {
    static constexpr unsigned kFaces[4] = {0x305080, 0x5080C0, 0xC08030, 0x606060};
    static constexpr unsigned kInk[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xB0B0B0};
    CPicture p = CPicture::Make(kAdvButtonWidth, 4 * kAdvButtonHeight, 24);
    for (int s = 0; s < 4; ++s) {
        const int top = s * kAdvButtonHeight;
        FillBox(p, 0, top, kAdvButtonWidth, top + kAdvButtonHeight, 0xE0E0E0);
        FillBox(p, 1, top + 1, kAdvButtonWidth - 1, top + kAdvButtonHeight - 1, kFaces[s]);
        const SLabelBox box{2, top + 2, kAdvButtonWidth - 2, top + kAdvButtonHeight - 2};
        if (DrawLabelIn(p, box, kAdvBarWords[index], kInk[s], 2, ELabelFont::kCaps) != 2) fits = false;
    }
    return p;
}

// A caption plate above the window: a coloured band with the speaker's name,
// a heroine's own (as her lines give it), else "SPEAKER n".
CPicture Caption(int n, const std::string& engineName, bool& fits) {
    CPicture p = CPicture::Make(160, 28, 24);
    const unsigned colour = 0x404040 + static_cast<unsigned>(n * 0x0B0709 % 0xBFBFBF);
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 160; ++x) {
            const bool round = (x < 6 || x >= 154) && (y < 6 || y >= 22);
            p.Set(x, y, round ? kKey : colour);
        }
    if (n <= 5)
        fits = DrawRoomTextIn(p, engineName, {8, 2, 152, 26}, 12, 4, 20, story_lines::kHeroineNames[n - 1], 0xFFFFFF);
    else
        DrawLabelIn(p, {8, 4, 152, 24}, "SPEAKER " + std::to_string(n), 0xFFFFFF, 2, ELabelFont::kBlock);
    return p;
}

// An icon strip: 16 cells of 24 x 24, a dot going round a circle.
CPicture Icon(unsigned colour) {
    CPicture p = CPicture::Make(16 * 24, 24, 24);
    for (int cell = 0; cell < 16; ++cell)
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                static constexpr int kDx[16] = {0, 3, 6, 8, 8, 8, 6, 3, 0, -3, -6, -8, -8, -8, -6, -3};
                const int cx = 12 + kDx[cell], cy = 12 + kDx[(cell + 4) % 16];
                const bool dot = (x - cx) * (x - cx) + (y - cy) * (y - cy) < 10;
                p.Set(cell * 24 + x, y, dot ? colour : kKey);
            }
    return p;
}

// A decoration cell: a small sparkle whose place depends on the cell.
void Sparkle(int index, CPicture& p, std::vector<std::uint8_t>& mask) {
    p = CPicture::Make(640, 40, 24);
    mask.assign(640u * 40u, 0);
    const int cx = 40 + index * 45;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool on = (x == cx && y > 10 && y < 30) || (y == 20 && x > cx - 10 && x < cx + 10);
            p.Set(x, y, on ? 0xFFFFC0 : 0);
            mask[static_cast<std::size_t>(y) * 640 + x] = on ? 200 : 0;
        }
}

// One command of the scenario before it is written: code, parameters, strings.
struct DemoCommand {
    std::int32_t code = 0;
    std::array<std::int32_t, CAdvCommand::kSlots> param{};
    std::array<std::string, CAdvCommand::kSlots> str;
};

DemoCommand Command(int code) {
    DemoCommand c;
    c.code = code;
    return c;
}

DemoCommand Message(int speaker, const char* utf8) {
    DemoCommand c = Command(3);
    c.param[2] = speaker;
    c.str[0] = Utf8ToSjis(utf8);
    return c;
}

// The scenario, as the script program's own save writes it.
std::string Scenario() {
    std::vector<DemoCommand> commands;
    DemoCommand bg = Command(4);
    bg.str[0] = "adv_room";
    commands.push_back(bg);
    DemoCommand sc = Command(6);
    sc.str[0] = "adv_girl_a";
    commands.push_back(sc);
    DemoCommand fx = Command(11);
    fx.param[0] = 2;
    fx.param[1] = 300;
    commands.push_back(fx);
    for (int i = 0; i < 3; ++i) commands.push_back(Message(i + 1, kAdvMessages[i]));
    commands.push_back(Command(33));
    RawScriptFile file;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        RawScriptRecord r;
        r.code = commands[i].code;
        r.param = commands[i].param;
        for (int s = 0; s < CAdvCommand::kSlots; ++s)
            if (!commands[i].str[s].empty()) r.SetString(s, commands[i].str[s]);
        r.link[0] = i + 1 < commands.size() ? static_cast<std::int32_t>(i + 2) : -1;
        file.records.push_back(r);
    }
    return file.ToBytes();
}

}  // namespace

bool WriteAdventureFiles(const std::string& host) {
    bool ok = WritePicture(host, kAdvBackground, Background());
    for (int i = 0; i < 3; ++i) {
        CPicture p;
        std::vector<std::uint8_t> mask;
        Character(kAdvCharacterColours[i], p, mask);
        ok = WriteMasked(host, kAdvCharacters[i], p, mask) && ok;
    }
    ok = WritePicture(host, "obj\\k_000_000.bmp", Bar(16)) && ok;
    ok = WritePicture(host, "obj\\k_000_001.bmp", Bar(160)) && ok;
    char name[32];
    for (int i = 0; i < kAdvBarButtons; ++i) {
        std::snprintf(name, sizeof name, "obj\\k_000_%03d.bmp", i + 2);
        bool fits = true;
        const CPicture button = Button(i, fits);
        if (!fits)
            std::fprintf(stderr, "qvdata demo: %s: the word \"%s\" does not fit the button at the bar's scale\n", name,
                         kAdvBarWords[i]);
        ok = WriteCheckedPicture(host, name, button) && fits && ok;
    }
    for (int n = 1; n <= 21; ++n) {
        if (n <= 9) std::snprintf(name, sizeof name, "obj\\k_000_%03d.bmp", n + 14);
        else std::snprintf(name, sizeof name, "obj\\k_010_%03d.bmp", n - 10);
        bool fits = true;
        const CPicture caption = Caption(n, name, fits);
        ok = WriteCheckedPicture(host, name, caption) && fits && ok;
    }
    ok = WritePicture(host, "obj\\k_000_024.bmp", Icon(0xFFFFFF)) && ok;
    ok = WritePicture(host, "obj\\k_011_000.bmp", Icon(0xFF80C0)) && ok;
    static constexpr const char* kSparkles[] = {"obj\\p_000_000.bmp", "obj\\p_000_001.bmp", "obj\\p_000_002.bmp",
                                                "obj\\p_000_003.bmp", "obj\\p_001_002.bmp", "obj\\p_001_003.bmp",
                                                "obj\\p_001_004.bmp", "obj\\p_002_002.bmp", "obj\\p_002_003.bmp",
                                                "obj\\p_002_004.bmp", "obj\\p_003_003.bmp", "obj\\p_003_004.bmp",
                                                "obj\\p_003_005.bmp"};
    for (int i = 0; i < 13; ++i) {
        CPicture p;
        std::vector<std::uint8_t> mask;
        Sparkle(i, p, mask);
        ok = WriteMasked(host, kSparkles[i], p, mask) && ok;
    }
    ok = WriteDataFile(host, kAdvScript, Scenario()) && ok;
    return ok;
}

}  // namespace demo
