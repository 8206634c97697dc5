// Screen 3, the title: a fixed background, four endlessly scrolling strips, a
// cell-animated figure that slides in from the right, the title logo fading in
// and a blinking prompt. A click plays the title voice, fades the title music
// out, slides the figure away and opens the main menu (screen 4). It blits
// straight into the draw target every frame, without a widget list.
#pragma once

#include <array>
#include <memory>

#include "engine/tween.h"
#include "game/scene_base.h"
#include "graphics/surface.h"
#include "screens/cell_strip.h"
#include "screens/scroll_strip.h"

// The title's pictures, also written by the sample game.
struct TitleStripDef {
    const char* image;
    int speed;
    RECT clip;
    int top;
};
inline constexpr TitleStripDef kTitleStrips[4] = {
    {"obj/b_000_005.bmp", 1, {0, 0, 640, 440}, 0},
    {"obj/b_000_004.bmp", 1, {0, 0, 640, 440}, 202},
    {"obj/b_000_003.bmp", 3, {0, 0, 640, 440}, 202},
    {"obj/b_000_001.bmp", 4, {0, 0, 640, 480}, 352},
};
inline constexpr const char* kTitleBackground = "obj/b_000_000.bmp";
inline constexpr const char* kTitleFigure = "obj/b_000_002.bmp";
inline constexpr int kTitleFigureCells = 3;
inline constexpr const char* kTitlePrompt = "obj/b_000_008.bmp";
// Logo and footer (the edition line) by add-on level 0, 1, 2.
inline constexpr const char* kTitleLogos[3] = {"obj/b_000_006.bmp", "obj/b_001_000.bmp", "obj/b_001_001.bmp"};
inline constexpr const char* kTitleFooters[3] = {"obj/b_000_007.bmp", "obj/b_001_002.bmp", "obj/b_001_003.bmp"};
inline constexpr const char* kTitleChime = "se\\se_500.ogg";
inline constexpr const char* kTitleExitSound = "se\\se_235.ogg";
inline constexpr int kTitleVoiceNumber = 9;
inline constexpr int kTitleFigureY = 288;
inline constexpr int kTitleFigureRestX = 166;

class CTitleScene : public CSceneBase {
public:
    CTitleScene();
    ~CTitleScene() override;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    // One update with or without a click this frame (Update asks the input).
    void Step(bool click);
    void Draw(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    int GetState() const { return m_State; }
    int GetSlideState() const { return m_SlideState; }
    int GetFadeState() const { return m_FadeState; }
    int GetBlinkState() const { return m_BlinkState; }
    int GetFigureX() const { return m_FigureX; }
    int GetFadeAlpha() const { return m_FadeAlpha; }
    bool IsScrolling() const { return m_Scrolling; }
    CScrollStrip* GetStrip(int i) const { return m_Strips[static_cast<std::size_t>(i)].get(); }

private:
    // While the incoming transition runs the screen stands still.
    bool _Waiting() const;
    void _StepSlide();
    void _StepFade();
    void _StepBlink();

    int m_State = 0;
    CSurface m_Background;
    std::array<std::unique_ptr<CScrollStrip>, 4> m_Strips;
    bool m_Scrolling = false;
    std::unique_ptr<CCellStrip> m_Figure;
    int m_SlideState = 0;
    int m_FigureX = 640;
    CTween m_Slide;
    CSurface m_Logo;
    int m_FadeState = 0;
    CTween m_Fade;
    int m_FadeAlpha = 0;
    CSurface m_Prompt;
    CSurface m_Footer;
    int m_BlinkState = 0;
    int m_BlinkWait = 0;
    int m_Level = 0;
};
