/*
 * Runs the save and load menu over kSaveSlotCount slot files, shown kSaveSlotsPerPage rows to a
 * page. The constructor reads every slot file into m_Slots. Start adds the widgets to the owner's
 * root and picks save, load or load-only mode from the live game state. Update hit-tests the
 * controls, comment buttons and slot buttons each frame, and their listeners lead into
 * OnButtonClick, OnButtonClickDone and OnButtonHover. Saving copies the live state into a slot in
 * memory and opens its comment box, while _WriteSlots, called from the destructor, writes the
 * files; loading copies a slot into the live state and requests the relay game screen.
 */
#include "screens/save_load_scene.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/app_manager.h"
#include "engine/frame_limiter.h"
#include "engine/global_variables.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/sound_manager.h"
#include "engine/utility.h"
#include "game/game_app.h"
#include "game/screen_ids.h"
#include "game/text_history.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "graphics/surface.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "screens/mode_menu.h"

namespace {

// Sound channels for PlayLevels: the hover sound plays for controls only, the click sound for
// controls and comment buttons.
constexpr int kHoverChannel = 41;
constexpr int kClickChannel = 42;
// Global variable numbers: 21 keeps the last page shown so Start reopens there, 22 the index of
// the slot saved last, which gets the new mark.
constexpr int kLastPageGlobal = 21;
constexpr int kNewestSlotGlobal = 22;
// Vertical distance between slot rows; each per-row y below is a first-row y plus kRowHeight * r,
// e.g. the new mark of row 2 sits at 96 + 168 = 264.
constexpr int kRowHeight = 84;
constexpr int kReturnKey = 13;

// Top-left corners of each row's slot button, comment button and comment text box, 84 pixels apart
// like the rows.
constexpr SaveLoadPlace kSlotButtons[kSaveSlotsPerPage] = {{180, 96}, {180, 180}, {180, 264}};
constexpr SaveLoadPlace kCommentButtons[kSaveSlotsPerPage] = {{528, 130}, {528, 214}, {528, 298}};
constexpr SaveLoadPlace kCommentBoxes[kSaveSlotsPerPage] = {{186, 146}, {186, 230}, {186, 314}};
// x of the two days-left digits and of the picture drawn after them in each row.
constexpr int kDayX[3] = {568, 588, 608};
// The date row: x of each of the fifteen frames.
constexpr int kDateX[15] = {220, 240, 260, 282, 302, 322, 342, 362, 382, 400, 420, 440, 462, 482, 502};
// y of the three number rows and of the flag row in the detail panel.
constexpr int kDetailRowY[4] = {412, 426, 440, 454};
// Game state value numbers read by the detail panel: row k of column e reads kDetailValueBase[k] +
// e, so column 1 of row 2 reads value 211, and the flag of column e reads 215 + e.
constexpr int kDetailValueBase[4] = {200, 205, 210, 215};
// Three rows of three digit cells plus one flag cell give ten cells per column: cell column * 10 +
// 3 * row + place, or column * 10 + 9 for the flag.
constexpr int kDetailCellsPerColumn = 10;

// Pictures 0..9 are digits; a value read from a slot never indexes past them.
int Digit(std::int64_t value) {
    // A C++ remainder keeps the sign of the dividend, e.g. -17 % 10 is -7, so the sign is dropped
    // to give 7.
    const int d = static_cast<int>(value % 10);
    return d < 0 ? -d : d;
}

// True when the point lies in the button's cell rectangle, left and top edges inside, right and
// bottom edges outside; a fully transparent button or one with no cell size never contains it.
bool ButtonContains(CButton& button, int x, int y) {
    if (button.GetAlpha() <= 0) return false;
    int bx = 0, by = 0, w = 0, h = 0;
    button.GetPosition(bx, by);
    button.GetSprite().GetCellSize(w, h);
    return w > 0 && h > 0 && x >= bx && x < bx + w && y >= by && y < by + h;
}

// Each picture gets its own frame, loaded from SaveLoadPicture(group, i), so element i holds
// picture i of the group.
std::vector<std::unique_ptr<CFrameWidget>> LoadPictures(int group, int count) {
    std::vector<std::unique_ptr<CFrameWidget>> pictures;
    for (int i = 0; i < count; ++i) {
        auto frame = std::make_unique<CFrameWidget>();
        frame->LoadImage(SaveLoadPicture(group, i), false);
        pictures.push_back(std::move(frame));
    }
    return pictures;
}

}  // namespace

