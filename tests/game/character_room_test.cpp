#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/global_variables.h"
#include "engine/sound_manager.h"
#include "game/character_room.h"
#include "game/game_app.h"
#include "game/sprite_part.h"
#include "game/system_config.h"
#include "game/system_settings.h"
#include "graphics/mouse_cursor.h"
#include "graphics/screen.h"
#include "graphics/surface_base.h"
#include "tests/game/in_game_kit.h"
#include "tests/support/surface_pictures.h"
#include "tools/datagen/archive_writer.h"

namespace {

// Keeps the pointer on a character's lead body each frame until f() holds.
bool ChaseUntil(CGameRunner& r, CCharacterActor& actor, const std::function<bool()>& f, bool click, int limit = 60) {
    int quiet = 0;  // the game takes one message a frame: no click pile-up
    for (int i = 0; i < limit; ++i) {
        int x = 0, y = 0;
        actor.GetLead().GetPosition(x, y);
        r.MoveMouse(x + 16, y + 20);
        if (quiet > 0) --quiet;
        if (click && quiet == 0 && r.Game().GetCursor()->GetFrame() == 2) {
            r.Click();
            quiet = 4;
        }
        r.Frame();
        if (f()) return true;
    }
    return false;
}

// The first strip the loader reads made a named pipe: the loader waits in its
// open until Release, so the test sees the layer while it loads.
class CBlockedStrip {
public:
    explicit CBlockedStrip(CGameRunner& r) : m_Path(r.Folder().GetPath() + "/obj/y_010_000.bmp") {
        std::remove(m_Path.c_str());
        m_Made = mkfifo(m_Path.c_str(), 0600) == 0;
    }
    ~CBlockedStrip() { Release(); }
    bool IsMade() const { return m_Made; }
    // The loader reads an empty file (the strip shows nothing) and goes on.
    void Release() {
        if (m_Made) {
            // Opening the other end lets a waiting loader on; one not yet at
            // the pipe then finds no file instead.
            const int fd = open(m_Path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);
            std::remove(m_Path.c_str());
            m_Made = false;
        }
    }

private:
    std::string m_Path;
    bool m_Made = false;
};

}  // namespace

TEST(CharacterRoom, TheUpdateThatStartsTheLoaderCountsTheFirstDot) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CBlockedStrip blocked(r);
        ASSERT_TRUE(blocked.IsMade());
        CCharacterLayer layer;
        layer.SetOwner(&r.Game());
        ASSERT_TRUE(layer.IsStartPending());
        layer.Update();
        EXPECT_FALSE(layer.IsStartPending());
        ASSERT_TRUE(layer.IsLoading());
        EXPECT_EQ(layer.GetDotCounter(), 1);
        EXPECT_EQ(layer.GetWaitingText(), "Please Wait ...");
        for (int i = 0; i < 9; ++i) layer.Update();
        EXPECT_EQ(layer.GetDotCounter(), 10);
        EXPECT_EQ(layer.GetWaitingText(), "Please Wait ");
        blocked.Release();
        layer.WaitForLoader();
    });
}

TEST(CharacterRoom, WhileLoadingTheDotsCycleAndARightClickIsRefused) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = in_game::ReachStory(r);
        ASSERT_NE(host, nullptr);
        CBlockedStrip blocked(r);
        ASSERT_TRUE(blocked.IsMade());
        auto* room = in_game::Enter<CCharacterRoomScene>(r, *host, kGameSceneCharacterRoom);
        ASSERT_NE(room, nullptr);
        CCharacterLayer* layer = room->GetLayer();
        ASSERT_NE(layer, nullptr);
        r.Frame(1);
        ASSERT_TRUE(layer->IsLoading());
        EXPECT_EQ(layer->GetWaitingText(), "Please Wait ...");
        struct Step {
            int dots;
            const char* text;
        };
        for (const Step step : {Step{10, "Please Wait "}, Step{20, "Please Wait ."}, Step{30, "Please Wait .."},
                                Step{0, "Please Wait ..."}}) {
            ASSERT_TRUE(r.FrameUntil([&] { return layer->GetDotCounter() == step.dots; }, 80)) << step.dots;
            EXPECT_EQ(layer->GetWaitingText(), step.text);
            r.Frame(1);
            EXPECT_EQ(layer->GetWaitingText(), step.text);  // until the next tenth
        }
        r.SaveFrame("character_room_loading");
        int white = 0;
        for (int y = 450; y < 480; ++y)
            for (int x = 465; x < 640; ++x)
                white += (pictures::GetRgb(*r.Game().GetScreen()->GetBackBuffer(), x, y) & 0xC0C0C0u) == 0xC0C0C0u;
        EXPECT_GT(white, 50);  // the waiting text
        // A right click while loading is refused.
        Headless().Click(3);
        r.Frame(5);
        EXPECT_EQ(host->GetCurrentType(), kGameSceneCharacterRoom);

        blocked.Release();
        layer->WaitForLoader();
        r.Frame(2);
        EXPECT_FALSE(layer->IsLoading());
        EXPECT_FALSE(CSpriteImageCache::Find("obj\\y_010_000.bmp")->IsValid());
        EXPECT_TRUE(in_game::RightClickBackToFlow(r, *host));
    });
}

