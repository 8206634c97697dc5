#include <gtest/gtest.h>

#include <string>

#include "engine/game_state.h"
#include "engine/scene_script.h"
#include "engine/sound_manager.h"
#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "game/screen_ids.h"
#include "game/system_config.h"
#include "game/system_settings.h"
#include "game/text_history.h"
#include "graphics/scene_manager.h"
#include "graphics/screen.h"
#include "platform/encoding.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/test_app.h"
#include "tools/datagen/demo/adventure.h"

namespace {

// The game on screen 20 with the adventure scene current and the sample
// scenario started.
struct AdvKit {
    explicit AdvKit(CGameRunner& runner) : r(runner) {
        CTextHistory::Global().Clear();
        r.Frame(2);
        r.MoveMouse(320, 200);
        r.Switcher().RequestScene(kScreenGame);
        EXPECT_TRUE(r.WaitForScreen(kScreenGame));
        host = CGameSceneHost::GetCurrentHost();
        adv = host->GetAdvScene();
        StartSceneScript(*adv, demo::kAdvScript);
        host->RequestGameScene(kGameSceneAdventure);
        Idle();
    }
    CGameState& State() { return *r.Game().GetGameState(); }
    CSystemConfig& Options() { return *r.Game().GetSystemConfig(); }
    // Frames until no screen transition runs.
    void Idle() {
        r.FrameUntil([&] { return r.Game().GetSceneManager()->GetState() == CSceneManager::kIdle; }, 60);
    }
    // Frames until the next message stands fully typed and waits for a click.
    bool UntilWaiting(int limit = 200) {
        return r.FrameUntil([&] { return adv->IsMessageShown() && !adv->GetMessageText().IsBusy(); }, limit);
    }
    void Left() {
        Headless().Click(1);
        r.Frame(2);
    }
    void Right() {
        Headless().Click(3);
        r.Frame(2);
    }
    std::string Newest() { return CTextHistory::Global().GetText(0); }
    CGameRunner& r;
    CGameSceneHost* host = nullptr;
    CAdvScene* adv = nullptr;
};

std::string Sjis(int message) { return Utf8ToSjis(demo::kAdvMessages[message]); }

}  // namespace

TEST(AdvScene, PlaysTheSampleScenarioWithClicksHistoryAndHiddenWindow) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        AdvKit kit(r);
        r.MoveMouse(320, 200);
        // The first message types in once the window has slid in.
        ASSERT_TRUE(r.FrameUntil([&] { return kit.adv->IsMessageShown() && kit.adv->GetFrameBars().IsShown(); }));
        r.Frame(6);
        ASSERT_TRUE(kit.adv->GetMessageText().IsBusy());
        r.SaveFrame("adv_typing");
        EXPECT_EQ(kit.Newest(), Sjis(0));
        // A click while typing shows the whole message and does not step.
        const int position = kit.State().GetValue(12);
        kit.Left();
        EXPECT_FALSE(kit.adv->GetMessageText().IsBusy());
        EXPECT_EQ(kit.State().GetValue(12), position);
        EXPECT_EQ(CTextHistory::Global().GetCount(), 1);
        // The next click steps to the second message and records where it is.
        kit.Left();
        EXPECT_EQ(kit.Newest(), Sjis(1));
        EXPECT_EQ(kit.State().GetValue(10), position);
        EXPECT_EQ(kit.State().GetValue(11), position);
        EXPECT_EQ(kit.State().GetValue(12), position + 1);
        EXPECT_TRUE(kit.adv->GetReadFlags()->IsRead(position));
        ASSERT_TRUE(kit.UntilWaiting());
        // Wheel up: the first page is the previous message.
        Headless().Wheel(1);
        r.Frame(2);
        ASSERT_TRUE(kit.adv->IsHistoryOpen());
        EXPECT_EQ(kit.adv->GetHistoryIndex(), 1);
        // Back is disabled on the oldest record.
        EXPECT_EQ(kit.adv->GetFrameBars().GetSystemBar()->GetButton(2).GetState(), CButton::kDisabled);
        r.Frame(3);
        r.SaveFrame("adv_history");
        // Page Down past the newest page leaves the history and nothing more.
        Headless().KeyDown(VK_NEXT);
        r.Frame(1);
        Headless().KeyUp(VK_NEXT);
        r.Frame(1);
        EXPECT_FALSE(kit.adv->IsHistoryOpen());
        EXPECT_EQ(kit.adv->GetFrameBars().GetSystemBar()->GetButton(3).GetState(), CButton::kDisabled);
        EXPECT_EQ(kit.Newest(), Sjis(1));
        // A wheel turn down past the newest page leaves the history and is
        // the advance input of the same frame: the next message comes.
        Headless().Wheel(1);
        r.Frame(2);
        ASSERT_TRUE(kit.adv->IsHistoryOpen());
        Headless().Wheel(-1);
        r.Frame(1);
        EXPECT_FALSE(kit.adv->IsHistoryOpen());
        EXPECT_EQ(kit.Newest(), Sjis(2));
        ASSERT_TRUE(kit.UntilWaiting());
        // A right click hides the window with a 5-frame transition; the next
        // click only shows it again.
        kit.Right();
        EXPECT_TRUE(kit.adv->IsUiHidden());
        kit.Idle();
        r.Frame(2);
        r.SaveFrame("adv_hidden");
        kit.Left();
        EXPECT_FALSE(kit.adv->IsUiHidden());
        EXPECT_EQ(kit.Newest(), Sjis(2));
        kit.Idle();
        // On to the end: the scene asks its host for the flow.
        kit.Left();
        EXPECT_TRUE(r.FrameUntil([&] { return kit.host->GetCurrentType() == kGameSceneFlow; }, 60));
    });
}

