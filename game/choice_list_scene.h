// In-game scene 5: up to five choice pictures over the dimmed story screen.
// The flow leaves the entries in text slots 30..34 (a picture name each, an
// empty slot is no entry) and their count in value 119; the scene writes the
// index of the entry picked into value 120 and goes back to the flow. With no
// entry, or a single one, it decides at once and shows nothing. While the list
// is up the story's music, voices and effects play at two thirds.
#pragma once

#include <array>

#include "game/training_base.h"
#include "graphics/button.h"
#include "graphics/frame_widget.h"

class CChoiceListScene : public CTrainingSceneBase {
public:
    static constexpr int kMaxEntries = 5;
    static constexpr int kFirstSlot = 30;
    static constexpr int kCountValue = 119;
    static constexpr int kResultValue = 120;
    static constexpr const char* kPanel = "obj\\x_000_000.bmp";
    static constexpr int kRowX = 168;
    static constexpr int kFirstRowY = 136;
    static constexpr int kRowStep = 32;
    static constexpr int kLowerMs = 300;
    static constexpr int kRaiseMs = 400;

    CChoiceListScene();
    ~CChoiceListScene() override;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void Draw(CSurfaceBase* target) override;
    void Restore(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    // A click on the button of entry k.
    void OnChoice(int entry);

    // Stored story-channel volumes: the low 15 bits are a percent, the bits
    // above are flags that stay as they are.
    static int LoweredVolume(int stored);
    static int RaisedVolume(int stored);
    // The save-state value holding the stored volume of a story channel (0-9,
    // 11-20, 21-30); -1 for other channels.
    static int StoredVolumeIndex(int channel);

    bool IsDecided() const { return m_Decided; }
    int GetCount() const { return m_Count; }
    CButton& GetButton(int entry) { return m_Buttons[static_cast<std::size_t>(entry)]; }
    bool IsEntryShown(int entry) const { return m_Shown[static_cast<std::size_t>(entry)]; }

private:
    class CListener;

    void _BuildBackground();
    // Draws the story screen under the list into surface.
    void _CaptureStory(CSurfaceBase* surface);
    // Scales every stored story-channel volume and fades the channels to it.
    void _FadeChannels(bool lower);

    CFrameWidget m_Background;
    CFrameWidget m_Panel;
    std::array<CButton, kMaxEntries> m_Buttons;
    std::array<CListener*, kMaxEntries> m_Listeners{};
    std::array<bool, kMaxEntries> m_Shown{};
    bool m_Decided = false;
    int m_Count = 0;
    bool m_Lowered = false;
    bool m_Picked = false;
};
