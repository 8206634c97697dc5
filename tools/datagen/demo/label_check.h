// The fit checks of the sample game's labels. Every label that the sample's
// text helpers draw (DrawLabel in the block letters of label.h and in the small
// capitals of menu_drawing.h, DrawSmallText of small_font.h, DrawLabelIn) is
// recorded with the picture it was drawn on, so that CheckLabels can tell,
// before the picture is written, whether each label lies whole inside its box
// and clear of the others. A writer of pictures checks each picture it writes
// (WriteCheckedPicture does both) and fails when a check fails, so that
// `qvdata demo` names the picture and exits 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/datagen/bmp_writer.h"

namespace demo {

// A rectangle of a picture: left and top inside, right and bottom outside.
struct SLabelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The fonts of the sample's labels.
enum class ELabelFont {
    kBlock,      // 5 x 7 capitals (DrawLabel of label.h)
    kCaps,       // 3 x 5 capitals (DrawLabel of menu_drawing.h)
    kLowerCase,  // 3 x 5 lower case (DrawSmallText)
};

// Draws text centred in a box, in the largest scale from maxScale down that
// fits it (at least 1), and records the box as the label's own: a label that
// does not fit even at scale 1 is drawn as it is and fails CheckLabels.
// Returns the scale used.
int DrawLabelIn(CPicture& picture, const SLabelBox& box, std::string_view text, std::uint32_t colour, int maxScale,
                ELabelFont font = ELabelFont::kCaps);
// The ink a label takes at a scale: width and height in pixels (no trailing gap).
int LabelInkWidth(std::string_view text, int scale, ELabelFont font);
int LabelInkHeight(int scale, ELabelFont font);

// Declares the picture as a grid of columns x rows equal cells (a strip of
// button states, a row of tabs): each label drawn on it without a box of its
// own must lie inside the cell that holds its top-left corner.
void SetLabelCells(const CPicture& picture, int columns, int rows);

// Checks the labels drawn on the picture since it was last checked: each lies
// whole inside its box (DrawLabelIn's box, else its cell, else the picture),
// holds only characters its font draws, and covers no other label. Each fault
// is written to standard error with the picture's name (an engine name);
// false when there was any. The picture's labels are forgotten either way.
bool CheckLabels(const std::string& name, const CPicture& picture);
// Forgets every label not yet checked (a picture drawn and thrown away).
void ForgetLabels();

// What CheckLabels has seen since the counts were last cleared.
struct SLabelCounts {
    int checked = 0;  // labels checked
    int faults = 0;   // faults reported
    int screenFaults = 0;  // of them, or besides them while the rule only reports: off the screen
    int placesChecked = 0;  // places of the screen rule checked
};
SLabelCounts GetLabelCounts();
// The pictures checked since then, each with what its labels cover (blank
// labels left out), so that a test can lay them out as a screen shows them.
struct SCheckedPicture {
    std::string name;  // engine name
    int width = 0, height = 0;
    struct SInk {
        std::string text;
        SLabelBox ink;
    };
    std::vector<SInk> labels;
};
const std::vector<SCheckedPicture>& GetCheckedPictures();
// Clears the counts and the checked pictures.
void ClearLabelCounts();

// Used by the fonts: records a label drawn at (x, y) with a box of its own
// (box.right > box.left) or none; missing tells that a character had no glyph.
void RecordLabel(const CPicture& picture, ELabelFont font, int x, int y, std::string_view text, int scale,
                 bool missing, const SLabelBox* box = nullptr);

// Records a label drawn by other means (the game's font, room_text.h) that
// lies inside area: the area stands for its ink in the checks.
void RecordLabelArea(const CPicture& picture, std::string_view text, const SLabelBox& area);

// The screen rule: CheckLabels also finds the picture in the table of the
// places where the game shows it (screen_places.h) and checks that at each
// place the picture (each cell of a strip shown there) lies on the 640 x 480
// screen and its words inside the part of the screen it is drawn into. A
// fault names the picture, the screen and the place. While the rule only
// reports, its faults are written and counted apart (screenFaults) and do not
// fail the check.
enum class EScreenRule { kOff, kReport, kFail };
void SetScreenRule(EScreenRule rule);
EScreenRule GetScreenRule();

// Checks the picture's labels (CheckLabels), then writes it as a BMP under the
// host folder (WriteDataFile); false when either fails.
bool WriteCheckedPicture(const std::string& hostFolder, const std::string& engineName, const CPicture& picture);

}  // namespace demo
