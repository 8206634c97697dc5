// The sample game's labels: a label that runs out of its box or over another
// fails its picture's check (and with it `qvdata demo`), and no label of the
// boot screens, menus, extras pages and dictionary does, neither in its own
// picture nor where the screens place their pictures over one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "game/training_names.h"
#include "screens/title_scene.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/demo/heroine_names.h"
#include "tools/datagen/demo/label.h"
#include "tools/datagen/demo/menu_drawing.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/screen_places.h"
#include "tools/datagen/demo/small_font.h"

namespace {

using demo::SLabelBox;

// The outcome of one label check: what CheckLabels returned and what it printed to stderr while it
// ran.
struct SCheckResult {
    bool ok = false;
    std::string errors;
};

// Draws on a fresh 60 x 40 picture, then checks it as "obj\t.bmp".
SCheckResult Check(const std::function<void(CPicture&)>& draw) {
    // Called before drawing so that the check sees only the labels this case's draw adds, not
    // those left by an earlier case.
    demo::ForgetLabels();
    // Case positions are chosen against this 60 x 40 size: for example, "SAVE" at x 40 leaves only
    // 20 columns, which the table expects to be too few.
    CPicture p = CPicture::Make(60, 40, 24);
    draw(p);
    // Capture starts after the draw, so errors holds only what CheckLabels itself prints.
    testing::internal::CaptureStderr();
    SCheckResult result;
    // The C++ literal holds one backslash, so the name is obj\t.bmp; failing cases expect stderr
    // to contain "qvdata demo: obj\t.bmp: ".
    result.ok = demo::CheckLabels("obj\\t.bmp", p);
    result.errors = testing::internal::GetCapturedStderr();
    return result;
}

}  // namespace

// Table-driven: each case draws on a fresh picture, and a non-null fault is a substring that the
// printed errors must contain.
TEST(LabelCheck, ALabelOutOfItsBoxOverAnotherOrWithoutGlyphsFailsNamingThePicture) {
    // what labels the failure messages; fault is matched as a substring, so it need not be the
    // whole message.
    const struct {
        const char* what;
        std::function<void(CPicture&)> draw;
        const char* fault;  // nullptr: fits
    } cases[] = {
        {"caps inside", [](CPicture& p) { demo::DrawLabel(p, 2, 2, std::string("SAVE"), 0xFFFFFF, 2); }, nullptr},
        {"block inside", [](CPicture& p) { demo::DrawLabel(p, 2, 2, std::string_view("AB"), 0xFFFFFF, 2); }, nullptr},
        {"two apart",
         [](CPicture& p) {
             // At scale 2 the two labels, at y 2 and y 20, are expected to stay apart in the
             // 40-row picture.
             demo::DrawLabel(p, 2, 2, std::string("A"), 0xFFFFFF, 2);
             demo::DrawLabel(p, 2, 20, std::string("B"), 0xFFFFFF, 2);
         },
         nullptr},
        {"caps past the right edge", [](CPicture& p) { demo::DrawLabel(p, 40, 2, std::string("SAVE"), 0xFFFFFF, 2); },
         "runs out of its box"},
        {"block past the bottom", [](CPicture& p) { demo::DrawLabel(p, 2, 30, std::string_view("A"), 0xFFFFFF, 2); },
         "runs out of its box"},
        {"small font past the left edge", [](CPicture& p) { demo::DrawSmallText(p, -2, 2, "ab", 0xFFFFFF, 2); },
         "runs out of its box"},
        {"over another",
         [](CPicture& p) {
             // "LOAD" at (2, 2) scale 2 and then "SAVE" at (10, 6) scale 1: the second box starts
             // inside the first, so the fault names the earlier label, "LOAD".
             demo::DrawLabel(p, 2, 2, std::string("LOAD"), 0xFFFFFF, 2);
             demo::DrawLabel(p, 10, 6, std::string("SAVE"), 0xFFFFFF, 1);
         },
         "is drawn over label \"LOAD\""},
        {"across a cell of a strip",
         [](CPicture& p) {
             // Marks the picture as a strip of cells; the label starting at y 16 is expected to
             // fail as running out of its box, which the case name puts down to crossing into
             // another cell.
             demo::SetLabelCells(p, 1, 2);
             demo::DrawLabel(p, 2, 16, std::string("A"), 0xFFFFFF, 2);
         },
         "runs out of its box"},
        {"too long for its own box",
         [](CPicture& p) { demo::DrawLabelIn(p, {2, 2, 30, 20}, "DICTIONARY", 0xFFFFFF, 2); }, "runs out of its box"},
        {"shrunk into its own box",
         [](CPicture& p) { EXPECT_EQ(demo::DrawLabelIn(p, {2, 2, 40, 20}, "SAVE", 0xFFFFFF, 3), 2); }, nullptr},
        {"a character the font lacks", [](CPicture& p) { demo::DrawLabel(p, 2, 2, std::string("^^"), 0xFFFFFF, 2); },
         "has characters its font does not draw"},
        {"upper case in the small font", [](CPicture& p) { demo::DrawSmallText(p, 2, 2, "UP", 0xFFFFFF, 2); },
         "has characters its font does not draw"},
    };
    // Each case goes through Check, so a case's labels never carry into the next.
    for (const auto& c : cases) {
        const SCheckResult result = Check(c.draw);
        // ok must be true exactly when the case expects no fault.
        EXPECT_EQ(result.ok, c.fault == nullptr) << c.what;
        if (c.fault) {
            // A failing check must name the tool and the picture before the fault text.
            EXPECT_NE(result.errors.find("qvdata demo: obj\\t.bmp: "), std::string::npos) << c.what << result.errors;
            EXPECT_NE(result.errors.find(c.fault), std::string::npos) << c.what << result.errors;
        } else {
            // A fitting picture must print nothing at all, not even a warning.
            EXPECT_EQ(result.errors, "") << c.what;
        }
    }
    // A checked picture's labels are forgotten: checking it again finds none.
    CPicture p = CPicture::Make(20, 20, 24);
    // No ForgetLabels here: the last Check already consumed its labels. "X" at x 40 lies outside
    // this 20-wide picture, so the first check fails and the second, which finds no labels,
    // passes.
    demo::DrawLabel(p, 40, 2, std::string("X"), 0xFFFFFF, 2);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(demo::CheckLabels("obj\\t.bmp", p));
    EXPECT_TRUE(demo::CheckLabels("obj\\t.bmp", p));
    // Ends the capture opened above; the text is not needed.
    testing::internal::GetCapturedStderr();
}

