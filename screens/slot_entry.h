// The three-by-three thumbnail grid of the gallery pages: nine places, each
// empty, locked (a closed frame) or showing an entry (a clickable frame over a
// thumbnail), with an optional "count/total" counter under each place. The
// page tells it what to show, forwards the pointer every frame and hears of a
// clicked entry through its listener.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "graphics/sprite.h"
#include "graphics/widget.h"

class CGameApp;

// The page's side: told the place (0..8) of a clicked entry.
class CSlotEntryListener {
public:
    virtual ~CSlotEntryListener() = default;
    virtual void OnEntryClick(int place) = 0;
};

inline constexpr int kSlotEntryPlaces = 9;
inline constexpr const char* kSlotLockedFrames[2] = {"obj\\e_000_006.bmp", "obj\\e_000_007.bmp"};
inline constexpr const char* kSlotEntryButtons[2] = {"obj\\e_000_008.bmp", "obj\\e_000_009.bmp"};
inline constexpr const char* kSlotSeparator = "obj\\d_003_012.bmp";
// "obj\d_003_000.bmp" .. "obj\d_003_009.bmp", one column by four rows.
std::string SlotDigitPicture(int digit);

class CSlotEntry : public CDisplayPart {
public:
    CSlotEntry();
    ~CSlotEntry() override;
    CSlotEntry(const CSlotEntry&) = delete;
    CSlotEntry& operator=(const CSlotEntry&) = delete;

    void Update() override { m_Widget.Update(); }
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override {
        m_Widget.Draw(target, left, top, right, bottom);
    }
    void DrawAll(CSurfaceBase* target) override { m_Widget.DrawAll(target); }
    int GetDirtyRectCount() override { return m_Widget.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Widget.GetDirtyRect(rect, index); }
    void SetClipRect(int left, int top, int right, int bottom) override {
        m_Widget.SetClipRect(left, top, right, bottom);
    }
    void SetPosition(int x, int y) override { m_Widget.SetPosition(x, y); }
    void SetAlpha(int alpha) override { m_Widget.SetAlpha(alpha); }
    void GetClipRect(RECT& rect) override { m_Widget.GetClipRect(rect); }
    void GetPosition(int& x, int& y) override { m_Widget.GetPosition(x, y); }
    int GetAlpha() override { return m_Widget.GetAlpha(); }

    void SetGame(CGameApp* game) { m_Game = game; }
    void SetListener(CSlotEntryListener* listener) { m_Listener = listener; }

    // Every place empty and inert.
    void Reset();
    void ShowLocked(int place);
    void ShowEntry(int place, const std::string& thumbnail);
    void HideCounter(int place);
    // "count/total" under the place; only the last two digits of each show.
    void SetCounter(int place, int count, int total);
    void HitTest(int x, int y, bool clicked);

    // The place's top-left corner.
    static void GetPlacePosition(int place, int& x, int& y);
    bool IsActive(int place) const { return _Valid(place) && m_Active[static_cast<std::size_t>(place)]; }
    bool IsLocked(int place);
    CStateButton& GetButton(int place) { return m_Buttons[static_cast<std::size_t>(place)]; }
    CSprite& GetDigit(int index) { return m_Digits[static_cast<std::size_t>(index)]; }

    // The entry listeners' reports.
    void OnButtonClick(int place);
    void OnButtonClickDone(int place);
    void OnButtonHover(int place);

private:
    static bool _Valid(int place) { return place >= 0 && place < kSlotEntryPlaces; }

    CGameApp* m_Game = nullptr;
    CWidget m_Widget;
    std::array<CFrameWidget, kSlotEntryPlaces> m_LockedFrames;
    std::array<CFrameWidget, kSlotEntryPlaces> m_Thumbs;
    std::array<CStateButton, kSlotEntryPlaces> m_Buttons;
    std::array<std::unique_ptr<CButtonListener>, kSlotEntryPlaces> m_EntryListeners;
    CSlotEntryListener* m_Listener = nullptr;
    std::array<CSprite, kSlotEntryPlaces * 5> m_Digits;
    std::array<bool, kSlotEntryPlaces> m_Active{};
};
