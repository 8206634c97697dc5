/*
 * Runs a five-button pick screen: Start builds the background, story window, comment picture, card
 * table and five buttons with their name pictures, all hidden above the screen. Update then drives
 * a three-step entrance in _RunEntrance: reveal, a drop on one shared tween, and a spread on one
 * tween per button. Update only hit-tests the buttons once m_Step reaches 3. Each button owns a
 * private listener that forwards press, click and hover back to the scene, which finds the button
 * by comparing listener pointers. The first finished click stores the button's index with
 * _SetValue(115, i), and m_Done blocks any second pick.
 */
#include "game/training_summary_scene.h"

#include "game/training_names.h"
#include "platform/wintypes.h"

namespace {

// Starting x of each button while they fall as a stack; button 4 sits leftmost.
constexpr int kStackX[5] = {32, 36, 40, 44, 28};
// Resting x after the spread: buttons 0 to 3 step right by 92 pixels each, while button 4 stays at
// 28.
constexpr int kRestX[5] = {120, 212, 304, 396, 28};
constexpr int kCommentX = 32, kCommentY = 136;

}  // namespace

// Passes itself to the scene on every event so the scene can tell which of the five buttons fired;
// a press goes to OnPress and a finished click to OnClick.
class CTrainingSummaryScene::CListener : public CButtonListener {
public:
    explicit CListener(CTrainingSummaryScene* scene) : m_Scene(scene) {}
    void OnClick() override { m_Scene->OnPress(this); }
    void OnClickDone() override { m_Scene->OnClick(this); }
    void OnHover() override { m_Scene->OnHover(this); }

private:
    CTrainingSummaryScene* m_Scene;
};

// Each button gets its own listener, owned through m_Listeners and freed in the destructor.
CTrainingSummaryScene::CTrainingSummaryScene() {
    for (int i = 0; i < kButtons; ++i) {
        m_Listeners[i] = new CListener(this);
        m_Buttons[i].SetListener(m_Listeners[i]);
    }
}

CTrainingSummaryScene::~CTrainingSummaryScene() {
    for (int i = 0; i < kButtons; ++i) {
        // The button is detached first so it no longer points at the listener being deleted.
        m_Buttons[i].SetListener(nullptr);
        delete m_Listeners[i];
    }
}

// Linear search over the five listeners; -1 means the listener belongs to no button here, and the
// handlers then do nothing.
int CTrainingSummaryScene::_Index(const CButtonListener* listener) const {
    for (int i = 0; i < kButtons; ++i)
        if (m_Listeners[i] == listener) return i;
    return -1;
}

void CTrainingSummaryScene::Start(CSurfaceBase*) {
    m_Background.LoadImage(training::kSummaryBackground, false);
    m_Background.SetPosition(0, 0);
    m_Root.AddChild(&m_Background);
    _AddStoryWindow(true);
    m_Comment.LoadImage(training::kCommentImages[0], true);
    m_Comment.SetPosition(kCommentX, kCommentY);
    m_Root.AddChild(&m_Comment);
    // Card 0 shows until a button is pointed at; OnHover then shows card i + 1.
    m_Card.Init(_State());
    m_Card.SetCard(0);
    m_Root.AddChild(&m_Card);
    for (int i = 0; i < kButtons; ++i) {
        CButton& b = m_Buttons[i];
        b.Load(training::kTraineeButtons[i], 1, 4, true);
        // Maps every button state to a row of the 1-by-4 sheet; the last two states reuse rows 2
        // and 3.
        constexpr int kRows[CButton::kStateCount] = {0, 1, 2, 3, 2, 3};
        for (int s = 0; s < CButton::kStateCount; ++s) b.SetStateCell(s, 0, kRows[s]);
        b.SetStateQuietly(CButton::kNormal);
        // Buttons start at y -128 with alpha 0, so nothing shows until step 0 of _RunEntrance
        // reveals them.
        b.SetPosition(kStackX[i], -128);
        b.SetAlpha(0);
        m_Root.AddChild(&b);
        m_Names[i].LoadImage(training::kNameImages[i], true);
        m_Names[i].SetAlpha(0);
        m_Root.AddChild(&m_Names[i]);
    }
    // Resetting the step here makes Update play the entrance from the start.
    m_Step = 0;
    m_Root.InvalidateAll();
}