// The writer is expected to report a label fault yet still leave the picture on disk.
TEST(LabelCheck, AWriterWritesThePictureAndFailsWhenItsLabelsDoNot) {
    CTempFolder folder;
    demo::ForgetLabels();
    CPicture p = CPicture::Make(20, 20, 24);
    // "AB" at x 12 scale 2 runs past the 20-wide edge, so the write must return false.
    demo::DrawLabel(p, 12, 2, std::string("AB"), 0xFFFFFF, 2);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(demo::WriteCheckedPicture(folder.GetPath(), "obj\\w.bmp", p));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("obj\\w.bmp"), std::string::npos);
    // The backslash in obj\w.bmp becomes a subfolder obj holding w.bmp under the temp folder.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder.GetPath()) / "obj" / "w.bmp"));
}

namespace {

// Reads a little-endian 32-bit value from bytes[at..at+3], returning 0 when fewer than four bytes
// exist, for example when the file was missing. Each char is cast to uint8_t first so high bytes
// do not sign-extend: bytes 0x80 0x02 0 0 give 640.
std::int32_t ReadInt32(const std::string& bytes, std::size_t at) {
    if (bytes.size() < at + 4) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) |
                                     static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8 |
                                     static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 16 |
                                     static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24);
}

// One picture as a screen places it: the cell shown (column, row of a strip
// of columns x rows), whether it hides what lies under it (keyed and masked
// pictures do not; clearTop rows of a page's panel are see-through), and, for
// the title's strips, that it scrolls sideways within clip x 0..640.
struct SPart {
    // Picture name as the game writes it, with backslashes; it is converted with SjisToUtf8 only
    // for messages and host paths.
    std::string name;
    int x = 0, y = 0;
    // The picture splits into columns x rows cells; column picks the cell shown, and only the top
    // row of cells is ever placed.
    int columns = 1, rows = 1, column = 0;
    // An opaque part covers labels drawn before it; see-through parts still contribute their own
    // labels.
    bool opaque = true;
    int clearTop = 0;
    // Scrolling parts have their labels stretched over x 0..640 in Faults.
    bool scrolls = false;
    int visibleRows = 0;  // rows of the picture shown (0: all)
    bool mine = true;     // written by the writers under test (its labels checked)
};

// Parts are listed in drawing order: each part can cover the labels of every part before it.
struct SScreen {
    const char* name;
    std::vector<SPart> parts;  // drawing order
};

// One label moved into screen coordinates, with the part it came from.
struct SPlaced {
    std::string part, text;
    SLabelBox box;
    bool hidden = false;  // wholly under a picture drawn later
};

