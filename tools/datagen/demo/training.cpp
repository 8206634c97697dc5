// The training scenes' files: the selection screen, the trainee windows with
// their animations, banners, the card table and the evening pick. Each picture
// is a coloured panel with its own name written on it in a small block font,
// and buttons show a different shade per cell, so a screenshot tells which
// picture and which state is on screen.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/training_names.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/label.h"
#include "tools/datagen/demo/menu_drawing.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/small_font.h"
#include "tools/datagen/sound_writer.h"
#include "tools/datagen/text_writer.h"

namespace demo {

namespace {

constexpr unsigned kKey = 0x00FF00;

// A picture of rows cells stacked, each a framed panel of the colour (darker
// per cell) with the name; keyed pictures get a key-coloured margin.
CPicture Panel(const std::string& name, int w, int h, int rows, unsigned colour, bool keyMargin = false) {
    CPicture p = CPicture::Make(w, h * rows, 24);
    const int scale = (h >= 40 && w >= 180) ? 3 : (h >= 14 ? 2 : 1);
    for (int r = 0; r < rows; ++r) {
        const unsigned fill = Shade(colour, 100 - 18 * r);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool margin = keyMargin && (x == 0 || y == 0 || x == w - 1 || y == h - 1);
                const bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
                p.Set(x, r * h + y, margin ? kKey : border ? 0x202020 : fill);
            }
        // Wide pictures slide past their windows: the name repeats along them.
        for (int x = 4; x == 4 || x + 160 < w; x += 240)
            DrawSmallText(p, x, r * h + 4, ShortName(name), 0xFFFFFF, scale);
        if (rows > 1) DrawSmallText(p, w - 4 * scale - 4, r * h + h - 6 * scale, std::to_string(r), 0xFFFF80, scale);
    }
    return p;
}

// A full-screen gradient with the name.
CPicture Backdrop(const std::string& name, unsigned top, unsigned bottom) {
    CPicture p = CPicture::Make(640, 480, 24);
    FillGradient(p, top, bottom);
    DrawSmallText(p, 8, 456, ShortName(name), 0xFFFFFF, 3);
    return p;
}

// A digit strip: the digit in the top third on the key colour, the rest blank.
CPicture DigitStrip(int digit, int w, int h) {
    CPicture p = CPicture::Make(w, h * 3, 24);
    for (int y = 0; y < h * 3; ++y)
        for (int x = 0; x < w; ++x) p.Set(x, y, kKey);
    DrawSmallText(p, 1, 1, std::to_string(digit), 0x101010, 2);
    return p;
}

constexpr unsigned kTraineeColours[5] = {0xD04070, 0x4070D0, 0x40A060, 0xC08030, 0x806080};
constexpr int kWindowSizes[4][2] = {{320, 216}, {344, 240}, {296, 216}, {272, 240}};

// Trainee t's animation n: a base picture and two cells that alternate.
void Animation(FileWriter& w, int t, int n) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "obj\\%c_%02d\\%c_%02d", training::kAnimationLetters[t], n,
                  training::kAnimationLetters[t], n);
    const std::string base = std::string(folder) + ".bmp";
    const std::string cellA = std::string(folder) + "a.bmp", cellB = std::string(folder) + "b.bmp";
    w.Put(base, Panel(base, 120, 200, 1, Shade(kTraineeColours[t], 70 + 10 * n)));
    w.Put(cellA, Panel(cellA, 60, 40, 1, 0xF0F0F0));
    w.Put(cellB, Panel(cellB, 60, 40, 1, 0x303030));
    std::string text = "/ trainee animation\n#base " + base + "\n#anime_obj\n" + cellA + " 30 80\n" + cellB +
                       " 30 80\n##\n#begin_anime\n1 4\n2 4\n#loop_anime\n1 4\n2 4\n#exit_anime\n1 4\n2 4\n##\n";
    w.Text(std::string(folder) + ".txt", text);
}

}  // namespace

