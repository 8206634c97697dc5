// The bonus screen (in-game scene 12): the bonus items of "cfg\omake.txt".
// The upper list (the log) has a row per item obtained, with a plate that
// tells how it was obtained; the lower list shows every item's name plate,
// locked or not, in two columns. Both scroll with buttons, the wheel, clicks
// on the track and by dragging the thumb, with eased motion. Ten pose parts
// stand along the top, and a random character greets the player by how many
// items have been obtained. The back button or a right click returns to the
// story.
#pragma once

#include <array>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween.h"
#include "game/game_scene.h"
#include "game/sprite_part.h"
#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "graphics/widget.h"

class CGameApp;
class CGameState;
class CGlobalVariables;

// The bonus items' ids, in file order: the first field of every top-level line
// of the definition text; a "#set" line's file list (up to "##") is skipped.
// False when the file does not open (no items).
bool ReadBonusItemIds(const std::string& path, std::vector<int>& ids);

class COmakeScene : public CGameScene {
public:
    static constexpr const char* kItemFile = "cfg\\omake.txt";
    static constexpr int kLockedPlate = -1;
    static constexpr int kNewItemSource = -1;
    static constexpr int kRoomSource = 99;
    // Where the obtaining records live; items beyond them have none.
    static constexpr int kSourceValueBase = 260;
    static constexpr int kSourceRecords = 140;  // values 260..399
    static constexpr int kNewFlagBase = 1100;
    static constexpr int kGlobalCount = 6000;
    static constexpr int kRowHeight = 28;
    static constexpr int kLogVisibleRows = 5;
    static constexpr int kItemVisibleRows = 6;
    static constexpr int kGreetingChannel = 39;
    static constexpr int kPoseParts = 10;
    static constexpr RECT kLogClip{0, 124, 640, 264};
    static constexpr RECT kItemClip{0, 304, 640, 468};

    COmakeScene();
    ~COmakeScene() override;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void Draw(CSurfaceBase* target) override;
    void Restore(CSurfaceBase* target) override;
    void End(CSurfaceBase*) override {}

    void LoadItems();
    void BuildLog();
    void ScrollLog(int index, int frames);
    void ScrollItems(int index, int frames);

    // The name plate of an item number (-1 locked) and the plate of a source
    // (-1 new item, 0..31, 99 the character room); "" where there is none.
    static std::string NamePlate(int item);
    static std::string SourcePlate(int source);
    // The greeting of a character for k log rows.
    static std::string GreetingVoice(int character, int rows);

    struct LogRow {
        CFrameWidget source;
        CFrameWidget name;
        int sourceNumber = 0;
        int item = 0;
    };
    struct ListScroll {
        int index = 0;
        int position = 0;
        int direction = 0;
        CNegQuadTween down;
        CQuadTween up;
    };
    struct Drag {
        bool dragging = false;
        int startY = 0;
        int startIndex = 0;
    };

    const std::list<std::unique_ptr<LogRow>>& GetLogRows() const { return m_LogRows; }
    const std::vector<int>& GetItemIds() const { return m_ItemIds; }
    int GetItemCount() const { return static_cast<int>(m_ItemIds.size()); }
    CFrameWidget* GetItemPlate(int index);
    const std::vector<std::string>& GetItemPlateNames() const { return m_ItemPlateNames; }
    const ListScroll& GetLogScroll() const { return m_Log; }
    const ListScroll& GetItemScroll() const { return m_Items; }
    const Drag& GetLogDrag() const { return m_LogDrag; }
    CFrameWidget& GetLogThumb() { return m_LogThumb; }
    CFrameWidget& GetItemThumb() { return m_ItemThumb; }
    CButton& GetBackButton() { return m_Back; }
    CButton& GetScrollButton(int index) { return m_Scroll[static_cast<std::size_t>(index)]; }
    CCharacterPosePart& GetPose(int index) { return m_Poses[static_cast<std::size_t>(index)]; }
    const std::string& GetGreeting() const { return m_Greeting; }
    int GetLogThumbHeight() const { return m_LogThumbHeight; }

private:
    class CListener;

    CGameApp* _Game() const;
    void _OnPress(int button);
    void _OnClickDone(int button);
    void _OnHover(int button);
    void _BuildThumbs();
    void _PlaceThumbs();
    void _LayOutLog();
    void _LayOutItems();
    int _ItemRows() const { return GetItemCount() / 2; }
    void _HandleListMouse(bool log, int x, int y);
    void _StepTween(ListScroll& scroll, bool log);

    CWidget m_Widget;
    CFrameWidget m_Background;
    CFrameWidget m_Title;
    std::array<CCharacterPosePart, kPoseParts> m_Poses;
    CFrameWidget m_LogFrame;
    CFrameWidget m_ItemFrame;
    CFrameWidget m_LogThumb;
    CFrameWidget m_ItemThumb;
    CButton m_Back;
    std::array<CButton, 4> m_Scroll;  // log up, log down, items up, items down
    std::array<std::unique_ptr<CListener>, 5> m_Listeners;
    ListScroll m_Log;
    ListScroll m_Items;
    Drag m_LogDrag;
    Drag m_ItemDrag;
    std::list<std::unique_ptr<LogRow>> m_LogRows;
    std::list<std::unique_ptr<CFrameWidget>> m_ItemPlates;
    std::vector<int> m_ItemIds;
    std::vector<std::string> m_ItemPlateNames;
    std::string m_Greeting;
    int m_LogThumbHeight = 0;
    int m_ItemThumbHeight = 0;
};
