// The character room (in-game scene 11): music, two slowly changing picture
// sequences beside an animated panel and, unless the player skips the
// mini-game in the system settings, the layer of wandering characters. The
// room ends by itself after the right-hand sequence's last picture, or on a
// right click once the characters have loaded.
#pragma once

#include <memory>

#include "game/character_layer.h"
#include "game/game_scene.h"
#include "graphics/color_fill_part.h"
#include "graphics/frame_widget.h"
#include "graphics/sprite.h"
#include "graphics/widget.h"

class CGameApp;

// An opacity that fades by 8 per update, in up to 256 or out down to 0.
struct RoomFade {
    int alpha = 0;
    int direction = 0;  // 1 in, -1 out, 0 still
    void In() {
        if (direction != 1) alpha = 0, direction = 1;
    }
    void Out() {
        if (direction != -1) alpha = 256, direction = -1;
    }
    void Step();
};

// One picture sequence: four phases per picture (show and fade in, hold, fade
// out, wait for the fade).
struct RoomSequence {
    int counter = 0;  // phase counter n: picture n / 4, phase n % 4
    int timer = 0;
    bool finished = false;
    RoomFade fade;
};

class CCharacterRoomScene : public CGameScene {
public:
    static constexpr const char* kMusic = "bgm\\bgm15.ogg";
    static constexpr int kMusicChannel = 31;
    static constexpr const char* kPanelImage = "obj\\y_000_001.bmp";
    static constexpr int kPanelCells = 4;
    static constexpr int kLeftPictures = 9;    // "obj\y_001_000.bmp" ..
    static constexpr int kRightPictures = 19;  // "obj\y_002_000.bmp" ..
    static constexpr int kLeftHold = 424;
    static constexpr int kRightHold = 180;
    static constexpr int kFadeOutWait = 60;

    CCharacterRoomScene() = default;
    ~CCharacterRoomScene() override;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void Draw(CSurfaceBase* target) override;
    void Restore(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    // Null when the mini-game is skipped.
    CCharacterLayer* GetLayer() const { return m_Layer.get(); }
    const RoomSequence& GetLeftSequence() const { return m_Left; }
    const RoomSequence& GetRightSequence() const { return m_Right; }
    int GetPanelCell() const { return m_PanelCell; }
    CWidget& GetWidget() { return m_Widget; }

    static std::string LeftPicture(int index);
    static std::string RightPicture(int index);

private:
    CGameApp* _Game() const;
    void _StepLeft();
    void _StepRight();
    void _StepPanel();
    void _Leave(int frames);

    std::unique_ptr<CCharacterLayer> m_Layer;
    CColorFillPart m_Fill;
    CFrameWidget m_RightFrame;
    CFrameWidget m_LeftFrame;
    CSprite m_Panel;
    CWidget m_Widget;
    RoomSequence m_Left;
    RoomSequence m_Right;
    RoomFade m_PanelFade;
    int m_PanelTick = 0;
    int m_PanelCell = 0;
    bool m_Leaving = false;
};
