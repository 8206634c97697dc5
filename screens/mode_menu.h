// The extras menu, screens 5 and 8 to 16: seven tabs above one page at a time
// (save and load, event pictures, portraits, scene replays, music room,
// options, animation replays). The screen factory presets save-state value 0
// (the page to open) and value 4 (load only) before it builds the menu. The
// right button or a page's leave button returns to the caller; a load or a
// replay switches away instead.
#pragma once

#include <array>
#include <memory>

#include "game/scene_base.h"
#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "graphics/widget.h"
#include "screens/mode_menu_page.h"

class CSurface;

struct ModeMenuTab {
    int x, y;
    int column;    // of the tab strip
    int pageType;  // opened by a click
};
inline constexpr const char* kModeMenuBackground = "obj\\c_000_000.bmp";
inline constexpr const char* kModeMenuHeader = "obj\\d_005_000.bmp";
inline constexpr const char* kModeMenuTabStrip = "obj\\d_005_001.bmp";  // 7 columns by 3 rows
inline constexpr int kModeMenuTabCount = 7;
inline constexpr ModeMenuTab kModeMenuTabs[kModeMenuTabCount] = {
    {282, 4, 0, 1}, {330, 4, 1, 3}, {378, 4, 3, 4}, {426, 4, 2, 5},
    {474, 4, 5, 6}, {570, 4, 6, 7}, {522, 4, 4, 8},
};
// The tab that shows a page type (types 0..8), -1 for others.
int ModeMenuTabOfPage(int type);

class CModeMenu : public CSceneBase {
public:
    // The size of the picture kept for the save page's thumbnails.
    static constexpr int kSnapshotWidth = 160;
    static constexpr int kSnapshotHeight = 120;

    CModeMenu();
    ~CModeMenu() override;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void Draw(CSurfaceBase* target) override;
    void Restore(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    // The page factory: releases the current page and opens one of type
    // (none for types outside 0..8).
    void CreateSubScreen(int type);
    void ReleasePage();
    // Sets the tab of type on (others off) and opens the page; types above 8
    // do nothing.
    void SelectTab(int type, bool transition);

    // Tab listeners.
    void OnButtonClick(int tab);
    void OnButtonClickDone(int) {}
    void OnButtonHover(int tab);

    CWidget& GetRoot() { return m_Root; }
    CFrameWidget& GetBackground() { return m_Background; }
    CModeMenuPage* GetPage() const { return m_Page.get(); }
    CButton& GetTab(int index) { return m_Tabs[static_cast<std::size_t>(index)]; }
    void SetRightClickCloses(bool on) { m_RightClickCloses = on; }
    bool GetRightClickCloses() const { return m_RightClickCloses; }
    void SetTabsActive(bool on) { m_TabsActive = on; }
    bool GetTabsActive() const { return m_TabsActive; }
    // The game picture under the menu when it opened, scaled to the thumbnail
    // size; null when there was none.
    CSurface* GetSnapshot() const { return m_Snapshot.get(); }
    // The drawing target of the game.
    CSurfaceBase* GetTarget() const;

private:
    void _TakeSnapshot();
    void _SetTabsOn(int tab);

    CWidget m_Root;
    CFrameWidget m_Background;
    CFrameWidget m_Header;
    std::array<CEffectButton, kModeMenuTabCount> m_Tabs;
    std::array<std::unique_ptr<CIndexedListener<CModeMenu>>, kModeMenuTabCount> m_TabListeners;
    std::unique_ptr<CModeMenuPage> m_Page;
    std::unique_ptr<CSurface> m_Snapshot;
    bool m_RightClickCloses = true;
    bool m_TabsActive = true;
};
