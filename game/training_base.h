// What the training scenes share: the root widget they draw, and short ways
// to the game's input, sound, state and frame limiter.
#pragma once

#include "game/game_scene.h"
#include "graphics/widget.h"

class CGameApp;
class CGameState;
class CInputBase;
class CSoundManager;

class CTrainingSceneBase : public CGameScene {
public:
    static constexpr int kNormalFps = 30;
    static constexpr int kFastFps = 120;

    void Draw(CSurfaceBase* target) override;
    void Restore(CSurfaceBase* target) override;

    CWidget& GetRoot() { return m_Root; }

protected:
    CGameApp* _Game() const;
    CGameState* _State() const;
    int _Value(int index) const;
    void _SetValue(int index, int value);
    // A key's state (0 up, 1 pressed, 2 released, 3 held); 0 without input.
    int _Button(int code) const;
    bool _Held(int code) const { return _Button(code) == 3; }
    void _Cursor(int& x, int& y) const;
    void _PlaySystem(int channel);
    CSoundManager* _Sound() const;
    // The scene manager is running or finishing a transition.
    bool _InTransition() const;
    void _SetFps(int fps);
    void _ResetLimiter();
    void _ReturnToFlow();

    CWidget m_Root;
};