TEST(CharacterRoom, TheStoryReachesTheRoomWhoseLoaderFillsTheCharacters) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = in_game::ReachStory(r);
        ASSERT_NE(host, nullptr);
        auto* room = in_game::Enter<CCharacterRoomScene>(r, *host, kGameSceneCharacterRoom);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(host->GetAdvScene(), nullptr);
        CCharacterLayer* layer = room->GetLayer();
        ASSERT_NE(layer, nullptr);
        r.Frame(1);
        ASSERT_FALSE(layer->IsStartPending());
        layer->WaitForLoader();
        EXPECT_FALSE(layer->IsLoading());
        EXPECT_EQ(layer->GetUpdatesPerFrame(), 1);
        // The strips made on the loader thread are real surfaces.
        CSurfaceBase* strip = CSpriteImageCache::Find("obj\\y_013_018.bmp");
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(strip->IsValid());
        int x = 0, y = 0;
        layer->GetCharacter(4).GetPosition(x, y);
        EXPECT_EQ(layer->GetCharacter(4).GetStep(), 4);
        EXPECT_EQ(layer->GetCharacter(4).GetBaseSpeed(), 10);

        r.Frame(40);  // the left picture and the panel have faded in
        EXPECT_EQ(room->GetLeftSequence().counter, 1);
        EXPECT_EQ(room->GetRightSequence().counter, 1);
        r.SaveFrame("character_room");
        CSurfaceBase& back = *r.Game().GetScreen()->GetBackBuffer();
        EXPECT_NE(pictures::GetRgb(back, 200, 300), 0u);  // left picture
        EXPECT_NE(pictures::GetRgb(back, 500, 300), 0u);  // right picture
        EXPECT_EQ(pictures::GetRgb(back, 630, 20), 0u);   // the black fill

        // A right click leaves for the flow; the host builds a new adventure scene.
        ASSERT_TRUE(in_game::RightClickBackToFlow(r, *host));
        EXPECT_NE(host->GetAdvScene(), nullptr);
        r.Frame(25);
        EXPECT_EQ(CSpriteImageCache::GetEntryCount(), 0u);
    });
}

TEST(CharacterRoom, WithTheMiniGameSkippedThereIsNoLayerAndARightClickLeaves) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = in_game::ReachStory(r);
        ASSERT_NE(host, nullptr);
        ASSERT_NE(GetSystemSettings(), nullptr);
        GetSystemSettings()->SetMiniGames(false);
        auto* room = in_game::Enter<CCharacterRoomScene>(r, *host, kGameSceneCharacterRoom);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->GetLayer(), nullptr);
        // The panel steps every third update, whatever the layer.
        const int cell = room->GetPanelCell();
        r.Frame(3);
        EXPECT_EQ(room->GetPanelCell(), (cell + 1) % CCharacterRoomScene::kPanelCells);
        r.SaveFrame("character_room_skipped");
        EXPECT_TRUE(in_game::RightClickBackToFlow(r, *host));
    });
}

TEST(CharacterRoom, AClickedCharacterReactsWithAVoiceAndACooldown) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = in_game::ReachStory(r);
        ASSERT_NE(host, nullptr);
        r.Game().GetSystemConfig()->SetSaved(21, 1);
        r.Game().GetGlobalVariables()->Set(CCharacterLayer::VoiceVariable(0), 1);
        auto* room = in_game::Enter<CCharacterRoomScene>(r, *host, kGameSceneCharacterRoom);
        ASSERT_NE(room, nullptr);
        CCharacterLayer* layer = room->GetLayer();
        ASSERT_NE(layer, nullptr);
        r.Frame(1);
        layer->WaitForLoader();
        r.Frame(25);  // past the transition
        CCharacterActor& actor = layer->GetCharacter(0);
        CSoundManager& sound = *r.Game().GetSoundManager();

        // Over a character the cursor shows its second frame; a click reacts.
        ASSERT_TRUE(ChaseUntil(r, actor, [&] { return r.Game().GetCursor()->GetFrame() == 2; }, false));
        ASSERT_TRUE(ChaseUntil(r, actor, [&] { return layer->GetCooldown() > 0; }, true));
        EXPECT_EQ(layer->GetCooldown(), CCharacterLayer::kClickCooldown);
        EXPECT_TRUE(layer->IsReacting());
        EXPECT_EQ(actor.GetNext(), CCharacterActor::kStateClicked);
        EXPECT_TRUE(sound.IsPlaying(CCharacterLayer::kVoiceChannel));
        EXPECT_FALSE(sound.IsPlaying(CCharacterLayer::kSoundChannel));
        r.Frame(1);
        EXPECT_EQ(actor.GetCurrent(), CCharacterActor::kStateClicked);

        // Clicks during the cooldown are not looked at; after it the characters
        // run one more update per frame.
        int last = layer->GetCooldown();
        for (int i = 0; i < 24; ++i) {
            if (i % 6 == 0) r.Click();
            r.Frame();
            EXPECT_EQ(layer->GetCooldown(), last - 1);
            last = layer->GetCooldown();
        }
        ASSERT_TRUE(r.FrameUntil([&] { return !layer->IsReacting(); }, 10));
        EXPECT_EQ(layer->GetCooldown(), 0);
        EXPECT_EQ(layer->GetUpdatesPerFrame(), 2);

        // Without the voice option the click sound plays instead.
        r.Game().GetSystemConfig()->SetSaved(21, 0);
        sound.StopChannel(CCharacterLayer::kVoiceChannel);
        ASSERT_TRUE(ChaseUntil(r, actor, [&] { return layer->GetCooldown() > 0; }, true, 200));
        EXPECT_TRUE(sound.IsPlaying(CCharacterLayer::kSoundChannel));
        EXPECT_FALSE(sound.IsPlaying(CCharacterLayer::kVoiceChannel));
        r.SaveFrame("character_room_reaction");
        r.Frame(10);
    });
}