// Pads group and number to three digits each, e.g. group 1, number 7 gives obj\d_001_007.bmp.
std::string SaveLoadPicture(int group, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "obj\\d_%03d_%03d.bmp", group, number);
    return name;
}

// The leave control is built as a state button, every other control as an effect button.
CSaveLoadScene::CSaveLoadScene(int type) : m_Type(type) {
    for (int i = 0; i < kSaveLoadControlCount; ++i) {
        if (i == kLeaveButton)
            m_Controls[static_cast<std::size_t>(i)] = std::make_unique<CEffectStateButton>();
        else
            m_Controls[static_cast<std::size_t>(i)] = std::make_unique<CEffectButton>();
    }
    // One listener per part number i; _AddParts gives listener i to control i, kSlotButtonBase + r
    // to slot button r and kCommentButtonBase + r to comment button r.
    for (int i = 0; i < kListenerCount; ++i) m_Listeners.push_back(std::make_unique<CIndexedListener<CSaveLoadScene>>(this, i));
    for (auto& box : m_CommentBoxes) box = std::make_unique<CTextInputBox>();
    _CreateSlotStates();
}

// An open comment is ended first so its typed text is in the slot before _WriteSlots runs; the
// buttons drop their listeners first, and the frame rate raised for typing returns to the game
// rate.
CSaveLoadScene::~CSaveLoadScene() {
    if (m_Editing) EndComment();
    for (auto& control : m_Controls) control->SetListener(nullptr);
    for (auto& button : m_SlotButtons) button.SetListener(nullptr);
    for (auto& button : m_CommentButtons) button.SetListener(nullptr);
    _WriteSlots();
    m_Slots.clear();
    if (CGameApp* game = _Game())
        if (CFrameLimiter* limiter = game->GetFrameLimiter()) limiter->SetFps(CGameApp::kFramesPerSecond);
}

CGameApp* CSaveLoadScene::_Game() const { return m_Owner ? m_Owner->GetGame() : nullptr; }

// Slot index i reads the file numbered i + 1, and the load result is kept with the slot next to
// its state.
void CSaveLoadScene::_CreateSlotStates() {
    m_Slots.clear();
    for (int i = 0; i < kSaveSlotCount; ++i) {
        auto slot = std::make_unique<SaveSlot>();
        slot->load = LoadSaveSlot(SaveSlotFileName(i + 1), slot->state);
        m_Slots.push_back(std::move(slot));
    }
}

// Only slots whose ShouldWrite holds are written, each under the name numbered index + 1; a failed
// write does not stop the remaining slots.
void CSaveLoadScene::_WriteSlots() {
    std::string failed;
    for (int i = 0; i < static_cast<int>(m_Slots.size()); ++i) {
        const SaveSlot& slot = *m_Slots[static_cast<std::size_t>(i)];
        if (!slot.ShouldWrite()) continue;
        const std::string name = SaveSlotFileName(i + 1);
        if (!WriteSaveSlot(name, slot.state) && failed.empty()) failed = "save\\" + name;
    }
    // One message for the first file that failed, not one per slot.
    if (!failed.empty()) {
        const std::string text = Utf8ToSjis("error：ファイルの作成に失敗しました。<") + failed + ">";
        MessageBoxA(CAppManager::GetHWnd(), text.c_str(), "CSaveLoadScene::_WriteSlots()", MB_OK | MB_ICONERROR);
    }
}

// Without a game nothing is set up. Live state value 4, when nonzero, means load only, and value 0
// equal to 1 opens in load mode, any other value in save mode; with no live state both default to
// 1, so the menu opens load-only.
void CSaveLoadScene::Start(CSurfaceBase*) {
    CGameApp* game = _Game();
    if (!game) return;
    CGlobalVariables* globals = game->GetGlobalVariables();
    // The stored page number comes from a file: kept to the eight pages.
    m_Page = std::clamp(globals ? globals->Get(kLastPageGlobal) : 0, 0, kSaveSlotPages - 1);
    _SetupDetail();
    m_Background.LoadImage(SaveLoadPicture(0, 0), false);
    m_Background.SetPosition(8, 0);
    _AddParts();
    const CGameState* live = game->GetGameState();
    const int loadOnly = live ? live->GetValue(4) : 1;
    const int entry = live ? live->GetValue(0) : 1;
    if (loadOnly != 0) {
        m_LoadOnly = true;
        m_LoadMode = true;
        _LoadOnlyLook();
    } else {
        m_LoadOnly = false;
        m_LoadMode = entry == 1;
        ShowPage(m_Page);
        GetControl(kSaveModeButton).SetStateQuietly(m_LoadMode ? CButton::kNormal : CButton::kPressed);
        GetControl(kLoadModeButton).SetStateQuietly(m_LoadMode ? CButton::kPressed : CButton::kNormal);
    }
    ShowPage(m_Page);
}

