/*
 * COmakeScene is the bonus screen: two scrolling lists, one of obtained items with where each came
 * from and one of all item plates, plus animated character poses, a greeting voice and a back
 * button. Start must run first. It calls LoadItems and BuildLog, then adds every widget to
 * m_Widget, lays both lists out and places the scroll thumbs. Each Update turns mouse input into
 * scroll targets. A scroll sets the list's index and thumb at once, while a tween moves the rows
 * to the new pixel position over several frames. Back, or button 2, asks the host for the flow
 * scene.
 */
#include "game/bonus_screen.h"

#include <algorithm>
#include <cstdio>

#include "engine/game_state.h"
#include "engine/global_variables.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/random.h"
#include "engine/sound_manager.h"
#include "engine/text_reader.h"
#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "platform/system.h"

namespace {

// Builds "obj\\r_000_" plus the number padded to three digits, the suffix and ".bmp"; for example
// Plate(66, "a") gives obj\r_000_066a.bmp.
std::string Plate(int number, const char* suffix = "") {
    char name[40];
    std::snprintf(name, sizeof name, "obj\\r_000_%03d%s.bmp", number, suffix);
    return name;
}

// Buttons by listener index.
constexpr int kBack = 0;
// Indexes 1 to 4 are also the m_Scroll position plus one, which Start and _OnClickDone rely on.
constexpr int kLogUp = 1, kLogDown = 2, kItemsUp = 3, kItemsDown = 4;

struct ButtonPlace {
    const char* image;
    int x, y;
};
// Entry b belongs to listener index b + 1, in the order log up, log down, items up, items down.
constexpr ButtonPlace kScrollButtons[4] = {
    {"obj\\r_000_003.bmp", 552, 120},
    {"obj\\r_000_004.bmp", 552, 252},
    {"obj\\r_000_105.bmp", 552, 300},
    {"obj\\r_000_106.bmp", 552, 458},
};
constexpr const char* kBackImage = "obj\\r_000_108.bmp";
constexpr const char* kLogThumbImage = "obj\\r_000_005.bmp";
constexpr const char* kItemThumbImage = "obj\\r_000_107.bmp";
constexpr int kThumbX = 552;
// Indexed by character 0 to 4 in GreetingVoice.
constexpr char kVoiceLetters[5] = {'f', 'n', 'i', 'c', 'm'};
constexpr int kBackPressChannel = 42;
constexpr int kBackHoverChannel = 41;

// The two scroll tracks: x strictly between 551 and 564, y by list.
struct Track {
    // Pixel bounds of a thumb's track; both are exclusive in _HandleListMouse.
    int top, bottom;
};
constexpr Track kLogTrack{132, 252};
constexpr Track kItemTrack{312, 458};

// All four edges are exclusive, so a point on the clip border is outside.
bool InsideClip(const RECT& clip, int x, int y) {
    return clip.left < x && x < clip.right && clip.top < y && y < clip.bottom;
}

// Maps each button state to a cell: normal and disabled share cell (0, 0), hover uses (0, 1),
// pressed and on-hover use (0, 2).
void ApplyButtonCells(CButton& button) {
    button.SetStateCell(CButton::kNormal, 0, 0);
    button.SetStateCell(CButton::kDisabled, 0, 0);
    button.SetStateCell(CButton::kHover, 0, 1);
    button.SetStateCell(CButton::kPressed, 0, 2);
    button.SetStateCell(CButton::kOnHover, 0, 2);
}

}  // namespace

// Scan3 returning false means a line was read, so the loop ends on the first true return. The
// first token of each line becomes an id, or 0 when it is not a number. Returns false only when
// the file fails to load, and ids is already cleared by then.
bool ReadBonusItemIds(const std::string& path, std::vector<int>& ids) {
    ids.clear();
    CTextReader reader;
    if (!reader.Load(path)) return false;
    std::string a, b, c;
    while (!reader.Scan3(a, b, c)) {
        int id = 0;
        if (std::sscanf(a.c_str(), "%d", &id) != 1) id = 0;
        ids.push_back(id);
        if (c == "#set") {
            // The set's file list, read by the exporter; up to "##".
            while (!reader.Scan3(a, b, c))
                if (a == "##") break;
        }
    }
    return true;
}

