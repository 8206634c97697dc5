/*
 * Builds and runs one of four option panels, chosen by kind 0..3 from fixed tables of pictures,
 * buttons and volume sliders. The constructor copies its kind's tables and makes one widget per
 * entry, plus one listener per button, and Start loads the pictures and adds everything to the
 * owner's root widget; End takes it all out again. Every button and slider writes a value into the
 * options' working copy through _Set. Restore then reads that copy back to decide which buttons
 * are on and where the knobs sit. Start, the click handlers and slider drags all end in Restore,
 * so the display follows the working copy after each change.
 */
#include "screens/config_page.h"

#include <algorithm>

#include "engine/global_variables.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "game/game_app_main.h"
#include "game/system_config.h"
#include "graphics/screen.h"
#include "screens/mode_menu.h"
#include "screens/options_page.h"

namespace {

// Sound-manager channels: the first three are the interface sounds played through _Sound, and the
// three test channels are the ones End halts and stops when the sound panel closes.
constexpr int kHoverChannel = 41;
constexpr int kClickChannel = 42;
constexpr int kCancelChannel = 43;
constexpr int kTestMusicChannel = 31;
constexpr int kTestVoiceChannel = 37;
constexpr int kTestEffectChannel = 46;
constexpr int kNoOption = -1;

// Each panel has a table of pictures, one of buttons and, for panels 0 and 2, one of sliders; a
// button's position in its table is the index that Restore and the click handlers use to name it,
// so reordering entries changes behaviour.
constexpr ConfigFrameDef kPanel0Frames[] = {
    {"obj\\g_000_007.bmp", 8, 96, false},   {"obj\\g_000_008.bmp", 8, 168, false},
    {"obj\\g_000_009.bmp", 8, 240, false},  {"obj\\g_000_018.bmp", 8, 312, false},
    {"obj\\g_000_019.bmp", 8, 384, false},  {"obj\\g_003_000.bmp", 300, 240, true},
    {"obj\\g_000_022.bmp", 16, 130, false}, {"obj\\g_000_023.bmp", 16, 202, false},
    {"obj\\g_000_024.bmp", 16, 274, false}, {"obj\\g_000_024.bmp", 16, 346, false},
    {"obj\\g_000_020.bmp", 16, 418, false}, {"obj\\g_000_024.bmp", 308, 274, true},
};
// Buttons 0..4 all write option 0: button 1 writes 0 and the others write 16, 24 or 32. Restore
// sets these five itself instead of going through _ShowGroup, because in window mode the depth
// shown comes from the desktop.
constexpr ConfigButtonDef kPanel0Buttons[] = {
    {"obj\\g_000_034.bmp", 32, 130, 0, 32, false},  {"obj\\g_000_035.bmp", 176, 130, 0, 0, false},
    {"obj\\g_000_036.bmp", 32, 202, 0, 16, false},  {"obj\\g_000_037.bmp", 176, 202, 0, 24, false},
    {"obj\\g_000_038.bmp", 312, 202, 0, 32, false}, {"obj\\g_000_039.bmp", 32, 274, 1, 1, false},
    {"obj\\g_000_040.bmp", 128, 274, 1, 0, false},  {"obj\\g_000_039.bmp", 32, 346, 17, 1, false},
    {"obj\\g_000_040.bmp", 128, 346, 17, 0, false}, {"obj\\g_003_001.bmp", 324, 274, 49, 0, true},
    {"obj\\g_003_002.bmp", 420, 274, 49, 1, true},
};
constexpr ConfigSliderDef kPanel0Sliders[] = {{19, 32, 418, 438}};

constexpr ConfigFrameDef kPanel1Frames[] = {
    {"obj\\g_000_010.bmp", 8, 96, false},   {"obj\\g_000_011.bmp", 8, 176, false},
    {"obj\\g_000_012.bmp", 8, 256, false},  {"obj\\g_000_013.bmp", 8, 336, false},
    {"obj\\g_000_025.bmp", 16, 130, false}, {"obj\\g_000_026.bmp", 16, 210, false},
    {"obj\\g_000_027.bmp", 16, 290, false}, {"obj\\g_000_025.bmp", 16, 370, false},
};
constexpr ConfigButtonDef kPanel1Buttons[] = {
    {"obj\\g_000_041.bmp", 32, 130, 2, 2, false},  {"obj\\g_000_042.bmp", 128, 130, 2, 1, false},
    {"obj\\g_000_043.bmp", 224, 130, 2, 0, false}, {"obj\\g_000_044.bmp", 32, 210, 3, 0, false},
    {"obj\\g_000_045.bmp", 128, 210, 3, 1, false}, {"obj\\g_000_039.bmp", 32, 290, 4, 1, false},
    {"obj\\g_000_040.bmp", 128, 290, 4, 0, false}, {"obj\\g_000_041.bmp", 32, 370, 5, 2, false},
    {"obj\\g_000_042.bmp", 128, 370, 5, 1, false}, {"obj\\g_000_043.bmp", 224, 370, 5, 0, false},
};

constexpr ConfigFrameDef kPanel2Frames[] = {
    {"obj\\g_000_014.bmp", 8, 96, false},   {"obj\\g_000_015.bmp", 8, 176, false},
    {"obj\\g_000_016.bmp", 8, 256, false},  {"obj\\g_000_017.bmp", 8, 336, false},
    {"obj\\g_000_028.bmp", 16, 130, false}, {"obj\\g_000_028.bmp", 16, 210, false},
    {"obj\\g_000_028.bmp", 16, 290, false}, {"obj\\g_000_029.bmp", 16, 370, false},
};
// The first three buttons have no option; each plays the test sound for the slider row beside it.
// The rest are toggles, set to 1 on click and back to 0 when the click is done.
constexpr ConfigButtonDef kPanel2Buttons[] = {
    {"obj\\g_000_048.bmp", 408, 130, kNoOption, 0, false}, {"obj\\g_000_048.bmp", 408, 210, kNoOption, 1, false},
    {"obj\\g_000_048.bmp", 408, 290, kNoOption, 2, false}, {"obj\\g_000_049.bmp", 32, 374, 9, 1, false},
    {"obj\\g_000_050.bmp", 128, 374, 10, 1, false},        {"obj\\g_000_051.bmp", 248, 374, 11, 1, false},
    {"obj\\g_000_052.bmp", 344, 374, 12, 1, false},        {"obj\\g_000_053.bmp", 472, 374, 13, 1, false},
    {"obj\\g_002_000.bmp", 32, 408, 14, 1, true},          {"obj\\g_002_001.bmp", 152, 408, 15, 1, true},
};
constexpr ConfigSliderDef kPanel2Sliders[] = {{6, 45, 130, 150}, {7, 45, 210, 230}, {8, 45, 290, 310}};

constexpr ConfigFrameDef kPanel3Frames[] = {
    {"obj\\g_001_001.bmp", 8, 96, false},
    {"obj\\g_001_002.bmp", 8, 176, false},
    {"obj\\g_001_004.bmp", 16, 130, false},
    {"obj\\g_001_005.bmp", 16, 210, false},
};
// Buttons 0..4 carry heroine values 1..5, in the same order as the unlock index k in
// _RestoreVoicePanel; buttons 5 and 6 write option 21 as 1 and 0.
constexpr ConfigButtonDef kPanel3Buttons[] = {
    {"obj\\g_001_007.bmp", 32, 130, 20, 1, false},  {"obj\\g_001_008.bmp", 120, 130, 20, 2, false},
    {"obj\\g_001_009.bmp", 232, 130, 20, 3, false}, {"obj\\g_001_010.bmp", 320, 130, 20, 4, false},
    {"obj\\g_001_011.bmp", 432, 130, 20, 5, false}, {"obj\\g_001_012.bmp", 32, 210, 21, 1, false},
    {"obj\\g_001_013.bmp", 128, 210, 21, 0, false},
};

// Index 1..5 is the heroine number the game reports; index 0 is used for any other value.
constexpr const char* kTestVoices[6] = {"se\\sys\\voi00.ogg",   "voice\\sys_f_036.ogg", "voice\\sys_n_036.ogg",
                                        "voice\\sys_i_036.ogg", "voice\\sys_c_036.ogg", "voice\\sys_m_036.ogg"};

// Frames and Buttons copy a fixed table into a vector of the same length, so the page owns its own
// list of entries.
template <std::size_t N>
std::vector<ConfigFrameDef> Frames(const ConfigFrameDef (&defs)[N]) {
    return std::vector<ConfigFrameDef>(defs, defs + N);
}
template <std::size_t N>
std::vector<ConfigButtonDef> Buttons(const ConfigButtonDef (&defs)[N]) {
    return std::vector<ConfigButtonDef>(defs, defs + N);
}

}  // namespace