// Group 1 holds the ten slot-number digits, group 2 the day and date pictures (digits 0..9, with
// 10..14 drawn between fields) and group 3 the detail pictures (digits, plus 13 and 14 for the
// flag). The four column labels are pictures 22..25, 88 pixels apart from x 8, and every Shown
// record starts at -1.
void CSaveLoadScene::_SetupDetail() {
    m_NumberPictures = LoadPictures(1, 10);
    m_SmallPictures = LoadPictures(2, 15);
    m_DetailPictures = LoadPictures(3, 15);
    for (int e = 0; e < 4; ++e) {
        CFrameWidget& label = m_DetailLabels[static_cast<std::size_t>(e)];
        label.LoadImage(SaveLoadPicture(0, 22 + e), false);
        label.SetPosition(8 + 88 * e, 364);
    }
    m_NumberShown.fill(-1);
    m_DayShown.fill(-1);
    m_DateShown.fill(-1);
    m_DetailShown.fill(-1);
}

void CSaveLoadScene::_AddParts() {
    if (!m_Owner) return;
    CWidget& root = m_Owner->GetRoot();
    root.AddChild(&m_Background);
    // Row of the three-row button image used for each of the button states.
    static constexpr int kRows[CButton::kStateCount] = {0, 1, 2, 0, 2, 0};
    auto setUp = [&](CButton& button, const std::string& picture, SaveLoadPlace place, int listener) {
        button.Load(picture, 1, 3, false);
        for (int state = 0; state < CButton::kStateCount; ++state) button.SetStateCell(state, 0, kRows[state]);
        button.SetPosition(place.x, place.y);
        button.SetListener(m_Listeners[static_cast<std::size_t>(listener)].get());
        root.AddChild(&button);
    };
    // Controls use pictures 8 onward, their places from kSaveLoadControls, and listener numbers
    // equal to their control index.
    for (int i = 0; i < kSaveLoadControlCount; ++i) setUp(GetControl(i), SaveLoadPicture(0, 8 + i), kSaveLoadControls[i], i);
    for (int r = 0; r < kSaveSlotsPerPage; ++r) {
        setUp(GetSlotButton(r), SaveLoadPicture(0, 20), kSlotButtons[r], kSlotButtonBase + r);
        setUp(GetCommentButton(r), SaveLoadPicture(0, 21), kCommentButtons[r], kCommentButtonBase + r);
    }
    for (auto& label : m_DetailLabels) root.AddChild(&label);
    for (auto& digit : m_NumberDigits) root.AddChild(&digit);
    for (auto& digit : m_DayDigits) root.AddChild(&digit);
    for (auto& digit : m_DateDigits) root.AddChild(&digit);
    const std::string face = Utf8ToSjis("ＭＳ ゴシック");
    for (int r = 0; r < kSaveSlotsPerPage; ++r) {
        CTextInputBox& box = GetCommentBox(r);
        box.SetFont(face.c_str(), 22, 0, 0, false);
        box.SetColor(0xFFFFFF);
        box.SetCompositionColor(0);
        box.SetCaretColor(0xFFFFFF);
        // Comment boxes get a length limit of 20 and start inactive and empty; ShowSlots fills
        // them.
        box.SetMaxLength(20);
        box.SetWidth2(1);
        box.SetPosition(kCommentBoxes[r].x, kCommentBoxes[r].y);
        box.Deactivate();
        box.SetText("");
        root.AddChild(&box);
    }
    for (int r = 0; r < kSaveSlotsPerPage; ++r) {
        CFrameWidget& mark = m_NewMarks[static_cast<std::size_t>(r)];
        mark.LoadImage(SaveLoadPicture(0, 27), false);
        mark.SetPosition(272, 96 + kRowHeight * r);
        // New marks, detail cells and the thumbnail start hidden; ShowSlots and ShowDetail reveal
        // them.
        mark.SetAlpha(0);
        root.AddChild(&mark);
    }
    for (auto& cell : m_DetailDigits) {
        cell.SetAlpha(0);
        root.AddChild(&cell);
    }
    m_Thumbnail.Hide();
    root.AddChild(&m_Thumbnail);
    m_PartsAdded = true;
}