// Forwards one button's callbacks to the scene with the fixed index it was made with.
class COmakeScene::CListener : public CButtonListener {
public:
    CListener(COmakeScene* scene, int button) : m_Scene(scene), m_Button(button) {}
    void OnClick() override { m_Scene->_OnPress(m_Button); }
    void OnClickDone() override { m_Scene->_OnClickDone(m_Button); }
    void OnHover() override { m_Scene->_OnHover(m_Button); }

private:
    COmakeScene* m_Scene;
    int m_Button;
};

COmakeScene::COmakeScene() {
    // One listener per index: 0 for back, 1 to 4 for the scroll buttons.
    for (int i = 0; i < 5; ++i) m_Listeners[static_cast<std::size_t>(i)] = std::make_unique<CListener>(this, i);
}

COmakeScene::~COmakeScene() {
    // The widget holds raw pointers to row and plate widgets, so they are detached before the
    // lists that own them are cleared.
    m_Widget.RemoveAllChildren();
    m_LogRows.clear();
    m_ItemPlates.clear();
}

CGameApp* COmakeScene::_Game() const { return m_Host ? m_Host->GetGame() : nullptr; }

// Maps an item index to its plate number, with gaps and "a" variants: item 30 gives plate 069 and
// item 40 gives plate 097. Indexes outside every range give "", which the callers then fail to
// load.
std::string COmakeScene::NamePlate(int item) {
    if (item == kLockedPlate) return Plate(40);
    if (item >= 0 && item <= 25) return Plate(41 + item);
    if (item == 26) return Plate(66, "a");
    if (item == 27) return Plate(67);
    if (item == 28) return Plate(67, "a");
    if (item >= 29 && item <= 31) return Plate(68 + item - 29);
    if (item == 32) return Plate(102);
    if (item == 33) return Plate(103);
    if (item >= 34 && item <= 43) return Plate(91 + item - 34);
    if (item >= 44 && item <= 63) return Plate(71 + item - 44);
    if (item == 64) return Plate(101);
    return "";
}

// kNewItemSource gives plate 006, sources 0 to 31 give plates 007 to 038, and kRoomSource gives
// 039; anything else gives "".
std::string COmakeScene::SourcePlate(int source) {
    if (source == kNewItemSource) return Plate(6);
    if (source >= 0 && source <= 31) return Plate(7 + source);
    if (source == kRoomSource) return Plate(39);
    return "";
}

// The line number depends on the row count: 0 gives 21, 1 to 5 gives 22, 6 to 10 gives 23, more
// gives 24. For example, character 2 with 7 rows gives voice\sys_i_023.ogg.
std::string COmakeScene::GreetingVoice(int character, int rows) {
    if (character < 0 || character >= 5) return "";
    const int line = rows <= 0 ? 21 : rows <= 5 ? 22 : rows <= 10 ? 23 : 24;
    char name[32];
    std::snprintf(name, sizeof name, "voice\\sys_%c_0%02d.ogg", kVoiceLetters[character], line);
    return name;
}

// The container is walked with std::advance, so this costs linear time; an out-of-range index
// gives null.
CFrameWidget* COmakeScene::GetItemPlate(int index) {
    if (index < 0 || index >= static_cast<int>(m_ItemPlates.size())) return nullptr;
    auto it = m_ItemPlates.begin();
    std::advance(it, index);
    return it->get();
}

// A plate is made for every id even when its image fails to load. Only a loaded plate is parked
// off screen at -500 until layout.
void COmakeScene::LoadItems() {
    m_ItemPlates.clear();
    m_ItemPlateNames.clear();
    ReadBonusItemIds(kItemFile, m_ItemIds);
    CGameApp* game = _Game();
    const CGlobalVariables* globals = game ? game->GetGlobalVariables() : nullptr;
    for (int i = 0; i < GetItemCount(); ++i) {
        const int id = m_ItemIds[static_cast<std::size_t>(i)];
        // An id outside the variables can never be obtained: it shows locked.
        const bool obtained = globals && id >= 0 && id < kGlobalCount && globals->Get(id) != 0;
        // An obtained plate is chosen by its position i in the list, not by its id.
        const std::string name = NamePlate(obtained ? i : kLockedPlate);
        auto plate = std::make_unique<CFrameWidget>();
        if (!name.empty() && plate->LoadImage(name, false)) plate->SetPosition(-500, -500);
        plate->SetAlpha(256);
        m_ItemPlateNames.push_back(name);
        m_ItemPlates.push_back(std::move(plate));
    }
}

