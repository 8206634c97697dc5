// The training scenes' files: the selection screen, the trainee windows with
// their animations, banners, the card table and the evening pick. Each picture
// is a coloured panel with a word of what it is or does in block letters;
// where testers need the picture's name it stands small in a corner that no
// other label covers. Buttons show a different shade per cell, so a
// screenshot tells which picture and which state is on screen. Every label is
// checked to fit its box before the picture is written (label_check.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/training_names.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/heroine_names.h"
#include "tools/datagen/demo/label.h"
#include "tools/datagen/demo/label_check.h"
#include "tools/datagen/demo/menu_drawing.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/small_font.h"
#include "tools/datagen/sound_writer.h"
#include "tools/datagen/text_writer.h"

namespace demo {

namespace {

constexpr unsigned kKey = 0x00FF00;
constexpr unsigned kNameInk = 0xD8D8D8;
constexpr unsigned kDisabledInk = 0xA0A0A0;
// The small name's height: 5 pixels at scale 1.
constexpr int kNameHeight = 5;

int NameWidth(const std::string& name) { return LabelInkWidth(ShortName(name), 1, ELabelFont::kLowerCase); }

// The picture's name in small letters with its top-left corner at (x, y).
void Name(CPicture& p, int x, int y, const std::string& name) { DrawSmallText(p, x, y, ShortName(name), kNameInk, 1); }

// Rows cells stacked, each a framed panel of the colour (darker per cell);
// keyed pictures get a key-coloured margin.
CPicture Plate(int w, int h, int rows, unsigned colour, bool keyMargin = false) {
    CPicture p = CPicture::Make(w, h * rows, 24);
    for (int r = 0; r < rows; ++r) {
        const unsigned fill = Shade(colour, 100 - 18 * r);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool margin = keyMargin && (x == 0 || y == 0 || x == w - 1 || y == h - 1);
                const bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
                p.Set(x, r * h + y, margin ? kKey : border ? 0x202020 : fill);
            }
    }
    return p;
}

// A word in the box (cell-relative) of cell row of a plate whose cells are h high.
void Word(CPicture& p, int row, int h, SLabelBox box, const std::string& text, unsigned ink, int maxScale,
          ELabelFont font = ELabelFont::kBlock) {
    box.top += row * h;
    box.bottom += row * h;
    DrawLabelIn(p, box, text, ink, maxScale, font);
}

// A button strip of rows cells, each with the word filling the cell inside
// its frame; the last cell of a four-cell strip is the disabled look.
CPicture WordButton(int w, int h, int rows, unsigned colour, const std::string& text, int maxScale = 2,
                    ELabelFont font = ELabelFont::kBlock) {
    CPicture p = Plate(w, h, rows, colour);
    for (int r = 0; r < rows; ++r)
        Word(p, r, h, {2, 2, w - 2, h - 2}, text, rows == 4 && r == 3 ? kDisabledInk : 0xFFFFFF, maxScale, font);
    return p;
}

// A full-screen gradient with its name small in the bottom-left corner (under
// the message window when the bars are in).
CPicture Backdrop(const std::string& name, unsigned top, unsigned bottom) {
    CPicture p = CPicture::Make(640, 480, 24);
    FillGradient(p, top, bottom);
    Name(p, 4, 480 - 4 - kNameHeight, name);
    return p;
}

// A digit strip: the digit in the top third on the key colour, the rest blank.
CPicture DigitStrip(int digit, int w, int h) {
    CPicture p = CPicture::Make(w, h * 3, 24);
    for (int y = 0; y < h * 3; ++y)
        for (int x = 0; x < w; ++x) p.Set(x, y, kKey);
    SetLabelCells(p, 1, 3);
    DrawSmallText(p, 1, 1, std::to_string(digit), 0x101010, 2);
    return p;
}

// A face and shoulders in the colour, centred at (cx, top of the head).
void Figure(CPicture& p, int cx, int top, int radius, unsigned colour) {
    for (int y = top; y < top + 3 * radius; ++y)
        for (int x = cx - 2 * radius; x < cx + 2 * radius; ++x) {
            if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
            const int dx = x - cx, dy = y - (top + radius);
            if (dx * dx + dy * dy < radius * radius) p.Set(x, y, 0xF8E0D0);
            else if (y >= top + 2 * radius && std::abs(dx) < radius + (y - top - 2 * radius)) p.Set(x, y, colour);
        }
}

// The focus marker's size and the band of its word along the bottom.
constexpr int kFocusMarkerWidth = 104, kFocusMarkerHeight = 36, kFocusBand = 9;

constexpr unsigned kTraineeColours[5] = {0xD04070, 0x4070D0, 0x40A060, 0xC08030, 0x806080};
constexpr int kWindowSizes[4][2] = {{320, 216}, {344, 240}, {296, 216}, {272, 240}};

// Trainee t (0 f, 1 n, 2 i, 3 c, 4 m) is heroine t + 1.
std::string Heroine(int t) { return kHeroineCapitals[t]; }

// Where the word of a trainee's window stands, in window coordinates: clear
// of the animation at rest, the status image (top left), the kind image
// (bottom left), the visited mark (top right), and, for the upper windows, of
// the banner and the half-day label across the middle of the screen.
SLabelBox WindowWordBox(int t) {
    const int ww = kWindowSizes[t][0], wh = kWindowSizes[t][1];
    switch (t) {
        case 0:
        case 2: return {8, 36, 160, 100};
        case 1: return {8, 40, 160, wh - 40};
        default: return {136, 56, ww - 8, wh - 40};
    }
}

// The picture's name small in the window's bottom-right corner, below the
// animation; the lower left window's stands higher, clear of the visit
// screen's none button at (256, 452).
void WindowName(CPicture& p, int offsetX, int offsetY, int t, const std::string& name) {
    const int ww = kWindowSizes[t][0], wh = kWindowSizes[t][1];
    const int y = t == 3 ? wh - 34 : wh - 6 - kNameHeight;
    Name(p, offsetX + ww - 6 - NameWidth(name), offsetY + y, name);
}

// Trainee t's animation n: a base picture (the trainee) and two cells that
// alternate over it.
void Animation(FileWriter& w, int t, int n) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "obj\\%c_%02d\\%c_%02d", training::kAnimationLetters[t], n,
                  training::kAnimationLetters[t], n);
    const std::string base = std::string(folder) + ".bmp";
    const std::string cellA = std::string(folder) + "a.bmp", cellB = std::string(folder) + "b.bmp";
    CPicture picture = Plate(120, 200, 1, Shade(kTraineeColours[t], 30 + 10 * n));
    Figure(picture, 60, 24, 22, Shade(kTraineeColours[t], 120));
    Name(picture, 4, 200 - 4 - kNameHeight, base);
    w.Put(base, picture);
    w.Put(cellA, Plate(60, 40, 1, 0xF0F0F0));
    w.Put(cellB, Plate(60, 40, 1, 0x303030));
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
    {
        // Cell 0 while the kinds are chosen, cell 1 while they are only shown.
        CPicture header = Plate(200, 24, 2, 0x6080C0);
        Word(header, 0, 24, {3, 3, 197, 21}, "PICK A LESSON", 0xFFFFFF, 2);
        Word(header, 1, 24, {3, 3, 197, 21}, "LESSONS", 0xFFFFFF, 2);
        w.Put(kSelectHeader, header);
    }
    // Trainee buttons: the trainee's figure over her name, and the picture's
    // name in the top-left corner; the focus marker stands over the figure.
    for (int t = 0; t < 5; ++t) {
        constexpr int kW = 84, kH = 88;
        CPicture button = Plate(kW, kH, 4, kTraineeColours[t]);
        for (int r = 0; r < 4; ++r) {
            Figure(button, kW / 2, r * kH + 16, 12, Shade(kTraineeColours[t], 140 - 18 * r));
            Name(button, 4, r * kH + 4, kTraineeButtons[t]);
            Word(button, r, kH, {3, 60, kW - 3, kH - 4}, Heroine(t), r == 3 ? kDisabledInk : 0xFFFFFF, 2,
                 ELabelFont::kCaps);
        }
        w.Put(kTraineeButtons[t], button);
    }
    for (int k = 0; k < kKinds; ++k) {
        const std::string lesson = "LESSON " + std::to_string(k + 1);
        w.Put(kKindButtons[k], WordButton(140, 24, 4, 0x3090A0, lesson));
        w.Put(kKindIcons[k], WordButton(56, 24, 2, 0xA0A030, lesson));
        // The visit screen's kind image: the word in its top half, which the
        // none button never covers.
        CPicture image = Plate(100, 24, 1, 0xA07030);
        Word(image, 0, 24, {3, 2, 97, 12}, lesson, 0xFFFFFF, 2, ELabelFont::kCaps);
        w.Put(kKindImages[k], image);
    }
    // The variants: the first question button asks for the advanced one (1),
    // the second for the basic one (0).
    w.Put(kVariantIcons[0], WordButton(24, 18, 2, 0x30A0A0, "B"));
    w.Put(kVariantIcons[1], WordButton(24, 18, 2, 0xA030A0, "A"));
    {
        // The confirm buttons stand at (16, 28) and (16, 60) on the panel.
        CPicture panel = Plate(160, 96, 1, 0x505050);
        Word(panel, 0, 96, {4, 4, 156, 26}, "START TRAINING?", 0xFFFFFF, 2, ELabelFont::kCaps);
        Name(panel, 4, 96 - 3 - kNameHeight, kConfirmPanel);
        w.Put(kConfirmPanel, panel);
    }
    w.Put(kConfirmYes, WordButton(128, 26, 3, 0x40A040, "YES"));
    w.Put(kConfirmNo, WordButton(128, 26, 3, 0xA04040, "NO"));
    {
        // The marker stands in for the cursor while the focus is picked, so it
        // passes over the lesson buttons: a ring, clear inside, with its word
        // in a band along its bottom edge. Centred on a lesson button it
        // leaves the button's word to read: the band lies below the word, the
        // top edge above it, in the gap before the next row's word, and its
        // sides beyond the ends of the widest word.
        CPicture marker = CPicture::Make(kFocusMarkerWidth, kFocusMarkerHeight, 24);
        FillBox(marker, 0, 0, marker.width, marker.height, kKey);
        FillBox(marker, 1, 1, marker.width - 1, marker.height - 1, 0xE0C020);
        FillBox(marker, 3, 3, marker.width - 3, marker.height - kFocusBand, kKey);
        DrawLabelIn(marker, {3, marker.height - kFocusBand, marker.width - 3, marker.height - 2}, "FOCUS", 0x202020, 1,
                    ELabelFont::kCaps);
        w.Put(kFocusMarker, marker);
    }
    {
        // The question buttons stand at (16, 19) and (16, 58) on the panel.
        CPicture panel = Plate(140, 90, 1, 0x605080);
        Word(panel, 0, 90, {4, 3, 136, 18}, "WHICH LEVEL?", 0xFFFFFF, 2, ELabelFont::kCaps);
        w.Put(kQuestionPanel, panel);
    }
    w.Put(kQuestionFirst, WordButton(108, 30, 3, 0x8070C0, "ADVANCED"));
    w.Put(kQuestionSecond, WordButton(108, 30, 3, 0x7060A0, "BASIC"));
    // Card table: the row labels, digits and mark stand over the card from
    // (24, 232) to (116, 307); the card's word stands above them, its name
    // below.
    for (int c = 0; c < 6; ++c) {
        CPicture card = Plate(136, 320, 1, c == 0 ? 0x707070 : kTraineeColours[c - 1]);
        if (c == 0) {
            Word(card, 0, 320, {6, 8, 130, 40}, "NO CARD", 0xFFFFFF, 2);
        } else {
            Word(card, 0, 320, {6, 8, 130, 40}, Heroine(c - 1), 0xFFFFFF, 2);
            Figure(card, 68, 60, 28, Shade(kTraineeColours[c - 1], 140));
        }
        Name(card, 6, 320 - 4 - kNameHeight, kCards[c]);
        w.Put(kCards[c], card);
    }
    static constexpr const char* kRows[4] = {"LIKING", "RATE A", "RATE B", "FLAG"};
    for (int i = 0; i < 4; ++i) w.Put(kRowLabels[i], WordButton(44, 16, 1, 0x404040, kRows[i]));
    for (int d = 0; d < 10; ++d) w.Put(kDigits[d], DigitStrip(d, 10, 14));
    {
        CPicture set = Plate(40, 14, 3, 0xF03030, true), clear = Plate(40, 14, 3, 0x909090, true);
        for (int r = 0; r < 3; ++r) {
            Word(set, r, 14, {2, 2, 38, 12}, "ON", 0xFFFFFF, 2, ELabelFont::kCaps);
            Word(clear, r, 14, {2, 2, 38, 12}, "OFF", 0xFFFFFF, 2, ELabelFont::kCaps);
        }
        w.Put(kMarkSet, set);
        w.Put(kMarkClear, clear);
    }
    // Trainee windows and animations. The frame is covered by the inner
    // background; the second frame is the visit screen's highlighted window.
    for (int t = 0; t < kTrainees; ++t) {
        const TraineeWindow& win = kWindows[t];
        const int ww = kWindowSizes[t][0], wh = kWindowSizes[t][1];
        const SLabelBox box = WindowWordBox(t);
        {
            CPicture frame = Plate(ww, wh, 1, 0x202020);
            WindowName(frame, 0, 0, t, win.frame);
            w.Put(win.frame, frame);
        }
        {
            CPicture second = Plate(ww, wh, 1, Shade(kTraineeColours[t], 120));
            DrawLabelIn(second, {box.left, box.top, box.right, box.top + 24}, "VISIT", 0xFFFFFF, 3,
                        ELabelFont::kBlock);
            DrawLabelIn(second, {box.left, box.top + 28, box.right, box.top + 44}, Heroine(t), 0xFFFFFF, 2,
                        ELabelFont::kBlock);
            WindowName(second, 0, 0, t, win.secondFrame);
            w.Put(win.secondFrame, second);
        }
        {
            // The background slides in from x 0 to its place at rest; its word
            // and name stand where the window shows it at rest.
            const int bw = ww - win.backgroundRestX + 100, bh = wh - 4;
            CPicture background = Plate(bw, bh, 1, Shade(kTraineeColours[t], 60));
            const int dx = -win.backgroundRestX, dy = -win.backgroundY;
            DrawLabelIn(background, {box.left + dx, box.top + dy, box.right + dx, box.top + dy + 20}, Heroine(t),
                        0xFFFFFF, 2, ELabelFont::kBlock);
            WindowName(background, dx, dy, t, win.background);
            w.Put(win.background, background);
        }
        for (int n = 1; n <= 4; ++n) Animation(w, t, n);
    }
    {
        CPicture start = Plate(320, 96, 1, 0xE08020), end = Plate(320, 96, 1, 0x20A0E0);
        Word(start, 0, 96, {6, 6, 314, 84}, "TRAINING STARTS", 0xFFFFFF, 4);
        Word(end, 0, 96, {6, 6, 314, 84}, "TRAINING OVER", 0xFFFFFF, 4);
        Name(start, 6, 96 - 4 - kNameHeight, kStartBanner);
        Name(end, 6, 96 - 4 - kNameHeight, kEndBanner);
        w.Put(kStartBanner, start);
        w.Put(kEndBanner, end);
    }
    {
        CPicture morning = Plate(350, 30, 1, 0xF0D060), afternoon = Plate(350, 30, 1, 0xF08060);
        Word(morning, 0, 30, {4, 3, 300, 27}, "MORNING", 0x202020, 3);
        Word(afternoon, 0, 30, {4, 3, 300, 27}, "AFTERNOON", 0x202020, 3);
        Name(morning, 350 - 6 - NameWidth(kMorningLabel), 30 - 4 - kNameHeight, kMorningLabel);
        Name(afternoon, 350 - 6 - NameWidth(kAfternoonLabel), 30 - 4 - kNameHeight, kAfternoonLabel);
        w.Put(kMorningLabel, morning);
        w.Put(kAfternoonLabel, afternoon);
    }
    {
        // Hopping: the kind and variant are new to her; breathing: seen before.
        CPicture hop = Plate(48, 24, 1, 0xF04080, true), breathe = Plate(48, 24, 1, 0x40C0F0, true);
        Word(hop, 0, 24, {2, 2, 46, 22}, "NEW", 0xFFFFFF, 2);
        Word(breathe, 0, 24, {2, 2, 46, 22}, "SEEN", 0x202020, 2, ELabelFont::kCaps);
        w.Put(kStatusHop, hop);
        w.Put(kStatusBreathe, breathe);
    }
    {
        CPicture mark = Plate(40, 40, 1, 0xF0F040, true);
        Word(mark, 0, 40, {2, 2, 38, 38}, "DONE", 0x202020, 2, ELabelFont::kCaps);
        w.Put(kVisitedMark, mark);
    }
    // The visit screen's way on without a visit.
    w.Put(kNoneButton, WordButton(128, 26, 3, 0x606060, "VISIT NONE"));
    // Evening pick.
    {
        CPicture background = Backdrop(kSummaryBackground, 0x603040, 0x201018);
        // Below the comment (32, 136)-(472, 196), left of the card (496, 16).
        DrawLabelIn(background, {32, 212, 472, 236}, "PICK WHOM TO SEE TONIGHT", 0xFFE0A0, 2, ELabelFont::kBlock);
        w.Put(kSummaryBackground, background);
    }
    for (int i = 0; i < 5; ++i) w.Put(kNameImages[i], WordButton(60, 16, 1, kTraineeColours[i], Heroine(i)));
    static constexpr const char* kCommentLines[kComments] = {
        "SHE IS GLAD YOU ASKED",  "SHE WORKED HARD TODAY",   "SHE SEEMS A LITTLE TIRED", "SHE WANTS TO TALK",
        "SHE IS ALL SMILES",      "SHE LOOKS AWAY, SHY",     "SHE ASKS ABOUT TOMORROW",  "SHE IS PROUD OF HER WORK",
        "SHE HUMS A TUNE",        "SHE WAITS BY THE DOOR",   "SHE HAS A QUESTION",       "SHE IS QUIET TODAY"};
    for (int i = 0; i < kComments; ++i) {
        CPicture comment = Plate(440, 60, 1, 0x405060 + i * 8);
        Word(comment, 0, 60, {8, 6, 432, 44}, kCommentLines[i], 0xFFFFFF, 2);
        Name(comment, 440 - 6 - NameWidth(kCommentImages[i]), 60 - 4 - kNameHeight, kCommentImages[i]);
        w.Put(kCommentImages[i], comment);
    }
    // The sweep, long enough for its pan to glide across; the title plays the
    // same file when it closes.
    const DWORD frames = FramesForMs(22050, 1500);
    w.ok = WriteDataFile(hostFolder, kSweepSound,
                         OggVorbisFile(2, 22050, ToneSamples(2, 22050, frames, 520, 6000), 0.1f)) &&
           w.ok;
    return w.ok;
}

}  // namespace demo