// Boxes are half-open: one whose right is 10 and another whose left is 10 touch but do not
// overlap.
bool Overlap(const SLabelBox& a, const SLabelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Edges are inclusive, so a label exactly filling a cover counts as wholly inside it.
bool Inside(const SLabelBox& inner, const SLabelBox& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Builds the text used in faults, for example "SAVE" of obj\d_000_016.bmp.
std::string Describe(const SPlaced& label) { return "\"" + label.text + "\" of " + SjisToUtf8(label.part); }

// Built after the writers run: checked pictures supply sizes and labels, while unchecked ones are
// sized from their BMP header in the folder.
class CLayout {
public:
    // Takes a snapshot of the checked records; a later record with the same normalised key
    // replaces an earlier one.
    CLayout(const std::string& folder) : m_Folder(folder) {
        for (const demo::SCheckedPicture& picture : demo::GetCheckedPictures()) m_Pictures[Key(picture.name)] = picture;
    }

    // The faults of a screen: a label partly under an opaque picture drawn
    // after it (one wholly under it is not seen, as the main menu's background
    // under a page's panel), or two labels over one another.
    std::vector<std::string> Faults(const SScreen& screen) {
        // The first pass places every part and its labels; the second pass judges each label
        // against later covers and earlier labels.
        std::vector<std::string> faults;
        std::vector<SPlaced> labels;
        // Holds one entry per part, even a see-through one, so an index into covers is also an
        // index into screen.parts.
        std::vector<SLabelBox> covers;  // opaque area of each part
        // firstLabel[k] is the index in labels of part k's first label; it is used below to find
        // each label's owning part.
        std::vector<std::size_t> firstLabel;
        for (const SPart& part : screen.parts) {
            // Width 0 means the picture was neither checked nor readable on disk.
            const auto [width, height] = Size(part.name);
            if (width == 0) faults.push_back("no picture " + SjisToUtf8(part.name));
            // For example, a three-row button 78 high gives cells 26 high, and the seven-column
            // tab strip divides its width by 7.
            const int cellW = width / part.columns, cellH = height / part.rows;
            // visibleRows crops the shown height, as with the title background's 380 rows.
            const int shownH = part.visibleRows ? part.visibleRows : cellH;
            // The cover runs one cell wide, from y + clearTop down to y + shownH; a see-through
            // part gets a default box.
            covers.push_back(part.opaque ? SLabelBox{part.x, part.y + part.clearTop, part.x + cellW, part.y + shownH}
                                         : SLabelBox{});
            // This is recorded before the lookup, so a part with no labels still gets an entry.
            firstLabel.push_back(labels.size());
            const auto found = m_Pictures.find(Key(part.name));
            // Without a checked record a part has no labels; that is a fault only for the pictures
            // these writers produce.
            if (found == m_Pictures.end()) {
                if (part.mine) faults.push_back(SjisToUtf8(part.name) + " was not checked");
                continue;
            }
            // The shown cell in picture coordinates: in a strip with 48-wide cells, column 3 spans
            // x 144..192, from y 0 down to the shown height.
            const SLabelBox cell{part.column * cellW, 0, (part.column + 1) * cellW, shownH};
            for (const auto& ink : found->second.labels) {
                if (!Overlap(ink.ink, cell)) continue;  // another cell of the strip
                // Shifts from picture to screen coordinates: subtract the cell's left and add the
                // part's place. A label at x 150 in column 3 of a tab at x 426 lands at 150 - 144
                // + 426 = 432.
                SLabelBox box{ink.ink.left - cell.left + part.x, ink.ink.top + part.y, ink.ink.right - cell.left + part.x,
                              ink.ink.bottom + part.y};
                // A scrolling strip can put its label anywhere across the clip, so the whole width
                // 0..640 is claimed.
                if (part.scrolls) box.left = 0, box.right = 640;
                labels.push_back({part.name, ink.text, box});
            }
        }
        // Labels are visited in drawing order, so every earlier label's hidden flag is already
        // settled when a later one compares against it.
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // Advances to the last part whose first label is at or before i; this skips parts with
            // no labels, which share the next part's firstLabel.
            std::size_t owner = 0;
            while (owner + 1 < firstLabel.size() && firstLabel[owner + 1] <= i) ++owner;
            // Only parts drawn after the owner can cover its label.
            bool hidden = false;
            for (std::size_t later = owner + 1; later < covers.size(); ++later)
                hidden = hidden || Inside(labels[i].box, covers[later]);
            labels[i].hidden = hidden;
            // A wholly covered label is never seen, so it is neither reported as partly covered
            // nor compared with other labels.
            if (hidden) continue;
            // Any remaining overlap with a later cover means the label is cut off on screen.
            for (std::size_t later = owner + 1; later < covers.size(); ++later)
                if (Overlap(labels[i].box, covers[later]))
                    faults.push_back(Describe(labels[i]) + " is partly covered by " +
                                     SjisToUtf8(screen.parts[later].name));
            // Each pair is reported once, from the later label. Labels of the same part are
            // skipped here, since CheckLabels already judges those.
            for (std::size_t j = 0; j < i; ++j)
                if (labels[j].part != labels[i].part && !labels[j].hidden && Overlap(labels[i].box, labels[j].box))
                    faults.push_back(Describe(labels[i]) + " is drawn over " + Describe(labels[j]));
        }
        return faults;
    }

private:
    // Names as the game finds files: either separator, either case.
    static std::string Key(std::string name) {
        // Turns slashes into backslashes and lowercases bytes, so "obj/K_000_006.bmp" and
        // "obj\k_000_006.bmp" share one key.
        for (char& c : name) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    }

    // Prefers the checked record; otherwise reads width at offset 18 and height at offset 22 of
    // the BMP header. A negative height, meaning a top-down bitmap, is made positive, and a
    // missing file leaves zeros and gives {0, 0}.
    std::pair<int, int> Size(const std::string& name) {
        if (const auto found = m_Pictures.find(Key(name)); found != m_Pictures.end())
            return {found->second.width, found->second.height};
        std::string host = SjisToUtf8(name);
        for (char& c : host)
            if (c == '\\') c = '/';
        std::ifstream in(std::filesystem::path(m_Folder) / host, std::ios::binary);
        std::string bytes(26, '\0');
        in.read(bytes.data(), 26);
        const int h = ReadInt32(bytes, 22);
        return {ReadInt32(bytes, 18), h < 0 ? -h : h};
    }

    // The host folder that the writers filled.
    std::string m_Folder;
    // Keyed by Key(name), so lookups ignore separator and case.
    std::map<std::string, demo::SCheckedPicture> m_Pictures;
};

// For example, Obj("d", 0, 8) gives obj\d_000_008.bmp, with both numbers zero-padded to three
// digits.
std::string Obj(const char* group, int a, int b) {
    char name[32];
    std::snprintf(name, sizeof name, "obj\\%s_%03d_%03d.bmp", group, a, b);
    return name;
}

// A button is a strip of stacked state cells (three by default) whose first cell is placed.
SPart Button(const std::string& name, int x, int y, int rows = 3) {
    SPart part{name, x, y};
    part.rows = rows;
    return part;
}

// The extras menu under every page: background, header, the tabs (columns of
// the strip at their places).
std::vector<SPart> ExtrasMenu(const std::string& background) {
    // The screen's background, then the header at (200, 8); the tabs follow.
    std::vector<SPart> parts = {{background, 0, 0}, {"obj\\d_005_000.bmp", 200, 8}};
    // Tab places are not in strip order: x 522 shows column 4 and x 570 shows column 6.
    const int xs[7] = {282, 330, 378, 426, 474, 570, 522}, columns[7] = {0, 1, 3, 2, 5, 6, 4};
    for (int t = 0; t < 7; ++t) {
        SPart tab = Button("obj\\d_005_001.bmp", xs[t], 4);
        tab.columns = 7;
        tab.column = columns[t];
        parts.push_back(tab);
    }
    return parts;
}

// Appends more after parts, keeping drawing order.
void Add(std::vector<SPart>& parts, const std::vector<SPart>& more) { parts.insert(parts.end(), more.begin(), more.end()); }

// Up to eight page buttons, d_000_008 onward, at fixed x places on row y; count must not exceed 8.
std::vector<SPart> PageButtons(int y, int count) {
    const int xs[8] = {216, 265, 316, 365, 416, 465, 516, 565};
    std::vector<SPart> parts;
    for (int i = 0; i < count; ++i) parts.push_back(Button(Obj("d", 0, 8 + i), xs[i], y));
    return parts;
}

// A page of the thumbnail grid: locked frames at the even places, entries
// with their thumbnails at the odd ones.
std::vector<SPart> Grid(const std::string& thumbnail) {
    // A 3 x 3 grid of cells 178 wide and 132 high from (4, 84): p = 4 sits at (182, 216).
    std::vector<SPart> parts;
    for (int p = 0; p < 9; ++p) {
        const int x = (p % 3) * 178 + 4, y = (p / 3) * 132 + 84;
        // Even places (0, 2, 4, 6, 8) show the locked frame; odd places show a thumbnail inset by
        // (8, 4) under a frame.
        if (p % 2 == 0) {
            parts.push_back({Obj("e", 0, 6), x, y});
        } else {
            parts.push_back({thumbnail, x + 8, y + 4});
            SPart frame = Button(Obj("e", 0, 9), x, y);
            // The frame is drawn after the thumbnail, so it is see-through here to leave the
            // thumbnail's labels visible.
            frame.opaque = false;
            parts.push_back(frame);
        }
    }
    return parts;
}

// The panel sits at (8, 0) and does not cover its top 30 rows, so the header and tabs drawn before
// it above y 30 stay visible.
SPart Panel(const std::string& name) {
    SPart panel{name, 8, 0};
    panel.clearTop = 30;
    return panel;
}

std::vector<SScreen> Screens() {
    std::vector<SScreen> screens;
    // The title at each edition level: background rows 0..379, the four
    // strips, the figure (keyed), logo, prompt and edition line.
    for (int level = 0; level < 3; ++level) {
        // Three title screens are built, one per edition level, differing only in logo and footer.
        SScreen title{"title", {}};
        SPart background{kTitleBackground, 0, 0};
        // Only background rows 0..379 are shown.
        background.visibleRows = 380;
        title.parts.push_back(background);
        // Strips are see-through and scroll; each one's shown height runs from its top to the
        // bottom of its clip.
        for (const TitleStripDef& def : kTitleStrips) {
            SPart strip{def.image, 0, def.top};
            strip.opaque = false;
            strip.scrolls = true;
            strip.visibleRows = def.clip.bottom - def.top;
            title.parts.push_back(strip);
        }
        // The figure is a strip of kTitleFigureCells columns, placed showing column 0 and
        // see-through.
        SPart figure{kTitleFigure, 166, 288};
        figure.columns = kTitleFigureCells;
        figure.opaque = false;
        title.parts.push_back(figure);
        title.parts.push_back({kTitleLogos[level], 32, 16});
        title.parts.push_back({kTitlePrompt, 144, 350});
        // The level-2 footer starts at x 318 and the others at x 408.
        title.parts.push_back({kTitleFooters[level], level == 2 ? 318 : 408, 456});
        screens.push_back(title);
    }
    // The main menu, either group, with each heroine (the bonus panel rolls
    // over its bottom rows for a moment, as the game means it to).
    const int heroineX[5] = {345, 330, 250, 255, 340};
    // The letters build the portrait names, for example sc\tf_000_000.bmp for the first.
    const char heroines[5] = {'f', 'n', 'i', 'c', 'm'};
    // This gives ten main-menu screens: two button groups times five heroines.
    for (int group = 0; group < 2; ++group)
        for (int h = 0; h < 5; ++h) {
            SScreen menu{"main menu", {{"obj\\c_000_000.bmp", 0, 0}}};
            menu.parts.push_back({std::string("sc\\t") + heroines[h] + "_000_000.bmp", heroineX[h], 0});
            menu.parts.push_back({"obj\\c_000_002.bmp", 8, 0});
            // Group 0 shows these seven buttons and group 1 the six below, stacked at x 24 from y
            // 96 in steps of 48.
            const std::string mainGroup[7] = {Obj("c", 0, 3), Obj("c", 0, 4), Obj("c", 0, 5), Obj("c", 1, 0),
                                              Obj("c", 1, 1), Obj("c", 0, 10), Obj("c", 0, 11)};
            const std::string extrasGroup[6] = {Obj("c", 0, 6), Obj("c", 0, 7), Obj("c", 0, 8), Obj("c", 0, 9),
                                                Obj("c", 2, 0), Obj("c", 1, 2)};
            for (int k = 0; k < (group == 0 ? 7 : 6); ++k)
                menu.parts.push_back(Button(group == 0 ? mainGroup[k] : extrasGroup[k], 24, 96 + 48 * k));
            // A button in the bottom-right corner at (569, 452), common to both groups.
            menu.parts.push_back(Button("obj\\c_000_012.bmp", 569, 452));
            screens.push_back(menu);
        }
    // The save and load page.
    SScreen save{"save page", ExtrasMenu("obj\\c_000_000.bmp")};
    // The save page's panel goes over the extras menu, then the page's own controls follow.
    save.parts.push_back(Panel("obj\\d_000_000.bmp"));
    Add(save.parts, PageButtons(32, 8));
    save.parts.push_back(Button(Obj("d", 0, 16), 317, 54));
    save.parts.push_back(Button(Obj("d", 0, 17), 416, 54));
    save.parts.push_back(Button(Obj("d", 0, 18), 565, 54));
    // Three slot rows 84 apart, each with a button on the left, a button on the right (34 lower)
    // and an entry picture.
    for (int r = 0; r < 3; ++r) {
        save.parts.push_back(Button(Obj("d", 0, 20), 180, 96 + 84 * r));
        save.parts.push_back(Button(Obj("d", 0, 21), 528, 130 + 84 * r));
        save.parts.push_back({Obj("d", 0, 27), 272, 96 + 84 * r});
    }
    // Four pictures along y 364, at x 8, 96, 184 and 272.
    for (int e = 0; e < 4; ++e) save.parts.push_back({Obj("d", 0, 22 + e), 8 + 88 * e, 364});
    screens.push_back(save);
    // The event-picture and portrait galleries.
    SScreen events{"event pictures", ExtrasMenu("obj\\e_000_000.bmp")};
    // The event gallery: panel, a close-style d_000_018 button, four category buttons, seven page
    // buttons, then the grid.
    events.parts.push_back(Panel(Obj("e", 0, 1)));
    events.parts.push_back(Button(Obj("d", 0, 18), 565, 54));
    for (int k = 0; k < 4; ++k) events.parts.push_back(Button(Obj("e", 0, 2 + k), 216 + 100 * k, 32));
    Add(events.parts, PageButtons(54, 7));
    Add(events.parts, Grid("cg\\th_1_00.bmp"));
    screens.push_back(events);
    SScreen portraits{"portraits", ExtrasMenu("obj\\e_000_000.bmp")};
    portraits.parts.push_back(Panel(Obj("e", 0, 10)));
    for (int k = 0; k < 4; ++k) portraits.parts.push_back(Button(Obj("e", 0, 11 + k), 216 + 100 * k, 32));
    portraits.parts.push_back(Button(Obj("e", 0, 15), 216, 54));
    portraits.parts.push_back(Button(Obj("d", 0, 18), 565, 54));
    // Subtracting i % 2 gives x 316, 365, 416, 465 and 516, the same places that PageButtons uses.
    for (int i = 0; i < 5; ++i) portraits.parts.push_back(Button(Obj("d", 0, 8 + i), 316 + 50 * i - (i % 2), 54));
    Add(portraits.parts, Grid("sc\\th_1_00.bmp"));
    screens.push_back(portraits);
    // The viewer has no extras menu: a full picture, an overlay at (280, 80) and a bottom strip.
    SScreen viewer{"portrait viewer", {{"sc\\tf_1_figure.bmp", 0, 0}, {"sc\\tf_1_figure_c1.bmp", 280, 80},
                                       {Obj("h", 0, 0), 16, 440}}};
    const int viewerX[6] = {16, 65, 116, 165, 216, 265};
    // Six bottom buttons at y 456, spaced like the page buttons.
    for (int i = 0; i < 6; ++i) viewer.parts.push_back(Button(Obj("h", 0, 1 + i), viewerX[i], 456));
    screens.push_back(viewer);
    // The music room.
    SScreen music{"music room", ExtrasMenu("obj\\c_000_000.bmp")};
    music.parts.push_back(Panel(Obj("f", 0, 0)));
    // Eight places are listed, but only the first seven are used by the loop below.
    const int controlX[8] = {216, 265, 316, 365, 416, 465, 516, 565};
    for (int i = 0; i < 7; ++i) music.parts.push_back(Button(Obj("f", 0, 2 + i), controlX[i], 54));
    music.parts.push_back(Button(Obj("d", 0, 18), 565, 54));
    // Seventeen tracks: t 0..8 at x 8 and t 9..16 at x 328, each column from y 96 in steps of 24,
    // so t = 9 sits at (328, 96).
    for (int t = 0; t < 17; ++t)
        music.parts.push_back(Button(Obj("f", 2, t + 1), t < 9 ? 8 : 328, 96 + 24 * (t < 9 ? t : t - 9)));
    music.parts.push_back({Obj("f", 0, 9), 244, 32});
    music.parts.push_back({Obj("f", 1, 1), 304, 32});
    screens.push_back(music);
    // The options page with each of its panels.
    const std::vector<SPart> optionBar = {
        Button(Obj("g", 0, 1), 216, 54), Button(Obj("g", 0, 2), 265, 54), Button(Obj("g", 0, 3), 316, 54),
        Button(Obj("g", 1, 0), 365, 54), Button(Obj("g", 0, 5), 465, 54), Button(Obj("g", 0, 6), 516, 54),
        Button(Obj("d", 0, 18), 565, 54)};
    // Four option panels; each becomes its own screen after the common panel and option bar.
    const struct {
        std::vector<SPart> parts;
    } panels[4] = {
        {{{Obj("g", 0, 7), 8, 96}, {Obj("g", 0, 8), 8, 168}, {Obj("g", 0, 9), 8, 240}, {Obj("g", 0, 18), 8, 312},
          {Obj("g", 0, 19), 8, 384}, {Obj("g", 3, 0), 300, 240}, Button(Obj("g", 0, 34), 32, 130),
          Button(Obj("g", 0, 35), 176, 130), Button(Obj("g", 0, 36), 32, 202), Button(Obj("g", 0, 37), 176, 202),
          Button(Obj("g", 0, 38), 312, 202), Button(Obj("g", 0, 39), 32, 274), Button(Obj("g", 0, 40), 128, 274),
          Button(Obj("g", 0, 39), 32, 346), Button(Obj("g", 0, 40), 128, 346), Button(Obj("g", 3, 1), 324, 274),
          Button(Obj("g", 3, 2), 420, 274), {Obj("g", 0, 46), 32, 418}}},
        {{{Obj("g", 0, 10), 8, 96}, {Obj("g", 0, 11), 8, 176}, {Obj("g", 0, 12), 8, 256}, {Obj("g", 0, 13), 8, 336},
          Button(Obj("g", 0, 41), 32, 130), Button(Obj("g", 0, 42), 128, 130), Button(Obj("g", 0, 43), 224, 130),
          Button(Obj("g", 0, 44), 32, 210), Button(Obj("g", 0, 45), 128, 210), Button(Obj("g", 0, 39), 32, 290),
          Button(Obj("g", 0, 40), 128, 290), Button(Obj("g", 0, 41), 32, 370), Button(Obj("g", 0, 42), 128, 370),
          Button(Obj("g", 0, 43), 224, 370)}},
        {{{Obj("g", 0, 14), 8, 96}, {Obj("g", 0, 15), 8, 176}, {Obj("g", 0, 16), 8, 256}, {Obj("g", 0, 17), 8, 336},
          {Obj("g", 0, 46), 45, 130}, {Obj("g", 0, 46), 45, 210}, {Obj("g", 0, 46), 45, 290},
          Button(Obj("g", 0, 48), 408, 130), Button(Obj("g", 0, 48), 408, 210), Button(Obj("g", 0, 48), 408, 290),
          Button(Obj("g", 0, 49), 32, 374), Button(Obj("g", 0, 50), 128, 374), Button(Obj("g", 0, 51), 248, 374),
          Button(Obj("g", 0, 52), 344, 374), Button(Obj("g", 0, 53), 472, 374), Button(Obj("g", 2, 0), 32, 408),
          Button(Obj("g", 2, 1), 152, 408)}},
        {{{Obj("g", 1, 1), 8, 96}, {Obj("g", 1, 2), 8, 176}, Button(Obj("g", 1, 7), 32, 130, 4),
          Button(Obj("g", 1, 8), 120, 130, 4), Button(Obj("g", 1, 9), 232, 130, 4), Button(Obj("g", 1, 10), 320, 130, 4),
          Button(Obj("g", 1, 11), 432, 130, 4), Button(Obj("g", 1, 12), 32, 210, 4),
          Button(Obj("g", 1, 13), 128, 210, 4)}},
    };
    // Builds one options screen per panel, sharing the extras menu, panel and bar.
    for (const auto& panel : panels) {
        SScreen options{"options", ExtrasMenu("obj\\c_000_000.bmp")};
        options.parts.push_back(Panel(Obj("g", 0, 0)));
        Add(options.parts, optionBar);
        Add(options.parts, panel.parts);
        screens.push_back(options);
    }
    // The two replay pages.
    for (const char* title : {"obj\\e_000_016.bmp", "obj\\e_001_000.bmp"}) {
        SScreen replay{"replay page", ExtrasMenu("obj\\e_000_000.bmp")};
        replay.parts.push_back({title, 8, 0});
        replay.parts.push_back(Button(Obj("e", 0, 2), 216, 32));
        replay.parts.push_back(Button(Obj("e", 0, 3), 316, 32));
        replay.parts.push_back(Button(Obj("e", 0, 5), 416, 32));
        replay.parts.push_back(Button(Obj("d", 0, 18), 565, 54));
        Add(replay.parts, PageButtons(54, 7));
        // Compared as std::string, because comparing title with a literal directly would compare
        // pointers.
        Add(replay.parts, Grid(title == std::string("obj\\e_000_016.bmp") ? "sc\\pv1_001.bmp" : "sc\\apv1_000.bmp"));
        screens.push_back(replay);
    }
    // The dictionary's contents (list and a picture page) and words.
    std::vector<SPart> bar = {{"obj\\k_000_000.bmp", 0, 0}, {"obj\\k_000_001.bmp", 0, 320}};
    // The bar comes from WriteAdventureFiles, so a missing check record for it is not a fault
    // here.
    for (SPart& part : bar) part.mine = false;
    SScreen contents{"dictionary contents", {{"obj\\z_000_019.bmp", 0, 0}}};
    Add(contents.parts, bar);
    Add(contents.parts, {Button(Obj("z", 0, 26), 16, 332), Button(Obj("z", 0, 17), 136, 332),
                         Button(Obj("z", 0, 18), 512, 332), {Obj("z", 0, 33), 376, 336},
                         Button(Obj("z", 0, 34), 378, 339), Button(Obj("z", 0, 35), 482, 339),
                         {Obj("z", 0, 29), 600, 88}, Button(Obj("z", 0, 27), 600, 72), Button(Obj("z", 0, 28), 600, 304)});
    const std::string tabs[7] = {Obj("z", 0, 20), Obj("z", 0, 21), Obj("z", 2, 0), Obj("z", 0, 22),
                                 Obj("z", 0, 23), Obj("z", 0, 24), Obj("z", 0, 25)};
    // Seven contents tabs at x 8, from y 72 in steps of 32.
    for (int t = 0; t < 7; ++t) contents.parts.push_back(Button(tabs[t], 8, 72 + 32 * t));
    screens.push_back(contents);
    SScreen page{"dictionary page", {{"obj\\z_000_019.bmp", 0, 0}}};
    Add(page.parts, bar);
    Add(page.parts, {Button(Obj("z", 0, 26), 16, 332), Button(Obj("z", 0, 17), 136, 332), Button(Obj("z", 0, 18), 512, 332),
                     {Obj("z", 0, 33), 376, 336}, Button(Obj("z", 0, 34), 378, 339), Button(Obj("z", 0, 35), 482, 339),
                     Button(Obj("z", 0, 32), 256, 332), {Obj("z", 10, 7), 16, 64}});
    screens.push_back(page);
    SScreen words{"word dictionary", {{"obj\\z_000_000.bmp", 0, 0}}};
    Add(words.parts, bar);
    const int tabX[2] = {24, 88};
    // Ten tabs in two columns of five: t 0..4 at x 24, t 5..9 at x 88, from y 72 in steps of 40.
    for (int t = 0; t < 10; ++t) words.parts.push_back(Button(Obj("z", 0, 1 + t), tabX[t / 5], 72 + 40 * (t % 5)));
    Add(words.parts, {Button(Obj("z", 0, 16), 16, 332), Button(Obj("z", 0, 17), 136, 332),
                      Button(Obj("z", 0, 18), 512, 332), {Obj("z", 0, 14), 600, 88}, Button(Obj("z", 0, 12), 600, 72),
                      Button(Obj("z", 0, 13), 600, 304), Button(Obj("z", 0, 11), 568, 104)});
    screens.push_back(words);
    return screens;
}

}  // namespace

