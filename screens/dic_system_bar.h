// The system bar of the dictionary screens: the frame pictures, four badges
// and three buttons: options (kept on top of the screen), close the game
// window, and back to the title. It hit-tests its buttons in its own update.
#pragma once

#include <memory>

#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "graphics/sprite.h"
#include "graphics/widget.h"

class CGameApp;

class CDicSystemBar : public CWidget {
public:
    enum Button { kOptions = 0, kCloseGame = 1, kTitle = 2 };

    explicit CDicSystemBar(CGameApp* game);
    ~CDicSystemBar() override;
    CDicSystemBar(const CDicSystemBar&) = delete;
    CDicSystemBar& operator=(const CDicSystemBar&) = delete;

    void Update() override;
    void OnButton(int button);
    void OnHover();
    CButton& GetButton(int i) { return m_Buttons[i]; }

private:
    class CListener;

    CGameApp* m_Game;
    CFrameWidget m_Frames[2];
    CSprite m_Sprites[4];
    CEffectStateButton m_Buttons[3];
    std::unique_ptr<CListener> m_Listeners[3];
};
