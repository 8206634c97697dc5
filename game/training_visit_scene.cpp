/*
 * Shows one window per trainee over a white fill and waits for a pick. Start reads state values
 * per trainee to choose the window and highlight animations, a kind picture, a visited mark and a
 * status mode. It also builds a hidden second panel over each window. Each Update sets the frame
 * rate, hit-tests the none button, then swaps a window for its second panel while the cursor is
 * over it. After a pick, Update returns before the status pictures step. Status pictures either
 * hop through a four-leg tween cycle or breathe along a sine table.
 */
#include "game/training_visit_scene.h"

#include "game/training_names.h"
#include "game/training_scene.h"
#include "graphics/sin_table.h"
#include "platform/wintypes.h"

namespace {

// Phase added per frame to the 512-entry sine index; one breath takes just over 28 frames (512 /
// 18) before the phase wraps.
constexpr int kBreathStep = 18;

}  // namespace

// Sends both events of the none button to OnNone, with the bool telling hover from click.
class CTrainingVisitScene::CListener : public CButtonListener {
public:
    explicit CListener(CTrainingVisitScene* scene) : m_Scene(scene) {}
    void OnClick() override { m_Scene->OnNone(false); }
    void OnHover() override { m_Scene->OnNone(true); }

private:
    CTrainingVisitScene* m_Scene;
};

// The scene owns this listener; the destructor detaches it from m_None before deleting it.
CTrainingVisitScene::CTrainingVisitScene() : m_Listener(new CListener(this)) { m_None.SetListener(m_Listener); }

CTrainingVisitScene::~CTrainingVisitScene() {
    m_None.SetListener(nullptr);
    delete m_Listener;
}

void CTrainingVisitScene::Start(CSurfaceBase*) {
    // The sine table is filled here, before _StepBreathe reads g_sinTable512.
    CSinTable::Init();
    m_White.SetRect(0, 0, kScreenWidth, kScreenHeight);
    m_White.SetColor(RGB(255, 255, 255));
    m_Root.AddChild(&m_White);
    for (int t = 0; t < training::kTrainees; ++t) {
        const training::TraineeWindow& place = training::kWindows[t];
        // A nonzero value 194 + t selects animation 3 for the window and 4 for the highlight,
        // instead of 1 and 2.
        const bool second = _Value(194 + t) != 0;
        m_Windows[t].Load(t, second ? 3 : 1, true);
        m_Windows[t].animation.SetPlayMode(2);
        m_Root.AddChild(&m_Windows[t].panel);

        // The second panel sits exactly over the window at alpha 0; _Highlight swaps the two by
        // alpha.
        CTrainingPanel& panel = m_Second[t];
        panel.SetFrameImage(place.secondFrame);
        panel.SetPosition(place.x, place.y);
        // The highlighted window shows its own picture under the animation.
        m_SecondFrame[t].LoadImage(place.secondFrame, false);
        m_SecondFrame[t].SetPosition(0, 0);
        panel.AddChild(&m_SecondFrame[t]);
        m_SecondAnim[t].LoadDefinition(TraineeAnimationName(t, second ? 4 : 2));
        m_SecondAnim[t].SetSpeed(1);
        // Animation coordinates become panel-relative by subtracting the window's screen position.
        m_SecondAnim[t].SetPosition(place.secondAnimX - place.x, place.secondAnimY - place.y);
        panel.AddChild(&m_SecondAnim[t]);
        panel.SetAlpha(0);
        m_Root.AddChild(&panel);

        m_Status[t][0].LoadImage(training::kStatusHop, true);
        m_Status[t][1].LoadImage(training::kStatusBreathe, true);
        // Both status pictures share one spot and start hidden; only the one for the chosen mode
        // is shown below.
        for (CFrameWidget& s : m_Status[t]) {
            s.SetPosition(place.statusX, place.statusY);
            s.SetAlpha(0);
            m_Root.AddChild(&s);
        }
        // The kind comes from the state: only kinds 0..8 have a picture.
        const int kind = _Value(140 + t);
        // The panel size places the kind picture at the bottom-left and the mark at the top-right,
        // each 8 pixels in. For example, height 200 and kind height 40 put the kind at place.y +
        // 152.
        int w = 0, h = 0;
        panel.GetSize(w, h);
        // The kind picture joins the tree only when the kind is in range and its file loads.
        if (kind >= 0 && kind < training::kKinds && m_Kind[t].LoadImage(training::kKindImages[kind], true)) {
            int kw = 0, kh = 0;
            m_Kind[t].GetImageSize(kw, kh);
            m_Kind[t].SetPosition(place.x + 8, place.y + h - kh - 8);
            m_Root.AddChild(&m_Kind[t]);
        }
        if (_Value(149 + t) != 0 && m_Mark[t].LoadImage(training::kVisitedMark, true)) {
            int mw = 0, mh = 0;
            m_Mark[t].GetImageSize(mw, mh);
            m_Mark[t].SetPosition(place.x + w - mw - 8, place.y + 8);
            m_Root.AddChild(&m_Mark[t]);
        }
        // Checks in this order: a visited trainee gets no status; otherwise a nonzero 153 + t or
        // 194 + t gives hop; anything else breathes.
        if (_Value(149 + t) != 0)
            m_Mode[t] = kStatusNone;
        else if (_Value(153 + t) != 0 || _Value(194 + t) != 0)
            m_Mode[t] = kStatusHop;
        else
            m_Mode[t] = kStatusBreathe;
        // Modes 1 and 2 map to status pictures 0 and 1.
        if (m_Mode[t] != kStatusNone) m_Status[t][m_Mode[t] - 1].SetAlpha(256);
        // Every window starts leg 0, rising from 0 to 20, even when it never hops.
        m_HopTween[t].Start(0, 20, 8);
    }
    m_None.Load(training::kNoneButton, 1, 3, true);
    // Rows of the 1-by-3 sheet; states past the first three fall back to rows 0 and 2.
    constexpr int kRows[CButton::kStateCount] = {0, 1, 2, 0, 2, 0};
    for (int s = 0; s < CButton::kStateCount; ++s) m_None.SetStateCell(s, 0, kRows[s]);
    m_None.SetStateQuietly(CButton::kNormal);
    m_None.SetPosition(256, 452);
    m_Root.AddChild(&m_None);
    m_Root.InvalidateAll();
    _ResetLimiter();
}

