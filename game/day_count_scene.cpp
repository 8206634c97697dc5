/*
 * Shows the day count. Start reads the day from a save-state value and leaves at once when it
 * falls outside 1..30. Otherwise it lays out the pictures, stamps each past day on the calendar
 * and shows the days left as two digits. Update counts frames and leaves on a click, on the skip
 * test or after kShowFrames. Restore stamps the calendar again before the base redraw, and m_Left
 * makes _Leave run only once.
 */
#include "game/day_count_scene.h"

#include <cstdio>
#include <string>

#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "graphics/surface.h"

namespace {

std::string DigitName(int digit) {
    char name[32];
    // The pattern's digit field fits easily in 32 characters.
    std::snprintf(name, sizeof name, day_count::kDigitPattern, digit);
    return name;
}

// Loads the picture, places it at full alpha and adds it to the root.
void Place(CWidget& root, CFrameWidget& part, const std::string& name, bool colorKey, int x, int y) {
    part.LoadImage(name, colorKey);
    part.SetPosition(x, y);
    part.SetAlpha(256);
    root.AddChild(&part);
}

}  // namespace

void CDayCountScene::Start(CSurfaceBase*) {
    const int day = _Value(kDayValue);
    if (day < kFirstDay || day > kLastDay) {
        _Leave();
        return;
    }
    m_Day = day;
    Place(m_Root, m_Background, day_count::kBackground, false, 0, 0);
    Place(m_Root, m_Title, day_count::kTitle, true, 296, 8);
    m_Calendar.LoadImage(day_count::kCalendar, true);
    m_Calendar.SetPosition(16, 8);
    m_Calendar.SetAlpha(256);
    // The stamps go onto the calendar image before the part joins the tree.
    _StampCalendar();
    m_Root.AddChild(&m_Calendar);
    Place(m_Root, m_Footer, day_count::kFooter, true, 8, 416);

    // Day 30 leaves 1, shown as 0 and 1; day 1 leaves 30, shown as 3 and 0.
    const int left = 31 - day;
    Place(m_Root, m_Tens, DigitName((left / 10) % 10), true, 226, 420);
    Place(m_Root, m_Units, DigitName(left % 10), true, 250, 420);
    Place(m_Root, m_Label, day_count::kLabel, true, 279, 436);
}

void CDayCountScene::_StampCalendar() {
    CSurfaceBase* calendar = m_Calendar.GetImage();
    if (!calendar || m_Day < kFirstDay) return;
    CSurface stamp;
    if (!stamp.Load(day_count::kStamp, true, true, 0)) return;
    // Stamps days 1 to day-1, so day 1 stamps none; for day 9, i=0 lands at (168, 138) and i=2
    // wraps to (8, 170).
    for (int i = 0; i <= m_Day - 2; ++i) calendar->Blt(&stamp, StampX(i), StampY(i));
}

void CDayCountScene::Update(CSurfaceBase*) {
    m_Root.Update();
    // Frames are still counted after leaving.
    ++m_Frames;
    if (m_Left) return;
    if (_Button(1) == 1 || _Button(2) == 1) {
        _Leave();
        return;
    }
    // The story's skip test (Ctrl, or the skip mode) skips it too, but not
    // while a transition runs.
    if (!_InTransition() && _IsSkipping()) {
        _Leave();
        return;
    }
    if (m_Frames >= kShowFrames) _Leave();
}

void CDayCountScene::Restore(CSurfaceBase* target) {
    // A lost calendar surface comes back blank: stamp it again.
    _StampCalendar();
    CTrainingSceneBase::Restore(target);
}

bool CDayCountScene::_IsSkipping() {
    // When the story scene exists, its skip state decides; otherwise Ctrl, button 17, counts when
    // its value is 1 or 3.
    if (CAdvScene* story = m_Host ? m_Host->GetAdvScene() : nullptr) return story->IsSkipping();
    const int ctrl = _Button(17);
    return ctrl == 1 || ctrl == 3;
}

void CDayCountScene::_Leave() {
    m_Left = true;
    _ReturnToFlow();
}
