// Runs a replay controller without a game: the state is the kit's own, the
// scene requests, scripts and returns are recorded, the read records of the
// scripts in `read` are files in a folder of the kit's own, and the choice
// scene is played by the kit (a single remaining entry is taken without
// asking, as the real one does).
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/game_state.h"
#include "game/game_scene_host.h"
#include "story/replay_flow_controller.h"
#include "story/scene_replay_flow_controller.h"
#include "tests/support/temp_dir.h"

// A host that only records the scene asked for; it makes no scenes.
class CNoGameScenes : public CGameSceneMaker {
public:
    CGameScene* MakeScene(int, const CGameState*) override { return nullptr; }
    CAdvScene* MakeAdventureScene() override { return nullptr; }
    static CNoGameScenes& Get() {
        static CNoGameScenes maker;
        return maker;
    }
};

class CRecordingHost : public CGameSceneHost {
public:
    CRecordingHost() : CGameSceneHost(20, &CNoGameScenes::Get()) {}
    void RequestGameScene(int type) override { pending = type; }
    int pending = 0;
};

struct SReplayWorld {
    SReplayWorld() {
        CFlowController::SetScriptListener([this](const std::string& path) { log.push_back(path); });
    }
    ~SReplayWorld() { CFlowController::SetScriptListener(nullptr); }
    SReplayWorld(const SReplayWorld&) = delete;
    SReplayWorld& operator=(const SReplayWorld&) = delete;

    // Makes the kit's folder the current one and writes the read records of
    // `read` into it.
    void WriteReadRecords() {
        if (!folder) folder = std::make_unique<CTempFolder>();
        for (const std::string& path : read) {
            std::string host = "save/read/" + path;
            std::replace(host.begin(), host.end(), '\\', '/');
            folder->WriteFile(host, std::string(4, '\0'));
        }
    }

    std::unique_ptr<CTempFolder> folder;
    CGameState state;
    CRecordingHost host;
    std::set<std::string> read;
    std::vector<std::string> log;  // scripts played, "choice: a b" offered, "finish", "return"
    bool returned = false;
    bool transitionRunning = false;
};

template <class Base>
class CRecordingReplay : public Base {
public:
    explicit CRecordingReplay(SReplayWorld& world) : m_World(world) {
        this->SetHost(&world.host);
        this->Bind(&world.state);
    }

protected:
    void _FadeStoryChannels() override { m_World.log.push_back("finish"); }
    void _ReturnScene() override {
        m_World.returned = true;
        m_World.log.push_back("return");
    }
    bool _IsTransitionRunning() override { return m_World.transitionRunning; }

private:
    SReplayWorld& m_World;
};

struct SReplayRun {
    std::vector<std::string> log;
    bool returned = false;
    // Set when the run stopped at a choice for which no answer was given: the
    // number of offered entries.
    int openChoice = 0;
};

// Plays route and scene with the answers given in order. A fresh controller
// is made after every scene it hands over to, as the host does.
template <class Controller>
SReplayRun RunReplay(SReplayWorld& world, int route, int scene, std::deque<int> answers, int ticks = 400) {
    // Only the scene replay looks for read records.
    if constexpr (std::is_base_of_v<CSceneReplayFlowController, Controller>) world.WriteReadRecords();
    world.state.SetValue(180, 1);
    world.state.SetValue(181, route);
    world.state.SetValue(182, scene);
    SReplayRun run;
    auto controller = std::make_unique<CRecordingReplay<Controller>>(world);
    controller->Start(nullptr);
    for (int tick = 0; tick < ticks && !world.returned; ++tick) {
        controller->Update(nullptr);
        int& pending = world.host.pending;
        if (pending == kGameSceneChoice) {
            const int count = world.state.GetValue(119);
            std::vector<int> offered;
            std::string line = "choice:";
            for (int i = 0; i < count; ++i) {
                const std::string picture = world.state.GetText(30 + i);
                line += " " + (picture.empty() ? std::string("-") : picture);
                if (!picture.empty()) offered.push_back(i);
            }
            world.log.push_back(line);
            int answer = 0;
            if (offered.size() == 1) {
                answer = offered.front();
            } else if (offered.size() > 1) {
                if (answers.empty()) {
                    run.openChoice = static_cast<int>(offered.size());
                    break;
                }
                answer = answers.front();
                answers.pop_front();
            }
            world.state.SetValue(120, answer);
        }
        if (pending != 0) {
            pending = 0;
            controller = std::make_unique<CRecordingReplay<Controller>>(world);
            controller->Start(nullptr);
        }
    }
    run.log = world.log;
    run.returned = world.returned;
    return run;
}
