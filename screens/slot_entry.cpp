/*
 * Manages a grid of three by three places, each showing either a locked frame or a button with a
 * thumbnail, plus a five-sprite counter per place. The constructor adds all parts to m_Widget in
 * drawing order. Reset empties every place, ShowEntry and ShowLocked fill one, and HitTest passes
 * the pointer only to active buttons. Button events come back through indexed listeners, and a
 * finished click is handed to m_Listener's OnEntryClick.
 */
#include "screens/slot_entry.h"

#include "engine/input_state.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "screens/mode_menu_page.h"

namespace {

constexpr int kHoverChannel = 41;
constexpr int kClickChannel = 42;
// Places are numbered across then down: place % 3 picks the column, place / 3 the row.
constexpr int kPlaceX[3] = {4, 182, 360};
constexpr int kPlaceY[3] = {84, 216, 348};
constexpr int kCounterX[3] = {24, 202, 380};
constexpr int kCounterY[3] = {196, 328, 460};

}  // namespace

// Only the last decimal digit is used, so the pictures run from d_003_000 to d_003_009.
std::string SlotDigitPicture(int digit) { return "obj\\d_003_00" + std::to_string(digit % 10) + ".bmp"; }

CSlotEntry::CSlotEntry() {
    for (int p = 0; p < kSlotEntryPlaces; ++p)
        m_EntryListeners[static_cast<std::size_t>(p)] = std::make_unique<CIndexedListener<CSlotEntry>>(this, p);
    // Drawing order: locked frames, thumbnails, buttons, digits.
    for (auto& frame : m_LockedFrames) m_Widget.AddChild(&frame);
    for (auto& thumb : m_Thumbs) m_Widget.AddChild(&thumb);
    for (auto& button : m_Buttons) m_Widget.AddChild(&button);
    for (auto& digit : m_Digits) m_Widget.AddChild(&digit);
}

CSlotEntry::~CSlotEntry() {
    for (auto& button : m_Buttons) button.SetListener(nullptr);
    m_Widget.RemoveAllChildren();
}

void CSlotEntry::GetPlacePosition(int place, int& x, int& y) {
    // An invalid place falls back to place 0; place 5 is column 2, row 1, at (360, 216).
    const int p = _Valid(place) ? place : 0;
    x = kPlaceX[p % 3];
    y = kPlaceY[p / 3];
}

bool CSlotEntry::IsLocked(int place) {
    if (!_Valid(place)) return false;
    // A place counts as locked while its locked frame holds a picture, which Reset and ShowEntry
    // release.
    return m_LockedFrames[static_cast<std::size_t>(place)].GetImage() != nullptr;
}

void CSlotEntry::Reset() {
    m_Active.fill(false);
    for (auto& frame : m_LockedFrames) frame.ReleaseImage();
    for (auto& thumb : m_Thumbs) thumb.ReleaseImage();
    // Each button loses its listener and goes back to normal, so an emptied place reports nothing.
    for (auto& button : m_Buttons) {
        button.ReleaseImage();
        button.SetListener(nullptr);
        button.SetStateQuietly(CButton::kNormal);
    }
    for (auto& digit : m_Digits) digit.ReleaseImage();
    m_Widget.InvalidateAll();
}

void CSlotEntry::HideCounter(int place) {
    if (!_Valid(place)) return;
    // Place p owns sprites p*5 to p*5+4.
    for (int i = 0; i < 5; ++i) m_Digits[static_cast<std::size_t>(place * 5 + i)].SetAlpha(0);
}

void CSlotEntry::ShowLocked(int place) {
    if (!_Valid(place)) return;
    const auto p = static_cast<std::size_t>(place);
    HideCounter(place);
    m_Buttons[p].ReleaseImage();
    m_Buttons[p].SetListener(nullptr);
    m_Thumbs[p].ReleaseImage();
    m_Active[p] = false;
    int x = 0, y = 0;
    GetPlacePosition(place, x, y);
    // The frame picture alternates with the place's parity; it is positioned only when it loads,
    // but made visible either way.
    if (m_LockedFrames[p].LoadImage(kSlotLockedFrames[place % 2], false)) m_LockedFrames[p].SetPosition(x, y);
    m_LockedFrames[p].SetAlpha(256);
}

