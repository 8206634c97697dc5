/*
 * Runs the word dictionary screen: Start loads the entries and builds every widget under the root,
 * then jumps the scroll list to the row named in the save state. Each entry has a title, an
 * optional picture button and a state (normal, highlighted or selected) kept in step with the
 * title's colour. Each frame Update hit-tests the buttons, then the titles, then lets the scroll
 * list move. _PlaceRows repositions the rows after each move and realizes those that have come
 * into view. OnButton turns button groups into scrolling, sounds, save-state values and screen
 * requests.
 */
#include "screens/dic_word_scene.h"

#include "game/game_app.h"
#include "game/screen_ids.h"
#include "screens/dic_names.h"

namespace {

// Ten tabs in two columns of five, at x 24 and 88, spaced 40 pixels apart downwards from y 72.
constexpr POINT kTabPlaces[dic::kWordTabs] = {{24, 72}, {24, 112}, {24, 152}, {24, 192}, {24, 232},
                                              {88, 72}, {88, 112}, {88, 152}, {88, 192}, {88, 232}};
// The x of each of the three bottom buttons, which all sit at y 332.
constexpr int kBottomXs[3] = {16, 136, 512};
// The words react only inside the list area.
constexpr RECT kListArea{166, 65, 626, 327};

}  // namespace

CDicWordScene::CDicWordScene() = default;

// The root is emptied while the titles, buttons and panel it points to still exist.
CDicWordScene::~CDicWordScene() { m_Root.RemoveAllChildren(); }

void CDicWordScene::Start(CSurfaceBase*) {
    m_Root.RemoveAllChildren();
    // Clearing everything first lets Start run again on the same object without doubling the
    // children.
    m_Listeners.clear();
    m_Selected = -1;
    m_Leaving = false;
    m_Entries = LoadDicWords(dic::kWordFile);
    _MakeSystemBar();

    m_Background.LoadImage(dic::kWordBackground, false);
    m_Background.SetPosition(0, 0);
    m_Background.SetAlpha(256);
    m_Root.AddChild(&m_Background);
    m_Backdrop.Make(166, 64, 460, 264);
    m_Root.AddChild(&m_Backdrop);
    m_Root.AddChild(m_Bar.get());

    for (int t = 0; t < dic::kWordTabs; ++t) {
        _LoadButton(m_Tabs[t], dic::kWordTabPictures[t], kTabPlaces[t].x, kTabPlaces[t].y, kTabs, t);
        m_Root.AddChild(&m_Tabs[t]);
    }
    for (int i = 0; i < 3; ++i) {
        _LoadButton(m_Bottom[i], dic::kWordBottom[i], kBottomXs[i], 332, kBottom, i);
        m_Root.AddChild(&m_Bottom[i]);
    }
    m_Track.LoadImage(dic::kWordTrack, true);
    m_Track.SetPosition(600, 88);
    m_Root.AddChild(&m_Track);
    _LoadButton(m_ScrollButtons[0], dic::kWordScrollUp, 600, 72, kScroll, 0);
    _LoadButton(m_ScrollButtons[1], dic::kWordScrollDown, 600, 304, kScroll, 1);
    m_Root.AddChild(&m_ScrollButtons[0]);
    m_Root.AddChild(&m_ScrollButtons[1]);

    m_Panel.SetWordLinks(true);
    m_Panel.Clear();
    m_Root.AddChild(&m_Panel);

    m_Titles.clear();
    m_PictureButtons.clear();
    int cellWidth = 0, cellHeight = 0;
    CDicTitle::MeasureCell(kFontHeight, cellWidth, cellHeight);
    // The picture buttons share one strip.
    m_PictureStrip.LoadImage(dic::kPictureButton, true);
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        const CDicWordEntry& entry = m_Entries[i];
        auto title = std::make_unique<CDicTitle>();
        // Titles are only prepared here; _PlaceRows realizes the ones on screen, so a long list
        // does not build all its characters at start.
        title->Prepare(entry.m_Title, kFontHeight, kClip, cellWidth, cellHeight);
        m_Root.AddChild(title.get());
        m_Titles.push_back(std::move(title));
        std::unique_ptr<CEffectStateButton> button;
        if (entry.m_Kind == CDicWordEntry::kWord && entry.m_Picture >= 0) {
            button = std::make_unique<CEffectStateButton>();
            // Every picture button uses the one strip image and carries its entry index, so
            // OnButton knows which picture to open.
            _UseButton(*button, m_PictureStrip.GetImage(), kPictureX, 0, kPictures, static_cast<int>(i));
            button->SetClipRect(kClip.left, kClip.top, kClip.right, kClip.bottom);
            m_Root.AddChild(button.get());
        }
        m_PictureButtons.push_back(std::move(button));
    }
    // One state per entry, index for index with m_Titles and m_PictureButtons.
    m_States.assign(m_Entries.size(), kNormal);

    const int count = static_cast<int>(m_Entries.size());
    m_List.SetCount(count);
    // The knob is added only when BuildKnob succeeds.
    if (m_List.BuildKnob(dic::kWordKnob)) m_Root.AddChild(&m_List.GetKnob());

    const int row = _Value(kWordRowToOpen);
    m_List.JumpTo(row);
    _PlaceRows();
    // Only a word of the list can be opened by number.
    if (row != 0 && _Value(kLastWordRow) == -1 && row > 0 && row < count &&
        m_Entries[static_cast<std::size_t>(row)].m_Kind == CDicWordEntry::kWord)
        Select(row);
    // Resetting the value to 0 stops a later Start from opening the same row again.
    _SetValue(kWordRowToOpen, 0);
    _BlockInput(500);
    m_Root.InvalidateAll();
}