void CSaveLoadScene::_RemoveParts() {
    // The flag is cleared first, so a second call, or one before _AddParts, removes nothing.
    if (!m_Owner || !m_PartsAdded) return;
    m_PartsAdded = false;
    CWidget& root = m_Owner->GetRoot();
    root.RemoveChild(&m_Background);
    for (auto& control : m_Controls) root.RemoveChild(control.get());
    for (auto& button : m_SlotButtons) root.RemoveChild(&button);
    for (auto& button : m_CommentButtons) root.RemoveChild(&button);
    for (auto& label : m_DetailLabels) root.RemoveChild(&label);
    for (auto& digit : m_NumberDigits) root.RemoveChild(&digit);
    for (auto& digit : m_DayDigits) root.RemoveChild(&digit);
    for (auto& digit : m_DateDigits) root.RemoveChild(&digit);
    for (auto& box : m_CommentBoxes) root.RemoveChild(box.get());
    for (auto& mark : m_NewMarks) root.RemoveChild(&mark);
    for (auto& cell : m_DetailDigits) root.RemoveChild(&cell);
    root.RemoveChild(&m_Thumbnail);
}

void CSaveLoadScene::End(CSurfaceBase* target) {
    // A page change while a comment is typed keeps what was typed.
    if (m_Editing) EndComment();
    _RemoveParts();
    // Draws what is left on the root onto the target once, so the removed parts no longer appear
    // on it.
    if (m_Owner && target) m_Owner->GetRoot().DrawAll(target);
}

// The save control is disabled and dimmed to alpha 100, and load stays on.
void CSaveLoadScene::_LoadOnlyLook() {
    ShowPage(m_Page);
    CButton& save = GetControl(kSaveModeButton);
    save.Disable();
    save.SetAlpha(100);
    GetControl(kLoadModeButton).SetOn();
}

void CSaveLoadScene::_ShowDigit(CFrameWidget& frame, std::vector<std::unique_ptr<CFrameWidget>>& pictures, int number,
                                int x, int y, int& shown) {
    // A number outside the picture list, or a picture whose image did not load, hides the cell
    // instead; shown then records -1, not the number.
    CSurfaceBase* image = number >= 0 && number < static_cast<int>(pictures.size())
                              ? pictures[static_cast<std::size_t>(number)]->GetImage()
                              : nullptr;
    if (!image) {
        _HideDigit(frame, shown);
        return;
    }
    frame.SetImage(image);
    frame.SetPosition(x, y);
    frame.SetAlpha(256);
    shown = number;
}

void CSaveLoadScene::_HideDigit(CFrameWidget& frame, int& shown) {
    frame.SetAlpha(0);
    shown = -1;
}

void CSaveLoadScene::ShowPage(int page) {
    // Pages run 0..kSaveSlotPages - 1; the first kSaveSlotPages controls are the page buttons, and
    // only the current one is set on.
    m_Page = std::clamp(page, 0, kSaveSlotPages - 1);
    if (CGameApp* game = _Game())
        if (CGlobalVariables* globals = game->GetGlobalVariables()) globals->Set(kLastPageGlobal, m_Page);
    for (int i = 0; i < kSaveSlotPages; ++i) {
        if (i == m_Page)
            GetControl(i).SetOn();
        else
            GetControl(i).SetOff();
    }
    for (int r = 0; r < kSaveSlotsPerPage; ++r) {
        // Slots are numbered from 1 across pages: with three rows a page, page 2 row 1 gives 8,
        // drawn as digits 0 and 8 at x 187 and 203.
        const int n = kSaveSlotsPerPage * m_Page + r + 1;
        const int y = 108 + kRowHeight * r;
        _ShowDigit(m_NumberDigits[static_cast<std::size_t>(2 * r)], m_NumberPictures, Digit(n / 10), 187, y,
                   m_NumberShown[static_cast<std::size_t>(2 * r)]);
        _ShowDigit(m_NumberDigits[static_cast<std::size_t>(2 * r + 1)], m_NumberPictures, Digit(n), 203, y,
                   m_NumberShown[static_cast<std::size_t>(2 * r + 1)]);
        CButton& slotButton = GetSlotButton(r);
        CButton& commentButton = GetCommentButton(r);
        slotButton.SetAlpha(256);
        // A used slot's buttons are both enabled; an empty slot has its comment button dimmed and
        // disabled, and its slot button is disabled only in load mode, since saving into it stays
        // allowed.
        if (GetSlot(_SlotIndex(r)).IsUsed()) {
            commentButton.SetAlpha(256);
            slotButton.SetOff();
            commentButton.SetOff();
        } else {
            commentButton.SetAlpha(130);
            commentButton.Disable();
            if (m_LoadMode)
                slotButton.Disable();
            else
                slotButton.SetOff();
        }
    }
    ShowSlots();
}

