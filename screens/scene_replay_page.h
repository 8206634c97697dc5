// The scene-replay gallery, page type 5 of the extras menu: the unlocked
// story scenes as thumbnails, nine to a page, in four lists read from
// "cfg\playview1.txt" .. "cfg\playview4.txt". A click on an unlocked
// thumbnail saves the live state, starts the replay of that scene in the
// in-game host (which runs the scene-replay controller) and, when the replay
// returns, puts the saved state back. The animation replay page is the same
// page with its own definitions and replay.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "screens/mode_menu_page.h"
#include "screens/slot_entry.h"

class CGameApp;

struct CPlayViewEntry {
    std::string thumbnail;
    bool unlocked = false;
    std::string script;  // the scene page keeps it; not used
    int route = 0;       // the animation page's replay route and scene
    int scene = 0;
};

// Reads a decimal field; a field that is not a number gives previous.
int ReadPlayViewNumber(const std::string& field, int previous);

class CPlayViewScene : public CModeMenuPage, public CSlotEntryListener {
public:
    static constexpr int kLists = 4;
    static constexpr int kPageButtons = 7;
    static constexpr int kTabs = 5;  // lists 0 to 3, then the back button
    static constexpr int kBackButton = 4;
    static constexpr int kPerPage = kSlotEntryPlaces;

    CPlayViewScene();
    ~CPlayViewScene() override;

    int GetType() const override { return 5; }
    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void Draw(CSurfaceBase*) override {}
    void Restore(CSurfaceBase*) override {}
    void End(CSurfaceBase* target) override;

    virtual void LoadDefinitions();
    void ShowPage(int page);
    void SelectList(int list);
    virtual void StartReplay(int place);

    // Listeners: tabs and back button are 0 to 4, page buttons 5 to 11.
    void OnButtonClick(int index);
    void OnButtonClickDone(int index);
    void OnButtonHover(int index);
    void OnEntryClick(int place) override { StartReplay(place); }

    int GetList() const { return m_List; }
    int GetPage() const { return m_Page; }
    bool IsReplayRunning() const { return m_ReplayRunning; }
    const std::vector<CPlayViewEntry>& GetEntries(int list) const { return m_Lists[static_cast<std::size_t>(list)]; }
    CSlotEntry& GetGrid() { return m_Grid; }
    CEffectButton& GetTab(int index) { return m_Tabs[static_cast<std::size_t>(index)]; }
    CEffectButton& GetPageButton(int index) { return m_PageButtons[static_cast<std::size_t>(index)]; }
    CGameState& GetSavedState() { return *m_SavedState; }
    // The page buttons a list of count entries gets (none above seven pages).
    static int PageCount(int count);

protected:
    virtual const char* _TitleImage() const { return "obj\\e_000_016.bmp"; }
    // Steps shared by both replays after the page has set the state.
    void _BeginReplay(int relayScreen);
    CGameApp* _Game() const;
    std::array<std::vector<CPlayViewEntry>, kLists> m_Lists;
    int m_List = 0;
    int m_Page = 0;
    int m_LastNumber = 0;

private:
    void _Play(int channel);
    void _Leave();

    CFrameWidget m_Title;
    CSlotEntry m_Grid;
    std::array<CEffectButton, kTabs> m_Tabs;
    std::array<CEffectButton, kPageButtons> m_PageButtons;
    std::array<std::unique_ptr<CIndexedListener<CPlayViewScene>>, kTabs + kPageButtons> m_Listeners;
    std::unique_ptr<CGameState> m_SavedState;
    bool m_ReplayRunning = false;
    bool m_Added = false;
};