// Each writer of these screens' pictures checks every picture it writes: none
// fails, and every screen's labels lie clear of one another and of the pictures
// that the screen draws over them.
TEST(SampleMenuLabels, EveryLabelFitsItsBoxAndNoneIsCoveredOnItsScreen) {
    // First each writer must check its own pictures cleanly; then CLayout checks how the screens
    // stack them.
    CTempFolder folder;
    const std::string host = folder.GetPath();
    // Reset so that the counts read below come from this test alone.
    demo::ClearLabelCounts();
    // The screen rule has its own tests (ScreenRule).
    const demo::EScreenRule rule = demo::GetScreenRule();
    // Turned off for the writes and restored at the first step after the capture.
    demo::SetScreenRule(demo::EScreenRule::kOff);
    testing::internal::CaptureStderr();
    // The system bar's frames, which the dictionary screens draw, are the
    // adventure scene's pictures.
    ASSERT_TRUE(demo::WriteAdventureFiles(host));
    // Cleared again so that the adventure files' checks do not count toward the faults judged
    // below.
    demo::ClearLabelCounts();
    const struct {
        const char* what;
        bool (*write)(const std::string&);
    } writers[] = {{"boot", demo::WriteBootFiles},         {"main menu", demo::WriteMainMenuFiles},
                   {"extras", demo::WriteExtrasMenuFiles}, {"galleries", demo::WriteGalleryFiles},
                   {"replays", demo::WriteReplayFiles},    {"dictionary", demo::WriteDictionaryFiles}};
    // Each writer must succeed and must raise the checked count, proving its pictures went through
    // the check.
    for (const auto& w : writers) {
        const int before = demo::GetLabelCounts().checked;
        EXPECT_TRUE(w.write(host)) << w.what;
        EXPECT_GT(demo::GetLabelCounts().checked, before) << w.what << ": no label was checked";
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    demo::SetScreenRule(rule);
    // Both the fault count and the captured text must be empty; the text explains any count
    // failure.
    EXPECT_EQ(demo::GetLabelCounts().faults, 0) << errors;
    EXPECT_EQ(errors, "");

    // Built only after every writer has run, so the snapshot holds all their checked pictures.
    CLayout layout(host);
    for (const SScreen& screen : Screens())
        for (const std::string& fault : layout.Faults(screen)) ADD_FAILURE() << screen.name << ": " << fault;
}

// ---- the screen rule: every labelled picture stays on the screen where the
// game shows it ----

namespace {

// The outcome of one check with the screen rule failing: the returned flag and the captured
// stderr.
struct SScreenCheck {
    bool ok = false;
    std::string errors;
};

// Checks a picture of w x h under the name with the screen rule failing; draw
// adds its labels.
SScreenCheck CheckOnScreen(const std::string& name, int w, int h, const std::function<void(CPicture&)>& draw = {}) {
    // Forgets old labels, switches the rule to kFail for this one check, then restores the
    // caller's rule.
    demo::ForgetLabels();
    const demo::EScreenRule rule = demo::GetScreenRule();
    demo::SetScreenRule(demo::EScreenRule::kFail);
    CPicture p = CPicture::Make(w, h, 24);
    // An empty std::function means a picture with no labels.
    if (draw) draw(p);
    testing::internal::CaptureStderr();
    SScreenCheck result;
    result.ok = demo::CheckLabels(name, p);
    result.errors = testing::internal::GetCapturedStderr();
    demo::SetScreenRule(rule);
    return result;
}

}  // namespace

// Sizes sit just inside or outside the place: the card at x 496 ends at 632 when 136 wide and at
// 646 when 150 wide. The none button's 26-high cells end at 478, its 30-high cells at 482. The bar
// button's 20-high cells end at 483, its 17-high cells at 480.
TEST(ScreenRule, APicturePlacedPastTheRightOrBottomEdgeFailsNamingItAndThePlace) {
    // The card stands at (496, 16); the visit screen's none button, three
    // cells high, at (256, 452); the system bar's button 4 at (292, 463).
    const struct {
        const char* what;
        const char* name;
        int w, h;
        std::function<void(CPicture&)> draw;
        const char* fault;  // nullptr: fits
    } cases[] = {
        {"the card inside", "obj\\t_010_057.bmp", 136, 320, nullptr, nullptr},
        {"the card past the right edge", "obj\\t_010_057.bmp", 150, 320, nullptr,
         "obj\\t_010_057.bmp: at (496,16) on the training card runs off the screen"},
        {"the card's word past the right edge", "obj\\t_010_057.bmp", 150, 320,
         [](CPicture& p) { demo::DrawLabel(p, 125, 40, std::string_view("AB"), 0xFFFFFF, 2); }, "has its label \"AB\""},
        {"the none button inside", "obj\\u_010_023.bmp", 128, 78, nullptr, nullptr},
        {"the none button past the bottom", "obj\\u_010_023.bmp", 128, 90, nullptr,
         "obj\\u_010_023.bmp: at (256,452) on the training visit cell 2 runs off the screen"},
        {"a bar button of 20-high cells past the bottom", "obj\\k_000_006.bmp", 68, 80, nullptr,
         "obj\\k_000_006.bmp: at (292,463) on the system bar, page A cell 0 runs off the screen"},
        {"a bar button of 17-high cells inside", "obj/K_000_006.bmp", 68, 68, nullptr, nullptr},
        {"a picture the game shows nowhere", "obj\\t.bmp", 2000, 2000, nullptr, nullptr},
    };
    // Each case expects ok exactly when no fault is given, and an empty stderr when ok.
    for (const auto& c : cases) {
        const SScreenCheck result = CheckOnScreen(c.name, c.w, c.h, c.draw);
        EXPECT_EQ(result.ok, c.fault == nullptr) << c.what << "\n" << result.errors;
        if (c.fault)
            EXPECT_NE(result.errors.find(c.fault), std::string::npos) << c.what << "\n" << result.errors;
        else
            EXPECT_EQ(result.errors, "") << c.what;
    }
    // While the rule only reports, the fault is written and counted apart.
    demo::ClearLabelCounts();
    // With kReport, CheckLabels still returns true but prints a "reported only" line, adding to
    // screenFaults and not to faults.
    const demo::EScreenRule rule = demo::GetScreenRule();
    demo::SetScreenRule(demo::EScreenRule::kReport);
    CPicture p = CPicture::Make(150, 320, 24);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(demo::CheckLabels("obj\\t_010_057.bmp", p));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("reported only"), std::string::npos);
    EXPECT_EQ(demo::GetLabelCounts().screenFaults, 1);
    EXPECT_EQ(demo::GetLabelCounts().faults, 0);
    // Rule and counts are restored so later tests start clean.
    demo::SetScreenRule(rule);
    demo::ClearLabelCounts();
}