void CDicWordScene::Restore(CSurfaceBase* target) {
    // The old knob is detached before BuildKnob so the root does not hold it twice; if the build
    // fails it stays detached.
    m_Root.RemoveChild(&m_List.GetKnob());
    if (m_List.BuildKnob(dic::kWordKnob)) m_Root.AddChild(&m_List.GetKnob());
    // When there is a game, its draw target replaces the one passed in.
    if (m_Game) target = m_Game->GetDrawTarget();
    m_Root.InvalidateAll();
    CDicSceneBase::Restore(target);
}

void CDicWordScene::_PlaceRows() {
    for (std::size_t k = 0; k < m_Titles.size(); ++k) {
        const int top = RowTop(static_cast<int>(k));
        m_Titles[k]->SetPosition(kTitleX, top);
        // A row is realized once any part of its 32-pixel row overlaps the clip box. At scroll
        // position 0, row 7 has top 72 + 224 = 296 < 327 and is realized, while row 8 at 328 is
        // not.
        if (top < kClip.bottom && top + CDicScrollList::kRowHeight > kClip.top) m_Titles[k]->Realize();
        if (m_PictureButtons[k]) m_PictureButtons[k]->SetPosition(kPictureX, top);
    }
}

void CDicWordScene::Select(int i) {
    // Out-of-range indices, the current selection and headings are ignored, so the panel is not
    // refilled needlessly.
    if (i < 0 || i >= static_cast<int>(m_Entries.size()) || i == m_Selected) return;
    const CDicWordEntry& entry = m_Entries[static_cast<std::size_t>(i)];
    if (entry.m_Kind != CDicWordEntry::kWord) return;
    // The previous word goes back to normal and white before the new one turns red, so at most one
    // entry is selected.
    if (m_Selected >= 0) {
        m_States[static_cast<std::size_t>(m_Selected)] = kNormal;
        m_Titles[static_cast<std::size_t>(m_Selected)]->Recolor(CDicTitle::kWhite);
    }
    m_Selected = i;
    m_States[static_cast<std::size_t>(i)] = kSelected;
    m_Titles[static_cast<std::size_t>(i)]->Recolor(CDicTitle::kRed);
    m_Panel.SetText(entry.m_Body.c_str());
    m_Panel.Show();
}