void CSaveLoadScene::ShowSlots() {
    const CGameApp* game = _Game();
    const CGlobalVariables* globals = game ? game->GetGlobalVariables() : nullptr;
    // -1 when there is no global store, so no row gets the new mark.
    const int newest = globals ? globals->Get(kNewestSlotGlobal) : -1;
    for (int r = 0; r < kSaveSlotsPerPage; ++r) {
        const int index = _SlotIndex(r);
        const CGameState& slot = GetSlot(index).state;
        const std::size_t dayBase = static_cast<std::size_t>(3 * r), dateBase = static_cast<std::size_t>(15 * r);
        CFrameWidget& mark = m_NewMarks[static_cast<std::size_t>(r)];
        // An empty slot shows no comment, mark, day or date.
        if (!GetSlot(index).IsUsed()) {
            GetCommentBox(r).SetText("");
            mark.SetAlpha(0);
            for (std::size_t i = 0; i < 3; ++i) _HideDigit(m_DayDigits[dayBase + i], m_DayShown[dayBase + i]);
            for (std::size_t i = 0; i < 15; ++i) _HideDigit(m_DateDigits[dateBase + i], m_DateShown[dateBase + i]);
            continue;
        }
        // GetText stops at the slot's 512 bytes even without a terminator.
        GetCommentBox(r).SetText(slot.GetText(kSlotCommentText).c_str());
        mark.SetAlpha(index == newest ? 256 : 0);
        const std::int64_t day = slot.GetValue(kSlotDayOfStory);
        const int dayY = 100 + kRowHeight * r;
        // Story days 1..30 show the days left, 31 - day, then picture 12: day 5 shows 2 and 6; any
        // other value hides all three cells.
        if (day < 1 || day > 30) {
            for (std::size_t i = 0; i < 3; ++i) _HideDigit(m_DayDigits[dayBase + i], m_DayShown[dayBase + i]);
        } else {
            const std::int64_t left = 31 - day;
            const int numbers[3] = {Digit(left / 10), Digit(left), 12};
            for (std::size_t i = 0; i < 3; ++i)
                _ShowDigit(m_DayDigits[dayBase + i], m_SmallPictures, numbers[i], kDayX[i], dayY,
                           m_DayShown[dayBase + i]);
        }
        const std::int64_t year = slot.GetValue(kSlotYear), month = slot.GetValue(kSlotMonth),
                           date = slot.GetValue(kSlotDay), hour = slot.GetValue(kSlotHour),
                           minute = slot.GetValue(kSlotMinute);
        // Two digits each for year, month, date, hour and minute, with pictures 10..13 between
        // them and 14 after; a year of 2024 shows 2 and 4, since Digit(202) is 2 and Digit(2024)
        // is 4.
        const int numbers[15] = {Digit(year / 10), Digit(year),   10, Digit(month / 10), Digit(month),
                                 11,               Digit(date / 10), Digit(date), 12, Digit(hour / 10),
                                 Digit(hour),      13,              Digit(minute / 10), Digit(minute), 14};
        for (std::size_t i = 0; i < 15; ++i)
            _ShowDigit(m_DateDigits[dateBase + i], m_SmallPictures, numbers[i], kDateX[i], 120 + kRowHeight * r,
                       m_DateShown[dateBase + i]);
    }
}

void CSaveLoadScene::ClearDetail() {
    // Resetting the remembered page and row to -1 makes the next ShowDetail redraw, even for the
    // row it showed last.
    m_DetailPage = -1;
    m_DetailSlot = -1;
    for (auto& cell : m_DetailDigits) cell.SetAlpha(0);
    m_DetailShown.fill(-1);
    m_Thumbnail.Hide();
}