// The whole sample game: every labelled picture, at every place of the table,
// lies on the screen with its words.
TEST(ScreenRule, EveryLabelledPictureOfTheSampleStaysOnTheScreenAtEveryPlace) {
    // The whole sample is written under kFail; afterwards the rule is restored before judging the
    // counts.
    CTempFolder folder;
    demo::ClearLabelCounts();
    const demo::EScreenRule rule = demo::GetScreenRule();
    demo::SetScreenRule(demo::EScreenRule::kFail);
    testing::internal::CaptureStderr();
    demo::WriteSampleGame(folder.GetPath());
    const std::string errors = testing::internal::GetCapturedStderr();
    demo::SetScreenRule(rule);
    const demo::SLabelCounts counts = demo::GetLabelCounts();
    // The captured stderr explains any screen fault.
    EXPECT_EQ(counts.screenFaults, 0) << errors;
    // The places were met by the pictures written (a few, such as the
    // message window's bars, carry no label and are written unchecked).
    EXPECT_GE(counts.placesChecked, 800);
    // Counts are cleared so later tests start from zero.
    demo::ClearLabelCounts();
}

namespace {

// Returns the first checked picture whose PlaceKey matches, or null when none does.
const demo::SCheckedPicture* FindChecked(const std::string& name) {
    for (const demo::SCheckedPicture& p : demo::GetCheckedPictures())
        if (demo::PlaceKey(p.name) == demo::PlaceKey(name)) return &p;
    return nullptr;
}

}  // namespace