std::span<const ConfigFrameDef> ConfigPanelFrames(int kind) {
    switch (kind) {
        case 0: return kPanel0Frames;
        case 1: return kPanel1Frames;
        case 2: return kPanel2Frames;
        case 3: return kPanel3Frames;
        default: return {};
    }
}

std::span<const ConfigButtonDef> ConfigPanelButtons(int kind) {
    switch (kind) {
        case 0: return kPanel0Buttons;
        case 1: return kPanel1Buttons;
        case 2: return kPanel2Buttons;
        case 3: return kPanel3Buttons;
        default: return {};
    }
}

// Each 16 pixels is one step of 5, with steps centred on bx + 16 * step; for example, with bx =
// 32, x = 25 gives (25 - 32 + 8) / 16 = 0, so value 0, and x = 344 gives 320 / 16 = 20, so value
// 100. x = 24 or below, x at or past bx + width, and any step above 20 all give -1.
int ConfigSliderValue(int x, int bx, int width) {
    if (x <= bx - 8 || x >= bx + width) return -1;
    const int step = (x - bx + 8) / 16;
    return step <= 20 ? 5 * step : -1;
}

// Sixteen pixels for every five units, matching ConfigSliderValue's steps: value 50 puts the knob
// 160 pixels past offset, and value 100 puts it 320 pixels past.
int ConfigKnobX(int offset, int value) {
    // A value from a damaged options file must not throw the knob off its bar.
    return offset + std::clamp(value, 0, 100) * 16 / 5;
}

