// The three-by-three thumbnail grid of the gallery pages: nine places, each
// empty, locked (a closed frame) or showing an entry (a clickable frame over
// its thumbnail), with an optional count / total counter under each. The page
// owns the grid, tells it what to show, passes it the pointer every tick and
// hears of clicked places through its listener.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "graphics/sprite.h"
#include "graphics/widget.h"

class CGameApp;

// What the page implements to hear of a clicked place (0 to 8).
class CSlotEntryListener {
public:
    virtual ~CSlotEntryListener() = default;
    virtual void OnEntry(int place) = 0;
};

class CSlotEntry : public CDisplayPart {
public:
    static constexpr int kPlaces = 9;
    static constexpr int kDigitsPerPlace = 5;
    static constexpr int kColumnX[3] = {4, 182, 360};
    static constexpr int kRowY[3] = {84, 216, 348};
    static constexpr int kHoverChannel = 41;
    static constexpr int kPressChannel = 42;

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

    // The game (sounds, input) and the page's listener (not owned); either may be null.
    void SetGame(CGameApp* game) { m_Game = game; }
    void SetListener(CSlotEntryListener* listener) { m_Listener = listener; }

    // Every place empty, nothing drawn, nothing clickable.
    void Reset();
    void ShowLocked(int place);
    // Shows the place's frame button over the thumbnail (a picture that does
    // not load leaves the thumbnail empty; the button still works).
    void ShowEntry(int place, const std::string& thumbnail);
    void HideCounter(int place);
    // "count/total" under the place, two digits at most each.
    void SetCounter(int place, int count, int total);
    // The pointer, for every active place's button.
    void HitTest(int x, int y, bool clicked);

    bool IsActive(int place) const { return _Valid(place) && m_Active[static_cast<std::size_t>(place)]; }
    CStateButton& GetButton(int place) { return m_Buttons[static_cast<std::size_t>(place)]; }
    CFrameWidget& GetThumbnail(int place) { return m_Thumbs[static_cast<std::size_t>(place)]; }
    CFrameWidget& GetLockedFrame(int place) { return m_LockedFrames[static_cast<std::size_t>(place)]; }
    CSprite& GetDigit(int index) { return m_Digits[static_cast<std::size_t>(index)]; }
    static void GetPlacePosition(int place, int& x, int& y);

    // Entry listeners' reports for place.
    void OnPress(int place);
    void OnClickDone(int place);
    void OnHover(int place);

private:
    class CPlaceListener;
    static bool _Valid(int place) { return place >= 0 && place < kPlaces; }
    void _Init();
    void _Play(int channel);

    CGameApp* m_Game = nullptr;
    CWidget m_Widget;
    std::array<CFrameWidget, kPlaces> m_LockedFrames;
    std::array<CFrameWidget, kPlaces> m_Thumbs;
    std::array<CStateButton, kPlaces> m_Buttons;
    std::array<std::unique_ptr<CPlaceListener>, kPlaces> m_EntryListeners;
    CSlotEntryListener* m_Listener = nullptr;
    std::array<CSprite, kPlaces * kDigitsPerPlace> m_Digits;
    std::array<bool, kPlaces> m_Active{};
};
