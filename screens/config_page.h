// The four option panels of the options page: display and behaviour, text,
// sound (volume sliders, test sounds, voices per speaker) and system voice.
// Each shows pictures, buttons and sliders bound to values of the options'
// working copy, and shows that copy again on Restore.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "graphics/button.h"
#include "graphics/frame_widget.h"

class CConfigScene;
class CGameApp;
class CSurfaceBase;
class CSystemConfig;

// A picture without function.
struct ConfigFrameDef {
    const char* picture;
    int x, y;
    bool voiceOnly;  // loaded only with the system-voice data
};
// A button: a click sets option value `option` to `value` (toggles: to 1 / 0).
struct ConfigButtonDef {
    const char* picture;
    int x, y;
    int option;
    int value;
    bool voiceOnly;
};
struct ConfigSliderDef {
    int option;
    int x, y;       // the bar
    int knobY;
};

inline constexpr int kConfigPanelCount = 4;
// The frames and buttons of panel kind 0..3, as the page places them (empty
// for any other kind).
std::span<const ConfigFrameDef> ConfigPanelFrames(int kind);
std::span<const ConfigButtonDef> ConfigPanelButtons(int kind);
inline constexpr const char* kConfigSliderBar = "obj\\g_000_046.bmp";
inline constexpr const char* kConfigSliderKnob = "obj\\g_000_047.bmp";
// Global variables that unlock heroine k's system voice: 979 + 16 (k - 1).
inline constexpr int kVoiceHeroineUnlock = 979;
inline constexpr int kVoiceSwitchUnlocks[5] = {1059, 1064, 1069, 1070, 1079};

// The slider's value at pointer x over a bar at bx: 0..100 in steps of 5, or -1
// when x is off the bar's 21 steps.
int ConfigSliderValue(int x, int bx, int width);
// The knob's x for a value (clamped to 0..100) over a bar whose knob offset is offset.
int ConfigKnobX(int offset, int value);

class CConfigPage {
public:
    CConfigPage(CConfigScene* owner, int kind);
    ~CConfigPage();
    CConfigPage(const CConfigPage&) = delete;
    CConfigPage& operator=(const CConfigPage&) = delete;

    int GetKind() const { return m_Kind; }
    void Start(CSurfaceBase* target);
    void Update(CSurfaceBase* target);
    void Draw(CSurfaceBase*) {}
    // Shows the working copy (and on the sound panel applies its volumes).
    void Restore(CSurfaceBase* target);
    void End(CSurfaceBase* target);

    void OnButtonClick(int index);
    void OnButtonClickDone(int index);
    void OnButtonHover(int index);

    int GetButtonCount() const { return static_cast<int>(m_Buttons.size()); }
    CButton& GetButton(int index) { return *m_Buttons[static_cast<std::size_t>(index)]; }
    int GetSliderCount() const { return static_cast<int>(m_Sliders.size()); }
    CFrameWidget& GetKnob(int index) { return *m_Knobs[static_cast<std::size_t>(index)]; }

private:
    CGameApp* _Game() const;
    CSystemConfig* _Config() const;
    void _Set(int option, int value);
    int _Get(int option) const;
    void _Sound(int channel);
    void _ShowGroup(int option, int value);
    // The colour depth window mode runs at (the desktop's); 0 when unknown.
    int _WindowDepth() const;
    void _RestoreVoicePanel();
    void _PlayTestSound(int button);

    CConfigScene* m_Owner;
    int m_Kind;
    bool m_Added = false;
    std::vector<ConfigFrameDef> m_FrameDefs;
    std::vector<ConfigButtonDef> m_ButtonDefs;
    std::vector<ConfigSliderDef> m_Sliders;
    std::vector<std::unique_ptr<CFrameWidget>> m_Frames;
    std::vector<std::unique_ptr<CFrameWidget>> m_Bars;
    std::vector<std::unique_ptr<CFrameWidget>> m_Knobs;
    std::vector<std::unique_ptr<CButton>> m_Buttons;
    std::vector<std::unique_ptr<CButtonListener>> m_Listeners;
};