void CSaveLoadScene::ShowDetail(int row) {
    // Update calls this each frame while a row is hovered; the same page and row return at once,
    // so the thumbnail loads only when the hovered slot changes.
    if (m_Page == m_DetailPage && row == m_DetailSlot) return;
    m_DetailPage = m_Page;
    m_DetailSlot = row;
    const SaveSlot& slot = GetSlot(_SlotIndex(row));
    // For an empty slot the panel is cleared, then page and row are stored again so later frames
    // over it return early.
    if (!slot.IsUsed()) {
        ClearDetail();
        m_DetailPage = m_Page;
        m_DetailSlot = row;
        return;
    }
    m_Thumbnail.Load(slot.state.GetText(kSlotThumbnailText));
    for (auto& cell : m_DetailDigits) cell.SetAlpha(0);
    m_DetailShown.fill(-1);
    // Cell images are one column by rows rows showing cell (0, 0); a picture without an image
    // leaves the cell hidden and its record at -1.
    auto show = [&](int cellIndex, int picture, int rows, int x, int y) {
        CSprite& cell = m_DetailDigits[static_cast<std::size_t>(cellIndex)];
        CSurfaceBase* image = m_DetailPictures[static_cast<std::size_t>(picture)]->GetImage();
        if (!image) return;
        cell.SetImage(image, 1, rows);
        cell.SetCell(0, 0);
        cell.SetPosition(x, y);
        cell.SetAlpha(256);
        m_DetailShown[static_cast<std::size_t>(cellIndex)] = picture;
    };
    for (int e = 0; e < 4; ++e) {
        const int base = kDetailCellsPerColumn * e;
        for (int k = 0; k < 3; ++k) {
            // Values come from the slot file: shown within the three places.
            const int value = std::clamp(slot.state.GetValue(kDetailValueBase[k] + e), 0, 999);
            const int y = kDetailRowY[k];
            // Leading zeros are not drawn: 42 fills only the tens and units cells, at x 68 and 76
            // in column 0, and 7 only the units cell; 0 still shows one digit.
            if (value >= 100) show(base + 3 * k, Digit(value / 100), 4, 60 + 88 * e, y);
            if (value >= 10) show(base + 3 * k + 1, Digit(value / 10), 4, 68 + 88 * e, y);
            show(base + 3 * k + 2, Digit(value), 4, 76 + 88 * e, y);
        }
        // Nonzero shows picture 13 in the column's tenth cell, zero shows picture 14.
        const bool flag = slot.state.GetValue(kDetailValueBase[3] + e) != 0;
        show(base + 9, flag ? 13 : 14, 1, 60 + 88 * e, kDetailRowY[3]);
    }
}

void CSaveLoadScene::Update(CSurfaceBase*) {
    CGameApp* game = _Game();
    if (!game) return;
    CInputBase* input = game->GetInput();
    // While a comment is typed, a left or right click, or Return outside an input-method
    // composition, ends it, and no button is tested that frame.
    if (m_Editing) {
        CTextInputBox& box = GetCommentBox(m_EditSlot);
        if (input && (input->GetButtonState(VK_LBUTTON) == 1 || input->GetButtonState(VK_RBUTTON) == 1 ||
                      (input->GetButtonState(kReturnKey) == 1 && !box.IsComposing())))
            EndComment();
        return;
    }
    bool clicked = input && input->GetButtonState(VK_LBUTTON) == 1;
    int x = 0, y = 0;
    game->GetPointer(x, y);
    // A listener may switch the game away; the loop stops as soon as one did.
    for (int i = 0; i < kSaveLoadControlCount; ++i) GetControl(i).HitTest(x, y, clicked);
    for (int r = 0; r < kSaveSlotsPerPage; ++r) {
        CButton& comment = GetCommentButton(r);
        const bool over = ButtonContains(comment, x, y);
        comment.HitTest(x, y, clicked);
        // A click over a visible comment button is withheld from the slot buttons tested next, so
        // one click cannot both open a comment and save or load.
        if (over) clicked = false;
    }
    for (int r = 0; r < kSaveSlotsPerPage; ++r) GetSlotButton(r).HitTest(x, y, clicked);
    bool any = false;
    // A click handler may have begun a comment this frame; the detail panel is then left as it is.
    for (int r = 0; r < kSaveSlotsPerPage && !m_Editing; ++r) {
        if (!ButtonContains(GetSlotButton(r), x, y)) continue;
        ShowDetail(r);
        any = true;
    }
    // With the pointer over no slot button, the panel is hidden.
    if (!any && !m_Editing) ClearDetail();
}

