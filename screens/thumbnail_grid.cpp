/*
 * Builds the nine-place grid from four parallel arrays: locked frames, thumbnails, buttons, and
 * five counter sprites per place. All of them are added once as children of m_Widget, so drawing
 * and dirty rectangles go through that one widget. ShowLocked, ShowEntry and SetCounter load
 * pictures into one place's members and position them from the column and row tables, and Reset
 * releases every picture. Each place has its own CPlaceListener, which sends its button's reports
 * back to the grid with the place number. The grid then plays sounds, blocks input or tells the
 * page's listener. HitTest only reaches places whose m_Active flag is set.
 */
#include "screens/thumbnail_grid.h"

#include <cstdio>

#include "engine/input_state.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"

// Ties a button to its grid and place, so one listener type serves all nine buttons.
class CSlotEntry::CPlaceListener : public CButtonListener {
public:
    CPlaceListener(CSlotEntry* grid, int place) : m_Grid(grid), m_Place(place) {}
    void OnClick() override { m_Grid->OnPress(m_Place); }
    void OnClickDone() override { m_Grid->OnClickDone(m_Place); }
    void OnHover() override { m_Grid->OnHover(m_Place); }

private:
    CSlotEntry* m_Grid;
    int m_Place;
};

namespace {

// Button cells: normal, hover, pressed, then disabled as normal and on-hover as pressed.
constexpr int kButtonRows[CButton::kStateCount] = {0, 1, 2, 0, 2, 0};

std::string DigitImage(int digit) {
    char name[32];
    std::snprintf(name, sizeof name, "obj\\d_003_%03d.bmp", digit);
    return name;
}

}  // namespace

CSlotEntry::CSlotEntry() {
    // The listeners live as long as the grid. ShowEntry attaches them to buttons and Reset and
    // ShowLocked detach them.
    for (int p = 0; p < kPlaces; ++p)
        m_EntryListeners[static_cast<std::size_t>(p)] = std::make_unique<CPlaceListener>(this, p);
    _Init();
}

CSlotEntry::~CSlotEntry() {
    // Buttons let go of their listeners before the resets below free them, so no button keeps a
    // pointer to a destroyed listener.
    for (auto& button : m_Buttons) button.SetListener(nullptr);
    for (auto& listener : m_EntryListeners) listener.reset();
    m_Widget.RemoveAllChildren();
}

void CSlotEntry::_Init() {
    m_Game = nullptr;
    m_Listener = nullptr;
    m_Active.fill(false);
    for (auto& frame : m_LockedFrames) m_Widget.AddChild(&frame);
    for (auto& thumb : m_Thumbs) m_Widget.AddChild(&thumb);
    for (auto& button : m_Buttons) m_Widget.AddChild(&button);
    for (auto& digit : m_Digits) m_Widget.AddChild(&digit);
}

void CSlotEntry::GetPlacePosition(int place, int& x, int& y) {
    // An out-of-range place falls back to place 0. For example, place 5 gives column 5 % 3 = 2 and
    // row 5 / 3 = 1, so (360, 216).
    const int p = _Valid(place) ? place : 0;
    x = kColumnX[p % 3];
    y = kRowY[p / 3];
}

void CSlotEntry::Reset() {
    m_Active.fill(false);
    for (auto& frame : m_LockedFrames) frame.ReleaseImage();
    for (auto& thumb : m_Thumbs) thumb.ReleaseImage();
    for (auto& button : m_Buttons) {
        button.ReleaseImage();
        button.SetListener(nullptr);
        button.SetStateQuietly(CButton::kNormal);
    }
    for (auto& digit : m_Digits) digit.ReleaseImage();
    m_Widget.InvalidateAll();
}

void CSlotEntry::ShowLocked(int place) {
    if (!_Valid(place)) return;
    const std::size_t p = static_cast<std::size_t>(place);
    // The counter, button and thumbnail are cleared so only the closed frame is left at this
    // place.
    HideCounter(place);
    m_Buttons[p].ReleaseImage();
    m_Buttons[p].SetListener(nullptr);
    m_Buttons[p].SetStateQuietly(CButton::kNormal);
    m_Thumbs[p].ReleaseImage();
    m_Active[p] = false;
    int x = 0, y = 0;
    GetPlacePosition(place, x, y);
    // Odd places take the second locked picture and even places the first.
    m_LockedFrames[p].LoadImage(place % 2 ? "obj\\e_000_007.bmp" : "obj\\e_000_006.bmp", false);
    m_LockedFrames[p].SetPosition(x, y);
    m_LockedFrames[p].SetAlpha(256);
}