TEST(AdvScene, AutoAdvanceDelayFollowsTheSpeedOption) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        AdvKit kit(r);
        struct Case {
            int speed, length, countdown;
        };
        for (const Case& c : {Case{1, 10, 40}, Case{1, 5, 30}, Case{1, 100, 160}, Case{0, 10, 80}, Case{0, 5, 60},
                              Case{0, 100, 320}, Case{2, 10, 0}, Case{2, 100, 0}}) {
            kit.Options().SetSaved(CSystemConfig::kAutoAdvanceSpeed, c.speed);
            kit.adv->SetAutoDelay(c.length);
            EXPECT_EQ(kit.adv->GetAutoCountdown(), c.countdown) << c.speed << " " << c.length;
        }
        // Another value leaves the countdown as it was.
        kit.Options().SetSaved(CSystemConfig::kAutoAdvanceSpeed, 3);
        kit.adv->SetAutoDelay(10);
        EXPECT_EQ(kit.adv->GetAutoCountdown(), 0);
    });
}

TEST(AdvScene, AutomaticAdvanceStepsOnceTheCountdownRunsOut) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kAutoAdvance, 1);
        r.Game().GetSystemConfig()->SetSaved(CSystemConfig::kAutoAdvanceSpeed, 2);
        AdvKit kit(r);
        // With speed 2 each message moves on as soon as it is fully shown.
        EXPECT_TRUE(r.FrameUntil([&] { return kit.host->GetCurrentType() == kGameSceneFlow; }, 600));
        EXPECT_EQ(CTextHistory::Global().GetCount(), 3);
    });
}

TEST(AdvScene, HoldingControlShowsEveryMessageForOneFrame) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        AdvKit kit(r);
        Headless().KeyDown(17);
        int frames = 0;
        EXPECT_TRUE(r.FrameUntil(
            [&] {
                ++frames;
                return kit.host->GetCurrentType() == kGameSceneFlow;
            },
            120));
        Headless().KeyUp(17);
        EXPECT_EQ(CTextHistory::Global().GetCount(), 3);
        // The window slides in once; after that one message a frame.
        EXPECT_LT(frames, 30);
    });
}