void CSaveLoadScene::OnButtonHover(int index) {
    CGameApp* game = _Game();
    // Only controls play the hover sound; slot and comment buttons are silent.
    if (index < kSaveLoadControlCount && game && game->GetSoundManager())
        game->GetSoundManager()->PlayLevels(kHoverChannel, false);
}

void CSaveLoadScene::OnButtonClick(int index) {
    CGameApp* game = _Game();
    if (!game) return;
    // Input is blocked for five frames after any click.
    if (CInputBase* input = game->GetInput()) input->BlockFrames(5);
    CSoundManager* sound = game->GetSoundManager();
    // Numbers below kSaveLoadControlCount are controls, the first kSaveSlotPages of which change
    // page; numbers from kCommentButtonBase are comment buttons; those in between are slot
    // buttons.
    if (index < kSaveLoadControlCount) {
        if (sound) sound->PlayLevels(kClickChannel, false);
        if (index < kSaveSlotPages) ShowPage(index);
    } else if (index >= kCommentButtonBase) {
        if (sound) sound->PlayLevels(kClickChannel, false);
        BeginComment(index - kCommentButtonBase);
    } else {
        SaveOrLoadSlot(index - kSlotButtonBase);
    }
}

void CSaveLoadScene::OnButtonClickDone(int index) {
    CGameApp* game = _Game();
    if (!game) return;
    if (index == kSaveModeButton) {
        // In load-only mode the save control cannot leave load mode; the load-only look is applied
        // again.
        if (m_LoadOnly) {
            m_LoadMode = true;
            _LoadOnlyLook();
        } else {
            m_LoadMode = false;
            ShowPage(m_Page);
            GetControl(kSaveModeButton).SetOn();
            GetControl(kLoadModeButton).SetOff();
        }
    } else if (index == kLoadModeButton) {
        m_LoadMode = true;
        if (m_LoadOnly) {
            _LoadOnlyLook();
        } else {
            ShowPage(m_Page);
            GetControl(kSaveModeButton).SetOff();
            GetControl(kLoadModeButton).SetOn();
        }
    } else if (index == kLeaveButton) {
        if (game->GetSceneSwitcher()) game->GetSceneSwitcher()->ReturnScene();
        if (game->GetSceneManager()) game->GetSceneManager()->StartTransition(2, 20);
    }
}

void CSaveLoadScene::SaveOrLoadSlot(int row) {
    CGameApp* game = _Game();
    CGameState* live = game ? game->GetGameState() : nullptr;
    if (!live || row < 0 || row >= kSaveSlotsPerPage) return;
    const int index = _SlotIndex(row);
    SaveSlot& slot = *m_Slots[static_cast<std::size_t>(index)];
    if (!m_LoadMode) {
        // Save: this slot becomes the newest one and gets the new mark.
        if (CGlobalVariables* globals = game->GetGlobalVariables()) globals->Set(kNewestSlotGlobal, index);
        // The comment is taken before CopyFrom replaces the whole slot state, then put back.
        const std::string comment = slot.state.GetText(kSlotCommentText);
        slot.state.CopyFrom(*live);
        slot.state.SetText(kSlotCommentText, comment);
        // The thumbnail path, numbered index + 1 like the slot file, is stored in the slot so
        // ShowDetail can load it.
        const std::string picture = SaveSlotPicturePath(index + 1);
        slot.state.SetText(kSlotThumbnailText, picture);
        CreateDirectoryTree("save");
        // The picture the player saw when the menu opened, written through a
        // temporary file like the slot.
        if (CSurface* snapshot = m_Owner->GetSnapshot()) snapshot->SaveBmp(picture);
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // The save time comes from the local clock; tm_year counts from 1900 and tm_mon from 0,
        // hence the offsets.
        slot.state.SetValue(kSlotUsed, 1);
        slot.state.SetValue(kSlotYear, local.tm_year + 1900);
        slot.state.SetValue(kSlotMonth, local.tm_mon + 1);
        slot.state.SetValue(kSlotDay, local.tm_mday);
        slot.state.SetValue(kSlotHour, local.tm_hour);
        slot.state.SetValue(kSlotMinute, local.tm_min);
        // Only memory changes here; the slot file is written by _WriteSlots from the destructor.
        slot.saved = true;
        ShowPage(m_Page);
        // ClearDetail drops the remembered row, or ShowDetail would return early and keep the old
        // thumbnail and values.
        ClearDetail();
        ShowDetail(row);
        // The comment box opens at once on the slot just saved.
        BeginComment(row);
        return;
    }
    // Load: an empty slot does nothing.
    if (!slot.IsUsed()) return;
    game->SetHeroineClicks(0);
    // The pressed slot button is drawn and presented before the load begins.
    GetSlotButton(row).SetOn();
    if (CSurfaceBase* target = m_Owner->GetTarget()) {
        m_Owner->GetRoot().DrawAll(target);
        game->Present();
    }
    live->CopyFrom(slot.state);
    if (CSceneSwitcher* switcher = game->GetSceneSwitcher()) {
        switcher->ClearReturnStack();
        switcher->RequestScene(kScreenRelayGame);
    }
    if (game->GetSceneManager()) game->GetSceneManager()->StartTransition(2, 30);
    if (CSoundManager* sound = game->GetSoundManager())
        for (int channel = 0; channel <= 30; ++channel) sound->StopChannel(channel);
    // Set after the copy, so neither this value nor the cleared text history comes from the slot.
    live->SetValue(127, 1);
    CTextHistory::Global().Clear();
}

