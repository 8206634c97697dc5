/*
 * Tests CGameSceneHost with recording scenes from CRecordingMaker, so that each start, update, end
 * and delete lands in order in one shared log. HostKit builds a host for a screen id, binds it to
 * the runner's game, and Take empties the log between steps, so each check sees only what the last
 * step did. The tests cover starting fresh or from a saved type, switching by request or change,
 * keeping and rebuilding the adventure scene, choosing the flow controller from game-state values,
 * and a full replay that returns to its gallery.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/game_scene_maker.h"
#include "engine/game_state.h"
#include "engine/global_variables.h"
#include "game/adv_scene.h"
#include "game/game_scene_host.h"
#include "graphics/scene_manager.h"
#include "story/flow_controllers.h"
#include "tests/support/game_runner.h"

namespace {

using Log = std::vector<std::string>;

// In-game scenes that write what happens to them into one log.
class CRecordingScene : public CGameScene {
public:
    // The log is held by reference, so it must outlive the scene; HostKit keeps it alive because
    // it destroys the host before the maker.
    CRecordingScene(Log& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
    ~CRecordingScene() override { m_Log.push_back("delete " + m_Name); }
    void Start(CSurfaceBase*) override { m_Log.push_back("start " + m_Name); }
    void Update(CSurfaceBase*) override { m_Log.push_back("update " + m_Name); }
    void End(CSurfaceBase*) override { m_Log.push_back("end " + m_Name); }

private:
    Log& m_Log;
    std::string m_Name;
};

class CRecordingAdv : public CAdvScene {
public:
    CRecordingAdv(Log& log, int serial) : m_Log(log), m_Name("adv" + std::to_string(serial)) {}
    ~CRecordingAdv() override { m_Log.push_back("delete " + m_Name); }
    void Start(CSurfaceBase*) override { m_Log.push_back("start " + m_Name); }
    void Update(CSurfaceBase*) override { m_Log.push_back("update " + m_Name); }
    void End(CSurfaceBase*) override { m_Log.push_back("end " + m_Name); }
    void ResumeLoadedState() override { m_Log.push_back("resume " + m_Name); }

private:
    Log& m_Log;
    std::string m_Name;
};

class CRecordingMaker : public CGameSceneMaker {
public:
    // Type 4 and types outside 1..12 give null, so the host gets no scene of its own for them.
    CGameScene* MakeScene(int type, const CGameState*) override {
        if (type < 1 || type > 12 || type == 4) return nullptr;
        return new CRecordingScene(log, "t" + std::to_string(type));
    }
    // The counter numbers each adventure scene, so a rebuilt one logs as adv2.
    CAdvScene* MakeAdventureScene() override { return new CRecordingAdv(log, ++advs); }
    Log log;
    int advs = 0;
};

// A host bound to the runner's game, recorded from its construction.
struct HostKit {
    // The host is a member declared after the maker, so it is destroyed first and its final
    // deletes are still logged into a live log.
    explicit HostKit(CGameRunner& r, int screen = 20) : host(std::make_unique<CGameSceneHost>(screen, &maker)) {
        host->SetGame(&r.Game());
    }
    // Swapping hands the entries over and leaves the maker's log empty for the next step.
    Log Take() {
        Log out;
        out.swap(maker.log);
        return out;
    }
    CRecordingMaker maker;
    std::unique_ptr<CGameSceneHost> host;
};

}  // namespace

TEST(GameSceneHost, AFreshGameStartsTheFlowWithoutATransition) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        HostKit kit(r);
        kit.host->Start(nullptr);
        // A fresh state gives pending type 1 with no transition, and only on Update do the
        // adventure scene and t1 start.
        EXPECT_EQ(kit.host->GetPendingType(), 1);
        EXPECT_EQ(r.Game().GetSceneManager()->GetState(), CSceneManager::kIdle);
        EXPECT_EQ(CGameSceneHost::GetCurrentHost(), kit.host.get());
        kit.host->Update(nullptr);
        EXPECT_EQ(kit.Take(), (Log{"start adv1", "start t1", "update t1"}));
        EXPECT_EQ(r.Game().GetGameState()->GetValue(1), 1);
        kit.host.reset();
        // The record of the current host goes with it.
        EXPECT_EQ(CGameSceneHost::GetCurrentHost(), nullptr);
    });
}

TEST(GameSceneHost, ASavedTypeResumesWithATransitionAndUnknownTypesActAsNone) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CGameState& state = *r.Game().GetGameState();
        struct Case {
            int saved, pending;
            bool transition;
        };
        // Saved types 5, 11 and 12 resume with a transition; 13, -3 and 0 fall back to type 1
        // without one.
        for (const Case& c : {Case{5, 5, true}, Case{11, 11, true}, Case{12, 12, true}, Case{13, 1, false},
                              Case{-3, 1, false}, Case{0, 1, false}}) {
            state.SetValue(1, c.saved);
            HostKit kit(r, 21);
            kit.host->Start(nullptr);
            EXPECT_EQ(kit.host->GetPendingType(), c.pending) << c.saved;
            EXPECT_EQ(r.Game().GetSceneManager()->GetState() != CSceneManager::kIdle, c.transition) << c.saved;
            // Only the host of screen 20 records itself.
            EXPECT_EQ(CGameSceneHost::GetCurrentHost(), nullptr);
            kit.host->End(nullptr);
            // 25 frames let the previous host's transition finish before the next case starts.
            r.Frame(25);
        }
        // A loaded save waiting (value 127) is resumed in the adventure scene.
        state.SetValue(1, 0);
        // Value 127 makes Start resume the freshly made adventure scene.
        state.SetValue(127, 1);
        HostKit kit(r);
        kit.host->Start(nullptr);
        EXPECT_EQ(kit.Take(), (Log{"start adv1", "resume adv1"}));
    });
}

TEST(GameSceneHost, SwitchesScenesByTypeAndKeepsTheAdventureScene) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        HostKit kit(r);
        kit.host->Start(nullptr);
        kit.host->Update(nullptr);
        kit.Take();
        // Two requests before an update: only the last is applied.
        kit.host->RequestGameScene(3);
        kit.host->RequestGameScene(4);
        // Draw already applies the pending request: t1 ends and is deleted, and only type 4, the
        // last request, becomes current.
        kit.host->Draw(nullptr);
        EXPECT_EQ(kit.Take(), (Log{"end t1", "delete t1"}));
        EXPECT_EQ(kit.host->GetCurrentType(), 4);
        // Type 4 while the adventure scene is current: no second Start.
        kit.host->RequestGameScene(4);
        kit.host->Update(nullptr);
        EXPECT_EQ(kit.Take(), (Log{"update adv1"}));
        // A type outside 1..12 leaves no scene.
        kit.host->RequestGameScene(13);
        kit.host->Update(nullptr);
        EXPECT_EQ(kit.host->GetCurrentScene(), nullptr);
        EXPECT_EQ(kit.Take(), Log{});
        kit.host->RequestGameScene(6);
        kit.host->Update(nullptr);
        EXPECT_EQ(kit.Take(), (Log{"start t6", "update t6"}));
        kit.host->End(nullptr);
        // End ends the adventure scene and the current t6, but deletes only t6.
        EXPECT_EQ(kit.Take(), (Log{"end adv1", "end t6", "delete t6"}));
    });
}

TEST(GameSceneHost, TheCharacterRoomDeletesTheAdventureSceneAndLeavingItBuildsANewOne) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        HostKit kit(r);
        kit.host->Start(nullptr);
        // ChangeGameScene acts at once: the adventure scene is ended and deleted before t11
        // starts.
        kit.host->ChangeGameScene(11);
        EXPECT_EQ(kit.Take(), (Log{"start adv1", "end adv1", "delete adv1", "start t11"}));
        EXPECT_EQ(kit.host->GetAdvScene(), nullptr);
        kit.host->ChangeGameScene(4);
        // Going back to type 4 builds adv2 before the room scene is ended.
        EXPECT_EQ(kit.Take(), (Log{"start adv2", "end t11", "delete t11"}));
        ASSERT_NE(kit.host->GetAdvScene(), nullptr);
        EXPECT_EQ(kit.host->GetCurrentScene(), kit.host->GetAdvScene());

        // Quitting while in the room touches no deleted adventure scene.
        kit.host->ChangeGameScene(11);
        kit.Take();
        kit.host->End(nullptr);
        EXPECT_EQ(kit.Take(), (Log{"end t11", "delete t11"}));
        kit.host.reset();
        EXPECT_EQ(kit.Take(), Log{});
    });
}

TEST(GameSceneHost, TheStateChoosesTheFlowController) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        CGameState& state = *r.Game().GetGameState();
        struct Case {
            int v180, v177;
            const std::type_info& type;
        };
        // Value 180 at 0 gives the day controller whatever value 177 holds; with 180 at 1, value
        // 177 picks between the two replay controllers.
        for (const Case& c : {Case{0, 0, typeid(CDayFlowController)}, Case{0, 1, typeid(CDayFlowController)},
                              Case{1, 0, typeid(CSceneReplayFlowController)},
                              Case{1, 1, typeid(CReplayFlowController)}}) {
            state.SetValue(180, c.v180);
            state.SetValue(177, c.v177);
            std::unique_ptr<CGameScene> scene(GetGameSceneMaker().MakeScene(1, &state));
            ASSERT_NE(scene, nullptr);
            const CGameScene& made = *scene;  // typeid of a reference: no expression with effects
            EXPECT_EQ(typeid(made), c.type) << c.v180 << c.v177;
        }
        EXPECT_EQ(GetGameSceneMaker().MakeScene(4, &state), nullptr);
        EXPECT_EQ(GetGameSceneMaker().MakeScene(0, &state), nullptr);
    });
}

TEST(GameSceneHost, AFinishedReplayReturnsToTheGalleryThatCalledIt) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        // Title, main menu, then the scene-replay gallery (screen 13); input
        // is blocked for the first 200 ms.
        r.Frame(10);
        // Global 3400 unlocks the first ending, so the gallery has an entry to replay.
        r.Game().GetGlobalVariables()->Set(3400, 1);
        ASSERT_TRUE(r.ClickUntil(2));
        ASSERT_TRUE(r.ClickUntil(3));
        ASSERT_TRUE(r.ClickUntil(4));
        r.Frame(40);
        r.ClickAt(100, 260);  // the extras group
        r.Frame(10);
        r.ClickAt(100, 212);  // the scene replay
        ASSERT_TRUE(r.WaitForScreen(13, 20));
        r.Frame(25);
        // The first ending (unlocked above) on the gallery's last tab.
        r.ClickAt(446, 42);
        r.Frame(10);
        r.ClickAt(89, 144);
        ASSERT_TRUE(r.WaitForScreen(21, 60));
        r.Frame(25);
        r.SaveFrame("game_replay_21");
        auto* host = dynamic_cast<CGameSceneHost*>(r.Switcher().GetCurrentScene());
        ASSERT_NE(host, nullptr);
        // During the replay, game-state value 181 holds 3.
        EXPECT_EQ(r.Game().GetGameState()->GetValue(181), 3);
        // Clicking at (320, 150) runs the replay to its end, which must lead back to gallery 13.
        ASSERT_TRUE(r.ClickUntil(13, 300, 320, 150));
        EXPECT_EQ(r.Switcher().GetReturnStackSize(), 1u);  // the main menu, to be made again
    });
}