TEST(AdvScene, TheSkipOptionStopsAtTheFirstUnreadCommand) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        AdvKit kit(r);
        // Commands 1 to 5 (up to the second message) were read before.
        for (int position = 1; position <= 5; ++position) kit.adv->GetReadFlags()->SetRead(position, 1);
        kit.Options().SetSaved(CSystemConfig::kSkipReadOnly, 1);
        kit.State().SetValue(CAdvScene::kValueSkip, 1);
        r.Frame(40);
        EXPECT_EQ(kit.Newest(), Sjis(1));
        EXPECT_TRUE(kit.adv->IsMessageShown());
        EXPECT_FALSE(kit.adv->IsSkipping());
        // A right click ends the skip mode.
        kit.Right();
        EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueSkip), 0);
        EXPECT_FALSE(kit.adv->IsUiHidden());
    });
}

TEST(AdvScene, ARightClickHidesTheWindowWithAShortTransition) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        AdvKit kit(r);
        ASSERT_TRUE(kit.UntilWaiting());
        Headless().Click(3);
        r.FrameUntil([&] { return kit.adv->IsUiHidden(); }, 5);
        EXPECT_NE(r.Game().GetSceneManager()->GetState(), CSceneManager::kIdle);
        EXPECT_TRUE(kit.adv->GetTreeA().IsChildHidden(&kit.adv->GetFrameBars()));
        EXPECT_TRUE(kit.adv->GetTreeA().IsChildHidden(&kit.adv->GetMessageText()));
        // Enter shows it again without moving on.
        kit.Idle();
        Headless().KeyDown(13);
        r.Frame(2);
        Headless().KeyUp(13);
        EXPECT_FALSE(kit.adv->IsUiHidden());
        EXPECT_EQ(kit.Newest(), Sjis(0));
    });
}

TEST(AdvScene, TheReplayButtonFollowsTheVoiceAndItsSpeakerSwitch) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        AdvKit kit(r);
        CButton& replay = kit.adv->GetFrameBars().GetSystemBar()->GetButton(CAdvScene::kButtonReplay);
        struct Case {
            int speaker;
            const char* voice;
            int switchOption;  // options value switched off, or 0
            bool enabled;
        };
        for (const Case& c : {Case{1, "", 0, false}, Case{1, "voice\\a.ogg", 0, true}, Case{1, "voice\\a.ogg", 9, false},
                              Case{5, "voice\\a.ogg", 13, false}, Case{16, "voice\\a.ogg", 14, false},
                              Case{17, "voice\\a.ogg", 15, false}, Case{20, "voice\\a.ogg", 9, true},
                              Case{0, "voice\\a.ogg", 0, true}}) {
            for (int n = 9; n <= 15; ++n) kit.Options().SetSaved(n, n == c.switchOption ? 0 : 1);
            CTextHistory::Global().Add(c.speaker, "x", c.voice);
            kit.adv->RefreshReplayButton();
            EXPECT_EQ(replay.GetState() != CButton::kDisabled, c.enabled) << c.speaker << " " << c.voice;
        }
        // While a wait is armed the button is disabled.
        kit.adv->SetWait(10);
        kit.adv->RefreshReplayButton();
        EXPECT_EQ(replay.GetState(), CButton::kDisabled);
    });
}

TEST(AdvScene, HistoryPagesFromTheNewestWithoutAMessageAndSurvivesBeingEmptied) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        AdvKit kit(r);
        kit.adv->CloseMessage();
        CTextHistory::Global().Clear();
        for (const char* text : {"a", "b", "c"}) CTextHistory::Global().Add(text);
        kit.adv->HistoryBack();
        EXPECT_EQ(kit.adv->GetHistoryIndex(), 0);
        kit.adv->HistoryBack();
        kit.adv->HistoryBack();
        EXPECT_EQ(kit.adv->GetHistoryIndex(), 2);
        // At the oldest: back is disabled and another step back stays there.
        EXPECT_EQ(kit.adv->GetFrameBars().GetSystemBar()->GetButton(2).GetState(), CButton::kDisabled);
        kit.adv->HistoryBack();
        EXPECT_EQ(kit.adv->GetHistoryIndex(), 2);
        EXPECT_TRUE(kit.adv->IsHistoryOpen());
        // Emptied under the open history: the next page leaves it.
        CTextHistory::Global().Clear();
        kit.adv->HistoryBack();
        EXPECT_FALSE(kit.adv->IsHistoryOpen());
        kit.adv->HistoryBack();
        EXPECT_FALSE(kit.adv->IsHistoryOpen());
    });
}

