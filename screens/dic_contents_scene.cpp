/*
 * Runs the dictionary contents screen, which shows section 0 as a scrolling list of titles and
 * sections 1..kPageCount as page pictures. Start loads the entries from the contents file, builds
 * a title widget for each title entry, and loads the fixed widgets along with the parts of the
 * list and the page. Changes of section go through m_PendingSection: a click sets it and starts a
 * scene transition, and the next Update shows it through _ShowSection and then resets it to -1.
 * Update and OnButton do nothing while m_Leaving is set, and the bottom buttons either request the
 * word screen or return.
 */
#include "screens/dic_contents_scene.h"

#include <algorithm>
#include <cstdio>

#include "game/game_app.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "screens/dic_names.h"

namespace {

constexpr int kTabYs[dic::kContentsTabs] = {72, 104, 136, 168, 200, 232, 264};
constexpr int kBottomXs[3] = {16, 136, 512};
constexpr int kCounterXs[5] = {400, 416, 432, 448, 464};
constexpr int kCounterY = 338;

}  // namespace

CDicContentsScene::CDicContentsScene() = default;

CDicContentsScene::~CDicContentsScene() { m_Root.RemoveAllChildren(); }

// Values below 0 open the list and values above kPageCount open the last page; for example, -3
// gives 0.
int CDicContentsScene::SectionToOpen(int value) { return std::clamp(value, 0, dic::kPageCount); }

std::string CDicContentsScene::PagePicture(int page) {
    char name[40];
    std::snprintf(name, sizeof name, dic::kPageFormat, page);
    std::string result = name;
    // Replacing spaces with zeros turns any space padding from the format into zero padding.
    std::replace(result.begin(), result.end(), ' ', '0');
    return result;
}

void CDicContentsScene::Start(CSurfaceBase*) {
    // Start clears the root, the listeners and the titles first, so it can run again on the same
    // scene.
    m_Section = 0;
    m_Root.RemoveAllChildren();
    m_Listeners.clear();
    m_Titles.clear();
    m_Entries = LoadDicContents(dic::kContentsFile);
    int cellWidth = 0, cellHeight = 0;
    CDicTitle::MeasureCell(kFontHeight, cellWidth, cellHeight);
    // Every entry gets a slot, null for entries that are not titles, so index k lines up across
    // m_Entries, m_Titles and m_Hover.
    for (const CDicContentsEntry& entry : m_Entries) {
        if (entry.m_Kind != CDicContentsEntry::kTitle) {
            m_Titles.push_back(nullptr);
            continue;
        }
        auto title = std::make_unique<CDicTitle>();
        title->Prepare(entry.m_Text, kFontHeight, kListBox, cellWidth, cellHeight);
        m_Titles.push_back(std::move(title));
    }
    m_Hover.assign(m_Entries.size(), 0);
    m_List.SetCount(static_cast<int>(m_Entries.size()));

    m_Background.LoadImage(dic::kContentsBackground, false);
    m_Background.SetPosition(0, 0);
    m_Background.SetAlpha(256);
    m_Root.AddChild(&m_Background);
    _MakeSystemBar();
    m_Root.AddChild(m_Bar.get());

    for (int i = 0; i < 3; ++i) {
        _LoadButton(m_Bottom[i], dic::kContentsBottom[i], kBottomXs[i], 332, kBottom, i);
        m_Root.AddChild(&m_Bottom[i]);
    }
    m_Plate.LoadImage(dic::kPagePlate, true);
    m_Plate.SetPosition(376, 336);
    m_Root.AddChild(&m_Plate);
    _LoadButton(m_PageButtons[0], dic::kPagePrevious, 378, 339, kPageButtons, 0);
    _LoadButton(m_PageButtons[1], dic::kPageNext, 482, 339, kPageButtons, 1);
    m_Root.AddChild(&m_PageButtons[0]);
    m_Root.AddChild(&m_PageButtons[1]);
    for (CFrameWidget& part : m_Counter) m_Root.AddChild(&part);

    // The parts of the list and of a page, added when their section shows.
    m_Backdrop.Make(kListBox.left, kListBox.top, 514, 264);
    m_Track.LoadImage(dic::kContentsTrack, true);
    m_Track.SetPosition(600, 88);
    _LoadButton(m_ScrollButtons[0], dic::kContentsScrollUp, 600, 72, kScroll, 0);
    _LoadButton(m_ScrollButtons[1], dic::kContentsScrollDown, 600, 304, kScroll, 1);
    for (int t = 0; t < dic::kContentsTabs; ++t)
        _LoadButton(m_Tabs[t], dic::kContentsTabPictures[t], 8, kTabYs[t], kTabs, t);
    _LoadButton(m_BackButton, dic::kPageBack, 256, 332, kBack, 0);
    m_List.BuildKnob(dic::kContentsKnob);
    m_ListShown = m_PageShown = false;

    // The section to open is read once and reset to 0, so a later Start opens the list unless the
    // value is set again. The value is clamped, so it is never below 0; the first Update therefore
    // always calls _ShowSection, which is where the list parts are first added.
    m_PendingSection = SectionToOpen(_Value(kPageToOpen));
    _SetValue(kPageToOpen, 0);
    _BlockInput(500);
    m_Leaving = false;
}

