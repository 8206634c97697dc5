// The places of the sample's labelled pictures on the game's screens. Where the
// game keeps its places in constants (the title's strips, the system bars, the
// options page, the training windows and card, the bonus screen's clips) they
// are read from there; the rest are the places the screens' code gives as
// literals.
#include "tools/datagen/demo/screen_places.h"

#include <cctype>
#include <cstdio>

#include "game/adv_frame_bars.h"
#include "game/bonus_screen.h"
#include "game/card_table.h"
#include "game/character_room.h"
#include "game/training_names.h"
#include "screens/config_page.h"
#include "screens/dic_names.h"
#include "screens/logo_scene.h"
#include "screens/notice_scene.h"
#include "screens/options_page.h"
#include "screens/title_scene.h"

namespace demo {

namespace {

// Builds "obj\group_aaa_bbb.bmp" with both numbers zero-padded to three digits, so Obj("k", 0, 14)
// gives "obj\k_000_014.bmp". A name longer than the 32-byte buffer is cut short by snprintf.
std::string Obj(const char* group, int a, int b) {
    char name[32];
    std::snprintf(name, sizeof name, "obj\\%s_%03d_%03d.bmp", group, a, b);
    return name;
}

// Copies the RECT's edges into the box in left, top, right, bottom order.
SLabelBox Box(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Collects places in the order they are added. Cell, Cut and Clipped each call Add and then edit
// places.back(), so they rely on Add pushing exactly one entry.
class CPlaces {
public:
    std::vector<SScreenPlace> places;

    // A picture shown whole (every cell of a strip in turn, at the same place).
    void Add(const std::string& screen, const std::string& picture, int x, int y, int columns = 1, int rows = 1) {
        SScreenPlace p;
        p.screen = screen;
        p.picture = picture;
        // A strip's columns and rows describe how the picture splits into cells; the default of 1
        // by 1 is a picture of a single cell.
        p.x = x, p.y = y, p.columns = columns, p.rows = rows;
        places.push_back(p);
    }
    // One cell of a strip at the place.
    void Cell(const std::string& screen, const std::string& picture, int x, int y, int columns, int rows, int cell) {
        Add(screen, picture, x, y, columns, rows);
        places.back().cell = cell;
    }
    // Drawn into a clip and larger than it by design.
    void Cut(const std::string& screen, const std::string& picture, int x, int y, const SLabelBox& clip) {
        Add(screen, picture, x, y);
        places.back().clip = clip;
        places.back().cut = true;
    }
    // Drawn into a clip that it must lie in.
    void Clipped(const std::string& screen, const std::string& picture, int x, int y, const SLabelBox& clip) {
        Add(screen, picture, x, y);
        places.back().clip = clip;
    }
};

void TitlePlaces(CPlaces& t) {
    t.Add("logo screen", kLogoImage, 0, 0);
    t.Add("logo screen", kBrandImage, 0, 0);
    t.Add("notice screen", kNoticeImage, 0, 0);
    // The title background is cut to the clip (0, 0)-(640, 380) rather than required to fit inside
    // it.
    t.Cut("title", kTitleBackground, 0, 0, {0, 0, 640, 380});
    // The strips at rest: offset 0, their left edge at the clip's.
    for (const TitleStripDef& strip : kTitleStrips) t.Cut("title", strip.image, strip.clip.left, strip.top, Box(strip.clip));
    // The figure is one row of kTitleFigureCells columns, placed at its rest x.
    t.Add("title", kTitleFigure, kTitleFigureRestX, kTitleFigureY, kTitleFigureCells, 1);
    for (int level = 0; level < 3; ++level) {
        t.Add("title", kTitleLogos[level], 32, 16);
        // Each of the three levels gets its own logo and footer; the footer sits at x 318 for
        // level 2 and at x 408 for the others.
        t.Add("title", kTitleFooters[level], level == 2 ? 318 : 408, 456);
    }
    t.Add("title", kTitlePrompt, 144, 350);
}

void AdventurePlaces(CPlaces& t) {
    t.Add("message window", Obj("k", 0, 0), 0, 0);
    t.Add("message window", Obj("k", 0, 1), 0, 320);
    // Every button is asked for its place on both pages of the bar.
    for (int i = 0; i < CAdvSystemBar::kButtons; ++i)
        for (const bool pageB : {false, true}) {
            const POINT at = CAdvSystemBar::ButtonPlace(i, pageB, 320);
            // A place with both coordinates negative means the button has no place on that page,
            // so no entry is added.
            if (at.x < 0 && at.y < 0) continue;  // parked on this page
            // Button i uses picture k_000_(2+i) as a one-column, four-row strip.
            t.Add(pageB ? "system bar, page B" : "system bar, page A", Obj("k", 0, 2 + i), at.x, at.y, 1, 4);
        }
    // Captions 1 to 9 map to k_000_015 through k_000_023, and captions 10 to 21 map to k_010_000
    // through k_010_011; for example, n=12 gives k_010_002.
    for (int n = 1; n <= 21; ++n)
        t.Add("caption", n <= 9 ? Obj("k", 0, 14 + n) : Obj("k", 10, n - 10), 8, 320);
    // The wait icon and the mode icon are one row of 16 cells each.
    t.Add("wait icon", Obj("k", 0, 24), 608, 424, 16, 1);
    t.Add("mode icon", Obj("k", 11, 0), 596, 410, 16, 1);
}

void DictionaryPlaces(CPlaces& t) {
    const char* bar = "dictionary system bar";
    // The first bar frame is placed at y 0 and the second at y 320.
    for (int i = 0; i < 2; ++i) t.Add(bar, dic::kBarFrames[i], 0, i == 0 ? 0 : 320);
    for (int i = 0; i < 4; ++i)
        t.Cell(bar, dic::kBarSprites[i], dic::kBarSpritePlaces[i].x, dic::kBarSpritePlaces[i].y, 1, 4, 0);
    for (int i = 0; i < 3; ++i) t.Add(bar, dic::kBarButtons[i], dic::kBarButtonPlaces[i].x, dic::kBarButtonPlaces[i].y, 1, 4);
    const char* contents = "dictionary contents";
    t.Add(contents, dic::kContentsBackground, 0, 0);
    // The contents screen and the word dictionary share these three x positions for their bottom
    // buttons.
    const int bottomX[3] = {16, 136, 512};
    for (int i = 0; i < 3; ++i) {
        t.Add(contents, dic::kContentsBottom[i], bottomX[i], 332, 1, 3);
        t.Add("word dictionary", dic::kWordBottom[i], bottomX[i], 332, 1, 3);
    }
    t.Add(contents, dic::kPagePlate, 376, 336);
    t.Add(contents, dic::kPagePrevious, 378, 339, 1, 3);
    t.Add(contents, dic::kPageNext, 482, 339, 1, 3);
    t.Add(contents, dic::kPageBack, 256, 332, 1, 3);
    t.Add(contents, dic::kContentsTrack, 600, 88);
    t.Add(contents, dic::kContentsScrollUp, 600, 72, 1, 3);
    t.Add(contents, dic::kContentsScrollDown, 600, 304, 1, 3);
    // Contents tabs stack downward 32 pixels apart from y 72.
    for (int k = 0; k < dic::kContentsTabs; ++k) t.Add(contents, dic::kContentsTabPictures[k], 8, 72 + 32 * k, 1, 3);
    const char* words = "word dictionary";
    t.Add(words, dic::kWordBackground, 0, 0);
    for (int k = 0; k < dic::kWordTabs; ++k)
        t.Add(words, dic::kWordTabPictures[k], k < 5 ? 24 : 88, 72 + 40 * (k % 5), 1, 3);
    t.Add(words, dic::kWordTrack, 600, 88);
    t.Add(words, dic::kWordScrollUp, 600, 72, 1, 3);
    t.Add(words, dic::kWordScrollDown, 600, 304, 1, 3);
    t.Add(words, dic::kPictureButton, 568, 104, 1, 3);
}

void MenuPlaces(CPlaces& t) {
    // The main menu: its panel, the two groups of buttons and the way back.
    t.Add("main menu", Obj("c", 0, 0), 0, 0);
    t.Add("main menu", Obj("c", 0, 2), 8, 0);
    // Both button groups use the same column of rows, y = 96 + 48k, so entry 2 of each group lands
    // at (24, 192).
    const std::string mainGroup[7] = {Obj("c", 0, 3), Obj("c", 0, 4),  Obj("c", 0, 5), Obj("c", 1, 0),
                                      Obj("c", 1, 1), Obj("c", 0, 10), Obj("c", 0, 11)};
    const std::string extrasGroup[6] = {Obj("c", 0, 6), Obj("c", 0, 7), Obj("c", 0, 8),
                                        Obj("c", 0, 9), Obj("c", 2, 0), Obj("c", 1, 2)};
    for (int k = 0; k < 7; ++k) t.Add("main menu", mainGroup[k], 24, 96 + 48 * k, 1, 3);
    for (int k = 0; k < 6; ++k) t.Add("main menu", extrasGroup[k], 24, 96 + 48 * k, 1, 3);
    t.Add("main menu", Obj("c", 0, 12), 569, 452, 1, 3);
    // The extras menu over every page: header and the seven tabs, each a
    // column of the tab strip.
    t.Add("extras menu", Obj("d", 5, 0), 200, 8);
    // Tab k sits at tabX[k] and shows column tabColumn[k] of the seven-by-three strip. The x
    // values are not in ascending order, so the 570 and 522 places take columns 6 and 4. For each
    // row, the cell index is row * 7 + column; tab 2 in row 1 is cell 10 at x 378.
    const int tabX[7] = {282, 330, 378, 426, 474, 570, 522}, tabColumn[7] = {0, 1, 3, 2, 5, 6, 4};
    for (int k = 0; k < 7; ++k)
        for (int row = 0; row < 3; ++row)
            t.Cell("extras menu", Obj("d", 5, 1), tabX[k], 4, 7, 3, row * 7 + tabColumn[k]);
    // The save and load page.
    const int pageX[8] = {216, 265, 316, 365, 416, 465, 516, 565};
    t.Add("save page", Obj("d", 0, 0), 8, 0);
    // The eight page buttons d_000_008 through d_000_015 sit at y 32.
    for (int i = 0; i < 8; ++i) t.Add("save page", Obj("d", 0, 8 + i), pageX[i], 32, 1, 3);
    t.Add("save page", Obj("d", 0, 16), 317, 54, 1, 3);
    t.Add("save page", Obj("d", 0, 17), 416, 54, 1, 3);
    t.Add("save page", Obj("d", 0, 18), 565, 54, 1, 3);
    // The three save slots repeat 84 pixels apart.
    for (int r = 0; r < 3; ++r) {
        t.Add("save page", Obj("d", 0, 20), 180, 96 + 84 * r, 1, 3);
        t.Add("save page", Obj("d", 0, 21), 528, 130 + 84 * r, 1, 3);
        t.Add("save page", Obj("d", 0, 27), 272, 96 + 84 * r);
    }
    // The four pictures d_000_022 through d_000_025 sit 88 pixels apart along y 364.
    for (int e = 0; e < 4; ++e) t.Add("save page", Obj("d", 0, 22 + e), 8 + 88 * e, 364);
}

void GalleryPlaces(CPlaces& t) {
    const int controlX[8] = {216, 265, 316, 365, 416, 465, 516, 565};
    // A page of the thumbnail grid: locked frames and entry frames at each place.
    const auto grid = [&](const char* screen) {
        // The grid is three by three: x = (p % 3) * 178 + 4 and y = (p / 3) * 132 + 84, so place 5
        // lands at (360, 216). Each place holds both a locked frame and a three-row entry frame.
        for (int p = 0; p < 9; ++p) {
            const int x = (p % 3) * 178 + 4, y = (p / 3) * 132 + 84;
            t.Add(screen, Obj("e", 0, 6), x, y);
            t.Add(screen, Obj("e", 0, 9), x, y, 1, 3);
        }
    };
    t.Add("event pictures", Obj("e", 0, 0), 0, 0);
    t.Add("event pictures", Obj("e", 0, 1), 8, 0);
    for (int k = 0; k < 4; ++k) t.Add("event pictures", Obj("e", 0, 2 + k), 216 + 100 * k, 32, 1, 3);
    grid("event pictures");
    t.Add("portraits", Obj("e", 0, 10), 8, 0);
    for (int k = 0; k < 4; ++k) t.Add("portraits", Obj("e", 0, 11 + k), 216 + 100 * k, 32, 1, 3);
    t.Add("portraits", Obj("e", 0, 15), 216, 54, 1, 3);
    grid("portraits");
    t.Add("portrait viewer", Obj("h", 0, 0), 16, 440);
    const int viewerX[6] = {16, 65, 116, 165, 216, 265};
    for (int i = 0; i < 6; ++i) t.Add("portrait viewer", Obj("h", 0, 1 + i), viewerX[i], 456, 1, 3);
    t.Add("music room", Obj("f", 0, 0), 8, 0);
    // The music room uses the first seven of the eight control positions.
    for (int i = 0; i < 7; ++i) t.Add("music room", Obj("f", 0, 2 + i), controlX[i], 54, 1, 3);
    // The 17 tracks fill two columns, nine at x 8 and eight at x 328, 24 pixels apart; for
    // example, k=12 lands at (328, 168).
    for (int k = 0; k < 17; ++k) t.Add("music room", Obj("f", 2, k + 1), k < 9 ? 8 : 328, 96 + 24 * (k % 9), 1, 3);
    t.Add("music room", Obj("f", 0, 9), 244, 32);
    t.Add("music room", Obj("f", 1, 1), 304, 32);
    // Both title pictures take the same place on the replay page.
    for (const char* title : {"obj\\e_000_016.bmp", "obj\\e_001_000.bmp"}) t.Add("replay page", title, 8, 0);
    // The options page: its bar, and each panel's frames and buttons.
    t.Add("options page", kConfigPageBackground, 8, 0);
    for (const ConfigSceneButtonDef& b : kConfigSceneButtons) t.Add("options page", b.picture, b.x, b.y, 1, 3);
    for (int kind = 0; kind < kConfigPanelCount; ++kind) {
        // Each panel counts as a screen of its own, named by its index.
        const std::string screen = "options panel " + std::to_string(kind);
        for (const ConfigFrameDef& f : ConfigPanelFrames(kind)) t.Add(screen, f.picture, f.x, f.y);
        // Panel 3's buttons are four-row strips; the other panels' buttons have three rows.
        for (const ConfigButtonDef& b : ConfigPanelButtons(kind)) t.Add(screen, b.picture, b.x, b.y, 1, kind == 3 ? 4 : 3);
    }
}

void TrainingPlaces(CPlaces& t) {
    using namespace training;
    const char* select = "training selection";
    t.Add(select, kSelectBackground, 0, 0);
    t.Add(select, kSelectHeader, 32, 150, 1, 2);
    for (int i = 0; i < kTrainees; ++i) {
        // Each trainee's controls repeat 92 pixels to the right of the previous trainee's.
        t.Add(select, kTraineeButtons[i], 120 + 92 * i, 16, 1, 4);
        t.Add(select, kFocusMarker, 119 + 92 * i, 29);
        // Every kind icon and every variant icon shares one place per trainee, and only cell 0 of
        // each two-row strip is placed.
        for (int k = 0; k < kKinds; ++k) t.Cell(select, kKindIcons[k], 132 + 92 * i, 108, 1, 2, 0);
        for (const char* variant : kVariantIcons) t.Cell(select, variant, 192 + 92 * i, 111, 1, 2, 0);
    }
    for (int k = 0; k < kKinds; ++k) {
        // The kind controls run three to a row: col = k % 3 and row = k / 3, so k=4 puts its
        // button at (188, 238).
        const int col = k % 3, row = k / 3;
        t.Add(select, kKindButtons[k], 40 + 148 * col, 212 + 26 * row, 1, 4);
        t.Add(select, kQuestionPanel, 40 + 148 * col, 236 + 26 * row);
        t.Add(select, kQuestionFirst, 56 + 148 * col, 255 + 26 * row, 1, 3);
        t.Add(select, kQuestionSecond, 56 + 148 * col, 294 + 26 * row, 1, 3);
    }
    t.Add(select, kConfirmPanel, 335, 234);
    t.Add(select, kConfirmYes, 351, 262, 1, 3);
    t.Add(select, kConfirmNo, 351, 294, 1, 3);
    // The card, on the selection and the evening pick.
    const char* card = "training card";
    for (const char* c : kCards) t.Add(card, c, CCardTable::kCardX, CCardTable::kCardY);
    for (int r = 0; r < 4; ++r) t.Add(card, kRowLabels[r], CCardTable::kLabelX, CCardTable::kLabelY[r]);
    // Each digit picture is placed at all nine digit positions (three rows by three columns), cell
    // 0 only.
    for (const char* digit : kDigits)
        for (int r = 0; r < 3; ++r)
            for (int d = 0; d < 3; ++d) t.Cell(card, digit, CCardTable::kDigitX[d], CCardTable::kRowY[r], 1, 3, 0);
    for (const char* mark : {kMarkSet, kMarkClear}) t.Cell(card, mark, CCardTable::kMarkX, CCardTable::kMarkY, 1, 3, 0);
    // The trainee windows at rest; each window's inside is cut to its frame.
    const char* windows = "training windows";
    for (int i = 0; i < kTrainees; ++i) {
        const TraineeWindow& w = kWindows[i];
        t.Add(windows, w.frame, w.x, w.y);
        t.Add("training visit", w.secondFrame, w.x, w.y);
        // The background is cut to a clip from the window's top-left to (640, 480). clipBy then
        // names the frame's key, so the frame's own area bounds the background as well.
        t.Cut(windows, w.background, w.x + w.backgroundRestX, w.y + w.backgroundY, {w.x, w.y, 640, 480});
        // PlaceKey is applied here because Build only keys the picture field, and clipBy has to
        // match the keyed pictures.
        t.places.back().clipBy = PlaceKey(w.frame);
        for (int n = 1; n <= 4; ++n) {
            char base[40];
            // The format string consumes n twice. The result goes into a 40-byte buffer, and
            // snprintf cuts off anything longer.
            std::snprintf(base, sizeof base, w.animation, n, n);
            std::string name = base;
            // Everything from the last '.' is replaced by ".bmp". With no '.', rfind returns npos,
            // so the whole name is kept and ".bmp" is appended.
            name = name.substr(0, name.rfind('.')) + ".bmp";
            t.Cut(windows, name, w.x + w.animationRestX, w.y + w.animationY, {w.x, w.y, 640, 480});
            t.places.back().clipBy = PlaceKey(w.frame);
        }
        t.Add("training visit", kStatusHop, w.statusX, w.statusY);
        t.Add("training visit", kStatusBreathe, w.statusX, w.statusY);
    }
    t.Add("training visit", kNoneButton, 256, 452, 1, 3);
    t.Add("training period", kStartBanner, 160, 144);
    t.Add("training result", kEndBanner, 160, 144);
    t.Add("training period", kMorningLabel, 145, 110);
    t.Add("training period", kAfternoonLabel, 145, 110);
    // The evening pick, its buttons and names at rest.
    const char* summary = "evening pick";
    t.Add(summary, kSummaryBackground, 0, 0);
    for (const char* comment : kCommentImages) t.Add(summary, comment, 32, 136);
    // The fifth rest x, 28, lies left of the first four. Names sit at rest x + 12, except name 4,
    // which sits at x 40; name 1 therefore lands at x 224.
    static constexpr int kRestX[5] = {120, 212, 304, 396, 28};
    for (int i = 0; i < 5; ++i) {
        t.Add(summary, kTraineeButtons[i], kRestX[i], 8, 1, 4);
        t.Add(summary, kNameImages[i], i == 4 ? 40 : kRestX[i] + 12, 101);
    }
}

void RoomPlaces(CPlaces& t) {
    const char* room = "character room";
    t.Add(room, CCharacterRoomScene::kPanelImage, 16, 72, CCharacterRoomScene::kPanelCells, 1);
    for (int k = 0; k < CCharacterRoomScene::kLeftPictures; ++k) t.Add(room, CCharacterRoomScene::LeftPicture(k), 16, 72);
    for (int k = 0; k < CCharacterRoomScene::kRightPictures; ++k)
        t.Add(room, CCharacterRoomScene::RightPicture(k), k == 0 ? 376 : 368, k == 0 ? 64 : 120);
    // The bonus screen: title, list frames, buttons, thumbs and the plates in
    // the first row of each list.
    const char* bonus = "bonus screen";
    t.Add(bonus, "obj\\r_000_000.bmp", 0, 0);
    t.Add(bonus, "obj\\r_000_001.bmp", 8, 0);
    t.Add(bonus, "obj\\r_000_002.bmp", 32, 96);
    t.Add(bonus, "obj\\r_000_104.bmp", 32, 276);
    t.Add(bonus, "obj\\r_000_108.bmp", 572, 420, 1, 3);
    t.Add(bonus, "obj\\r_000_003.bmp", 552, 120, 1, 3);
    t.Add(bonus, "obj\\r_000_004.bmp", 552, 252, 1, 3);
    t.Add(bonus, "obj\\r_000_105.bmp", 552, 300, 1, 3);
    t.Add(bonus, "obj\\r_000_106.bmp", 552, 458, 1, 3);
    t.Add(bonus, "obj\\r_000_005.bmp", 552, 132);
    t.Add(bonus, "obj\\r_000_107.bmp", 552, 312);
    const SLabelBox logClip = Box(COmakeScene::kLogClip), itemClip = Box(COmakeScene::kItemClip);
    // The locked plate is listed first, then items 0 to 64, giving 66 names. Each name is placed
    // three times at its clip's top: once in the log clip at x 294, and twice in the item clip at
    // x 64 and x 304.
    std::vector<std::string> names = {COmakeScene::NamePlate(COmakeScene::kLockedPlate)};
    for (int item = 0; item <= 64; ++item) names.push_back(COmakeScene::NamePlate(item));
    for (const std::string& name : names) {
        t.Clipped(bonus, name, 294, logClip.top, logClip);
        t.Clipped(bonus, name, 64, itemClip.top, itemClip);
        t.Clipped(bonus, name, 304, itemClip.top, itemClip);
    }
    // The two special sources and sources 0 to 31 give 34 plates, each placed in the log clip at x
    // 64.
    std::vector<int> sources = {COmakeScene::kNewItemSource, COmakeScene::kRoomSource};
    for (int s = 0; s <= 31; ++s) sources.push_back(s);
    for (const int s : sources) t.Clipped(bonus, COmakeScene::SourcePlate(s), 64, logClip.top, logClip);
}

// The order of the sections sets the order of the vector. Picture names are keyed last so that
// lookups ignore case and the choice of separator.
std::vector<SScreenPlace> Build() {
    CPlaces t;
    TitlePlaces(t);
    AdventurePlaces(t);
    DictionaryPlaces(t);
    MenuPlaces(t);
    GalleryPlaces(t);
    TrainingPlaces(t);
    RoomPlaces(t);
    for (SScreenPlace& p : t.places) p.picture = PlaceKey(p.picture);
    return t.places;
}

}  // namespace

// Turns '/' into '\' and lowers every other byte. The cast to unsigned char keeps bytes above 127
// valid input for tolower; under the default C locale only ASCII letters change. For example,
// "OBJ/K_000_000.BMP" becomes "obj\k_000_000.bmp".
std::string PlaceKey(const std::string& engineName) {
    std::string key = engineName;
    for (char& c : key) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The table is built on the first call; C++ makes the initialisation of a function-local static
// run once even with concurrent callers. The returned reference stays valid for the rest of the
// program.
const std::vector<SScreenPlace>& GetScreenPlaces() {
    static const std::vector<SScreenPlace> places = Build();
    return places;
}

}  // namespace demo