// Panels 1 and 3 have no sliders, and any kind outside 0..3 gives a page with no widgets at all.
CConfigPage::CConfigPage(CConfigScene* owner, int kind) : m_Owner(owner), m_Kind(kind) {
    switch (kind) {
        case 0:
            m_FrameDefs = Frames(kPanel0Frames);
            m_ButtonDefs = Buttons(kPanel0Buttons);
            m_Sliders.assign(std::begin(kPanel0Sliders), std::end(kPanel0Sliders));
            break;
        case 1:
            m_FrameDefs = Frames(kPanel1Frames);
            m_ButtonDefs = Buttons(kPanel1Buttons);
            break;
        case 2:
            m_FrameDefs = Frames(kPanel2Frames);
            m_ButtonDefs = Buttons(kPanel2Buttons);
            m_Sliders.assign(std::begin(kPanel2Sliders), std::end(kPanel2Sliders));
            break;
        case 3:
            m_FrameDefs = Frames(kPanel3Frames);
            m_ButtonDefs = Buttons(kPanel3Buttons);
            break;
        default: break;
    }
    // Kinds 2 and above use toggle buttons, whose click-done events OnButtonClickDone answers;
    // panels 0 and 1 use plain effect buttons.
    const bool toggles = kind >= 2;
    for (std::size_t i = 0; i < m_ButtonDefs.size(); ++i) {
        if (toggles)
            m_Buttons.push_back(std::make_unique<CEffectToggleButton>());
        else
            m_Buttons.push_back(std::make_unique<CEffectButton>());
        // Listeners pair one-to-one with buttons, each one built with this page and the button's
        // index i.
        m_Listeners.push_back(std::make_unique<CIndexedListener<CConfigPage>>(this, static_cast<int>(i)));
    }
    // Frames, bars and knobs start empty; their pictures are loaded in Start.
    for (std::size_t i = 0; i < m_FrameDefs.size(); ++i) m_Frames.push_back(std::make_unique<CFrameWidget>());
    for (std::size_t i = 0; i < m_Sliders.size(); ++i) {
        m_Bars.push_back(std::make_unique<CFrameWidget>());
        m_Knobs.push_back(std::make_unique<CFrameWidget>());
    }
}