void CDicContentsScene::End(CSurfaceBase*) {}

void CDicContentsScene::Restore(CSurfaceBase* target) {
    // Only when the list is showing, the knob is taken out of the root, rebuilt and added back.
    if (m_Section == 0 && m_ListShown) {
        m_Root.RemoveChild(&m_List.GetKnob());
        m_List.BuildKnob(dic::kContentsKnob);
        m_Root.AddChild(&m_List.GetKnob());
    }
    // The game's draw target, when there is a game, replaces the target passed in.
    if (m_Game) target = m_Game->GetDrawTarget();
    m_Root.InvalidateAll();
    CDicSceneBase::Restore(target);
}

void CDicContentsScene::_AddListParts() {
    // m_ListShown guards against adding the parts twice; the knob is added only when the list can
    // scroll.
    if (m_ListShown) return;
    m_Root.AddChild(&m_Backdrop);
    m_Root.AddChild(&m_Track);
    for (CEffectStateButton& b : m_ScrollButtons) m_Root.AddChild(&b);
    for (CEffectStateButton& b : m_Tabs) m_Root.AddChild(&b);
    for (auto& title : m_Titles)
        if (title) m_Root.AddChild(title.get());
    if (m_List.CanScroll()) m_Root.AddChild(&m_List.GetKnob());
    m_ListShown = true;
}

void CDicContentsScene::_RemoveListParts() {
    if (!m_ListShown) return;
    m_Root.RemoveChild(&m_Backdrop);
    m_Root.RemoveChild(&m_Track);
    for (CEffectStateButton& b : m_ScrollButtons) m_Root.RemoveChild(&b);
    for (CEffectStateButton& b : m_Tabs) m_Root.RemoveChild(&b);
    for (auto& title : m_Titles)
        if (title) m_Root.RemoveChild(title.get());
    if (m_List.CanScroll()) m_Root.RemoveChild(&m_List.GetKnob());
    m_ListShown = false;
}

// Section 0 drops the page widgets and shows the list. Any other section removes the list parts,
// adds the back button and page picture once, and loads that section's picture on every call.
void CDicContentsScene::_ShowSection(int section) {
    m_Section = section;
    if (section == 0) {
        if (m_PageShown) {
            m_Root.RemoveChild(&m_BackButton);
            m_Root.RemoveChild(&m_PagePicture);
            m_PagePicture.ReleaseImage();
            m_PageShown = false;
        }
        // The list always comes back at its first row, nothing highlighted.
        m_List.JumpTo(0);
        for (std::size_t i = 0; i < m_Titles.size(); ++i) {
            m_Hover[i] = 0;
            if (m_Titles[i]) m_Titles[i]->Recolor(CDicTitle::kWhite);
        }
        _PlaceRows();
        _AddListParts();
    } else {
        _RemoveListParts();
        if (!m_PageShown) {
            // The back button is reset to the normal state each time a page is first shown.
            m_BackButton.SetStateQuietly(CButton::kNormal);
            m_Root.AddChild(&m_BackButton);
            m_Root.AddChild(&m_PagePicture);
            m_PageShown = true;
        }
        // A page without its picture shows nothing.
        if (m_PagePicture.LoadImage(PagePicture(section), false))
            m_PagePicture.SetPosition(16, 64);
        else
            m_PagePicture.ReleaseImage();
    }
    _ShowCounter();
    m_Root.InvalidateAll();
}

void CDicContentsScene::_ShowCounter() {
    // Digits are taken modulo 10, so a page number from the file above 99
    // still names a picture.
    const int digits[5] = {(m_Section / 10) % 10, m_Section % 10, -1, 3, 7};
    for (int i = 0; i < 5; ++i) {
        CFrameWidget& part = m_Counter[i];
        part.LoadImage(digits[i] < 0 ? dic::kCounterSeparator : dic::kCounterDigits[digits[i]], true);
        part.SetPosition(kCounterXs[i], kCounterY);
        if (i == 0 && m_Section < 10)
            m_Root.HideChild(&part);
        else
            m_Root.ShowChild(&part);
    }
}

void CDicContentsScene::_PlaceRows() {
    for (std::size_t k = 0; k < m_Titles.size(); ++k) {
        if (!m_Titles[k]) continue;
        const int top = RowTop(static_cast<int>(k));
        m_Titles[k]->SetPosition(kListX, top);
        // Only rows overlapping the list box are realized; a row whose top is one pixel above the
        // box's bottom still counts.
        if (top < kListBox.bottom && top + CDicScrollList::kRowHeight > kListBox.top) m_Titles[k]->Realize();
    }
}