void CSlotEntry::ShowEntry(int place, const std::string& thumbnail) {
    if (!_Valid(place)) return;
    const std::size_t p = static_cast<std::size_t>(place);
    m_LockedFrames[p].ReleaseImage();
    m_Active[p] = true;
    int x = 0, y = 0;
    GetPlacePosition(place, x, y);
    CStateButton& button = m_Buttons[p];
    // The same odd/even choice of picture, cut into 1 column by 3 rows for the state cells set
    // next.
    button.Load(place % 2 ? "obj\\e_000_009.bmp" : "obj\\e_000_008.bmp", 1, 3, false);
    for (int state = 0; state < CButton::kStateCount; ++state) button.SetStateCell(state, 0, kButtonRows[state]);
    button.SetStateQuietly(CButton::kNormal);
    button.SetPosition(x, y);
    button.SetAlpha(256);
    button.SetListener(m_EntryListeners[p].get());
    m_Thumbs[p].ReleaseImage();
    // An empty name leaves the thumbnail released, but it is still positioned 8 right and 4 down
    // from the place's corner.
    if (!thumbnail.empty()) m_Thumbs[p].LoadImage(thumbnail, false);
    m_Thumbs[p].SetPosition(x + 8, y + 4);
    m_Thumbs[p].SetAlpha(256);
}

void CSlotEntry::HideCounter(int place) {
    if (!_Valid(place)) return;
    // Alpha 0 hides the place's five digit sprites, which are laid out consecutively, without
    // releasing their pictures.
    for (int i = 0; i < kDigitsPerPlace; ++i) m_Digits[static_cast<std::size_t>(place * kDigitsPerPlace + i)].SetAlpha(0);
}

void CSlotEntry::SetCounter(int place, int count, int total) {
    if (!_Valid(place)) return;
    // A negative value becomes 0, and a larger one keeps only its last two digits, so 123 shows as
    // 23.
    count = count < 0 ? 0 : count % 100;
    total = total < 0 ? 0 : total % 100;
    const int x = kColumnX[place % 3] + 20;
    const int y = kRowY[place / 3] + 112;
    // Characters: tens of count, count, separator, tens of total, total; -1 none, 10 separator.
    const int values[kDigitsPerPlace] = {count >= 10 ? count / 10 : -1, count % 10, 10, total >= 10 ? total / 10 : -1,
                                         total % 10};
    // Each sprite is released first. Slots with value -1 load nothing, so a missing tens digit
    // shows no picture.
    for (int i = 0; i < kDigitsPerPlace; ++i) {
        CSprite& sprite = m_Digits[static_cast<std::size_t>(place * kDigitsPerPlace + i)];
        sprite.ReleaseImage();
        if (values[i] == 10)
            sprite.Load("obj\\d_003_012.bmp", 1, 1, false);
        else if (values[i] >= 0)
            sprite.Load(DigitImage(values[i]), 1, 4, false);
        // By default the five characters sit 8 pixels apart. When total is below 10 they use
        // kShort instead. For example, count 7 and total 9 give values {-1, 7, 10, -1, 9}: the
        // separator goes to x+8, the total to x+16, and both tens slots are parked at (-50, -50)
        // off screen.
        int cx = x + 8 * i, cy = y;
        if (total < 10) {
            static constexpr int kShort[kDigitsPerPlace] = {-1, 0, 8, -1, 16};
            if (kShort[i] < 0) {
                cx = -50;
                cy = -50;
            } else {
                cx = x + kShort[i];
            }
        }
        sprite.SetCell(0, 0);
        sprite.SetPosition(cx, cy);
        sprite.SetAlpha(256);
    }
}

void CSlotEntry::HitTest(int x, int y, bool clicked) {
    // Only active places are tested, so empty or locked places never react to the pointer.
    for (int p = 0; p < kPlaces; ++p)
        if (m_Active[static_cast<std::size_t>(p)]) m_Buttons[static_cast<std::size_t>(p)].HitTest(x, y, clicked);
}

void CSlotEntry::_Play(int channel) {
    if (m_Game && m_Game->GetSoundManager()) m_Game->GetSoundManager()->PlayLevels(channel, false);
}

void CSlotEntry::OnPress(int place) {
    // The press sound needs an active place, but the 5-frame input block happens either way.
    if (IsActive(place)) _Play(kPressChannel);
    if (m_Game && m_Game->GetInput()) m_Game->GetInput()->BlockFrames(5);
}

void CSlotEntry::OnClickDone(int place) {
    // Only checks that the place is in range, not that it is active, before reporting to the page.
    if (_Valid(place) && m_Listener) m_Listener->OnEntry(place);
}

void CSlotEntry::OnHover(int place) {
    if (IsActive(place)) _Play(kHoverChannel);
}
