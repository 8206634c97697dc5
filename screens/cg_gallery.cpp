/*
 * Runs the extras menu's event-picture gallery page. The four definition files are parsed into
 * lists of entries that each hold a thumbnail and their unlocked variants. The free functions turn
 * a list and a page number into the nine-place grid and the page buttons. CCgViewScene adds its
 * widgets to the owner's root in Start and removes them in End. Between those calls, Update
 * hit-tests the grid and buttons, or drives the full-screen viewer while it is open. Button
 * listeners carry an index that OnButtonClickDone maps to leave, a list tab or a page.
 */
#include "screens/cg_gallery.h"

#include <cerrno>
#include <cstdlib>

#include "engine/global_variables.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/sound_manager.h"
#include "engine/text_reader.h"
#include "game/game_app.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "screens/mode_menu.h"

namespace {

// These are the sound channels played on hover and on click.
constexpr int kHoverChannel = 41;
constexpr int kClickChannel = 42;
constexpr const char* kCgBackground = "obj\\e_000_001.bmp";
struct Place {
    int x, y;
};
// Index 0 is the leave button and indices 1 to 4 are the tabs of lists 0 to 3.
constexpr Place kCgButtons[CCgViewScene::kButtonCount] = {{565, 54}, {216, 32}, {316, 32}, {416, 32}, {516, 32}};
constexpr Place kCgPageButtons[CCgViewScene::kMaxPages] = {{216, 54}, {265, 54}, {316, 54}, {365, 54},
                                                           {416, 54}, {465, 54}, {516, 54}};

// A variable number as "%d" reads it; anything that is not a number in the
// table of global variables leaves the variant locked.
bool IsUnlocked(const std::string& field, const CGlobalVariables* globals) {
    // errno is cleared so that an ERANGE seen afterwards can only come from this strtoll call.
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(field.c_str(), &end, 10);
    if (end == field.c_str() || errno == ERANGE || n < 0 || n >= CGlobalVariables::kCount || !globals) return false;
    return globals->Get(static_cast<int>(n)) != 0;
}

void SetUpButton(CButton& button, const std::string& picture, int x, int y, CButtonListener* listener) {
    button.Load(picture, 1, 3, false);
    // The button picture is one column of three cells, and each of the six states is shown with
    // one of those rows.
    static constexpr int kRows[CButton::kStateCount] = {0, 1, 2, 0, 2, 2};
    for (int state = 0; state < CButton::kStateCount; ++state) button.SetStateCell(state, 0, kRows[state]);
    button.SetPosition(x, y);
    button.SetListener(listener);
}

}  // namespace

GalleryList LoadGalleryList(const std::string& path, const CGlobalVariables* globals, int maxFiles) {
    GalleryList list;
    CTextReader reader;
    if (!reader.Load(path)) return list;
    std::string first, second;
    bool done = false;
    // Each pass reads one block, and the loop stops when no "#p" remains or the file ends inside a
    // block.
    while (!done) {
        // Lines before a "#p" are skipped.
        bool found = false;
        while (!reader.Scan2(first, second)) {
            if (first == "#p") {
                found = true;
                break;
            }
        }
        if (!found) break;
        GalleryEntry entry;
        entry.thumbnail = second;
        for (;;) {
            // The end of the file closes the current block; the entry is still kept, and then
            // reading stops.
            if (reader.Scan2(first, second)) {
                done = true;
                break;
            }
            if (first == "##") break;
            // A line with an empty first field is skipped and is not counted in total.
            if (first.empty()) continue;
            // Total counts every variant line, including locked ones and those beyond maxFiles, so
            // the counter shows unlocked out of all.
            ++entry.total;
            if (!IsUnlocked(first, globals)) continue;
            // Only the first maxFiles unlocked variants fit the entry; an
            // over-long name would not fit the record and is never shown.
            if (static_cast<int>(entry.files.size()) < maxFiles && second.size() <= kGalleryMaxFile)
                entry.files.push_back(second);
        }
        // The block is read in full before an over-long thumbnail drops it, so the next block
        // starts at the right place.
        if (entry.thumbnail.size() <= kGalleryMaxThumbnail) list.push_back(std::move(entry));
    }
    return list;
}

