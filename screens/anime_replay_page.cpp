/*
 * Fills the animation replay gallery's four lists and starts a replay from one of their places.
 * LoadDefinitions reads "pt\playview1.txt" to "pt\playview4.txt" into m_Lists, one list per file,
 * each line giving a thumbnail, route and scene. StartReplay resets the live game state and writes
 * replay values, including the chosen entry's route and scene. It then hands over to the animation
 * replay controller through _BeginReplay.
 */
#include "screens/anime_replay_page.h"

#include <cstdio>

#include "engine/text_reader.h"
#include "game/game_app.h"
#include "game/screen_ids.h"

void CAnimePlayViewScene::LoadDefinitions() {
    for (auto& list : m_Lists) list.clear();
    // A field that is not a number keeps the number read before it, across
    // the four files (0 before any).
    int lastRoute = 0, lastScene = 0;
    for (int l = 0; l < kLists; ++l) {
        char path[32];
        std::snprintf(path, sizeof path, "pt\\playview%d.txt", l + 1);
        // A file that does not load is skipped: its list stays empty, and lastRoute and lastScene
        // carry over to the next file.
        CTextReader reader;
        if (!reader.Load(path)) continue;
        std::string thumbnail, route, scene;
        // Reading goes on while Scan3 returns false, one entry per line read.
        while (!reader.Scan3(thumbnail, route, scene)) {
            lastRoute = ReadPlayViewNumber(route, lastRoute);
            lastScene = ReadPlayViewNumber(scene, lastScene);
            CPlayViewEntry entry;
            entry.thumbnail = thumbnail;
            entry.unlocked = true;
            entry.route = lastRoute;
            entry.scene = lastScene;
            m_Lists[static_cast<std::size_t>(l)].push_back(entry);
        }
    }
}

void CAnimePlayViewScene::StartReplay(int place) {
    CGameApp* game = _Game();
    CGameState* live = game ? game->GetGameState() : nullptr;
    if (!live) return;
    live->Reset();
    live->SetValue(180, 1);
    // The list index goes into value 181 first and stays there when the place has no entry; a
    // found entry overwrites it with the route.
    live->SetValue(181, m_List);
    live->SetValue(177, 1);
    const auto& list = m_Lists[static_cast<std::size_t>(m_List)];
    // For example, place 2 on page 1 gives index kPerPage + 2.
    const std::size_t index = static_cast<std::size_t>(place) + kPerPage * static_cast<std::size_t>(m_Page);
    if (place >= 0 && m_Page >= 0 && index < list.size()) {
        live->SetValue(181, list[index].route);
        live->SetValue(182, list[index].scene);
    }
    _BeginReplay(kScreenRelayAnimeReplay);
}
