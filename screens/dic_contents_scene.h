// Screen 7, the contents of the mechanism dictionary: a scrolling list of
// titles under seven tabs (section 0), each title opening one of 37 picture
// pages (sections 1..37) that can be paged through. It links to the word
// dictionary (screen 6) and back, handing positions over in the save state.
#pragma once

#include <memory>
#include <vector>

#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "screens/dic_backdrop.h"
#include "screens/dic_entries.h"
#include "screens/dic_scene_base.h"
#include "screens/dic_title.h"

class CDicContentsScene : public CDicSceneBase {
public:
    enum Group { kBottom = 0, kPageButtons = 1, kTabs = 2, kScroll = 3, kBack = 4 };
    static constexpr int kListX = 120;
    static constexpr int kListY = 74;
    static constexpr int kFontHeight = 20;
    static constexpr RECT kListBox{112, 64, 626, 328};

    CDicContentsScene();
    ~CDicContentsScene() override;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void Restore(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;
    void OnButton(int group, int index) override;

    int GetSection() const { return m_Section; }
    int GetPendingSection() const { return m_PendingSection; }
    const std::vector<CDicContentsEntry>& GetEntries() const { return m_Entries; }
    CDicTitle& GetTitle(int i) { return *m_Titles[static_cast<std::size_t>(i)]; }
    bool IsHovered(int i) const { return m_Hover[static_cast<std::size_t>(i)] != 0; }
    // Where entry k's row lies now.
    int RowTop(int k) const { return kListY + 32 * k - m_List.GetPosition(); }
    CFrameWidget& GetPagePicture() { return m_PagePicture; }
    CFrameWidget& GetCounterPart(int i) { return m_Counter[i]; }
    bool IsCounterShown(int i) { return m_Root.IsChildHidden(&m_Counter[i]) == false; }

    // The section value 179 asks for, kept to 0..37.
    static int SectionToOpen(int value);
    // The picture of a page: "obj\z_010_007.bmp" for 7.
    static std::string PagePicture(int page);

private:
    void _ShowSection(int section);
    void _AddListParts();
    void _RemoveListParts();
    void _PlaceRows();
    void _ShowCounter();
    void _HitEntries(int x, int y, bool clicked);

    std::vector<CDicContentsEntry> m_Entries;
    std::vector<std::unique_ptr<CDicTitle>> m_Titles;  // null for spacers
    std::vector<int> m_Hover;
    int m_Section = 0;
    int m_PendingSection = -1;

    CFrameWidget m_Background;
    CEffectStateButton m_Bottom[3];
    CFrameWidget m_Plate;
    CEffectStateButton m_PageButtons[2];  // previous, next
    CFrameWidget m_Counter[5];
    CDicBackdrop m_Backdrop;
    CFrameWidget m_Track;
    CEffectStateButton m_ScrollButtons[2];  // up, down
    CEffectStateButton m_Tabs[7];
    CEffectStateButton m_BackButton;
    CFrameWidget m_PagePicture;
    bool m_ListShown = false;
    bool m_PageShown = false;
};