TEST(AdvScene, RestoringSoundsRestartsLoopingMusicAndEffectsOnly) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        AdvKit kit(r);
        CGameState& state = kit.State();
        const std::string file = "se\\se_233.ogg";  // written by the sample game
        // Music channel 2: volume 50, looping, pan preset 2 in value 102.
        state.SetValue(22, 50 | 0x8000);
        state.SetText(CAdvScene::kSlotMusic + 2, file);
        state.SetValue(102, 2);
        state.SetValue(82, -2);  // a voice pan: not read for music
        // Effect channel 23 (k = 2): looping; channel 24 (k = 3): once only.
        state.SetValue(32, 80 | 0x8000);
        state.SetText(CAdvScene::kSlotEffect + 2, file);
        state.SetValue(92, -1);
        state.SetValue(33, 80 | 0x10000);
        state.SetText(CAdvScene::kSlotEffect + 3, file);
        kit.adv->RestoreSounds();
        CSoundManager& sound = *r.Game().GetSoundManager();
        EXPECT_TRUE(sound.IsPlaying(2));
        EXPECT_TRUE(sound.IsPlaying(23));
        EXPECT_FALSE(sound.IsPlaying(24));
        EXPECT_FALSE(sound.IsPlaying(0));
        // The presets as a free channel takes them.
        ASSERT_TRUE(sound.PlayFile(58, file));
        sound.SetPanMode(58, 2);
        EXPECT_EQ(sound.GetPan(2), sound.GetPan(58));
        sound.SetPanMode(58, -1);
        EXPECT_EQ(sound.GetPan(23), sound.GetPan(58));
        EXPECT_NE(sound.GetPan(2), sound.GetPan(23));
    });
}

TEST(AdvScene, ALoadedSaveShowsTheSameScreenOnceItsMessageIsBack) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        AdvKit kit(r);
        ASSERT_TRUE(kit.UntilWaiting());
        kit.Left();
        ASSERT_TRUE(kit.UntilWaiting());
        r.Frame(20);
        // The wait icon animates: compare everything left of it.
        const RECT area{0, 0, 600, 480};
        CSurface& back = *r.Game().GetScreen()->GetBackBuffer();
        const std::uint64_t before = pictures::HashRegion(back, area);
        CGameState saved;
        saved.CopyFrom(kit.State());
        // Play on, then load.
        kit.Left();
        ASSERT_TRUE(kit.UntilWaiting());
        kit.State().CopyFrom(saved);
        kit.adv->ResumeLoadedState();
        ASSERT_TRUE(kit.UntilWaiting());
        r.Frame(20);
        EXPECT_EQ(kit.Newest(), Sjis(1));
        EXPECT_EQ(pictures::HashRegion(back, area), before);
    });
}

