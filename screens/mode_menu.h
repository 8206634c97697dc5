// The extras menu, screens 5 and 8 to 16: built after the screen factory has
// preset the page (save-state value 0: 0 to 2 save and load, 3 event pictures,
// 4 portraits, 5 scene replay, 6 music room, 7 options, 8 animation replay)
// and the save and load pages' mode flag (value 4); it opens that page when
// started. The adventure scene calls 9, 10 and 15 keeping itself, so that
// returning resumes it.
#pragma once

#include "game/placeholder_scene.h"

class CModeMenu : public CPlaceholderScene {
public:
    CModeMenu();
    void Start(CSurfaceBase* target) override;

    int GetPage() const { return m_Page; }
    int GetModeFlag() const { return m_ModeFlag; }

private:
    int m_Page = 0;
    int m_ModeFlag = 0;
};