// Name pictures sit 12 pixels right of their button, except name 4, which is pinned at x 40.
void CTrainingSummaryScene::_PlaceNames(int i, int x, int y) { m_Names[i].SetPosition(i == 4 ? 40 : x + 12, y); }

// Advances one step per Update. Step 0 reveals the pictures and starts the drop. Step 1 moves all
// buttons with the shared drop value. Step 2 spreads them sideways. Step 3 and above do nothing.
void CTrainingSummaryScene::_RunEntrance() {
    int value = 0;
    switch (m_Step) {
        case 0:
            // Drops from -128 to the resting y of 8 that step 2 uses.
            m_Drop.Start(-128, 8, 10);
            for (int i = 0; i < kButtons; ++i) {
                m_Buttons[i].SetAlpha(256);
                m_Names[i].SetAlpha(256);
            }
            m_Step = 1;
            break;
        case 1: {
            const bool done = m_Drop.Next(value);
            for (int i = 0; i < kButtons; ++i) {
                m_Buttons[i].SetPosition(kStackX[i], value);
                // Names ride 93 pixels below the buttons, matching the 101 used once the buttons
                // rest at 8.
                _PlaceNames(i, kStackX[i], value + 93);
            }
            if (done) {
                // When the drop ends, each button starts its own tween from its stack x to its
                // rest x.
                for (int i = 0; i < kButtons; ++i) m_Spread[i].Start(kStackX[i], kRestX[i], 10);
                m_Step = 2;
            }
            break;
        }
        case 2: {
            bool all = true;
            for (int i = 0; i < kButtons; ++i) {
                const bool done = m_Spread[i].Next(value);
                m_Buttons[i].SetPosition(value, 8);
                _PlaceNames(i, value, 101);
                // Next is called on every tween before done is combined, so all buttons keep
                // moving until the slowest finishes.
                all = all && done;
            }
            if (all) m_Step = 3;
            break;
        }
        default:
            break;
    }
}

void CTrainingSummaryScene::OnHover(const CButtonListener* listener) {
    const int i = _Index(listener);
    if (i < 0) return;
    _PlaySystem(41);
    // The comment number comes from the state: one outside the twelve
    // pictures keeps the picture shown.
    const int comment = _Value(110 + i);
    // With value 3, picture 3 is loaded and m_CommentShown becomes 3; any other value leaves
    // m_CommentShown at the last number loaded.
    if (comment >= 0 && comment < training::kComments) {
        m_Comment.LoadImage(training::kCommentImages[comment], true);
        m_CommentShown = comment;
    }
    // Position and alpha are set on every hover, whatever the value was.
    m_Comment.SetPosition(kCommentX, kCommentY);
    m_Comment.SetAlpha(256);
    m_Card.SetCard(i + 1);
}

void CTrainingSummaryScene::OnPress(const CButtonListener* listener) {
    if (_Index(listener) >= 0) _PlaySystem(42);
}

void CTrainingSummaryScene::OnClick(const CButtonListener* listener) {
    const int i = _Index(listener);
    // m_Done makes the first finished click the only one that counts.
    if (i < 0 || m_Done) return;
    m_Done = true;
    _SetValue(115, i);
    _ReturnToFlow();
}

void CTrainingSummaryScene::Update(CSurfaceBase*) {
    if (_InTransition()) return;
    // The strip from y 316 to the bottom of the screen is marked for redraw every frame.
    m_Root.AddDirtyRect(0, 316, kScreenWidth, kScreenHeight);
    const EStoryInput story = _StoryWindowInput(true, false);
    // When the story window reports done, nothing else runs this frame. On history the widgets
    // still update, but the buttons and the entrance wait.
    if (story == kStoryDone) return;
    m_Root.Update();
    if (story == kStoryHistory) return;
    // Buttons take input only after the entrance reached step 3 and before any pick.
    if (m_Step == 3 && !m_Done) {
        int x = -1, y = -1;
        _Cursor(x, y);
        const bool clicked = _Button(VK_LBUTTON) == 1;
        for (CButton& b : m_Buttons) b.HitTest(x, y, clicked);
    }
    // The entrance advances after hit testing, so the frame that reaches step 3 is first tested on
    // the next Update.
    _RunEntrance();
}