TEST(AdvScene, TouchReactionsShowTheirEntriesInTurnAndCountBonusClicks) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Folder().WriteFile("res/touch.txt", "#sc_click,sc\\t_f_001.bmp,2\n0,first,voice\\a.ogg\n1,second\n##\n");
        AdvKit kit(r);
        ASSERT_TRUE(kit.UntilWaiting());
        ASSERT_TRUE(kit.adv->LoadTouchReactions("res\\touch.txt"));
        EXPECT_EQ(kit.State().GetText(CAdvScene::kSlotReactionPath), "res\\touch.txt");
        kit.State().SetValue(CAdvScene::kValueReactions, 1);
        kit.State().SetValue(CAdvScene::kValueScenePicture, 1);
        kit.State().SetValue(CAdvScene::kValueHeroine, 2);
        EXPECT_TRUE(kit.adv->RefreshModeIcon());
        EXPECT_TRUE(kit.adv->GetModeIcon().IsVisible());
        kit.State().SetValue(CAdvScene::kValueHeroine, 3);
        EXPECT_FALSE(kit.adv->RefreshModeIcon());
        kit.State().SetValue(CAdvScene::kValueHeroine, 2);
        // Two entries: after the first (random) pick they alternate; five
        // clicks of a normal game count only four.
        // (The entries are told apart by their lengths: "first" 2, "second" 3.)
        int last = 0;
        for (int click = 0; click < 5; ++click) {
            kit.adv->RunTouchReaction();
            ASSERT_TRUE(kit.adv->IsReactionMode());
            const int shown = kit.adv->GetMessageLength();
            EXPECT_TRUE(shown == 2 || shown == 3) << shown;
            if (click > 0) {
                EXPECT_NE(shown, last);
            }
            last = shown;
            EXPECT_TRUE(kit.adv->GetPictureLayers().IsLayerUsed(1));
            kit.adv->EndTouchReaction();
            EXPECT_FALSE(kit.adv->IsReactionMode());
        }
        EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueReactionClicks), 4);
        // In play: the first click shows the reaction's text whole, the next
        // one ends the reaction and brings the message back.
        kit.adv->RunTouchReaction();
        kit.Idle();
        r.Frame(2);
        r.SaveFrame("adv_reaction");
        kit.Left();
        kit.Idle();
        EXPECT_TRUE(kit.adv->IsReactionMode());
        EXPECT_FALSE(kit.adv->GetReactionText().IsBusy());
        kit.Left();
        EXPECT_FALSE(kit.adv->IsReactionMode());
        EXPECT_TRUE(kit.adv->IsMessageShown());
        kit.adv->ClearTouchReactions();
        EXPECT_TRUE(kit.adv->GetTouchReactions().IsEmpty());
        EXPECT_EQ(kit.State().GetValue(CAdvScene::kValueReactionKind), 1);
        // A click with no reactions does nothing.
        kit.adv->RunTouchReaction();
        EXPECT_FALSE(kit.adv->IsReactionMode());
    });
}

TEST(AdvScene, ArmedWaitsCountDownEndOnAClickAndPassWithoutStagingWaits) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        AdvKit kit(r);
        ASSERT_TRUE(kit.UntilWaiting());
        CSystemSettings& settings = *GetSystemSettings();
        const bool staging = settings.GetStagingWaits();
        settings.SetStagingWaits(true);
        kit.adv->SetWait(100);
        r.Frame(5);
        EXPECT_TRUE(kit.adv->IsWaitArmed());
        EXPECT_LT(kit.adv->GetWaitFrames(), 100);
        kit.Left();
        EXPECT_FALSE(kit.adv->IsWaitArmed());
        // The click ended the wait only: the message stays.
        EXPECT_EQ(kit.Newest(), Sjis(0));
        settings.SetStagingWaits(false);
        kit.adv->SetWait(100);
        r.Frame(2);
        EXPECT_FALSE(kit.adv->IsWaitArmed());
        // While Control is held a wait does not even arm.
        Headless().KeyDown(17);
        r.Frame(1);
        kit.adv->SetWait(100);
        EXPECT_FALSE(kit.adv->IsWaitArmed());
        Headless().KeyUp(17);
        settings.SetStagingWaits(staging);
    });
}