// The focus marker stands in for the cursor while the focus is picked, and
// rests over the picked trainee's button: centred on any lesson button, or at
// rest, its word lies clear of every lesson word and trainee name.
TEST(TrainingWords, TheFocusMarkersWordLiesClearOfTheLessonWords) {
    // The training writer alone supplies the marker, kind buttons and trainee buttons compared
    // here.
    CTempFolder folder;
    demo::ClearLabelCounts();
    ASSERT_TRUE(demo::WriteTrainingFiles(folder.GetPath()));
    const demo::SCheckedPicture* marker = FindChecked(training::kFocusMarker);
    ASSERT_NE(marker, nullptr);
    // The marker must carry exactly one label, the word FOCUS.
    ASSERT_EQ(marker->labels.size(), 1u);
    EXPECT_EQ(marker->labels[0].text, "FOCUS");
    // Every word under the marker: the kind buttons' (first cell) and the
    // trainee buttons' at rest.
    struct SWord {
        std::string text;
        SLabelBox box;
    };
    std::vector<SWord> words;
    // Kind buttons form three columns 148 apart from x 40 and rows 26 apart from y 212. Labels
    // whose top lies in the picture's top quarter are taken as its first cell's.
    for (int k = 0; k < training::kKinds; ++k) {
        const demo::SCheckedPicture* button = FindChecked(training::kKindButtons[k]);
        ASSERT_NE(button, nullptr);
        for (const auto& label : button->labels)
            if (label.ink.top < button->height / 4) {
                const int x = 40 + 148 * (k % 3), y = 212 + 26 * (k / 3);
                words.push_back({label.text, {label.ink.left + x, label.ink.top + y, label.ink.right + x,
                                              label.ink.bottom + y}});
            }
    }
    // Each kind button must give exactly one word from its first cell.
    ASSERT_EQ(words.size(), static_cast<std::size_t>(training::kKinds));
    // Trainee buttons rest at x 120 + 92t, y 16; their first-cell labels join the words.
    for (int t = 0; t < training::kTrainees; ++t) {
        const demo::SCheckedPicture* button = FindChecked(training::kTraineeButtons[t]);
        ASSERT_NE(button, nullptr);
        for (const auto& label : button->labels)
            if (label.ink.top < button->height / 4)
                words.push_back({label.text, {label.ink.left + 120 + 92 * t, label.ink.top + 16,
                                              label.ink.right + 120 + 92 * t, label.ink.bottom + 16}});
    }
    std::vector<std::pair<int, int>> places;  // the marker's top-left corners
    // The marker is centred on each kind button's point (x + 70, y + 12): for k = 4, left = 40 +
    // 148 + 70 - width / 2.
    for (int k = 0; k < training::kKinds; ++k)
        places.push_back({40 + 148 * (k % 3) + 70 - marker->width / 2, 212 + 26 * (k / 3) + 12 - marker->height / 2});
    // At rest, the marker's corner sits at (119 + 92t, 29) over trainee t.
    for (int t = 0; t < training::kTrainees; ++t) places.push_back({119 + 92 * t, 29});
    const SLabelBox ink = marker->labels[0].ink;
    // The FOCUS ink is moved to each place and must touch no word.
    for (const auto& [x, y] : places) {
        const SLabelBox placed{ink.left + x, ink.top + y, ink.right + x, ink.bottom + y};
        for (const SWord& word : words)
            EXPECT_FALSE(Overlap(placed, word.box))
                << "FOCUS at (" << x << "," << y << ") over \"" << word.text << "\"";
    }
    demo::ClearLabelCounts();
}

