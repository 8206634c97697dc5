/*
 * Sets up the game's window class and runs the game, and works out which edition is installed by
 * checking whether certain data files open. GetAnimeDataLevel and IsSystemVoiceInstalled each
 * probe only on their first call and keep the answer in the globals below until ResetEditionProbes
 * clears them. The window caption is the title of the level found, so the probe runs during window
 * setup.
 */
#include "game/game_app_main.h"

#include <cstring>

#include "engine/file.h"
#include "game/game_app.h"
#include "game/resources.h"
#include "platform/encoding.h"
#include "platform/window.h"

namespace {

int g_AnimeDataLevel = -1;
bool g_VoiceFlag = false;
// A separate flag is needed because false is itself a valid remembered answer for the voice probe.
bool g_VoiceNotProbed = true;

// Whether the game's file front opens the file (an absent file is an answer, not an error).
bool FileOpens(const char* path);

}  // namespace

std::string GetEditionTitle(int level) {
    static const std::string titles[] = {"Quorvan", Utf8ToSjis("Quorvan アペンドDISC"),
                                         Utf8ToSjis("Quorvan アニメ追加版")};
    // A level outside 0..2 gets the base game's title.
    return titles[(level >= 0 && level <= 2) ? level : 0];
}

void CGameAppMain::SetupWindowClass(CWindowDesc* desc) {
    RegisterGameResources();
    desc->wc.hbrBackground = GetStockBrush(BLACK_BRUSH);
    desc->wc.lpszMenuName = MAKEINTRESOURCEA(IDR_MAIN_MENU);
    desc->wc.hIcon = LoadIconA(desc->wc.hInstance, MAKEINTRESOURCEA(IDI_MAIN_ICON));
    desc->wc.hIconSm = nullptr;
    desc->style |= WS_MAXIMIZEBOX;
    std::string title = GetEditionTitle(GetAnimeDataLevel());
    // The title is cut to fit the caption buffer, leaving one byte for the terminator written
    // below.
    std::size_t n = SjisPrefixLength(title, sizeof(desc->caption) - 1);
    std::memcpy(desc->caption, title.data(), n);
    desc->caption[n] = 0;
}

void CGameAppMain::Main() {
    CGameApp game;
    game.Run();
}

int GetAnimeDataLevel() {
    if (g_AnimeDataLevel != -1) return g_AnimeDataLevel;
    int level = 0;
    // The full animation file gives level 2. With neither file the level is 0. With only the
    // partial file, the level is 2 when the system voice is installed and 1 otherwise.
    if (FileOpens("pt\\anm_full"))
        level = 2;
    else if (!FileOpens("pt\\anm_part"))
        level = 0;
    else
        level = IsSystemVoiceInstalled() ? 2 : 1;
    g_AnimeDataLevel = level;
    return level;
}

bool IsSystemVoiceInstalled() {
    if (!g_VoiceNotProbed) return g_VoiceFlag;
    g_VoiceNotProbed = false;
    static const std::string path = Utf8ToSjis("data\\システムボイス\\sys_i\\sys_i_003.wav");
    // Only the installed data counts: the CD-ROM drives are never asked.
    CCDFallbackOff local;
    g_VoiceFlag = FileOpens(path.c_str());
    return g_VoiceFlag;
}

void ResetEditionProbes() {
    g_AnimeDataLevel = -1;
    g_VoiceFlag = false;
    g_VoiceNotProbed = true;
}

namespace {
// A file counts as present when CFile::Load on it succeeds.
bool FileOpens(const char* path) {
    CFile probe;
    return probe.Load(path);
}
}  // namespace