// Appends rows without clearing, so Start clears m_LogRows first. Calling it twice would repeat
// the recorded-source rows, while new-item rows would not repeat because their flags are reset
// here.
void COmakeScene::BuildLog() {
    CGameApp* game = _Game();
    CGlobalVariables* globals = game ? game->GetGlobalVariables() : nullptr;
    const CGameState* state = game ? game->GetGameState() : nullptr;
    const auto addRow = [this](int source, int item) {
        auto row = std::make_unique<LogRow>();
        row->sourceNumber = source;
        row->item = item;
        if (row->source.LoadImage(SourcePlate(source), false)) row->source.SetPosition(-500, -500);
        if (row->name.LoadImage(NamePlate(item), false)) row->name.SetPosition(-500, -500);
        row->source.SetAlpha(256);
        row->name.SetAlpha(256);
        m_LogRows.push_back(std::move(row));
    };
    const int n = GetItemCount();
    // New items first; their flag is cleared so that the row comes only once.
    // Only items whose flag lies inside the variables have one.
    for (int i = 0; globals && i < n && kNewFlagBase + i < kGlobalCount; ++i)
        if (globals->Get(kNewFlagBase + i) != 0) {
            addRow(kNewItemSource, i);
            globals->Set(kNewFlagBase + i, 0);
        }
    // Then the recorded sources; the records stop where the state's value
    // table ends.
    for (int i = 0; state && i < n && i < kSourceRecords; ++i) {
        const int s = state->GetValue(kSourceValueBase + i);
        // A stored source is kept as source plus one so that 0 means none; kRoomSource is stored
        // as itself. For example, s = 3 gives source 2 and plate 009.
        if (s != 0) addRow(s == kRoomSource ? kRoomSource : s - 1, i);
    }
}

void COmakeScene::_BuildThumbs() {
    const int rows = static_cast<int>(m_LogRows.size());
    int w = 0, h = 0;
    m_LogThumb.LoadImage(kLogThumbImage, false);
    m_LogThumb.GetImageSize(w, h);
    // With more rows than fit, the thumb shrinks to 600 / rows pixels; for example, 20 rows give
    // 30. Otherwise it keeps its image height.
    m_LogThumbHeight = rows > kLogVisibleRows ? 600 / rows : h;
    m_LogThumb.SetAlpha(256);
    m_ItemThumb.LoadImage(kItemThumbImage, false);
    m_ItemThumb.GetImageSize(w, h);
    m_ItemThumbHeight = h;
    m_ItemThumb.SetAlpha(256);
}

void COmakeScene::_PlaceThumbs() {
    const int rows = static_cast<int>(m_LogRows.size());
    int w = 0, h = 0;
    m_LogThumb.GetImageSize(w, h);
    // 120 is the log track's height (132 to 252). With 20 rows and index 5, the thumb sits at 5 *
    // 120 / 20 + 132 = 162.
    const int logY = rows > 0 ? m_Log.index * 120 / rows + 132 : 132;
    m_LogThumb.SetPosition(kThumbX, logY);  // the whole picture as the source
    m_LogThumb.SetDestRect(kThumbX, logY, kThumbX + w, logY + m_LogThumbHeight);
    const int itemRows = _ItemRows();
    int itemY = 312;
    // 146 is the item track's height (312 to 458), and the last index itemRows - 6 gets one extra
    // pixel. With 10 rows and index 4, the thumb sits at 58 + 312 + 1 = 371.
    if (itemRows > 0) itemY = m_Items.index * 146 / itemRows + 312 + (m_Items.index == itemRows - 6 ? 1 : 0);
    m_ItemThumb.GetImageSize(w, h);
    m_ItemThumb.SetPosition(kThumbX, itemY);
    m_ItemThumb.SetDestRect(kThumbX, itemY, kThumbX + w, itemY + m_ItemThumbHeight);
}