int GalleryPageCount(std::size_t entries, int maxPages) {
    // This rounds up to whole pages: 0 entries give 0 pages, 9 give 1 and 10 give 2. With maxPages
    // 7, more than 63 entries give 0 pages, so no page button is shown.
    const std::size_t pages = (entries + 8) / 9;
    return pages > static_cast<std::size_t>(maxPages) ? 0 : static_cast<int>(pages);
}

const GalleryEntry* GalleryEntryAt(const GalleryList& list, int entry) {
    if (entry < 0 || static_cast<std::size_t>(entry) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(entry)];
}

void ShowGalleryPageButtons(std::span<CEffectButton> buttons, int pages, int page) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        CButton& button = buttons[static_cast<std::size_t>(i)];
        if (i < pages) {
            button.Enable();
            if (i == page)
                button.SetOn();
            else
                button.SetOff();
            // Alpha 256 shows the button fully and alpha 0 hides it.
            button.SetAlpha(256);
        } else {
            button.Disable();
            button.SetAlpha(0);
        }
    }
}

void ShowGalleryPage(CSlotEntry& grid, const GalleryList& list, int page) {
    grid.Reset();
    for (int i = 0; i < kSlotEntryPlaces; ++i) {
        // Page 2, place 4 reads entry 22.
        const GalleryEntry* entry = GalleryEntryAt(list, 9 * page + i);
        if (!entry) continue;
        // An entry with no unlocked variant shows as locked, even if its block had variant lines.
        if (entry->GetUnlocked() > 0) {
            grid.ShowEntry(i, entry->thumbnail);
            grid.SetCounter(i, entry->GetUnlocked(), entry->total);
        } else {
            grid.ShowLocked(i);
        }
    }
}

void ShowMenuBackground(CFrameWidget& background, const char* picture) {
    background.LoadImage(picture, false);
    background.SetPosition(0, 0);
    background.SetAlpha(256);
}

std::string GalleryPageButtonPicture(int page) {
    // Page 0 gives "obj\d_000_008.bmp" and page 2 gives "obj\d_000_010.bmp".
    const int number = 8 + page;
    return std::string("obj\\d_000_0") + (number < 10 ? "0" : "") + std::to_string(number) + ".bmp";
}

// Listeners 0 to 4 serve m_Buttons and listeners 5 to 11 serve the page buttons, so a listener's
// index matches what OnButtonClickDone expects.
CCgViewScene::CCgViewScene() {
    m_Buttons[0] = std::make_unique<CEffectStateButton>();
    for (int i = 1; i < kButtonCount; ++i) m_Buttons[static_cast<std::size_t>(i)] = std::make_unique<CEffectButton>();
    for (int i = 0; i < kListenerCount; ++i) m_Listeners.push_back(std::make_unique<CIndexedListener<CCgViewScene>>(this, i));
}

CCgViewScene::~CCgViewScene() {
    // m_Listeners is destroyed before the buttons declared ahead of it, so the buttons' pointers
    // to it are cleared here first.
    for (auto& button : m_Buttons) button->SetListener(nullptr);
    for (auto& button : m_PageButtons) button.SetListener(nullptr);
}

CGameApp* CCgViewScene::_Game() const { return m_Owner ? m_Owner->GetGame() : nullptr; }

// Unlock state is read from the global variables at call time, and Start calls this each time the
// page opens.
void CCgViewScene::LoadDefinitions() {
    CGameApp* game = _Game();
    const CGlobalVariables* globals = game ? game->GetGlobalVariables() : nullptr;
    for (int k = 0; k < kListCount; ++k)
        m_Lists[static_cast<std::size_t>(k)] = LoadGalleryList(kEventPictureViews[k], globals, kMaxFiles);
}

const GalleryEntry* CCgViewScene::_Entry(int list, int entry) const {
    if (list < 0 || list >= kListCount) return nullptr;
    return GalleryEntryAt(m_Lists[static_cast<std::size_t>(list)], entry);
}

