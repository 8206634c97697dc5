/*
 * Writes a two-record script whose message holds the glossary's last word. It then drives the
 * runner to the game screen and the adventure scene and plays the script. Every failed step
 * returns null.
 */
#include "tests/support/word_link_kit.h"

#include "engine/game_state.h"
#include "engine/scene_script.h"
#include "game/adv_scene.h"
#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "game/text_history.h"
#include "graphics/scene_switcher.h"
#include "platform/encoding.h"
#include "tests/support/game_runner.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/script_writer.h"

CAdvScene* ShowWordLinkMessage(CGameRunner& r, CGlossaryEntry& word) {
    CGlossary words;
    if (!words.Load() || words.GetCount() < 1) return nullptr;
    word = words.GetEntries().back();
    RawScriptFile script;
    RawScriptRecord message;
    message.code = 3;
    // The word's text is appended as it stands, between the two pieces converted by Utf8ToSjis.
    message.SetString(0, Utf8ToSjis("ここに") + word.text + Utf8ToSjis("がある"));
    message.link[0] = 2;
    script.records.push_back(message);
    RawScriptRecord end;
    end.code = 33;
    script.records.push_back(end);
    if (!demo::WriteDataFile(r.Folder().GetPath(), "scr\\link_test", script.ToBytes())) return nullptr;

    CTextHistory::Global().Clear();
    r.Frame(2);
    r.Game().GetGameState()->SetValue(2, 40);  // the schedule waits
    r.MoveMouse(320, 200);
    r.Switcher().RequestScene(kScreenGame);
    if (!r.WaitForScreen(kScreenGame)) return nullptr;
    CGameSceneHost* host = CGameSceneHost::GetCurrentHost();
    if (!host) return nullptr;
    CAdvScene* adv = host->GetAdvScene();
    StartSceneScript(*adv, "scr\\link_test");
    host->RequestGameScene(kGameSceneAdventure);
    // The wait ends only when the message is shown and its text is no longer busy.
    if (!r.FrameUntil([&] { return adv->IsMessageShown() && !adv->GetMessageText().IsBusy(); }, 300)) return nullptr;
    return adv;
}
