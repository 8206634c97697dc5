// The replay pages' lists in the sample game: which scenes each list offers,
// shared by the builder and the tests.
#pragma once

namespace demo::replays {

// Entries of the scene-replay lists ("cfg\playview1.txt" .. 4): entry E of
// list L replays route L, scene E. List 2 has no tab and stays empty.
inline constexpr int kSceneListSizes[4] = {15, 14, 0, 4};
// The global variable that unlocks entry E of list L.
constexpr int UnlockVariable(int list, int entry) { return 3100 + list * 100 + entry; }

// The animation replay lists ("pt\playview1.txt" .. 4): route and scene per entry.
struct SAnimeEntry {
    int route, scene;
};
inline constexpr SAnimeEntry kAnimeList0[] = {{0, 0}, {0, 2}, {0, 16}, {0, 25}, {0, 59}};
inline constexpr SAnimeEntry kAnimeList1[] = {{1, 0}, {1, 1}, {1, 4}, {1, 9}, {1, 10}, {1, 26}, {1, 33},
                                              {1, 42}, {1, 47}, {1, 48}};
inline constexpr SAnimeEntry kAnimeList3[] = {{3, 0}, {3, 15}};

}  // namespace demo::replays
