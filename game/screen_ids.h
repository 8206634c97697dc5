// The top-level screens by number, as the screen factory makes them and the
// scenes ask for them.
#pragma once

enum EScreenId : int {
    kScreenNone = 0,
    kScreenLogo = 1,
    kScreenNotice = 2,
    kScreenTitle = 3,
    kScreenMainMenu = 4,
    kScreenExtras = 5,
    kScreenDicWord = 6,
    kScreenDicContents = 7,
    kScreenLoadOnly = 8,   // extras menu on the load page, load-only
    kScreenLoad = 9,       // extras menu on the load page
    kScreenSave = 10,      // extras menu on the save page
    kScreenEventGallery = 11,
    kScreenPortraitGallery = 12,
    kScreenSceneReplay = 13,
    kScreenMusicRoom = 14,
    kScreenOptions = 15,
    kScreenAnimeReplay = 16,
    kScreenRelayGame = 17,
    kScreenRelaySceneReplay = 18,
    kScreenRelayAnimeReplay = 19,
    kScreenGame = 20,
    kScreenGameSceneReplay = 21,
    kScreenGameAnimeReplay = 22,
    kScreenLast = 22,
};

// The extras-menu screens preset these save-state values before the menu is
// built: value 0 the page, value 4 the save and load pages' mode flag (-1:
// value 4 is left as it is).
struct ExtrasPreset {
    int id;
    int page;
    int modeFlag;
};
inline constexpr ExtrasPreset kExtrasPresets[] = {
    {8, 1, 1},   {9, 1, 0},   {10, 2, 0},  {11, 3, -1}, {12, 4, -1},
    {13, 5, -1}, {14, 6, -1}, {15, 7, -1}, {16, 8, -1},
};

// A short name of each screen (UTF-8), for logs and tests.
const char* GetScreenName(int id);