// The cards, the trainee buttons, the evening pick's names and the visit
// windows call each trainee by her name: trainee t is heroine t + 1.
TEST(TrainingWords, TheTrainingPicturesNameTheHeroines) {
    // Fresh counts and a fresh write, so the checked records hold these training pictures.
    CTempFolder folder;
    demo::ClearLabelCounts();
    ASSERT_TRUE(demo::WriteTrainingFiles(folder.GetPath()));
    // Returns the texts of a picture's labels, or an empty list if the picture was not checked.
    const auto words = [](const std::string& name) {
        std::vector<std::string> texts;
        if (const demo::SCheckedPicture* p = FindChecked(name))
            for (const auto& label : p->labels) texts.push_back(label.text);
        return texts;
    };
    const auto has = [&](const std::string& name, const std::string& word) {
        const std::vector<std::string> texts = words(name);
        return std::find(texts.begin(), texts.end(), word) != texts.end();
    };
    // Five heroines: card t + 1, trainee button t and name image t must each carry heroine t's
    // capitalised name.
    for (int t = 0; t < 5; ++t) {
        const std::string heroine = demo::kHeroineCapitals[t];
        EXPECT_TRUE(has(training::kCards[t + 1], heroine)) << training::kCards[t + 1];
        EXPECT_TRUE(has(training::kTraineeButtons[t], heroine)) << training::kTraineeButtons[t];
        EXPECT_TRUE(has(training::kNameImages[t], heroine)) << training::kNameImages[t];
        // Only trainees have visit windows, whose second frame and background name them too.
        if (t < training::kTrainees) {
            EXPECT_TRUE(has(training::kWindows[t].secondFrame, heroine)) << training::kWindows[t].secondFrame;
            EXPECT_TRUE(has(training::kWindows[t].background, heroine)) << training::kWindows[t].background;
        }
    }
    // No checked label anywhere may still read HEROINE.
    for (const demo::SCheckedPicture& p : demo::GetCheckedPictures())
        for (const auto& label : p.labels)
            EXPECT_EQ(label.text.find("HEROINE"), std::string::npos) << p.name << ": " << label.text;
    demo::ClearLabelCounts();
}