// m_Listeners is declared after m_Buttons, so it is destroyed first; clearing each button's
// listener pointer first keeps the buttons from holding pointers to destroyed listeners.
CConfigPage::~CConfigPage() {
    for (auto& button : m_Buttons) button->SetListener(nullptr);
}

// Without an owner or a game, _Config is null, _Set does nothing, _Get returns 0 and _Sound stays
// silent.
CGameApp* CConfigPage::_Game() const { return m_Owner ? m_Owner->GetGameApp() : nullptr; }

CSystemConfig* CConfigPage::_Config() const {
    CGameApp* game = _Game();
    return game ? game->GetSystemConfig() : nullptr;
}

void CConfigPage::_Set(int option, int value) {
    if (CSystemConfig* config = _Config()) config->SetWorking(option, value);
}

int CConfigPage::_Get(int option) const {
    CSystemConfig* config = _Config();
    return config ? config->GetWorking(option) : 0;
}

void CConfigPage::_Sound(int channel) {
    if (CGameApp* game = _Game(); game && game->GetSoundManager()) game->GetSoundManager()->PlayLevels(channel, false);
}

// Does nothing without an owner scene or the owner's owner, whose root receives every widget.
void CConfigPage::Start(CSurfaceBase* target) {
    if (!m_Owner || !m_Owner->GetOwner()) return;
    const bool voice = IsSystemVoiceInstalled();
    CWidget& root = m_Owner->GetOwner()->GetRoot();
    for (std::size_t i = 0; i < m_FrameDefs.size(); ++i) {
        const ConfigFrameDef& def = m_FrameDefs[i];
        CFrameWidget& frame = *m_Frames[i];
        // A voice-only frame is still added to the root without a picture, so m_Frames stays
        // aligned with m_FrameDefs and End can remove every frame.
        if (!def.voiceOnly || voice) {
            frame.LoadImage(def.picture, false);
            frame.SetPosition(def.x, def.y);
        }
        root.AddChild(&frame);
    }
    for (std::size_t i = 0; i < m_Sliders.size(); ++i) {
        m_Bars[i]->LoadImage(kConfigSliderBar, false);
        m_Bars[i]->SetPosition(m_Sliders[i].x, m_Sliders[i].y);
        root.AddChild(m_Bars[i].get());
    }
    // Each of the button's kStateCount states maps to a row of its picture. Three-row pictures
    // reuse row 0 for states 3 and 5 and row 2 for state 4. Panel 3's pictures have a fourth row,
    // which states 3 and 5 use.
    static constexpr int kRows3[CButton::kStateCount] = {0, 1, 2, 0, 2, 0};
    static constexpr int kRows4[CButton::kStateCount] = {0, 1, 2, 3, 2, 3};
    const bool fourRows = m_Kind == 3;
    for (std::size_t i = 0; i < m_ButtonDefs.size(); ++i) {
        const ConfigButtonDef& def = m_ButtonDefs[i];
        CButton& button = *m_Buttons[i];
        // Without the system-voice data these buttons have no picture and are never hit.
        if (!def.voiceOnly || voice) {
            button.Load(def.picture, 1, fourRows ? 4 : 3, false);
            for (int state = 0; state < CButton::kStateCount; ++state)
                button.SetStateCell(state, 0, fourRows ? kRows4[state] : kRows3[state]);
            button.SetPosition(def.x, def.y);
        }
        // Each listener is attached even to an unloaded button, keeping the button and listener
        // indices aligned.
        button.SetListener(m_Listeners[i].get());
        root.AddChild(&button);
    }
    // Knobs are added last, after the bars they run along; their position is set by Restore rather
    // than here.
    for (std::size_t i = 0; i < m_Sliders.size(); ++i) {
        m_Knobs[i]->LoadImage(kConfigSliderKnob, false);
        root.AddChild(m_Knobs[i].get());
    }
    // m_Added lets End tell whether the widgets were added, so a second End, or an End without a
    // Start, removes nothing.
    m_Added = true;
    Restore(target);
}