void COmakeScene::_LayOutLog() {
    int r = 0;
    for (auto& row : m_LogRows) {
        // position is the list's pixel scroll offset, so each row moves up by it as the tween
        // advances.
        const int y = 124 - m_Log.position + kRowHeight * r++;
        if (row->source.GetImage()) row->source.SetPosition(64, y);
        if (row->name.GetImage()) row->name.SetPosition(294, y);
    }
}

void COmakeScene::_LayOutItems() {
    int i = 0;
    for (auto& plate : m_ItemPlates) {
        // Plates fill two columns at x 64 and 304, so plates 2k and 2k + 1 share a row.
        const int x = i % 2 == 0 ? 64 : 304;
        const int y = kRowHeight * (i / 2) - m_Items.position + 304;
        if (plate->GetImage()) plate->SetPosition(x, y);
        ++i;
    }
}

void COmakeScene::Start(CSurfaceBase*) {
    CGameApp* game = _Game();
    m_LogRows.clear();
    LoadItems();
    BuildLog();

    m_Background.LoadImage(Plate(0), false);
    m_Background.SetPosition(0, 0);
    m_Background.SetAlpha(256);
    m_Widget.AddChild(&m_Background);
    m_Title.LoadImage(Plate(1), false);
    m_Title.SetPosition(8, 0);
    m_Title.SetAlpha(256);
    m_Widget.AddChild(&m_Title);

    // Each character p / 2 has two pose parts, placed 36 pixels apart; character c starts at x 200
    // + 80 c.
    for (int p = 0; p < kPoseParts; ++p) {
        CCharacterPosePart& pose = m_Poses[static_cast<std::size_t>(p)];
        pose.LoadCharacterAnimations(p / 2);
        pose.GetPart().SetAnimation(0);
        pose.GetPart().SetSpeed(10);
        pose.SetPosition((p / 2) * 80 + (p % 2) * 36 + 200, 10);
        pose.SetAlpha(256);
        m_Widget.AddChild(&pose);
    }
    CRandom random;
    random.Seed(GetTickCount());
    // The five characters start at different points of their animation.
    for (int c = 0; c < 5; ++c) {
        const int steps = static_cast<int>(random.Next() & 1023);
        for (int i = 0; i < steps; ++i) {
            m_Poses[static_cast<std::size_t>(c * 2)].Update();
            m_Poses[static_cast<std::size_t>(c * 2 + 1)].Update();
        }
    }

    m_LogFrame.LoadImage(Plate(2), false);
    m_LogFrame.SetPosition(32, 96);
    m_LogFrame.SetAlpha(256);
    m_Widget.AddChild(&m_LogFrame);
    m_ItemFrame.LoadImage(Plate(104), false);
    m_ItemFrame.SetPosition(32, 276);
    m_ItemFrame.SetAlpha(256);
    m_Widget.AddChild(&m_ItemFrame);

    m_Back.Load(kBackImage, 1, 3, false);
    m_Back.SetPosition(572, 420);
    m_Back.SetAlpha(256);
    m_Back.SetListener(m_Listeners[kBack].get());
    m_Widget.AddChild(&m_Back);

    _BuildThumbs();
    m_Widget.AddChild(&m_LogThumb);
    m_Widget.AddChild(&m_ItemThumb);

    for (int b = 0; b < 4; ++b) {
        CButton& button = m_Scroll[static_cast<std::size_t>(b)];
        button.Load(kScrollButtons[b].image, 1, 3, false);
        button.SetPosition(kScrollButtons[b].x, kScrollButtons[b].y);
        button.SetAlpha(256);
        button.SetListener(m_Listeners[static_cast<std::size_t>(b + 1)].get());
        m_Widget.AddChild(&button);
    }
    ApplyButtonCells(m_Back);
    for (CButton& button : m_Scroll) ApplyButtonCells(button);

    for (auto& row : m_LogRows) {
        row->source.SetClipRect(kLogClip.left, kLogClip.top, kLogClip.right, kLogClip.bottom);
        row->name.SetClipRect(kLogClip.left, kLogClip.top, kLogClip.right, kLogClip.bottom);
        m_Widget.AddChild(&row->source);
        m_Widget.AddChild(&row->name);
    }
    for (auto& plate : m_ItemPlates) {
        plate->SetClipRect(kItemClip.left, kItemClip.top, kItemClip.right, kItemClip.bottom);
        m_Widget.AddChild(plate.get());
    }

    // Both lists start at the top before the first layout and thumb placement.
    m_Log = ListScroll{};
    m_Items = ListScroll{};
    _LayOutLog();
    _LayOutItems();
    _PlaceThumbs();

    // Draws a random character and picks a greeting line from how many log rows were built.
    const int character = static_cast<int>(random.Next() % 5);
    m_Greeting = GreetingVoice(character, static_cast<int>(m_LogRows.size()));
    if (game)
        if (CSoundManager* sound = game->GetSoundManager()) {
            sound->PlayFile(kGreetingChannel, m_Greeting);
            sound->PlayLevels(kGreetingChannel, false);
        }
}