void CCgViewScene::Start(CSurfaceBase*) {
    // Without an owner nothing is added, and m_Added stays false so End does nothing.
    if (!m_Owner) return;
    ShowMenuBackground(m_Owner->GetBackground(), kGalleryBackground);
    LoadDefinitions();
    m_Background.LoadImage(kCgBackground, false);
    m_Background.SetPosition(8, 0);
    const std::string pictures[kButtonCount] = {kGalleryLeave, "obj\\e_000_002.bmp", "obj\\e_000_003.bmp",
                                                "obj\\e_000_004.bmp", "obj\\e_000_005.bmp"};
    for (int i = 0; i < kButtonCount; ++i)
        SetUpButton(GetButton(i), pictures[i], kCgButtons[i].x, kCgButtons[i].y, m_Listeners[static_cast<std::size_t>(i)].get());
    for (int i = 0; i < kMaxPages; ++i) {
        SetUpButton(GetPageButton(i), GalleryPageButtonPicture(i), kCgPageButtons[i].x, kCgPageButtons[i].y,
                    m_Listeners[static_cast<std::size_t>(kButtonCount + i)].get());
        // Page buttons stay hidden until SelectList shows the ones the list needs.
        GetPageButton(i).SetAlpha(0);
    }
    m_Grid.SetGame(_Game());
    m_Grid.SetListener(this);
    CWidget& root = m_Owner->GetRoot();
    root.AddChild(&m_Background);
    for (auto& button : m_Buttons) root.AddChild(button.get());
    for (auto& button : m_PageButtons) root.AddChild(&button);
    root.AddChild(&m_Grid);
    m_Added = true;
    // SelectList runs after the widgets are in the root and sets the tab states, page 0 and the
    // grid.
    SelectList(0);
    root.InvalidateAll();
}

void CCgViewScene::End(CSurfaceBase* target) {
    // The m_Added check makes a second End, or an End without Start, do nothing.
    if (!m_Owner || !m_Added) return;
    m_Added = false;
    CWidget& root = m_Owner->GetRoot();
    // An open viewer is closed first, and the owner's tabs and right-click closing are restored as
    // CloseViewer would restore them.
    if (m_ViewerOpen) {
        root.RemoveChild(&m_Viewer);
        m_ViewerOpen = false;
        m_Owner->SetTabsActive(true);
        m_Owner->SetRightClickCloses(true);
    }
    root.RemoveChild(&m_Background);
    for (auto& button : m_Buttons) root.RemoveChild(button.get());
    for (auto& button : m_PageButtons) root.RemoveChild(&button);
    root.RemoveChild(&m_Grid);
    // The root is drawn without the page's widgets before the mode menu background returns.
    if (target) root.DrawAll(target);
    ShowMenuBackground(m_Owner->GetBackground(), kModeMenuBackground);
    root.InvalidateAll();
}

void CCgViewScene::SelectList(int list) {
    if (list < 0 || list >= kListCount) return;
    m_List = list;
    // List k's tab is button k + 1; only the selected tab is on.
    for (int k = 0; k < kListCount; ++k) {
        if (k == list)
            GetButton(k + 1).SetOn();
        else
            GetButton(k + 1).SetOff();
    }
    // Changing lists always goes back to the first page.
    ShowPage(0);
}

void CCgViewScene::ShowPageButtons(int page) {
    const int pages = GalleryPageCount(m_Lists[static_cast<std::size_t>(m_List)].size(), kMaxPages);
    ShowGalleryPageButtons(m_PageButtons, pages, page);
}

void CCgViewScene::ShowPage(int page) {
    // The page is not checked: a page past the list shows an empty grid and no page button on.
    m_Page = page;
    ShowPageButtons(page);
    ShowGalleryPage(m_Grid, m_Lists[static_cast<std::size_t>(m_List)], page);
}

void CCgViewScene::OpenViewer(int list, int entry) {
    if (!m_Owner) return;
    // Tabs and right-click closing are turned off so that the right button closes only the viewer,
    // which Update handles.
    m_Owner->SetTabsActive(false);
    m_Owner->SetRightClickCloses(false);
    m_ViewerList = list;
    m_ViewerEntry = entry;
    m_Variant = 0;
    m_ViewerOpen = true;
    const GalleryEntry* record = _Entry(list, entry);
    // An entry with no unlocked variant, or a picture that fails to load, still opens the viewer
    // with its image released.
    if (record && !record->files.empty() && m_Viewer.LoadImage(record->files[0], false)) {
        m_Viewer.SetPosition(0, 0);
        m_Viewer.SetAlpha(256);
    } else {
        m_Viewer.ReleaseImage();
    }
    m_Owner->GetRoot().AddChild(&m_Viewer);
    m_Owner->GetRoot().ShowChild(&m_Viewer);
    if (CGameApp* game = _Game(); game && game->GetSceneManager()) game->GetSceneManager()->StartTransition(2, 10);
}