TEST(AdvScene, PictureReactionsAnswerOnlyInsideTheirRectangle) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        AdvKit kit(r);
        CGameState& s = kit.State();
        s.SetValue(CAdvScene::kValueReactionKind, 1);
        s.SetValue(CAdvScene::kValueCgBackground, 1);
        s.SetValue(CAdvScene::kValueScenePicture, 0);
        s.SetValue(121, 100);
        s.SetValue(122, 50);
        s.SetValue(123, 200);
        s.SetValue(124, 400);
        struct Case {
            int x, y;
            bool inside;
        };
        for (const Case& c : {Case{101, 51, true}, Case{100, 60, false}, Case{299, 60, true}, Case{300, 60, false},
                              Case{150, 345, true}, Case{150, 346, false}, Case{-1, 60, false}}) {
            EXPECT_EQ(kit.adv->IsOverReactionArea(c.x, c.y), c.inside) << c.x << "," << c.y;
        }
        // Not while a scene picture is shown, nor without a "cg" background.
        s.SetValue(CAdvScene::kValueScenePicture, 1);
        EXPECT_FALSE(kit.adv->IsOverReactionArea(150, 60));
        s.SetValue(CAdvScene::kValueScenePicture, 0);
        s.SetValue(CAdvScene::kValueCgBackground, 0);
        EXPECT_FALSE(kit.adv->IsOverReactionArea(150, 60));
    });
}

TEST(AdvScene, WindowTransparencyIsKeptToAPercentage) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        AdvKit kit(r);
        struct Case {
            int percent, alpha;
        };
        for (const Case& c : {Case{0, 256}, Case{20, 204}, Case{100, 0}, Case{150, 0}, Case{-50, 256}}) {
            kit.Options().SetSaved(CSystemConfig::kWindowTransparency, c.percent);
            kit.adv->Restore(r.Game().GetDrawTarget());
            EXPECT_EQ(kit.adv->GetFrameBars().GetAlpha(), c.alpha) << c.percent;
        }
    });
}

TEST(AdvScene, ResumingRebuildsLayersDecorationAndRainFromTheState) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        AdvKit kit(r);
        CGameState& s = kit.State();
        s.SetValue(CAdvScene::kValueBackground, 1);
        s.SetText(CAdvScene::kSlotBackground, demo::kAdvBackground);
        s.SetValue(CAdvScene::kValueScenePicture, 1);
        s.SetText(CAdvScene::kSlotCharacter, demo::kAdvCharacters[1]);
        s.SetValue(50 + 3, 1);
        s.SetValue(60 + 3, 10);
        s.SetValue(70 + 3, 20);
        s.SetText(CAdvScene::kSlotPlaced + 3, demo::kAdvCharacters[2]);
        s.SetValue(CAdvScene::kValueDecoration, 1);
        s.SetValue(CAdvScene::kValueRain, 1);
        s.SetValue(CAdvScene::kValueRainAngle, 400);
        s.SetValue(CAdvScene::kValueLoadWaiting, 1);
        kit.Options().SetSaved(CSystemConfig::kScreenEffects, 1);
        kit.adv->ResumeLoadedState();
        CAdvPictureLayers& layers = kit.adv->GetPictureLayers();
        EXPECT_TRUE(layers.IsLayerUsed(0));
        EXPECT_TRUE(layers.IsLayerUsed(1));
        EXPECT_FALSE(layers.IsLayerUsed(2));
        EXPECT_TRUE(layers.IsPlacedPresent(3));
        EXPECT_FALSE(layers.IsPlacedPresent(4));
        int x = 0, y = 0;
        layers.GetPlacedFrame(3).GetPosition(x, y);
        EXPECT_EQ(x, 10);
        EXPECT_EQ(y, 20);
        EXPECT_TRUE(layers.IsDecorationOn());
        EXPECT_NE(layers.GetDecoration(), nullptr);
        EXPECT_TRUE(kit.adv->GetParticles().IsSpawning());
        EXPECT_EQ(kit.adv->GetParticles().GetAngle(), 40);
        EXPECT_EQ(s.GetValue(CAdvScene::kValueLoadWaiting), 0);
        EXPECT_FALSE(kit.adv->IsMessageShown());
        r.Frame(4);
        r.SaveFrame("adv_resumed");
        // Without screen effects neither decoration nor rain comes back.
        kit.Options().SetSaved(CSystemConfig::kScreenEffects, 0);
        kit.adv->ResumeLoadedState();
        EXPECT_FALSE(layers.IsDecorationOn());
        EXPECT_FALSE(kit.adv->GetParticles().IsSpawning());
    });
}