void CConfigPage::End(CSurfaceBase* target) {
    if (!m_Owner || !m_Owner->GetOwner() || !m_Added) return;
    m_Added = false;
    CWidget& root = m_Owner->GetOwner()->GetRoot();
    for (auto& frame : m_Frames) root.RemoveChild(frame.get());
    for (auto& bar : m_Bars) root.RemoveChild(bar.get());
    for (auto& button : m_Buttons) root.RemoveChild(button.get());
    for (auto& knob : m_Knobs) root.RemoveChild(knob.get());
    // Redraws the root without this page's widgets so they vanish from the target at once.
    if (target) root.DrawAll(target);
    // Closing the sound panel cuts off any test sound still playing on the three test channels.
    if (m_Kind == 2) {
        if (CGameApp* game = _Game(); game && game->GetSoundManager()) {
            CSoundManager* sound = game->GetSoundManager();
            for (int channel : {kTestMusicChannel, kTestVoiceChannel, kTestEffectChannel}) {
                sound->HaltChannel(channel);
                sound->StopChannel(channel);
            }
        }
    }
}

void CConfigPage::Update(CSurfaceBase* target) {
    CGameApp* game = _Game();
    if (!game) return;
    CInputBase* input = game->GetInput();
    const int left = input ? input->GetButtonState(VK_LBUTTON) : 0;
    int x = 0, y = 0;
    game->GetPointer(x, y);
    // Every button is hit-tested on each update, with left-button state 1 passed as a click.
    for (auto& button : m_Buttons) button->HitTest(x, y, left == 1);
    // Sliders follow the pointer only for left-button states 1 and 3.
    if (left != 1 && left != 3) return;
    for (std::size_t i = 0; i < m_Sliders.size(); ++i) {
        int w = 0, h = 0;
        m_Bars[i]->GetImageSize(w, h);
        const ConfigSliderDef& slider = m_Sliders[i];
        // The pointer must lie strictly between the bar's top and its bottom edge, using the bar
        // picture's height.
        if (y <= slider.y || y >= slider.y + h) continue;
        const int value = ConfigSliderValue(x, slider.x, w);
        // A pointer beside the bar's steps leaves the option unchanged.
        if (value < 0) continue;
        _Set(slider.option, value);
        // Restore after each change moves the knob and, on panel 2, applies the new volume at
        // once.
        Restore(target);
    }
}

// Turns on the one button in the option's group whose value matches and turns off the others. For
// example, on panel 0 with option 1 set to 0, button 6 goes on and button 5 goes off.
void CConfigPage::_ShowGroup(int option, int value) {
    bool matched = false;
    for (const ConfigButtonDef& def : m_ButtonDefs) matched = matched || (def.option == option && def.value == value);
    // A value no button stands for leaves the buttons as they are.
    if (!matched) return;
    for (std::size_t i = 0; i < m_ButtonDefs.size(); ++i) {
        if (m_ButtonDefs[i].option != option) continue;
        if (m_ButtonDefs[i].value == value)
            m_Buttons[i]->SetOn();
        else
            m_Buttons[i]->SetOff();
    }
}