void CCgViewScene::CloseViewer() {
    if (!m_Owner) return;
    m_Owner->SetTabsActive(true);
    m_ViewerOpen = false;
    m_Owner->GetRoot().RemoveChild(&m_Viewer);
    m_Viewer.SetAlpha(0);
    m_Owner->GetRoot().InvalidateAll();
    if (CGameApp* game = _Game(); game && game->GetSceneManager()) game->GetSceneManager()->StartTransition(2, 10);
    // Right-click closing is restored last, after the viewer has left the root.
    m_Owner->SetRightClickCloses(true);
}

void CCgViewScene::Update(CSurfaceBase*) {
    CGameApp* game = _Game();
    if (!game) return;
    CInputBase* input = game->GetInput();
    // A click counts only when the button state equals 1.
    const bool clicked = input && input->GetButtonState(VK_LBUTTON) == 1;
    int x = 0, y = 0;
    game->GetPointer(x, y);
    if (m_ViewerOpen) {
        if (clicked) {
            const GalleryEntry* record = _Entry(m_ViewerList, m_ViewerEntry);
            // One variant (or none) has nothing to step to.
            if (record && record->GetUnlocked() > 1) {
                // With three unlocked variants, clicks step 0, 1, 2, 0. If a load fails, the old
                // picture stays while m_Variant has already moved on.
                m_Variant = (m_Variant + 1) % record->GetUnlocked();
                if (m_Viewer.LoadImage(record->files[static_cast<std::size_t>(m_Variant)], false)) {
                    m_Viewer.SetPosition(0, 0);
                    m_Viewer.SetAlpha(256);
                }
                if (game->GetSceneManager()) game->GetSceneManager()->StartTransition(2, 5);
            }
        }
        if (input && input->GetButtonState(VK_RBUTTON) == 1) CloseViewer();
        // While the viewer is open, the grid and buttons get no hit tests.
        return;
    }
    m_Grid.HitTest(x, y, clicked);
    for (auto& button : m_Buttons) button->HitTest(x, y, clicked);
    for (auto& button : m_PageButtons) button.HitTest(x, y, clicked);
}

void CCgViewScene::OnButtonHover(int) {
    // The same hover sound plays for every button, whatever its index.
    if (CGameApp* game = _Game(); game && game->GetSoundManager()) game->GetSoundManager()->PlayLevels(kHoverChannel, false);
}

void CCgViewScene::OnButtonClick(int) {
    CGameApp* game = _Game();
    if (!game) return;
    // The input is blocked for five frames before the click sound plays.
    if (CInputBase* input = game->GetInput()) input->BlockFrames(5);
    if (game->GetSoundManager()) game->GetSoundManager()->PlayLevels(kClickChannel, false);
}

void CCgViewScene::OnButtonClickDone(int index) {
    CGameApp* game = _Game();
    if (!game) return;
    // Index 0 leaves, 1 to 4 select lists 0 to 3, and 5 to 11 show pages 0 to 6.
    if (index == 0) {
        GetButton(0).Update();
        // The leave button is updated, and the root is drawn and presented, so its current look is
        // on screen before the transition and the return to the previous scene.
        if (CSurfaceBase* target = game->GetDrawTarget(); target && m_Owner) m_Owner->GetRoot().DrawAll(target);
        game->Present();
        if (game->GetSceneManager()) game->GetSceneManager()->StartTransition(2, 20);
        if (game->GetSceneSwitcher()) game->GetSceneSwitcher()->ReturnScene();
    } else if (index < kButtonCount) {
        SelectList(index - 1);
    } else {
        ShowPage(index - kButtonCount);
    }
}

void CCgViewScene::OnEntryClick(int place) {
    // The grid reports a place from 0 to 8, which becomes an entry index through the current page.
    OpenViewer(m_List, place + 9 * m_Page);
    if (CGameApp* game = _Game(); game && game->GetSceneManager()) game->GetSceneManager()->StartTransition(2, 10);
}
