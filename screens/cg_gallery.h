// The event-picture gallery, page type 3 of the extras menu: four lists of
// entries (one per definition file "cfg\cgviewN.txt"), nine to a page. An
// entry is a thumbnail and up to ten variant pictures; a variant is unlocked
// when its global variable is non-zero. Clicking an unlocked entry opens a
// full-screen viewer that steps through the unlocked variants on left clicks;
// the right button closes the viewer (not the menu).
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "screens/mode_menu_page.h"
#include "screens/slot_entry.h"

class CGameApp;
class CGlobalVariables;

// One "#p" block of a gallery definition file.
struct GalleryEntry {
    std::string thumbnail;
    int total = 0;                    // variant lines of the block
    std::vector<std::string> files;   // the unlocked variants, in file order
    int GetUnlocked() const { return static_cast<int>(files.size()); }
};
using GalleryList = std::vector<GalleryEntry>;

// Limits of a gallery entry: names must fit the record they were made for.
inline constexpr std::size_t kGalleryMaxThumbnail = 263;
inline constexpr std::size_t kGalleryMaxFile = 260;

// Reads one gallery definition file: blocks "#p <thumbnail>", then lines
// "<variable> <file>", closed by "##" or the end of the file. Keeps at most
// maxFiles unlocked variants per entry (the first ones); a variable outside the
// table counts as locked; an over-long file name is never unlocked and a block
// with an over-long thumbnail is dropped. A missing file gives an empty list.
GalleryList LoadGalleryList(const std::string& path, const CGlobalVariables* globals, int maxFiles);
// Page count of a list shown nine to a page: none when over maxPages.
int GalleryPageCount(std::size_t entries, int maxPages);
// The entry at that index of the list, or null when there is none.
const GalleryEntry* GalleryEntryAt(const GalleryList& list, int entry);
// The first pages buttons enabled and shown (the page's one on, the others
// off), the rest disabled and hidden.
void ShowGalleryPageButtons(std::span<CEffectButton> buttons, int pages, int page);
// The grid shows the page's nine entries: unlocked ones with their thumbnail
// and counter, locked ones as locked, places past the list's end empty.
void ShowGalleryPage(CSlotEntry& grid, const GalleryList& list, int page);

inline constexpr const char* kGalleryBackground = "obj\\e_000_000.bmp";
inline constexpr const char* kGalleryLeave = "obj\\d_000_018.bmp";
// The extras menu's full-screen background shows that picture.
void ShowMenuBackground(CFrameWidget& background, const char* picture);
// "obj\d_000_008.bmp" + page.
std::string GalleryPageButtonPicture(int page);

class CCgViewScene : public CModeMenuPage, public CSlotEntryListener {
public:
    static constexpr int kListCount = 4;
    static constexpr int kMaxPages = 7;
    static constexpr int kMaxFiles = 10;
    static constexpr int kButtonCount = 5;  // leave, lists 0..3
    static constexpr int kListenerCount = kButtonCount + kMaxPages;

    CCgViewScene();
    ~CCgViewScene() override;

    int GetType() const override { return 3; }
    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    void LoadDefinitions();
    void SelectList(int list);
    void ShowPage(int page);
    void ShowPageButtons(int page);
    void OpenViewer(int list, int entry);
    void CloseViewer();

    void OnButtonClick(int index);
    void OnButtonClickDone(int index);
    void OnButtonHover(int index);
    void OnEntryClick(int place) override;

    const GalleryList& GetList(int list) const { return m_Lists[static_cast<std::size_t>(list)]; }
    int GetListIndex() const { return m_List; }
    int GetPage() const { return m_Page; }
    bool IsViewerOpen() const { return m_ViewerOpen; }
    int GetVariant() const { return m_Variant; }
    CFrameWidget& GetViewer() { return m_Viewer; }
    CSlotEntry& GetGrid() { return m_Grid; }
    CButton& GetButton(int index) { return *m_Buttons[static_cast<std::size_t>(index)]; }
    CButton& GetPageButton(int index) { return m_PageButtons[static_cast<std::size_t>(index)]; }

private:
    CGameApp* _Game() const;
    const GalleryEntry* _Entry(int list, int entry) const;

    CFrameWidget m_Background;
    std::array<std::unique_ptr<CButton>, kButtonCount> m_Buttons;
    std::array<CEffectButton, kMaxPages> m_PageButtons;
    std::vector<std::unique_ptr<CIndexedListener<CCgViewScene>>> m_Listeners;
    CSlotEntry m_Grid;
    CFrameWidget m_Viewer;
    std::array<GalleryList, kListCount> m_Lists;
    int m_List = 0;
    int m_Page = 0;
    bool m_ViewerOpen = false;
    bool m_Added = false;
    int m_ViewerList = 0;
    int m_ViewerEntry = 0;
    int m_Variant = 0;
};