int CConfigPage::_WindowDepth() const {
    CGameApp* game = _Game();
    CScreen* screen = game ? game->GetScreen() : nullptr;
    if (!screen) return 0;
    // A desktop depth of 0 falls back to the back buffer's bits per pixel.
    int depth = screen->GetChangeDisplay()->GetDesktopDepth();
    if (depth == 0 && screen->GetBackBuffer()) depth = screen->GetBackBuffer()->GetBpp();
    // A 15-bit desktop is one of the 16-bit choice's formats.
    return depth == 15 ? 16 : depth;
}

// Buttons 0..4 are heroines 1..5 and buttons 5 and 6 are the option-21 pair. Each button is first
// disabled or enabled from the unlock globals, and only the enabled ones then show the working
// copy.
void CConfigPage::_RestoreVoicePanel() {
    CGameApp* game = _Game();
    const CGlobalVariables* globals = game ? game->GetGlobalVariables() : nullptr;
    auto global = [&](int index) { return globals ? globals->Get(index) : 0; };
    for (int k = 1; k <= 5; ++k) {
        CButton& button = GetButton(k - 1);
        // Heroine k is unlocked by global 979 + 16 (k - 1): 979 for k = 1 up to 1043 for k = 5. A
        // locked button is disabled, and an unlocked one is re-enabled only if it is currently
        // disabled, so its on/off state survives.
        if (global(kVoiceHeroineUnlock + 16 * (k - 1)) == 0)
            button.Disable();
        else if (button.GetState() == CButton::kDisabled)
            button.Enable();
    }
    bool switches = false;
    // Buttons 5 and 6 unlock together once any of the switch globals is nonzero.
    for (int index : kVoiceSwitchUnlocks) switches = switches || global(index) != 0;
    for (int b = 5; b <= 6; ++b) {
        if (!switches)
            GetButton(b).Disable();
        else if (GetButton(b).GetState() == CButton::kDisabled)
            GetButton(b).Enable();
    }
    const int heroine = _Get(CSystemConfig::kVoiceHeroine);
    for (int k = 1; k <= 5; ++k) {
        CButton& button = GetButton(k - 1);
        if (button.GetState() == CButton::kDisabled) continue;
        // A heroine value outside 1..5, such as the 0 written by OnButtonClickDone, leaves every
        // enabled heroine button off.
        if (k == heroine)
            button.SetOn();
        else
            button.SetOff();
    }
    const int both = _Get(21);
    for (int b = 5; b <= 6; ++b) {
        CButton& button = GetButton(b);
        if (button.GetState() == CButton::kDisabled || (both != 0 && both != 1)) continue;
        // Value 1 turns on button 5 and value 0 turns on button 6; any other value leaves both as
        // they are.
        if ((b == 5) == (both == 1))
            button.SetOn();
        else
            button.SetOff();
    }
}

void CConfigPage::Restore(CSurfaceBase*) {
    switch (m_Kind) {
        case 0: {
            const int mode = _Get(CSystemConfig::kDisplayMode);
            // Button 0 is full screen and button 1 the window; buttons 2..4 the
            // depth, which in window mode is the desktop's.
            if (mode == 0 || mode == 16 || mode == 24 || mode == 32) {
                const int depth = mode != 0 ? mode : _WindowDepth();
                for (int b = 0; b <= 4; ++b) {
                    const bool on = b == 0   ? mode != 0
                                    : b == 1 ? mode == 0
                                             : depth == (b == 2 ? 16 : b == 3 ? 24 : 32);
                    if (on)
                        GetButton(b).SetOn();
                    else
                        GetButton(b).SetOff();
                }
            }
            // Options 1, 17 and 49 are the remaining button groups on this panel.
            for (int option : {1, 17, 49}) _ShowGroup(option, _Get(option));
            break;
        }
        case 1:
            for (int option : {2, 3, 4, 5}) _ShowGroup(option, _Get(option));
            break;
        case 2:
            // Buttons 3..9 are toggles: 1 shows on, 0 shows off, and any other value leaves the
            // button unchanged. Buttons 0..2 play test sounds and have no option.
            for (int b = 3; b <= 9; ++b) {
                const int value = _Get(m_ButtonDefs[static_cast<std::size_t>(b)].option);
                if (value == 1)
                    GetButton(b).SetOn();
                else if (value == 0)
                    GetButton(b).SetOff();
            }
            break;
        case 3: _RestoreVoicePanel(); break;
        default: break;
    }
    for (std::size_t i = 0; i < m_Sliders.size(); ++i) {
        // The knob's offset is the bar's x minus 4, so value 0 puts the knob 4 pixels left of the
        // bar's start.
        m_Knobs[i]->SetPosition(ConfigKnobX(m_Sliders[i].x - 4, _Get(m_Sliders[i].option)), m_Sliders[i].knobY);
        // SetAlpha(256) is applied to every knob each time the page is restored.
        m_Knobs[i]->SetAlpha(256);
    }
    // The sound panel's test sounds follow the working volumes at once.
    if (m_Kind == 2)
        if (CGameApp* game = _Game()) game->ApplyWorkingVolumes();
}