// Right-click closing of the owner is turned off while typing, since a right click ends the
// comment in Update. A used slot's stored comment fills the box, and the frame rate is raised to
// 60 until EndComment.
void CSaveLoadScene::BeginComment(int row) {
    if (row < 0 || row >= kSaveSlotsPerPage) return;
    CGameApp* game = _Game();
    if (m_Owner) m_Owner->SetRightClickCloses(false);
    m_Editing = true;
    m_EditSlot = row;
    const SaveSlot& slot = GetSlot(_SlotIndex(row));
    CTextInputBox& box = GetCommentBox(row);
    if (slot.IsUsed()) box.SetText(slot.state.GetText(kSlotCommentText).c_str());
    box.Activate();
    GetSlotButton(row).SetAlpha(256);
    GetSlotButton(row).SetOn();
    GetCommentButton(row).SetAlpha(256);
    GetCommentButton(row).SetOn();
    if (game && game->GetFrameLimiter()) game->GetFrameLimiter()->SetFps(60);
}

// Without an open comment nothing happens; otherwise the box text replaces the slot's comment in
// memory, and right-click closing, button looks and the game frame rate are restored.
void CSaveLoadScene::EndComment() {
    if (!m_Editing) return;
    CGameApp* game = _Game();
    if (m_Owner) m_Owner->SetRightClickCloses(true);
    m_Editing = false;
    CTextInputBox& box = GetCommentBox(m_EditSlot);
    box.Deactivate();
    SaveSlot& slot = *m_Slots[static_cast<std::size_t>(_SlotIndex(m_EditSlot))];
    slot.state.SetText(kSlotCommentText, box.GetText());
    GetSlotButton(m_EditSlot).SetAlpha(256);
    GetSlotButton(m_EditSlot).SetOff();
    GetCommentButton(m_EditSlot).SetAlpha(256);
    GetCommentButton(m_EditSlot).SetOff();
    if (game && game->GetFrameLimiter()) game->GetFrameLimiter()->SetFps(CGameApp::kFramesPerSecond);
}

// Each reader returns the picture number a cell shows, or -1 when hidden, indexed by row and place
// as ShowPage, ShowSlots and ShowDetail lay them out.
int CSaveLoadScene::GetNumberDigit(int row, int place) const {
    return m_NumberShown[static_cast<std::size_t>(2 * row + place)];
}
int CSaveLoadScene::GetDayDigit(int row, int place) const { return m_DayShown[static_cast<std::size_t>(3 * row + place)]; }
int CSaveLoadScene::GetDateDigit(int row, int place) const {
    return m_DateShown[static_cast<std::size_t>(15 * row + place)];
}
// Kind 0..2 picks a number row and place a digit, e.g. column 2, kind 1, place 2 is cell 25; any
// other kind returns the flag cell, column * 10 + 9.
int CSaveLoadScene::GetDetailCell(int column, int kind, int place) const {
    return m_DetailShown[static_cast<std::size_t>(kDetailCellsPerColumn * column + (kind < 3 ? 3 * kind + place : 9))];
}
bool CSaveLoadScene::IsMarkShown(int row) { return m_NewMarks[static_cast<std::size_t>(row)].GetAlpha() > 0; }