void CDicContentsScene::OnButton(int group, int index) {
    if (m_Leaving) return;
    switch (group) {
        case kBottom:
            _Play(42);
            _DrawAndPresent();
            // Only the two buttons that lead to the words hand the section on.
            if (index != 2) _SetValue(kLastSection, m_Section);
            if (index == 0) {
                _Request(kScreenDicWord, 10);
            } else if (index == 1) {
                // A last word row of -1 means there is no row to reopen, so the button returns
                // instead.
                if (_Value(kLastWordRow) == -1) {
                    _Return(15);
                } else {
                    _SetValue(kWordRowToOpen, _Value(kLastWordRow));
                    _Request(kScreenDicWord, 10);
                }
            } else {
                _Return(15);
            }
            break;
        case kPageButtons: {
            _Play(42);
            _DrawAndPresent();
            // Counting from a queued section means two clicks before the next Update move two
            // pages. Previous stops at 0, which is the list, and next stops at kPageCount.
            const int section = m_PendingSection >= 0 ? m_PendingSection : m_Section;
            if (index == 0 && section >= 1) {
                m_PendingSection = section - 1;
                if (m_Game) m_Game->GetSceneManager()->StartTransition(2, 5);
            } else if (index == 1 && section <= dic::kPageCount - 1) {
                m_PendingSection = section + 1;
                if (m_Game) m_Game->GetSceneManager()->StartTransition(2, 5);
            }
            break;
        }
        case kTabs: {
            _Play(42);
            // A tab with no anchor, reported as a negative row, does nothing.
            const int anchor = FindDicAnchor(m_Entries, index);
            if (anchor >= 0) m_List.ScrollTo(anchor, 8);
            break;
        }
        case kScroll:
            m_List.ScrollTo(m_List.GetFirstRow() + (index == 0 ? -1 : 1), 10);
            break;
        case kBack:
            _Play(42);
            _DrawAndPresent();
            m_PendingSection = 0;
            if (m_Game) m_Game->GetSceneManager()->StartTransition(2, 5);
            break;
        default:
            break;
    }
}

void CDicContentsScene::_HitEntries(int x, int y, bool clicked) {
    // A pointer outside the list box changes nothing, not even the highlight.
    if (!(x > kListBox.left && x < kListBox.right && y > kListBox.top && y < kListBox.bottom)) return;
    for (std::size_t i = 0; i < m_Titles.size() && !m_Leaving; ++i) {
        const CDicContentsEntry& entry = m_Entries[i];
        CDicTitle* title = m_Titles[i].get();
        // Entries with a negative page are never highlighted or opened.
        if (!title || entry.m_Page < 0) continue;
        const bool under = title->IsUnder(x, y);
        if (under) {
            // The highlight colour and hover sound change only when the pointer enters or leaves a
            // title.
            if (!m_Hover[i]) {
                m_Hover[i] = 1;
                title->Recolor(CDicTitle::kYellow);
                _Play(41);
            }
            // A click opens a page only if no section is already queued.
            if (clicked && m_PendingSection < 0) {
                _Play(42);
                m_PendingSection = entry.m_Page;
                if (m_Game) m_Game->GetSceneManager()->StartTransition(2, 5);
            }
        } else if (m_Hover[i]) {
            m_Hover[i] = 0;
            title->Recolor(CDicTitle::kWhite);
        }
    }
}

void CDicContentsScene::Update(CSurfaceBase*) {
    if (m_Leaving) return;
    // A section queued by a click or by Start is shown before this update's input is read.
    if (m_PendingSection >= 0) {
        _ShowSection(m_PendingSection);
        m_PendingSection = -1;
    }
    int x = -1, y = -1;
    _Cursor(x, y);
    const int left = _Button(VK_LBUTTON);
    const bool clicked = left == 1;
    // Each hit test may start leaving, so the remaining buttons are checked only while m_Leaving
    // is still clear.
    for (CEffectStateButton& b : m_Bottom)
        if (!m_Leaving) b.HitTest(x, y, clicked);
    for (CEffectStateButton& b : m_PageButtons)
        if (!m_Leaving) b.HitTest(x, y, clicked);
    if (m_Leaving) return;
    if (m_Section != 0) {
        m_BackButton.HitTest(x, y, clicked);
    } else {
        for (CEffectStateButton& b : m_ScrollButtons) b.HitTest(x, y, clicked);
        for (CEffectStateButton& b : m_Tabs) b.HitTest(x, y, clicked);
        // Titles are hit-tested only while no section is queued; the list then takes the pointer
        // and wheel, and the rows are placed again when it scrolls.
        if (m_PendingSection < 0) _HitEntries(x, y, clicked);
        m_List.HandleMouse(x, y, left, _Wheel());
        if (m_List.Step()) _PlaceRows();
    }
    if (m_Leaving) return;
    // A right click returns from any section, with sound 43.
    if (_Button(VK_RBUTTON) == 1) {
        _Play(43);
        _Return(15);
        return;
    }
    m_Root.Update();
}