TEST(CharacterRoom, VoiceNamesAndThePanelOrder) {
    EXPECT_EQ(CCharacterLayer::VoiceName(0, 0), "voice\\sys_f_025.ogg");
    EXPECT_EQ(CCharacterLayer::VoiceName(4, 0), "voice\\sys_m_025.ogg");
    EXPECT_EQ(CCharacterLayer::VoiceName(4, 4), "voice\\sys_m_029.ogg");
    EXPECT_EQ(CCharacterLayer::VoiceVariable(3), 1070);
    EXPECT_EQ(CCharacterRoomScene::LeftPicture(8), "obj\\y_001_008.bmp");
    EXPECT_EQ(CCharacterRoomScene::RightPicture(18), "obj\\y_002_018.bmp");
}

TEST(CharacterRoom, TheRoomEndsAfterTheLastRightPictureHasFadedOut) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = in_game::ReachStory(r);
        ASSERT_NE(host, nullptr);
        GetSystemSettings()->SetMiniGames(false);
        auto* room = in_game::Enter<CCharacterRoomScene>(r, *host, kGameSceneCharacterRoom);
        ASSERT_NE(room, nullptr);
        // Each right picture: one update to show, 180 held, one to start the
        // fade, 60 to wait for it.
        constexpr int kPerPicture = 1 + CCharacterRoomScene::kRightHold + 1 + CCharacterRoomScene::kFadeOutWait;
        ASSERT_TRUE(r.FrameUntil([&] { return room->GetRightSequence().counter == 4 * 18 + 3; },
                                 kPerPicture * 19));
        // The left sequence holds its last picture for good.
        EXPECT_EQ(room->GetLeftSequence().counter / 4, CCharacterRoomScene::kLeftPictures - 1);
        EXPECT_TRUE(r.FrameUntil([&] { return host->GetCurrentType() == kGameSceneFlow; }, kPerPicture));
    });
}

TEST(CharacterRoom, TheLoaderReadsStripsFromAnArchiveBesideTheGameThread) {
    CGameRunner runner;
    // Every picture of "obj" packed into "obj.dat", the plain files gone: the
    // loader and the game thread both read through the archive cache.
    {
        const std::string obj = runner.Folder().GetPath() + "/obj";
        Bytes archive;
        std::string error;
        ASSERT_TRUE(PackHostFolder(obj, archive, error)) << error;
        ASSERT_TRUE(WriteHostFile(runner.Folder().GetPath() + "/obj.dat", archive));
        std::filesystem::remove_all(obj);
    }
    runner.Run([](CGameRunner& r) {
        CGameSceneHost* host = in_game::ReachStory(r);
        ASSERT_NE(host, nullptr);
        auto* room = in_game::Enter<CCharacterRoomScene>(r, *host, kGameSceneCharacterRoom);
        ASSERT_NE(room, nullptr);
        ASSERT_NE(room->GetLayer(), nullptr);
        r.Frame(3);
        room->GetLayer()->WaitForLoader();
        for (int c = 0; c < 4; ++c)
            for (int n : {0, 9, 18}) {
                CSurfaceBase* strip = CSpriteImageCache::Find(CCharacterSpritePart::AnimationName(c, n));
                ASSERT_NE(strip, nullptr);
                EXPECT_TRUE(strip->IsValid()) << c << " " << n;
            }
        r.Frame(40);
        EXPECT_NE(pictures::GetRgb(*r.Game().GetScreen()->GetBackBuffer(), 200, 300), 0u);
        r.SaveFrame("character_room_archive");
    });
}
