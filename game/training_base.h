// What the training scenes share: the root widget they draw, and short ways
// to the game's input, sound, state and frame limiter.
#pragma once

#include "game/game_scene.h"
#include "graphics/widget.h"

class CAdvScene;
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

    // The story's message window over the scene: the adventure scene's frame
    // bars with the system bar, its history text and history caption.
    CAdvScene* _Story() const;
    // Adds them to the root; slideIn starts the bars' slide.
    void _AddStoryWindow(bool slideIn);
    // What _StoryWindowInput leaves to the scene's Update.
    enum EStoryInput { kStoryFree = 0, kStoryDone = 1, kStoryHistory = 2 };
    // The story window's share of an Update: with the bars fully shown, a
    // right click closes the system bar's second page (closePageB) and the
    // wheel or Page Up / Page Down step through the message history; while
    // the history is shown its word links open the dictionary (wordLinks)
    // and a click off the system bar leaves it. kStoryDone: the Update ends
    // here; kStoryHistory: the history is shown, the scene takes no input.
    EStoryInput _StoryWindowInput(bool closePageB, bool wordLinks);

    CWidget m_Root;
};
