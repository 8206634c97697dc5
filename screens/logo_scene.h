// Screen 1, the logo: the logo picture fades in, the system voice speaks, the
// logo fades out, the brand picture fades in and out, and a transition leads
// to the notice (screen 2). The title music starts fading in on channel 35
// half-way through. Clicks skip forward, never back.
#pragma once

#include <string>

#include "engine/tween.h"
#include "game/scene_base.h"
#include "graphics/color_fill_part.h"
#include "graphics/frame_widget.h"
#include "graphics/widget.h"

inline constexpr const char* kLogoImage = "obj\\a_000_000.bmp";
inline constexpr const char* kBrandImage = "obj2\\z_000_000.bmp";
inline constexpr int kLogoVoiceNumber = 8;
inline constexpr int kLogoVoiceChannel = 39;
inline constexpr int kTitleMusicChannel = 35;

// The system voice file of a heroine code (1..5: letters f, n, i, c, m) and a
// number ("voice\sys_f_008.ogg"); empty for any other code.
std::string SystemVoiceName(int heroine, int number);
// Prepares the heroine's system voice on a channel and plays it once; false
// when no voice is chosen or it does not load.
class CGameApp;
bool PlaySystemVoice(CGameApp* game, int number, int channel);
// A click this frame: the given button went down.
bool IsNewClick(CGameApp* game, int button);

class CLogoScene : public CSceneBase {
public:
    CLogoScene() = default;
    ~CLogoScene() override;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    // One update with or without a click this frame (Update asks the input).
    void Step(bool click);
    void Draw(CSurfaceBase* target) override;
    void Restore(CSurfaceBase* target) override;

    int GetState() const { return m_State; }
    CFrameWidget& GetLogo() { return m_Logo; }
    CFrameWidget& GetBrand() { return m_Brand; }

private:
    void _OnClick();
    void _Run();

    CWidget m_Widget;
    CColorFillPart m_Black;
    CFrameWidget m_Logo;
    CFrameWidget m_Brand;
    int m_State = 0;
    CTween m_Fade;
    int m_Wait = 0;
};
