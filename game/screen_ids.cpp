/*
 * Gives each screen id a short name for logs and tests.
 */
#include "game/screen_ids.h"

namespace {

// The table is indexed by screen id, with entry 0 standing for kScreenNone.
constexpr const char* kNames[] = {
    "",
    "ロゴ (logo)",
    "注意書き (notice)",
    "タイトル (title)",
    "メインメニュー (main menu)",
    "モードメニュー (extras menu)",
    "用語辞典 (word dictionary)",
    "辞典目次 (dictionary contents)",
    "ロード専用 (load only)",
    "ロード (load)",
    "セーブ (save)",
    "イベントCG (event pictures)",
    "ポートレート (portraits)",
    "シーン回想 (scene replay)",
    "音楽室 (music room)",
    "オプション (options)",
    "アニメ回想 (animation replay)",
    "中継 (relay to 20)",
    "中継 (relay to 21)",
    "中継 (relay to 22)",
    "ゲーム (in-game host)",
    "ゲーム (scene-replay host)",
    "ゲーム (animation-replay host)",
};

}  // namespace

const char* GetScreenName(int id) {
    // Ids outside 1 to kScreenLast give an empty name instead of reading past the table.
    return (id >= 1 && id <= kScreenLast) ? kNames[id] : "";
}
