// Runs a replay controller without a game: the state is the kit's own, the
// scene requests, scripts and returns are recorded, and the choice scene is
// played by the kit (a single remaining entry is taken without asking, as
// the real one does).
#pragma once

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "game/game_scene_host.h"
#include "story/replay_flow_controller.h"
#include "story/scene_replay_flow_controller.h"

struct SReplayWorld {
    CGameState state;
    std::set<std::string> read;
    bool readAll = false;
    std::vector<std::string> log;  // scripts played, "choice: a b" offered, "finish", "return"
    int pending = 0;
    bool returned = false;
    bool transitionRunning = false;
};

template <class Base>
class CRecordingReplay : public Base {
public:
    explicit CRecordingReplay(SReplayWorld& world) : m_World(world) {}

protected:
    CGameState* _State() override { return &m_World.state; }
    void _RequestGameScene(int type) override { m_World.pending = type; }
    void _StartScript(const std::string& path) override { m_World.log.push_back(path); }
    void _StartTransition(int, int) override {}
    void _FadeStoryChannels() override { m_World.log.push_back("finish"); }
    void _PaintTargetBlack() override {}
    void _ReturnScene() override {
        m_World.returned = true;
        m_World.log.push_back("return");
    }
    bool _IsTransitionRunning() override { return m_World.transitionRunning; }
    bool _IsScriptRead(const std::string& path) override { return m_World.readAll || m_World.read.count(path) != 0; }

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
    world.state.SetValue(180, 1);
    world.state.SetValue(181, route);
    world.state.SetValue(182, scene);
    SReplayRun run;
    auto controller = std::make_unique<CRecordingReplay<Controller>>(world);
    controller->Start(nullptr);
    for (int tick = 0; tick < ticks && !world.returned; ++tick) {
        controller->Update(nullptr);
        if (world.pending == kGameSceneChoice) {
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
        if (world.pending != 0) {
            world.pending = 0;
            controller = std::make_unique<CRecordingReplay<Controller>>(world);
            controller->Start(nullptr);
        }
    }
    run.log = world.log;
    run.returned = world.returned;
    return run;
}