void CConfigPage::_PlayTestSound(int button) {
    CGameApp* game = _Game();
    CSoundManager* sound = game ? game->GetSoundManager() : nullptr;
    if (!sound) return;
    static constexpr int kChannels[3] = {kTestMusicChannel, kTestEffectChannel, kTestVoiceChannel};
    // Button 0 plays on the music channel, button 1 on the effect channel and button 2 on the
    // voice channel; only indices 0..2 reach here from OnButtonClick.
    const int channel = kChannels[button];
    std::string file;
    if (button == 0) {
        file = "bgm\\bgm1.ogg";
    } else if (button == 1) {
        file = "se\\se_264.ogg";
    } else {
        const int heroine = game->GetVoiceHeroine();
        // The test voice follows the game's current heroine, not the working copy's value.
        file = kTestVoices[heroine >= 1 && heroine <= 5 ? heroine : 0];
    }
    sound->PlayFile(channel, file);
    sound->PlayLevels(channel, true);
}

// The hover sound plays for every button, whatever its index.
void CConfigPage::OnButtonHover(int) { _Sound(kHoverChannel); }

void CConfigPage::OnButtonClick(int index) {
    // An index outside the button list is ignored.
    if (index < 0 || index >= GetButtonCount()) return;
    const ConfigButtonDef& def = m_ButtonDefs[static_cast<std::size_t>(index)];
    CGameApp* game = _Game();
    // On the sound panel, buttons 0..2 only play a test sound and leave the working copy
    // unchanged.
    if (m_Kind == 2 && index <= 2) {
        _PlayTestSound(index);
    } else {
        // Writes the button's option and value; for a toggle this turns it on, and
        // OnButtonClickDone writes the 0.
        _Set(def.option, def.value);
        _Sound(kClickChannel);
    }
    (void)game;
    // Restore runs after every click, so the whole panel is shown again from the working copy.
    Restore(game ? game->GetDrawTarget() : nullptr);
}

void CConfigPage::OnButtonClickDone(int index) {
    if (index < 0 || index >= GetButtonCount()) return;
    if (m_Kind == 2) {
        CGameApp* game = _Game();
        if (index <= 2) {
            static constexpr int kChannels[3] = {kTestMusicChannel, kTestEffectChannel, kTestVoiceChannel};
            // Releasing a test button halts the channel its click started.
            if (game && game->GetSoundManager()) game->GetSoundManager()->HaltChannel(kChannels[index]);
        } else {
            // On the sound panel, a toggle's second half writes 0 to its option.
            _Set(m_ButtonDefs[static_cast<std::size_t>(index)].option, 0);
        }
    } else if (m_Kind == 3 && index <= 4) {
        // On the voice panel, the click-done of a heroine button clears the heroine value to 0,
        // with the cancel sound.
        _Sound(kCancelChannel);
        _Set(CSystemConfig::kVoiceHeroine, 0);
    } else if (m_Kind == 3) {
        // Switching the shown choice off keeps the value; show it again.
        CGameApp* game = _Game();
        Restore(game ? game->GetDrawTarget() : nullptr);
    }
}