void CDicWordScene::OnButton(int group, int index) {
    if (m_Leaving) return;
    switch (group) {
        case kTabs: {
            // FindDicAnchor gives the list row for the tab's index; the list only scrolls when it
            // finds one.
            _Play(42);
            const int anchor = FindDicAnchor(m_Entries, index);
            if (anchor >= 0) m_List.ScrollTo(anchor, 8);
            break;
        }
        case kBottom:
            _Play(42);
            // The third bottom button just returns to the previous screen.
            if (index == 2) {
                _Return(15);
                break;
            }
            _DrawAndPresent();
            // The first visible row is stored before leaving. Start skips opening a row by number
            // while this value is not -1.
            _SetValue(kLastWordRow, m_List.GetFirstRow());
            if (index == 1) {
                // The second bottom button reopens the last section of the contents, or returns to
                // the previous screen if no section is stored.
                if (_Value(kLastSection) == -1) {
                    _Return(15);
                    break;
                }
                _SetValue(kPageToOpen, _Value(kLastSection));
            }
            _Request(kScreenDicContents, 10);
            break;
        case kScroll:
            // The first scroll button moves the list one row up and the second moves it one row
            // down.
            m_List.ScrollTo(m_List.GetFirstRow() + (index == 0 ? -1 : 1), 10);
            break;
        case kPictures:
            if (index < 0 || index >= static_cast<int>(m_Entries.size())) break;
            _Play(42);
            _DrawAndPresent();
            _SetValue(kLastWordRow, m_List.GetFirstRow());
            // The contents screen is asked to open this entry's picture page.
            _SetValue(kPageToOpen, m_Entries[static_cast<std::size_t>(index)].m_Picture);
            _Request(kScreenDicContents, 10);
            break;
        default:
            break;
    }
}

void CDicWordScene::_HitEntries(int x, int y, bool clicked) {
    // Rows scrolled outside the list area still have positions, but a pointer outside the area is
    // never tested, so hidden rows cannot react.
    if (!(x > kListArea.left && x < kListArea.right && y > kListArea.top && y < kListArea.bottom)) return;
    for (std::size_t i = 0; i < m_Titles.size(); ++i) {
        if (m_Entries[i].m_Kind != CDicWordEntry::kWord) continue;
        CDicTitle& title = *m_Titles[i];
        const bool under = title.IsUnder(x, y);
        if (under) {
            // Only a normal row lights up, with one hover sound when the pointer enters it. A
            // selected row stays red, and a row already highlighted does not sound again.
            if (m_States[i] == kNormal) {
                m_States[i] = kHighlighted;
                title.Recolor(CDicTitle::kYellow);
                _Play(41);
            }
            if (clicked) Select(static_cast<int>(i));
        } else if (m_States[i] == kHighlighted) {
            m_States[i] = kNormal;
            title.Recolor(CDicTitle::kWhite);
        }
    }
}

void CDicWordScene::Update(CSurfaceBase*) {
    if (m_Leaving) return;
    int x = -1, y = -1;
    _Cursor(x, y);
    const int left = _Button(VK_LBUTTON);
    // A value of 1 means the button went down this frame, so holding it down clicks only once.
    const bool clicked = left == 1;
    for (CEffectStateButton& b : m_Tabs) b.HitTest(x, y, clicked);
    // m_Leaving is read again before each button is tested, so once a click sets it, no later
    // button in this frame is tested.
    for (CEffectStateButton& b : m_Bottom)
        if (!m_Leaving) b.HitTest(x, y, clicked);
    for (CEffectStateButton& b : m_ScrollButtons)
        if (!m_Leaving) b.HitTest(x, y, clicked);
    for (auto& b : m_PictureButtons)
        if (b && !m_Leaving) b->HitTest(x, y, clicked);
    if (m_Leaving) return;
    _HitEntries(x, y, clicked);
    // A new right click plays a sound and leaves the screen, before the scroll list sees this
    // frame's mouse input.
    if (_Button(VK_RBUTTON) == 1) {
        _Play(43);
        _Return(15);
        return;
    }
    m_List.HandleMouse(x, y, left, _Wheel());
    // The rows are repositioned only on frames in which Step reports that the list moved.
    if (m_List.Step()) _PlaceRows();
    m_Root.Update();
}
