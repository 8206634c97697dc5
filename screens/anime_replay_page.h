// The animation replay page, page type 8 of the extras menu: the scene-replay
// gallery with its own title and definitions ("pt\playview1.txt" ..
// "pt\playview4.txt": thumbnail, route, scene; every entry unlocked), whose
// replays run in the animation replay controller.
#pragma once

#include "screens/scene_replay_page.h"

class CAnimePlayViewScene : public CPlayViewScene {
public:
    int GetType() const override { return 8; }
    void LoadDefinitions() override;
    void StartReplay(int place) override;

protected:
    const char* _TitleImage() const override { return "obj\\e_001_000.bmp"; }
};
