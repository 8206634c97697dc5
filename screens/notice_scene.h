// Screen 2, the notice: shown at once over black for 180 frames (a click ends
// the wait), faded out in 32 frames, then a transition to the title (screen 3).
#pragma once

#include "game/scene_base.h"
#include "graphics/color_fill_part.h"
#include "graphics/frame_widget.h"
#include "graphics/widget.h"

inline constexpr const char* kNoticeImage = "obj2\\string.bmp";

class CNoticeScene : public CSceneBase {
public:
    CNoticeScene() = default;
    ~CNoticeScene() override;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    // One update with or without a click this frame (Update asks the input).
    void Step(bool click);
    void Draw(CSurfaceBase* target) override;
    void Restore(CSurfaceBase* target) override;

    int GetState() const { return m_State; }
    int GetAlpha() const { return m_Alpha; }

private:
    CWidget m_Widget;
    CFrameWidget m_Notice;
    CColorFillPart m_Black;
    int m_State = 0;
    int m_Alpha = 0;
    int m_Wait = 0;
};