void CSlotEntry::ShowEntry(int place, const std::string& thumbnail) {
    if (!_Valid(place)) return;
    const auto p = static_cast<std::size_t>(place);
    m_LockedFrames[p].ReleaseImage();
    m_Active[p] = true;
    int x = 0, y = 0;
    GetPlacePosition(place, x, y);
    CStateButton& button = m_Buttons[p];
    button.Load(kSlotEntryButtons[place % 2], 1, 3, false);
    // States 0 and 3 show row 0, state 1 row 1, and states 2, 4 and 5 row 2.
    static constexpr int kRows[CButton::kStateCount] = {0, 1, 2, 0, 2, 2};
    for (int state = 0; state < CButton::kStateCount; ++state) button.SetStateCell(state, 0, kRows[state]);
    button.SetStateQuietly(CButton::kNormal);
    button.SetPosition(x, y);
    button.SetAlpha(256);
    button.SetListener(m_EntryListeners[p].get());
    // A thumbnail that does not load leaves the place empty; the button still works.
    if (m_Thumbs[p].LoadImage(thumbnail, false)) m_Thumbs[p].SetPosition(x + 8, y + 4);
    m_Thumbs[p].SetAlpha(256);
}

void CSlotEntry::SetCounter(int place, int count, int total) {
    if (!_Valid(place)) return;
    // Negative values (no caller passes them) show as 0.
    count = count < 0 ? 0 : count % 100;
    total = total < 0 ? 0 : total % 100;
    const int X = kCounterX[place % 3];
    const int Y = kCounterY[place / 3];
    const bool wide = total >= 10;
    // Value 10 marks the separator and -1 an empty sprite; count 7 of total 12 gives {-1, 7, 10,
    // 1, 2}, each at X + 8 * i.
    const int values[5] = {count >= 10 ? count / 10 : -1, count % 10, 10, wide ? total / 10 : -1, total % 10};
    // With a total below 10 the sprites are packed: count 3 of 5 puts 3, the separator and 5 at X,
    // X+8 and X+16, and the two empty sprites at -50,-50.
    const int narrowX[5] = {-50, X, X + 8, -50, X + 16};
    for (int i = 0; i < 5; ++i) {
        CSprite& digit = m_Digits[static_cast<std::size_t>(place * 5 + i)];
        digit.ReleaseImage();
        if (values[i] == 10)
            digit.Load(kSlotSeparator, 1, 1, false);
        else if (values[i] >= 0)
            digit.Load(SlotDigitPicture(values[i]), 1, 4, false);
        digit.SetCell(0, 0);
        if (wide)
            digit.SetPosition(X + 8 * i, Y);
        else
            digit.SetPosition(narrowX[i], narrowX[i] == -50 ? -50 : Y);
        digit.SetAlpha(256);
    }
}

void CSlotEntry::HitTest(int x, int y, bool clicked) {
    // Inactive places ignore the pointer entirely.
    for (int p = 0; p < kSlotEntryPlaces; ++p)
        if (m_Active[static_cast<std::size_t>(p)]) m_Buttons[static_cast<std::size_t>(p)].HitTest(x, y, clicked);
}

void CSlotEntry::OnButtonClick(int place) {
    // An inactive place plays no sound and blocks no input.
    if (!m_Game || !IsActive(place)) return;
    if (CSoundManager* sound = m_Game->GetSoundManager()) sound->PlayLevels(kClickChannel, false);
    if (CInputBase* input = m_Game->GetInput()) input->BlockFrames(5);
}

void CSlotEntry::OnButtonClickDone(int place) {
    // Only the place's range is checked here before it is passed on.
    if (m_Listener && _Valid(place)) m_Listener->OnEntryClick(place);
}

void CSlotEntry::OnButtonHover(int place) {
    if (!m_Game || !IsActive(place)) return;
    if (CSoundManager* sound = m_Game->GetSoundManager()) sound->PlayLevels(kHoverChannel, false);
}
