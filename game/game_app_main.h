// The game's application: its window class (menu, icon, maximise box and the
// title by edition) and its main routine. Also the two probes of installed
// add-on data, asked once and remembered for the whole run.
#pragma once

#include <string>

#include "engine/app_base.h"

class CGameAppMain : public CAppBase {
public:
    void Main() override;
    void SetupWindowClass(CWindowDesc* desc) override;
};

// 0 the base game, 1 the append disc, 2 the animation add-on.
int GetAnimeDataLevel();
bool IsSystemVoiceInstalled();
// The window title of an edition level (Shift-JIS).
std::string GetEditionTitle(int level);
// Forgets both remembered probes (tests start from a fresh process state).
void ResetEditionProbes();
