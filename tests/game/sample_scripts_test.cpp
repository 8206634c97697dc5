// The sample game's story scripts as a player sees them: a training event
// and a day's scene show the background they set under their message.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/scene_script.h"
#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "graphics/surface.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"

namespace {

// Colours on a 16-bit display keep only the top bits of each channel.
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -12 || d > 12) return false;
    }
    return true;
}

}  // namespace

TEST(SampleScripts, StoryScriptsShowTheBackgroundTheySet) {
    for (const char* script : {"scr\\pr1\\pr1_000_000.txt", "scr\\pr2\\pr2_001_000.txt", "scr\\day_000\\day_000_003.txt"}) {
        CGameRunner runner;
        runner.Run([script](CGameRunner& r) {
            r.Frame(2);
            r.MoveMouse(320, 200);
            r.Switcher().RequestScene(kScreenGame);
            ASSERT_TRUE(r.WaitForScreen(kScreenGame));
            CGameSceneHost* host = CGameSceneHost::GetCurrentHost();
            ASSERT_NE(host, nullptr);
            CAdvScene* adv = host->GetAdvScene();
            StartSceneScript(*adv, script);
            host->RequestGameScene(kGameSceneAdventure);
            ASSERT_TRUE(r.FrameUntil([&] { return adv->IsMessageShown() && !adv->GetMessageText().IsBusy(); }, 200))
                << script;
            r.FrameUntil([&] { return r.Game().GetSceneManager()->GetState() == CSceneManager::kIdle; }, 60);
            // The day's scenes play in the room, the routes' under the sky.
            const bool day = std::string(script).find("day_0") != std::string::npos;
            CSurface room;
            ASSERT_TRUE(room.Load(day ? "bg\\adv_room.bmp" : "bg\\cmd_sky.bmp", false, true, 32));
            CSurfaceBase& screen = *r.Game().GetScreen()->GetBackBuffer();
            std::string name = script;
            for (char& c : name)
                if (c == '\\') c = '_';
            r.SaveFrame("sample_script_" + name);
            // Above the message window the room stands as drawn.
            for (int y = 40; y < 300; y += 37)
                for (int x = 20; x < 640; x += 61)
                    ASSERT_TRUE(Near(pictures::GetRgb(screen, x, y), pictures::GetRgb(room, x, y)))
                        << script << " at " << x << "," << y << ": " << std::hex << pictures::GetRgb(screen, x, y)
                        << " for " << pictures::GetRgb(room, x, y);
        });
    }
}
