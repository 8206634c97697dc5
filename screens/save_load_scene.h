// The save and load page of the extras menu (page types 0, 1 and 2): 24 slots,
// three to a page on eight pages, each a whole save state of its own. Saving
// copies the live state into a slot (keeping its comment) and lets the player
// type a comment; loading copies a slot into the live state and resumes play
// through relay screen 17. The slot files are written when the page closes.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "graphics/sprite.h"
#include "graphics/text_input_box.h"
#include "screens/mode_menu_page.h"
#include "screens/save_load_slots.h"

class CGameApp;
class CModeMenu;

struct SaveLoadPlace {
    int x, y;
};
// The page's pictures are "obj\d_GGG_NNN.bmp".
std::string SaveLoadPicture(int group, int number);
// Groups and numbers of every picture the page reads, for the data builder.
struct SaveLoadPictureRange {
    int group, first, count;
};
inline constexpr SaveLoadPictureRange kSaveLoadPictures[] = {
    {0, 0, 1},    // background
    {0, 8, 11},   // page buttons 1..8, save mode, load mode, leave
    {0, 20, 2},   // slot button, comment button
    {0, 22, 4},   // detail labels
    {0, 27, 1},   // newest-save mark
    {1, 0, 10},   // slot number digits
    {2, 0, 15},   // date and days digits and signs
    {3, 0, 15},   // detail digits (1 x 4 cells) and the two flag signs
};
inline constexpr int kSaveLoadControlCount = 11;
inline constexpr SaveLoadPlace kSaveLoadControls[kSaveLoadControlCount] = {
    {216, 32}, {265, 32}, {316, 32}, {365, 32}, {416, 32}, {465, 32},
    {516, 32}, {565, 32}, {317, 54}, {416, 54}, {565, 54},
};

class CSaveLoadScene : public CModeMenuPage {
public:
    static constexpr int kSaveModeButton = 8;
    static constexpr int kLoadModeButton = 9;
    static constexpr int kLeaveButton = 10;
    // Listener numbers: control buttons, then slot buttons, then comment buttons.
    static constexpr int kSlotButtonBase = kSaveLoadControlCount;
    static constexpr int kCommentButtonBase = kSlotButtonBase + kSaveSlotsPerPage;
    static constexpr int kListenerCount = kCommentButtonBase + kSaveSlotsPerPage;

    explicit CSaveLoadScene(int type = 1);
    // Writes the slot files and sets the frame rate back to 30.
    ~CSaveLoadScene() override;

    int GetType() const override { return m_Type; }
    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    void OnButtonClick(int index);
    void OnButtonClickDone(int index);
    void OnButtonHover(int index);

    void ShowPage(int page);
    void ShowSlots();
    void ShowDetail(int row);
    void ClearDetail();
    void SaveOrLoadSlot(int row);
    void BeginComment(int row);
    void EndComment();

    // What the page shows, for its owner and tests.
    int GetPage() const { return m_Page; }
    bool IsLoadOnly() const { return m_LoadOnly; }
    bool IsLoadMode() const { return m_LoadMode; }
    bool IsEditing() const { return m_Editing; }
    const SaveSlot& GetSlot(int index) const { return *m_Slots[static_cast<std::size_t>(index)]; }
    CButton& GetControl(int index) { return *m_Controls[static_cast<std::size_t>(index)]; }
    CButton& GetSlotButton(int row) { return m_SlotButtons[static_cast<std::size_t>(row)]; }
    CButton& GetCommentButton(int row) { return m_CommentButtons[static_cast<std::size_t>(row)]; }
    CTextInputBox& GetCommentBox(int row) { return *m_CommentBoxes[static_cast<std::size_t>(row)]; }
    CSaveSlotPart& GetThumbnail() { return m_Thumbnail; }
    // The picture number each digit frame shows (-1 hidden), for tests.
    int GetNumberDigit(int row, int place) const;
    int GetDayDigit(int row, int place) const;
    int GetDateDigit(int row, int place) const;
    int GetDetailCell(int column, int kind, int place) const;
    bool IsMarkShown(int row);

private:
    CGameApp* _Game() const;
    void _CreateSlotStates();
    void _WriteSlots();
    void _SetupDetail();
    void _AddParts();
    void _RemoveParts();
    void _LoadOnlyLook();
    void _ShowDigit(CFrameWidget& frame, std::vector<std::unique_ptr<CFrameWidget>>& pictures, int number, int x,
                    int y, int& shown);
    void _HideDigit(CFrameWidget& frame, int& shown);
    int _SlotIndex(int row) const { return row + kSaveSlotsPerPage * m_Page; }

    int m_Type;
    CFrameWidget m_Background;
    std::array<std::unique_ptr<CButton>, kSaveLoadControlCount> m_Controls;
    std::array<CEffectButton, kSaveSlotsPerPage> m_SlotButtons;
    std::array<CEffectButton, kSaveSlotsPerPage> m_CommentButtons;
    std::array<std::unique_ptr<CTextInputBox>, kSaveSlotsPerPage> m_CommentBoxes;
    std::vector<std::unique_ptr<CIndexedListener<CSaveLoadScene>>> m_Listeners;
    // Digit pictures, loaded once and lent to the frames that show them.
    std::vector<std::unique_ptr<CFrameWidget>> m_NumberPictures;  // d_001: 0..9
    std::vector<std::unique_ptr<CFrameWidget>> m_SmallPictures;   // d_002: 0..14
    std::vector<std::unique_ptr<CFrameWidget>> m_DetailPictures;  // d_003: 0..14
    std::array<CFrameWidget, 6> m_NumberDigits;
    std::array<CFrameWidget, 9> m_DayDigits;
    std::array<CFrameWidget, 45> m_DateDigits;
    std::array<int, 6> m_NumberShown{};
    std::array<int, 9> m_DayShown{};
    std::array<int, 45> m_DateShown{};
    std::array<CFrameWidget, kSaveSlotsPerPage> m_NewMarks;
    CSaveSlotPart m_Thumbnail;
    std::array<CFrameWidget, 4> m_DetailLabels;
    std::array<CSprite, 40> m_DetailDigits;
    std::array<int, 40> m_DetailShown{};
    std::vector<std::unique_ptr<SaveSlot>> m_Slots;
    bool m_LoadOnly = false;
    bool m_LoadMode = false;
    bool m_Editing = false;
    bool m_PartsAdded = false;
    int m_Page = 0;
    int m_DetailPage = -1;
    int m_DetailSlot = -1;
    int m_EditSlot = 0;
};