// Restores the normal frame rate that Update may have raised.
void CTrainingVisitScene::End(CSurfaceBase*) { _SetFps(kNormalFps); }

void CTrainingVisitScene::OnNone(bool hover) {
    if (hover) {
        _PlaySystem(41);
        return;
    }
    // Hover plays its sound even after a pick; only the click is guarded by m_Done.
    if (m_Done) return;
    m_Done = true;
    _PlaySystem(43);
    _SetValue(157, 4);
    _ReturnToFlow();
}

// Returns early when nothing changes, so calling it every frame only touches alpha and play mode
// on a change.
void CTrainingVisitScene::_Highlight(int t, bool on) {
    if (m_Highlighted[t] == on) return;
    m_Highlighted[t] = on;
    // While highlighted, the plain window is hidden and the second panel and its animation are
    // shown; the animation plays only then.
    m_Windows[t].panel.SetAlpha(on ? 0 : 256);
    m_Second[t].SetAlpha(on ? 256 : 0);
    m_SecondAnim[t].SetAlpha(on ? 256 : 0);
    m_SecondAnim[t].SetPlayMode(on ? 2 : 0);
}

void CTrainingVisitScene::_StepHop(int t) {
    // Each row holds the start, end and third Start argument of a leg; leg 0 matches what Start
    // set, and after leg 3 the cycle wraps to 0.
    static constexpr int kLegs[4][3] = {{0, 20, 8}, {20, 0, 10}, {0, 10, 6}, {10, 0, 4}};
    CFrameWidget& image = m_Status[t][0];
    const training::TraineeWindow& place = training::kWindows[t];
    int value = 0;
    const bool done = m_HopTween[t].Next(value);
    int w = 0, h = 0;
    image.GetImageSize(w, h);
    // Legs 0 and 1 lift the picture by value. Legs 2 and 3 widen it by value on each side and push
    // its top down by value. With value 10, a 40-wide picture is drawn 60 wide and 10 shorter.
    if (m_HopLeg[t] < 2) {
        image.SetPosition(place.statusX, place.statusY - value);
    } else {
        image.SetDestRect(place.statusX - value, place.statusY + value, place.statusX + w + value, place.statusY + h);
    }
    if (done) {
        m_HopLeg[t] = (m_HopLeg[t] + 1) % 4;
        const int* leg = kLegs[m_HopLeg[t]];
        m_HopTween[t].Start(leg[0], leg[1], static_cast<unsigned>(leg[2]));
    }
}

void CTrainingVisitScene::_StepBreathe(int t) {
    CFrameWidget& image = m_Status[t][1];
    const training::TraineeWindow& place = training::kWindows[t];
    // Wrapping keeps the index within 0 to 511.
    m_Breath[t] = (m_Breath[t] + kBreathStep) % 512;
    const double s = g_sinTable512[m_Breath[t]];
    // With s = 0.5, dx is 3 and dy is 2, so the picture is drawn 6 wider and 4 shorter; a negative
    // s narrows and heightens it instead.
    const int dx = static_cast<int>(6 * s), dy = static_cast<int>(4 * s);
    int w = 0, h = 0;
    image.GetImageSize(w, h);
    image.SetDestRect(place.statusX - dx, place.statusY + dy, place.statusX + w + dx, place.statusY + h - dy);
}

void CTrainingVisitScene::Update(CSurfaceBase*) {
    const bool moving = _InTransition();
    _SetFps(IsTrainingFastHold(8, _Button(VK_LBUTTON), _Button(VK_RBUTTON), _Button(VK_CONTROL), moving) ? kFastFps
                                                                                                         : kNormalFps);
    int x = -1, y = -1;
    _Cursor(x, y);
    // No press registers during a transition, for the none button or for the windows.
    const bool pressed = !moving && _Button(VK_LBUTTON) == 1;
    m_None.HitTest(x, y, pressed);
    // Widgets keep updating after a pick, while the highlight and status steps below stop.
    m_Root.Update();
    if (m_Done) return;
    // While the cursor is over the none button no window highlights, so where they overlap the
    // button wins.
    const bool overNone = m_None.IsMouseOver();
    for (int t = 0; t < training::kTrainees; ++t) {
        const RECT r = m_Second[t].GetRect();
        // The comparisons are strict, so a cursor exactly on an edge, or at -1, counts as outside.
        const bool inside = !overNone && r.left < x && x < r.right && r.top < y && y < r.bottom;
        const bool open = _Value(149 + t) == 0;
        _Highlight(t, inside && open);
        if (inside && open && pressed) {
            m_Done = true;
            _PlaySystem(42);
            _SetValue(157, t);
            // Setting 149 + t here means the next Start gives her the mark and no status, and she
            // can no longer be highlighted.
            _SetValue(149 + t, 1);
            _ReturnToFlow();
            return;
        }
    }
    // Status pictures step only when no pick was made this frame.
    for (int t = 0; t < training::kTrainees; ++t) {
        if (m_Mode[t] == kStatusHop) _StepHop(t);
        if (m_Mode[t] == kStatusBreathe) _StepBreathe(t);
    }
}