bool WriteTrainingFiles(const std::string& hostFolder) {
    using namespace training;
    FileWriter w{hostFolder};
    // Selection screen.
    w.Put(kSelectBackground, Backdrop(kSelectBackground, 0x304060, 0x102030));
    w.Put(kSelectHeader, Panel(kSelectHeader, 200, 24, 2, 0x6080C0));
    for (int t = 0; t < 5; ++t) w.Put(kTraineeButtons[t], Panel(kTraineeButtons[t], 84, 88, 4, kTraineeColours[t]));
    for (int k = 0; k < kKinds; ++k) {
        w.Put(kKindButtons[k], Panel(kKindButtons[k], 140, 24, 4, 0x3090A0));
        w.Put(kKindIcons[k], Panel(kKindIcons[k], 56, 24, 2, 0xA0A030));
        w.Put(kKindImages[k], Panel(kKindImages[k], 100, 24, 1, 0xA07030));
    }
    w.Put(kVariantIcons[0], Panel(kVariantIcons[0], 24, 18, 2, 0x30A0A0));
    w.Put(kVariantIcons[1], Panel(kVariantIcons[1], 24, 18, 2, 0xA030A0));
    w.Put(kConfirmPanel, Panel(kConfirmPanel, 160, 96, 1, 0x505050));
    w.Put(kConfirmYes, Panel(kConfirmYes, 128, 26, 3, 0x40A040));
    w.Put(kConfirmNo, Panel(kConfirmNo, 128, 26, 3, 0xA04040));
    w.Put(kFocusMarker, Panel(kFocusMarker, 80, 40, 1, 0xE0C020, true));
    w.Put(kQuestionPanel, Panel(kQuestionPanel, 140, 90, 1, 0x605080));
    w.Put(kQuestionFirst, Panel(kQuestionFirst, 108, 30, 3, 0x8070C0));
    w.Put(kQuestionSecond, Panel(kQuestionSecond, 108, 30, 3, 0x7060A0));
    // Card table.
    for (int c = 0; c < 6; ++c)
        w.Put(kCards[c], Panel(kCards[c], 136, 320, 1, c == 0 ? 0x707070 : kTraineeColours[c - 1]));
    for (int i = 0; i < 4; ++i) w.Put(kRowLabels[i], Panel(kRowLabels[i], 44, 16, 1, 0x404040));
    for (int d = 0; d < 10; ++d) w.Put(kDigits[d], DigitStrip(d, 10, 14));
    w.Put(kMarkSet, Panel(kMarkSet, 40, 14, 3, 0xF03030, true));
    w.Put(kMarkClear, Panel(kMarkClear, 40, 14, 3, 0x909090, true));
    // Trainee windows and animations.
    for (int t = 0; t < kTrainees; ++t) {
        const TraineeWindow& win = kWindows[t];
        const int ww = kWindowSizes[t][0], wh = kWindowSizes[t][1];
        w.Put(win.frame, Panel(win.frame, ww, wh, 1, 0x202020));
        w.Put(win.secondFrame, Panel(win.secondFrame, ww, wh, 1, Shade(kTraineeColours[t], 120)));
        w.Put(win.background,
              Panel(win.background, ww - win.backgroundRestX + 100, wh - 4, 1, Shade(kTraineeColours[t], 60)));
        for (int n = 1; n <= 4; ++n) Animation(w, t, n);
    }
    w.Put(kStartBanner, Panel(kStartBanner, 320, 96, 1, 0xE08020));
    w.Put(kEndBanner, Panel(kEndBanner, 320, 96, 1, 0x20A0E0));
    w.Put(kMorningLabel, Panel(kMorningLabel, 350, 30, 1, 0xF0D060));
    w.Put(kAfternoonLabel, Panel(kAfternoonLabel, 350, 30, 1, 0xF08060));
    w.Put(kStatusHop, Panel(kStatusHop, 48, 24, 1, 0xF04080, true));
    w.Put(kStatusBreathe, Panel(kStatusBreathe, 48, 24, 1, 0x40C0F0, true));
    w.Put(kVisitedMark, Panel(kVisitedMark, 40, 40, 1, 0xF0F040, true));
    w.Put(kNoneButton, Panel(kNoneButton, 128, 26, 3, 0x606060));
    // Evening pick.
    w.Put(kSummaryBackground, Backdrop(kSummaryBackground, 0x603040, 0x201018));
    for (int i = 0; i < 5; ++i) w.Put(kNameImages[i], Panel(kNameImages[i], 60, 16, 1, kTraineeColours[i]));
    for (int i = 0; i < kComments; ++i)
        w.Put(kCommentImages[i], Panel(kCommentImages[i], 440, 60, 1, 0x405060 + i * 8));
    // The sweep, long enough for its pan to glide across; the title plays the
    // same file when it closes.
    const DWORD frames = FramesForMs(22050, 1500);
    w.ok = WriteDataFile(hostFolder, kSweepSound,
                         OggVorbisFile(2, 22050, ToneSamples(2, 22050, frames, 520, 6000), 0.1f)) &&
           w.ok;
    return w.ok;
}

}  // namespace demo