// Clamps the index to 0 through rows - kLogVisibleRows, or to 0 when all rows fit. The thumb moves
// at once. The rows tween from their current position to index * kRowHeight over the given frames,
// using the down or up tween by direction. When the target equals the position, no tween starts.
void COmakeScene::ScrollLog(int index, int frames) {
    const int rows = static_cast<int>(m_LogRows.size());
    index = rows > kLogVisibleRows ? std::clamp(index, 0, rows - kLogVisibleRows) : 0;
    m_Log.index = index;
    const int target = index * kRowHeight;
    if (target != m_Log.position) {
        if (target > m_Log.position) {
            m_Log.down.Start(m_Log.position, target, static_cast<unsigned>(frames));
            m_Log.direction = 1;
        } else {
            m_Log.up.Start(m_Log.position, target, static_cast<unsigned>(frames));
            m_Log.direction = -1;
        }
    }
    _PlaceThumbs();
}

void COmakeScene::ScrollItems(int index, int frames) {
    const int rows = _ItemRows();
    index = rows > kItemVisibleRows ? std::clamp(index, 0, rows - kItemVisibleRows) : 0;
    m_Items.index = index;
    const int target = index * kRowHeight;
    if (target != m_Items.position) {
        if (target > m_Items.position) {
            m_Items.down.Start(m_Items.position, target, static_cast<unsigned>(frames));
            m_Items.direction = 1;
        } else {
            m_Items.up.Start(m_Items.position, target, static_cast<unsigned>(frames));
            m_Items.direction = -1;
        }
    }
    _PlaceThumbs();
}

// A press on back only plays a sound; leaving waits for _OnClickDone.
void COmakeScene::_OnPress(int button) {
    CGameApp* game = _Game();
    switch (button) {
        case kBack:
            if (game && game->GetSoundManager()) game->GetSoundManager()->PlayLevels(kBackPressChannel, false);
            break;
        case kLogUp: ScrollLog(m_Log.index - 1, 10); break;
        case kLogDown: ScrollLog(m_Log.index + 1, 10); break;
        case kItemsUp: ScrollItems(m_Items.index - 1, 10); break;
        case kItemsDown: ScrollItems(m_Items.index + 1, 10); break;
        default: break;
    }
}

void COmakeScene::_OnClickDone(int button) {
    if (button == kBack) {
        if (m_Host) m_Host->RequestGameScene(kGameSceneFlow);
        return;
    }
    // A pushed scroll button would stay down and take no further clicks.
    if (button >= kLogUp && button <= kItemsDown) m_Scroll[static_cast<std::size_t>(button - 1)].Unclick();
}

void COmakeScene::_OnHover(int button) {
    CGameApp* game = _Game();
    if (button == kBack && game && game->GetSoundManager())
        game->GetSoundManager()->PlayLevels(kBackHoverChannel, false);
}

