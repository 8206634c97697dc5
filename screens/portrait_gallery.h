// The portrait gallery, page type 4 of the extras menu: the twin of the
// event-picture gallery over five lists ("cfg\bastviewN.txt"), at most five
// pages a list and nine variants an entry, whose viewer plays animation
// definitions with a fading control bar: three speeds, stop, loop and close.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/parts/anime_object.h"
#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "screens/cg_gallery.h"
#include "screens/mode_menu_page.h"
#include "screens/slot_entry.h"

class CGameApp;

// The animation speed of each viewer mode (0..3); mode 3 is stopped.
inline constexpr int kPortraitSpeeds[4] = {1, 2, 5, 0};
// The viewer button that selects each mode.
inline constexpr int kPortraitModeButtons[4] = {2, 1, 0, 4};

class CBastViewScene : public CModeMenuPage, public CSlotEntryListener {
public:
    static constexpr int kListCount = 5;
    static constexpr int kMaxPages = 5;
    static constexpr int kMaxFiles = 9;
    static constexpr int kButtonCount = 6;  // lists 0..4, leave
    static constexpr int kLeaveButton = 5;
    static constexpr int kViewerButtonCount = 6;
    static constexpr int kLoopButton = 3;
    static constexpr int kCloseButton = 5;
    // Listener numbers: buttons, page buttons, viewer buttons.
    static constexpr int kPageListenerBase = kButtonCount;
    static constexpr int kViewerListenerBase = kButtonCount + kMaxPages;
    static constexpr int kListenerCount = kViewerListenerBase + kViewerButtonCount;
    static constexpr int kBarStartAlpha = 1280;

    // The animation object the viewer plays (a default one when none is given).
    explicit CBastViewScene(std::unique_ptr<CAnimeObject> anime = nullptr);
    ~CBastViewScene() override;

    int GetType() const override { return 4; }
    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    void LoadDefinitions();
    void SelectList(int list);
    void ShowPage(int page);
    void ShowPageButtons(int page);
    void OpenViewer(int list, int entry);
    void CloseViewer();
    void ApplyViewerButton(int button);
    void ApplyMode();

    void OnButtonClick(int index);
    void OnButtonClickDone(int index);
    void OnButtonHover(int index);
    void OnEntryClick(int place) override;

    const GalleryList& GetList(int list) const { return m_Lists[static_cast<std::size_t>(list)]; }
    int GetListIndex() const { return m_List; }
    int GetPage() const { return m_Page; }
    bool IsViewerOpen() const { return m_ViewerOpen; }
    int GetVariant() const { return m_Variant; }
    int GetBarAlpha() const { return m_BarAlpha; }
    int GetSpeedMode() const { return m_SpeedMode; }
    bool IsLooping() const { return m_Loop; }
    CAnimeObject& GetAnime() { return *m_Anime; }
    CFrameWidget& GetBar() { return m_Bar; }
    CSlotEntry& GetGrid() { return m_Grid; }
    CButton& GetButton(int index) { return m_Buttons[static_cast<std::size_t>(index)]; }
    CButton& GetPageButton(int index) { return m_PageButtons[static_cast<std::size_t>(index)]; }
    CButton& GetViewerButton(int index) { return *m_ViewerButtons[static_cast<std::size_t>(index)]; }

private:
    CGameApp* _Game() const;
    const GalleryEntry* _Entry(int list, int entry) const;
    void _LoadVariant(const std::string& file);
    void _StartTransition(int frames);

    CFrameWidget m_Background;
    std::array<CEffectButton, kButtonCount> m_Buttons;
    std::array<CEffectButton, kMaxPages> m_PageButtons;
    std::vector<std::unique_ptr<CIndexedListener<CBastViewScene>>> m_Listeners;
    CSlotEntry m_Grid;
    std::array<GalleryList, kListCount> m_Lists;
    std::unique_ptr<CAnimeObject> m_Anime;
    CFrameWidget m_Bar;
    std::array<std::unique_ptr<CButton>, kViewerButtonCount> m_ViewerButtons;
    int m_List = 0;
    int m_Page = 0;
    bool m_Added = false;
    bool m_ViewerOpen = false;
    int m_ViewerList = 0;
    int m_ViewerEntry = 0;
    int m_Variant = 0;
    int m_BarAlpha = kBarStartAlpha;
    int m_SpeedMode = 1;
    bool m_Loop = true;
    bool m_CloseRequest = false;
};
