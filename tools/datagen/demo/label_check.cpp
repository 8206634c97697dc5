// The fit checks of the sample's labels: every label the fonts draw is
// recorded with its picture until the picture is checked before it is written.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/encoding.h"
#include "tools/datagen/demo/label_check.h"
#include "tools/datagen/demo/label_fonts.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/screen_places.h"

namespace demo {

namespace {

// A picture is known by its pixel buffer and size: moving a picture keeps them.
struct SPictureKey {
    // A picture that is resized or whose buffer is reallocated after a label is drawn no longer
    // matches that label.
    const std::uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    bool operator==(const SPictureKey&) const = default;
};

SPictureKey KeyOf(const CPicture& picture) { return {picture.pixels.data(), picture.width, picture.height}; }

struct SLabel {
    SPictureKey picture;
    std::string text;
    SLabelBox ink;  // what the label covers (empty for a blank label)
    SLabelBox box;  // its own box, or empty
    // Set when a non-space character has no glyph; reported even when the label is blank.
    bool missing = false;
};

// The grid set by SetLabelCells; a label without its own box is checked against the cell it starts
// in. Without an entry the picture is one cell.
struct SCells {
    SPictureKey picture;
    int columns = 1, rows = 1;
};

// Labels and grids wait here until their picture is checked, while g_Counts and g_Checked build up
// until ClearLabelCounts.
std::vector<SLabel> g_Labels;
std::vector<SCells> g_Cells;
SLabelCounts g_Counts;
std::vector<SCheckedPicture> g_Checked;
EScreenRule g_ScreenRule = EScreenRule::kFail;

struct SFontSize {
    int advance, width, height;  // in font pixels
};

// Block gives a 6-pixel advance and a 5 x 7 glyph; both other fonts give 4 and 3 x 5.
SFontSize SizeOf(ELabelFont font) {
    switch (font) {
        case ELabelFont::kBlock: return {6, 5, 7};
        case ELabelFont::kCaps:
        case ELabelFont::kLowerCase: break;
    }
    return {4, 3, 5};
}

// True for a box with no area; right and bottom are exclusive.
bool Empty(const SLabelBox& b) { return b.right <= b.left || b.bottom <= b.top; }

bool Inside(const SLabelBox& inner, const SLabelBox& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Strict comparisons mean boxes that only touch do not overlap: (0,0)-(10,10) and (10,0)-(20,10)
// pass.
bool Overlap(const SLabelBox& a, const SLabelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every call adds one fault, so CheckLabels can see from the count whether a picture failed. The
// name goes through SjisToUtf8 for the message.
void Report(const std::string& name, const std::string& fault) {
    ++g_Counts.faults;
    std::fprintf(stderr, "qvdata demo: %s: %s\n", SjisToUtf8(name).c_str(), fault.c_str());
}

std::string Describe(const SLabelBox& b) {
    return "(" + std::to_string(b.left) + "," + std::to_string(b.top) + ")-(" + std::to_string(b.right) + "," +
           std::to_string(b.bottom) + ")";
}

// The intersection; with no overlap the result is Empty rather than a valid box.
SLabelBox Cut(const SLabelBox& a, const SLabelBox& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

SLabelBox Moved(const SLabelBox& b, int dx, int dy) { return {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy}; }

// Every screen fault is counted, but it adds to faults, and so fails its picture, only under
// kFail; otherwise the message is marked as reported only.
void ReportScreen(const std::string& name, const SScreenPlace& place, const std::string& fault) {
    ++g_Counts.screenFaults;
    if (g_ScreenRule == EScreenRule::kFail) ++g_Counts.faults;
    std::fprintf(stderr, "qvdata demo: %s: at (%d,%d) on the %s %s%s\n", SjisToUtf8(name).c_str(), place.x, place.y,
                 place.screen.c_str(), fault.c_str(), g_ScreenRule == EScreenRule::kFail ? "" : " (reported only)");
}

// The screen rule for one picture: each place the game shows it.
void CheckPlaces(const std::string& name, const CPicture& picture, const std::vector<SLabel>& labels) {
    if (g_ScreenRule == EScreenRule::kOff) return;
    const std::string key = PlaceKey(name);
    // Places are checked against a fixed 640 x 480 screen.
    const SLabelBox screen{0, 0, 640, 480};
    for (const SScreenPlace& place : GetScreenPlaces()) {
        if (place.picture != key) continue;
        ++g_Counts.placesChecked;
        SLabelBox clip = place.clip;
        // A clipBy place keeps its clip's top-left but takes the size of an already checked
        // picture with that key; the last match wins, so the framing picture must be written
        // before the ones it clips.
        if (!place.clipBy.empty()) {
            for (const SCheckedPicture& frame : g_Checked)
                if (PlaceKey(frame.name) == place.clipBy)
                    clip = {clip.left, clip.top, clip.left + frame.width, clip.top + frame.height};
        }
        clip = Cut(clip, screen);
        const int columns = std::max(1, place.columns), rows = std::max(1, place.rows);
        // Integer division, so a 100-wide picture with 3 columns has 33-pixel cells. A place.cell
        // of 0 or more checks only that cell; a negative one checks every cell.
        const int cellWidth = picture.width / columns, cellHeight = picture.height / rows;
        for (int cell = 0; cell < columns * rows; ++cell) {
            if (place.cell >= 0 && cell != place.cell) continue;
            const SLabelBox source{(cell % columns) * cellWidth, (cell / columns) * cellHeight,
                                   (cell % columns + 1) * cellWidth, (cell / columns + 1) * cellHeight};
            // Shifts picture coordinates so the cell's top-left lands at (place.x, place.y); e.g.
            // cell 1 of two columns of a 200-wide picture has source.left 100, and with place.x
            // 300 dx is 200.
            const int dx = place.x - source.left, dy = place.y - source.top;
            const std::string which = columns * rows > 1 ? "cell " + std::to_string(cell) + " " : std::string();
            const SLabelBox shown = Moved(source, dx, dy);
            // A cut place is expected to be clipped, so its whole cell is not required to fit.
            if (!place.cut && !Inside(shown, clip))
                ReportScreen(name, place, which + "runs off the screen: " + Describe(shown) + " is not inside " +
                                              Describe(clip));
            for (const SLabel& label : labels) {
                // Only labels whose ink reaches into this cell are moved onto the screen.
                if (Empty(label.ink) || !Overlap(label.ink, source)) continue;
                const SLabelBox ink = Moved(label.ink, dx, dy);
                // A word of a picture cut to its clip may lie wholly beyond it
                // (not shown there); one that the edge cuts is a fault.
                if (place.cut && !Overlap(ink, clip)) continue;
                if (!Inside(ink, clip))
                    ReportScreen(name, place, which + "has its label \"" + label.text + "\" at " + Describe(ink) +
                                                  " off the screen (it shows " + Describe(clip) + ")");
            }
        }
    }
}

}  // namespace

void SetScreenRule(EScreenRule rule) { g_ScreenRule = rule; }

EScreenRule GetScreenRule() { return g_ScreenRule; }

// The area serves as both ink and box, so the label must only lie inside the picture and clear of
// the others; missing stays false.
void RecordLabelArea(const CPicture& picture, std::string_view text, const SLabelBox& area) {
    SLabel label;
    label.picture = KeyOf(picture);
    label.text = std::string(text);
    label.ink = area;
    label.box = area;
    g_Labels.push_back(label);
}

// Omits the trailing gap, unlike LabelWidth: "AB" in block at scale 2 is 6 * 2 + 5 * 2 = 22.
int LabelInkWidth(std::string_view text, int scale, ELabelFont font) {
    if (text.empty()) return 0;
    const SFontSize size = SizeOf(font);
    return (static_cast<int>(text.size()) - 1) * size.advance * scale + size.width * scale;
}

int LabelInkHeight(int scale, ELabelFont font) { return SizeOf(font).height * scale; }

void RecordLabel(const CPicture& picture, ELabelFont font, int x, int y, std::string_view text, int scale,
                 bool missing, const SLabelBox* box) {
    SLabel label;
    label.picture = KeyOf(picture);
    label.text = std::string(text);
    label.missing = missing;
    if (box) label.box = *box;
    // Ink spans the first to the last non-space character; e.g. "  AB" in block at x 10, scale 1
    // covers 22 to 33. An empty or all-space text leaves ink empty.
    const std::size_t first = text.find_first_not_of(' ');
    if (first != std::string_view::npos) {
        const std::size_t last = text.find_last_not_of(' ');
        const SFontSize size = SizeOf(font);
        label.ink = {x + static_cast<int>(first) * size.advance * scale, y,
                     x + static_cast<int>(last) * size.advance * scale + size.width * scale, y + size.height * scale};
    }
    g_Labels.push_back(label);
}

// Steps the scale down from maxScale until the ink fits the box; at scale 1 it draws even if it
// still does not fit, and the check then reports it because the box is passed on. The result is
// centred, so with box.left 0 and width 100, "ABC" in block at scale 4 is 68 wide and starts at
// 16. Returns the scale used.
int DrawLabelIn(CPicture& picture, const SLabelBox& box, std::string_view text, std::uint32_t colour, int maxScale,
                ELabelFont font) {
    int scale = std::max(1, maxScale);
    while (scale > 1 && (LabelInkWidth(text, scale, font) > box.right - box.left ||
                         LabelInkHeight(scale, font) > box.bottom - box.top))
        --scale;
    const int x = box.left + (box.right - box.left - LabelInkWidth(text, scale, font)) / 2;
    const int y = box.top + (box.bottom - box.top - LabelInkHeight(scale, font)) / 2;
    switch (font) {
        case ELabelFont::kBlock: fonts::DrawBlock(picture, x, y, text, colour, scale, &box); break;
        case ELabelFont::kCaps: fonts::DrawCaps(picture, x, y, text, colour, scale, &box); break;
        case ELabelFont::kLowerCase: fonts::DrawLowerCase(picture, x, y, text, colour, scale, &box); break;
    }
    return scale;
}

// Replaces any earlier grid for the picture; counts below 1 become 1.
void SetLabelCells(const CPicture& picture, int columns, int rows) {
    const SPictureKey key = KeyOf(picture);
    std::erase_if(g_Cells, [&](const SCells& c) { return c.picture == key; });
    g_Cells.push_back({key, std::max(1, columns), std::max(1, rows)});
}

// Removes the picture's pending labels and grid, so a second call for the same picture finds no
// labels. The picture is added to the checked list, with its name and size, even with no labels or
// with faults, and true means no fault was counted during the call.
bool CheckLabels(const std::string& name, const CPicture& picture) {
    const SPictureKey key = KeyOf(picture);
    SCells cells{key, 1, 1};
    for (const SCells& c : g_Cells)
        if (c.picture == key) cells = c;
    std::vector<SLabel> mine;
    for (const SLabel& label : g_Labels)
        if (label.picture == key) mine.push_back(label);
    std::erase_if(g_Labels, [&](const SLabel& l) { return l.picture == key; });
    std::erase_if(g_Cells, [&](const SCells& c) { return c.picture == key; });

    const int faultsBefore = g_Counts.faults;
    SCheckedPicture& checked = g_Checked.emplace_back();
    checked.name = name;
    checked.width = picture.width;
    checked.height = picture.height;
    const SLabelBox whole{0, 0, picture.width, picture.height};
    // The max(1, ...) keeps a picture narrower than its column count from dividing by zero.
    const int cellWidth = std::max(1, picture.width / cells.columns);
    const int cellHeight = std::max(1, picture.height / cells.rows);
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const SLabel& label = mine[i];
        ++g_Counts.checked;
        if (label.missing) Report(name, "label \"" + label.text + "\" has characters its font does not draw");
        if (Empty(label.ink)) continue;
        checked.labels.push_back({label.text, label.ink});
        SLabelBox box = label.box;
        if (Empty(box)) {
            // The cell comes from the ink's top-left, clamped so ink beyond the grid maps to the
            // last cell; e.g. width 300, 3 columns, ink.left 150 gives column 1 and box x 100 to
            // 200.
            const int column = std::clamp(label.ink.left / cellWidth, 0, cells.columns - 1);
            const int row = std::clamp(label.ink.top / cellHeight, 0, cells.rows - 1);
            box = {column * cellWidth, row * cellHeight, (column + 1) * cellWidth, (row + 1) * cellHeight};
        }
        if (!Inside(label.ink, box) || !Inside(label.ink, whole))
            Report(name, "label \"" + label.text + "\" at " + Describe(label.ink) + " runs out of its box " +
                             Describe(box));
        // Each pair is compared once, the later label against earlier ones, and blank labels are
        // skipped.
        for (std::size_t j = 0; j < i; ++j)
            if (!Empty(mine[j].ink) && Overlap(label.ink, mine[j].ink))
                Report(name, "label \"" + label.text + "\" is drawn over label \"" + mine[j].text + "\"");
    }
    CheckPlaces(name, picture, mine);
    return g_Counts.faults == faultsBefore;
}

// Drops pending labels and grids but keeps the counts and the checked list.
void ForgetLabels() {
    g_Labels.clear();
    g_Cells.clear();
}

// The picture is written even when its labels fail; the result is true only when the write
// succeeded and the labels fit.
bool WriteCheckedPicture(const std::string& hostFolder, const std::string& engineName, const CPicture& picture) {
    const bool fits = CheckLabels(engineName, picture);
    return WriteDataFile(hostFolder, engineName, CBmpWriter::Build(picture)) && fits;
}

SLabelCounts GetLabelCounts() { return g_Counts; }

const std::vector<SCheckedPicture>& GetCheckedPictures() { return g_Checked; }

// Resets the counts and the checked list, but not pending labels or the screen rule.
void ClearLabelCounts() {
    g_Counts = {};
    g_Checked.clear();
}

}  // namespace demo
