// The boot screens, the title and the bonus panel: every picture, strip and
// sound they name, each drawn so that a screenshot shows which it is. Also a
// small animation definition for the animated pictures.
#include <algorithm>
#include <cmath>

#include "game/parts/slide_panel.h"
#include "screens/logo_scene.h"
#include "screens/notice_scene.h"
#include "screens/title_scene.h"
#include "tools/datagen/anime_writer.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/label.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/sound_writer.h"

namespace demo {

namespace {

constexpr std::uint32_t kKey = 0x00FF00;  // pure green: transparent in keyed pictures
// Where a title strip's name begins, from its left edge.
constexpr int kStripNameX = 12;

// A picture's name without its folder, for its label.
std::string Stem(const std::string& name) {
    const std::size_t at = name.find_last_of("/\\");
    return at == std::string::npos ? name : name.substr(at + 1);
}

// And without its extension.
std::string Short(const std::string& name) {
    const std::string stem = Stem(name);
    return stem.substr(0, stem.rfind('.'));
}

// A plain card: gradient, a frame, a title in large letters (centred, or with
// its top at titleY) and the file name at the bottom left (none when nameY is
// negative).
CPicture Card(int w, int h, std::uint32_t top, std::uint32_t bottom, const std::string& title, const std::string& name,
              int scale, int titleY = -1, int nameY = 0) {
    CPicture p = CPicture::Make(w, h, 24);
    FillGradient(p, top, bottom);
    FillBox(p, 0, 0, w, 3, 0xFFFFFF);
    FillBox(p, 0, h - 3, w, h, 0xFFFFFF);
    FillBox(p, 0, 0, 3, h, 0xFFFFFF);
    FillBox(p, w - 3, 0, w, h, 0xFFFFFF);
    if (!title.empty())
        DrawLabel(p, (w - LabelWidth(title, scale)) / 2, titleY >= 0 ? titleY : h / 2 - 4 * scale, title, 0xFFFFFF,
                  scale);
    if (nameY >= 0) DrawLabel(p, 8, nameY > 0 ? nameY : h - 24, Stem(name), 0xFFFF80, 2);
    return p;
}

// A keyed strip of the title: shapes of one colour on pure green, repeating
// over the width, the name written at the left in a band of rows (nameY) that
// no later layer of the title covers; width x height.
CPicture Strip(int w, int h, std::uint32_t colour, int kind, const std::string& name, int nameY) {
    CPicture p = CPicture::Make(w, h, 24);
    FillBox(p, 0, 0, w, h, kKey);
    for (int x = 0; x < w; ++x) {
        int top = 0;
        switch (kind) {
            case 0:  // clouds: round bumps in the upper half
                top = static_cast<int>(h * 0.35 + std::sin(x * 0.045) * h * 0.2 + std::sin(x * 0.13) * 8);
                FillBox(p, x, top, x + 1, std::max(top, static_cast<int>(h * 0.55)), colour);
                continue;
            case 1:  // far hills
                top = static_cast<int>(h * 0.45 + std::sin(x * 0.012) * h * 0.25);
                break;
            case 2:  // near hills with trees
                top = static_cast<int>(h * 0.55 + std::sin(x * 0.03) * h * 0.15 - ((x / 40) % 2 ? 10 : 0));
                break;
            default:  // ground
                top = 20 + static_cast<int>(std::sin(x * 0.08) * 6);
                break;
        }
        FillBox(p, x, top, x + 1, h, colour);
    }
    // A marker every 100 columns shows the movement. The strip repeats every
    // w - 1 columns and scrolls under a 640-wide clip: the name stands at
    // even steps along one period, close enough that one copy always shows
    // whole while the others enter and leave at the edges.
    for (int x = 0; x + 4 < w; x += 100) FillBox(p, x, h - 10, x + 4, h, 0xFFFFFF);
    const std::string label = Short(name);
    const int period = w - 1, room = 640 - 2 * kStripNameX - LabelWidth(label, 2);
    const int copies = std::max(1, (period + room - 1) / room), step = period / copies;
    for (int k = 0; k < copies; ++k) DrawLabel(p, kStripNameX + k * step, nameY, label, 0xFFFFFF, 2);
    return p;
}

// The figure: cells side by side, each a small round character with the cell
// number, keyed.
CPicture Figure(int cells, int cw, int ch) {
    CPicture p = CPicture::Make(cw * cells, ch, 24);
    FillBox(p, 0, 0, cw * cells, ch, kKey);
    for (int c = 0; c < cells; ++c) {
        const int cx = c * cw + cw / 2, cy = ch / 2;
        for (int y = 0; y < ch; ++y)
            for (int x = c * cw; x < (c + 1) * cw; ++x) {
                const int dx = x - cx, dy = y - cy + (c == 1 ? 8 : 0);
                if (dx * dx + dy * dy < (cw / 3) * (cw / 3)) p.Set(x, y, c == 1 ? 0xF08080 : 0xF0A0C0);
            }
        FillBox(p, cx - 20, cy - 20 + (c == 1 ? -8 : 0), cx - 10, cy - 10 + (c == 1 ? -8 : 0), 0x202020);
        FillBox(p, cx + 10, cy - 20 + (c == 1 ? -8 : 0), cx + 20, cy - 10 + (c == 1 ? -8 : 0), 0x202020);
        DrawLabel(p, c * cw + 10, ch - 22, "CELL " + std::to_string(c + 1), 0xFFFFFF, 2);
    }
    DrawLabel(p, 10, 6, "B_000_002", 0xFFFFFF, 2);
    SetLabelCells(p, cells, 1);
    return p;
}

std::string Tone(double hz, DWORD ms) {
    const DWORD frames = FramesForMs(22050, ms);
    return OggVorbisFile(2, 22050, ToneSamples(2, 22050, frames, hz, 7000), 0.1f);
}

bool Put(const std::string& folder, const std::string& name, const CPicture& p) {
    return WriteCheckedPicture(folder, name, p);
}

}  // namespace

CAnimeText DemoAnimeText() {
    CAnimeText a;
    a.base = kDemoAnimeBase;
    for (int i = 0; i < 3; ++i) a.cells.push_back({kDemoAnimeCells[i], 40, 60});
    a.begin = {{1, 4}};
    a.loop = {{2, 6}, {3, 6}};
    a.exit = {{1, 4}};
    return a;
}

bool WriteBootFiles(const std::string& folder) {
    ForgetLabels();
    bool ok = Put(folder, kLogoImage, Card(640, 480, 0x102040, 0x3060A0, "LOGO", kLogoImage, 8));
    ok = Put(folder, kBrandImage, Card(640, 480, 0x301010, 0xA04040, "BRAND", kBrandImage, 8)) && ok;
    ok = Put(folder, kNoticeImage, Card(640, 480, 0x202020, 0x505050, "NOTICE", kNoticeImage, 6)) && ok;

    // The title shows the background's rows 0 to 379 under its strips, the
    // logo (32..608 x 16..176) and the rest: its name goes in the top rows,
    // above the logo and the clouds.
    CPicture sky = Card(640, 480, 0x4070D0, 0xB0D8FF, "", kTitleBackground, 1, -1, -1);
    DrawLabel(sky, 8, 5, Short(kTitleBackground), 0xFFFFFF, 1);
    ok = Put(folder, kTitleBackground, sky) && ok;
    // Each strip's name scrolls in a band of rows of its own that nothing
    // drawn later covers: the clouds' below the logo (screen rows 176..190),
    // the far hills' above the near hills' with a gap between, so that the
    // two read apart where they pass (204..218 and 242..256, where both
    // strips are sky), the ground's between the figure and the edition line
    // (440..454).
    static constexpr struct {
        int w, h, kind, nameY;
        std::uint32_t colour;
    } kStrips[4] = {{1100, 200, 0, 176, 0xF8F8F8}, {960, 238, 1, 2, 0x5080B0}, {820, 238, 2, 40, 0x308040},
                    {1000, 128, 3, 88, 0x806040}};
    for (int i = 0; i < 4; ++i)
        ok = Put(folder, kTitleStrips[i].image,
                 Strip(kStrips[i].w, kStrips[i].h, kStrips[i].colour, kStrips[i].kind, kTitleStrips[i].image,
                       kStrips[i].nameY)) &&
             ok;
    ok = Put(folder, kTitleFigure, Figure(kTitleFigureCells, 160, 192)) && ok;
    static constexpr std::uint32_t kLogoColours[3] = {0xC03060, 0x8030C0, 0x30A080};
    for (int level = 0; level < 3; ++level) {
        CPicture logo = Card(576, 160, kLogoColours[level], 0x200810, "QUORVAN", kTitleLogos[level], 8);
        ok = Put(folder, kTitleLogos[level], logo) && ok;
        CPicture footer = CPicture::Make(level == 2 ? 320 : 230, 22, 24);
        FillBox(footer, 0, 0, footer.width, footer.height, 0x202040);
        DrawLabel(footer, 4, 4, "EDITION " + std::to_string(level), 0xFFFFFF, 2);
        ok = Put(folder, kTitleFooters[level], footer) && ok;
    }
    CPicture prompt = CPicture::Make(352, 32, 24);
    FillBox(prompt, 0, 0, 352, 32, 0x101010);
    DrawLabelIn(prompt, {4, 2, 348, 30}, "CLICK TO START", 0xFFE060, 2, ELabelFont::kBlock);
    ok = Put(folder, kTitlePrompt, prompt) && ok;

    // The bonus notice rests over the band at x 120..520: the band's name
    // stands left of it.
    CPicture band = Card(640, 96, 0x402060, 0x100818, "", kSlideBandImage, 1, -1, -1);
    DrawLabel(band, 8, 42, Short(kSlideBandImage), 0xFFFF80, 1);
    ok = Put(folder, kSlideBandImage, band) && ok;
    ok = Put(folder, kSlideNoticeImage, Card(400, 80, 0xE0A020, 0x804000, "BONUS!", kSlideNoticeImage, 4)) && ok;

    // The exit sound "se\se_235.ogg" is the training result's sweep, written
    // with the training files.
    double hz = 400;
    for (int heroine = 1; heroine <= 5; ++heroine, hz *= 1.12)
        for (int number : {kLogoVoiceNumber, kTitleVoiceNumber})
            ok = WriteDataFile(folder, SystemVoiceName(heroine, number), Tone(hz + number * 10, 600)) && ok;

    // The animated picture: a base card and three cells over one of its
    // corners (40..160 x 60..140), its title below them.
    const CAnimeText anime = DemoAnimeText();
    ok = Put(folder, anime.base, Card(240, 240, 0x204020, 0x60A060, "BASE", anime.base, 4, 160)) && ok;
    static constexpr std::uint32_t kCellColours[3] = {0xE04040, 0x40A0E0, 0xE0C040};
    for (int i = 0; i < 3; ++i) {
        CPicture cell = CPicture::Make(120, 80, 24);
        FillBox(cell, 0, 0, 120, 80, kCellColours[i]);
        DrawLabel(cell, 10, 30, "CELL " + std::to_string(i + 1), 0x000000, 2);
        ok = Put(folder, anime.cells[static_cast<std::size_t>(i)].file, cell) && ok;
    }
    ok = WriteDataFile(folder, kDemoAnime, anime.Build()) && ok;
    return ok;
}

}  // namespace demo