// Button-1 state 1 either grabs the thumb or, on the track above or below it, pages by 5 rows;
// state 3 drags a grabbed thumb. For example, dragging the log thumb 30 pixels over 20 rows moves
// 30 * 20 / 120 = 5 rows from where the drag began. Wheel buttons 256 and 257 scroll by one row,
// but only while the pointer is inside the list's clip.
void COmakeScene::_HandleListMouse(bool log, int x, int y) {
    CGameApp* game = _Game();
    CInputBase* input = game ? game->GetInput() : nullptr;
    if (!input) return;
    ListScroll& scroll = log ? m_Log : m_Items;
    Drag& drag = log ? m_LogDrag : m_ItemDrag;
    const Track track = log ? kLogTrack : kItemTrack;
    CFrameWidget& thumb = log ? m_LogThumb : m_ItemThumb;
    const int rows = log ? static_cast<int>(m_LogRows.size()) : _ItemRows();
    const auto scrollTo = [&](int index, int frames) { log ? ScrollLog(index, frames) : ScrollItems(index, frames); };
    RECT t;
    thumb.GetDestRect(t);
    const int button = input->GetButton(1);
    if (button == 1) {
        // The left edge counts as on the thumb; the other three edges do not.
        const bool onThumb = t.left <= x && x < t.right && t.top < y && y < t.bottom;
        if (onThumb) {
            drag.dragging = true;
            drag.startY = y;
            drag.startIndex = scroll.index;
        } else {
            drag.dragging = false;
            if (551 < x && x < 564 && track.top < y && y < track.bottom) {
                if (y < t.top)
                    scrollTo(scroll.index - 5, 10);
                else if (y > t.bottom)
                    scrollTo(scroll.index + 5, 10);
            }
        }
    } else if (button == 3) {
        if (drag.dragging) scrollTo(drag.startIndex + (y - drag.startY) * rows / (log ? 120 : 146), 5);
    } else {
        drag.dragging = false;
        drag.startY = 0;
    }
    if (InsideClip(log ? kLogClip : kItemClip, x, y)) {
        const int forward = input->GetButton(256);
        const int backward = input->GetButton(257);
        if (forward == 1 || forward == 3)
            scrollTo(scroll.index - 1, 10);
        else if (backward == 1 || backward == 3)
            scrollTo(scroll.index + 1, 10);
    }
}

// Next writes the tween's value and reports when it has finished. The rows are laid out again on
// every frame of the move.
void COmakeScene::_StepTween(ListScroll& scroll, bool log) {
    if (scroll.direction == 0) return;
    int value = scroll.position;
    const bool done = scroll.direction > 0 ? scroll.down.Next(value) : scroll.up.Next(value);
    scroll.position = value;
    if (done) scroll.direction = 0;
    log ? _LayOutLog() : _LayOutItems();
}

void COmakeScene::Update(CSurfaceBase*) {
    CGameApp* game = _Game();
    CInputBase* input = game ? game->GetInput() : nullptr;
    // Button 2 state 1 leaves for the flow scene at once and skips the rest of the frame.
    if (input && input->GetButton(2) == 1) {
        if (m_Host) m_Host->RequestGameScene(kGameSceneFlow);
        return;
    }
    // Without a mouse position, -1 keeps every hit test off the widgets.
    int x = -1, y = -1;
    if (game && game->GetMousePosition()) game->GetMousePosition()->GetPosition(x, y);
    const bool pressed = input && input->GetButton(1) == 1;
    m_Back.HitTest(x, y, pressed);
    for (CButton& button : m_Scroll) button.HitTest(x, y, pressed);
    _HandleListMouse(true, x, y);
    _HandleListMouse(false, x, y);
    _StepTween(m_Log, true);
    _StepTween(m_Items, false);
    m_Widget.Update();
}

void COmakeScene::Draw(CSurfaceBase* target) { m_Widget.DrawDirty(target); }

// Reloads the thumb images, places them again and redraws every widget, whereas Draw redraws only
// the dirty parts.
void COmakeScene::Restore(CSurfaceBase* target) {
    _BuildThumbs();
    _PlaceThumbs();
    m_Widget.DrawAll(target);
}
