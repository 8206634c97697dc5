// In-game scene 3: the calendar of the month with a stamp on every day already
// past and the number of days left, shown between two days of the schedule.
// It goes back to the flow on a click, on Ctrl, or after 200 frames.
#pragma once

#include "game/training_base.h"
#include "graphics/frame_widget.h"

class CDayCountScene : public CTrainingSceneBase {
public:
    static constexpr int kDayValue = 220;
    static constexpr int kFirstDay = 1;
    static constexpr int kLastDay = 30;
    static constexpr int kShowFrames = 200;

    // The top-left corner of the stamp of past day i (0 for the month's first
    // day): the first day stands in the sixth column of a 7-column grid.
    static int StampX(int i) { return 8 + 32 * ((i + 5) % 7); }
    static int StampY(int i) { return 138 + 32 * ((i + 5) / 7); }

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void Restore(CSurfaceBase* target) override;
    void End(CSurfaceBase*) override {}

    // The day shown (0 when the day was out of range and nothing is shown).
    int GetDay() const { return m_Day; }
    int GetFrameCount() const { return m_Frames; }

private:
    void _StampCalendar();
    // Ctrl, or the adventure scene's skip mode.
    bool _IsSkipping();
    void _Leave();

    CFrameWidget m_Background;
    CFrameWidget m_Title;
    CFrameWidget m_Calendar;
    CFrameWidget m_Footer;
    CFrameWidget m_Tens;
    CFrameWidget m_Units;
    CFrameWidget m_Label;
    int m_Frames = 0;
    int m_Day = 0;
    bool m_Left = false;
};

// The pictures of the day count.
namespace day_count {
inline constexpr const char* kBackground = "obj\\i_000_000.bmp";
inline constexpr const char* kTitle = "obj\\i_000_001.bmp";
inline constexpr const char* kCalendar = "obj\\i_000_002.bmp";
inline constexpr const char* kStamp = "obj\\i_000_003.bmp";
inline constexpr const char* kFooter = "obj\\i_000_004.bmp";
// Digits 0..9 are "obj\i_001_000.bmp" .. "obj\i_001_009.bmp".
inline constexpr const char* kDigitPattern = "obj\\i_001_%03d.bmp";
inline constexpr const char* kLabel = "obj\\i_001_010.bmp";
}  // namespace day_count
