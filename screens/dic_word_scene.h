// Screen 6, the word dictionary: a scrolling list of words under ten kana-row
// tabs; selecting a word shows its explanation in the text panel, and a word
// with a picture button opens that picture page of the contents (screen 7).
// Reached from the main menu, the contents and the adventure scene's word links,
// which name the row to open in the save state.
#pragma once

#include <memory>
#include <vector>

#include "game/parts/text_panel.h"
#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "screens/dic_backdrop.h"
#include "screens/dic_entries.h"
#include "screens/dic_scene_base.h"
#include "screens/dic_title.h"

class CDicWordScene : public CDicSceneBase {
public:
    enum Group { kTabs = 0, kBottom = 1, kScroll = 2, kPictures = 3 };
    enum EntryState { kNormal = 0, kHighlighted = 1, kSelected = 2 };
    static constexpr int kTitleX = 176;
    static constexpr int kPictureX = 568;
    static constexpr int kListY = 72;
    static constexpr int kFontHeight = 24;
    static constexpr RECT kClip{166, 65, 626, 327};

    CDicWordScene();
    ~CDicWordScene() override;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    // After the options page or lost surfaces: the knob is made again and the
    // whole screen drawn.
    void Restore(CSurfaceBase* target) override;
    void OnButton(int group, int index) override;

    const std::vector<CDicWordEntry>& GetEntries() const { return m_Entries; }
    CDicTitle& GetTitle(int i) { return *m_Titles[static_cast<std::size_t>(i)]; }
    int GetEntryState(int i) const { return m_States[static_cast<std::size_t>(i)]; }
    // The picture button of entry i, null for entries without a picture.
    CButton* GetPictureButton(int i) { return m_PictureButtons[static_cast<std::size_t>(i)].get(); }
    int GetSelected() const { return m_Selected; }
    int RowTop(int k) const { return kListY + 32 * k - m_List.GetPosition(); }
    CTextPanel& GetPanel() { return m_Panel; }

    // Selects entry i (a word); nothing for the selected one or a heading.
    void Select(int i);

private:
    void _PlaceRows();
    void _HitEntries(int x, int y, bool clicked);

    std::vector<CDicWordEntry> m_Entries;
    std::vector<std::unique_ptr<CDicTitle>> m_Titles;
    std::vector<std::unique_ptr<CEffectStateButton>> m_PictureButtons;
    std::vector<int> m_States;
    int m_Selected = -1;

    CFrameWidget m_Background;
    CDicBackdrop m_Backdrop;
    CEffectStateButton m_Tabs[10];
    CEffectStateButton m_Bottom[3];
    CFrameWidget m_Track;
    CEffectStateButton m_ScrollButtons[2];
    CTextPanel m_Panel;
    CFrameWidget m_PictureStrip;  // never shown: the picture buttons' strip
};
