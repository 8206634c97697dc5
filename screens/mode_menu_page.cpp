/*
 * Names the page class MakePage builds for types 0 to 8; any other type gets an empty name.
 */
#include "screens/mode_menu_page.h"

#include "screens/mode_menu.h"

const char* GetModeMenuPageName(int type) {
    static constexpr const char* kNames[] = {
        "CSaveLoadScene", "CSaveLoadScene",   "CSaveLoadScene",  "CCgViewScene",        "CBastViewScene",
        "CPlayViewScene", "CMusicRoomScene", "CConfigScene",    "CAnimePlayViewScene",
    };
    return type >= 0 && type <= 8 ? kNames[type] : "";
}
