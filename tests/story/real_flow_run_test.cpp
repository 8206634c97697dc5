// A new game played from the main menu to its ending through the game's own
// in-game host and scenes, with input scripted frame by frame by a fixed
// answer policy: a click moves every message on, the first row of every
// choice list is clicked, every trainee takes the first training kind and the
// first trainee gets the guidance, the first open trainee is visited, the
// first heroine is picked for the evening, movies and the character room are
// and the bonus screen are left with a right click. The run is recorded as the answering-scene traces
// are (script, scene and return lines) and compared with
// tests/story/traces/real_scenes.trace (QV_RECORD_TRACES=1 writes it again).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "game/adv_frame_bars.h"
#include "game/adv_scene.h"
#include "game/choice_list_scene.h"
#include "game/game_scene_host.h"
#include "game/parts/text_panel.h"
#include "game/screen_ids.h"
#include "game/training_select_scene.h"
#include "game/training_summary_scene.h"
#include "game/training_visit_scene.h"
#include "screens/main_menu_items.h"
#include "story/flow_controller.h"
#include "tests/game/missing_files.h"
#include "tests/story/flow_run_kit.h"
#include "tests/support/game_runner.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;

fs::path TraceFile() {
    fs::path here = fs::path(__FILE__).parent_path();
    if (here.is_relative()) {
        const char* build = std::getenv("QV_TEST_PROGRAM_DIR");
        here = (build ? fs::path(build) : fs::current_path()) / here;
    }
    return fs::weakly_canonical(here / "traces" / "real_scenes.trace");
}

bool Recording() {
    const char* v = std::getenv("QV_RECORD_TRACES");
    return v && *v == '1';
}

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Writes the scene and return lines as the host's scene changes: the scene's
// line when it becomes current, its answer when it is left.
class CTraceRecorder {
public:
    explicit CTraceRecorder(std::vector<std::string>& trace) : m_Trace(trace) {}

    void Sync(CGameSceneHost* host, const CGameState& s) {
        const int type = host ? host->GetCurrentType() : 0;
        const CGameScene* scene = host ? host->GetCurrentScene() : nullptr;
        if (type == m_Type && scene == m_Scene) return;
        _Left(s);
        m_Type = type;
        m_Scene = scene;
        if (type == kGameSceneNone || type == kGameSceneFlow || type == kGameSceneAdventure) return;
        std::vector<std::string> f{"scene", std::to_string(type)};
        if (type == kGameSceneChoice) {
            for (int i = 0; i < 5 && i < s.GetValue(119); ++i)
                if (!s.GetText(30 + i).empty()) f.push_back(s.GetText(30 + i));
        } else if (type == kGameSceneDayCount) {
            f.push_back(std::to_string(s.GetValue(220)));
        } else if (type >= kGameSceneTrainingSelect && type <= kGameSceneTraining + 2) {
            f.push_back(std::to_string(s.GetValue(221)));
        }
        m_Trace.push_back(flowkit::Join(f));
    }

private:
    void _Left(const CGameState& s) {
        std::vector<std::string> f{"return", std::to_string(m_Type)};
        switch (m_Type) {
            case kGameSceneChoice: f.push_back(std::to_string(s.GetValue(120))); break;
            case kGameSceneTrainingSelect:
                for (int v = 140; v <= 148; ++v) f.push_back(std::to_string(s.GetValue(v)));
                break;
            case kGameSceneTraining + 1: f.push_back(std::to_string(s.GetValue(157))); break;
            case kGameSceneTrainingLast: f.push_back(std::to_string(s.GetValue(115))); break;
            default: return;
        }
        m_Trace.push_back(flowkit::Join(f));
    }

    std::vector<std::string>& m_Trace;
    int m_Type = 0;
    const CGameScene* m_Scene = nullptr;
};

void ClickInside(CGameRunner& r, const RECT& rc) { r.ClickAt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2); }

// One player's move on the training selection.
void PlaySelection(CGameRunner& r, const CGameState& s, CTrainingSelectScene& scene) {
    int x = 0, y = 0;
    if (scene.IsQuestionOpen()) {
        r.ClickAt(56 + 50, 294 + 12);  // the first variant's question button
        return;
    }
    switch (scene.GetPhase()) {
        case CTrainingSelectScene::kPhaseKinds: {
            // The first trainee without a kind.
            int t = 0;
            while (t < 3 && s.GetValue(140 + t) >= 0) ++t;
            bool open = false;
            for (int k = 0; k < 9; ++k) open = open || scene.GetKindButton(k).GetState() != CButton::kDisabled;
            if (scene.GetCurrent() != t || !open) {
                CTrainingSelectScene::TraineeButtonRestPos(t, x, y);
                r.ClickAt(x + 40, y + 40);
                return;
            }
            // The first kind the trainee may take.
            for (int k = 0; k < 9; ++k) {
                if (scene.GetKindButton(k).GetState() == CButton::kDisabled) continue;
                CTrainingSelectScene::KindButtonPos(k, x, y);
                r.ClickAt(x + 70, y + 12);
                return;
            }
            return;
        }
        case CTrainingSelectScene::kPhaseFocus:
            for (int t = 0; t < 4; ++t) {
                if (scene.GetTraineeButton(t).GetState() == CButton::kDisabled) continue;
                r.ClickAt(120 + 92 * t + 40, 60);
                return;
            }
            return;
        default:
            r.ClickAt(351 + 60, 262 + 12);
            return;
    }
}

// One move of the answer policy on the host's current scene.
void Play(CGameRunner& r, CGameSceneHost& host) {
    CGameScene* scene = host.GetCurrentScene();
    const CGameState& s = *r.Game().GetGameState();
    switch (host.GetCurrentType()) {
        case kGameSceneAdventure: {
            CAdvScene* adv = host.GetAdvScene();
            if (adv && adv->IsMessageShown() && adv->GetFrameBars().IsShown()) r.ClickAt(320, 200);
            return;
        }
        case kGameSceneChoice:
            r.ClickAt(CChoiceListScene::kRowX + 60, CChoiceListScene::kFirstRowY + 12);
            return;
        case kGameSceneTrainingSelect:
            if (auto* select = dynamic_cast<CTrainingSelectScene*>(scene)) PlaySelection(r, s, *select);
            return;
        case kGameSceneTraining + 1:
            if (auto* visit = dynamic_cast<CTrainingVisitScene*>(scene))
                for (int t = 0; t < 4; ++t)
                    if (s.GetValue(149 + t) == 0) {
                        ClickInside(r, visit->GetSecondWindow(t).GetRect());
                        return;
                    }
            return;
        case kGameSceneTrainingLast:
            if (auto* summary = dynamic_cast<CTrainingSummaryScene*>(scene)) {
                if (summary->GetEntranceStep() != 3) return;
                int x = 0, y = 0;
                summary->GetButton(0).GetPosition(x, y);
                r.ClickAt(x + 20, y + 20);
            }
            return;
        case kGameSceneMovie:
        case kGameSceneCharacterRoom:
        case kGameSceneBonus:
            r.MoveMouse(320, 240);
            Headless().Click(3);
            return;
        case kGameSceneTraining:
            return;
        default:
            r.ClickAt(320, 200);  // the day count and the training result
            return;
    }
}

}  // namespace

// About 60,000 frames: under the sanitizers the run takes minutes, and every
// scene it passes through has its own tests there, so it runs in the normal
// build only.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
#else
constexpr bool kSanitizedBuild = false;
#endif

TEST(RealFlowRun, ANewGameReachesAnEndingThroughTheGamesOwnScenesAsRecorded) {
    if (kSanitizedBuild) GTEST_SKIP() << "a whole game's frames; the normal build runs it";
    std::vector<std::string> trace;
    std::string ending;
    bool finished = false, sawBonus = false;
    CMissingFileLog missing;
    CGameRunner runner;
    runner.Run([&](CGameRunner& r) {
        r.Frame(10);
        for (int next : {kScreenNotice, kScreenTitle, kScreenMainMenu}) {
            ASSERT_TRUE(r.ClickUntil(next, 80, 320, 300)) << next;
            r.Frame(30);
        }
        r.Frame(20);
        CTraceRecorder recorder(trace);
        CGameState& state = *r.Game().GetGameState();
        CFlowController::SetScriptListener([&](const std::string& path) {
            recorder.Sync(CGameSceneHost::GetCurrentHost(), state);
            trace.push_back("script\t" + path);
            if (state.GetValue(2) == 37) ending = path;
        });
        r.ClickAt(kMainMenuButtons[0].x + 80, kMainMenuButtons[0].y + 20);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 60));
        for (int frame = 0; frame < 200000; ++frame) {
            CGameSceneHost* host = CGameSceneHost::GetCurrentHost();
            recorder.Sync(host, state);
            if (host && host->GetCurrentType() == kGameSceneBonus) sawBonus = true;
            if (sawBonus && (r.GetScreenId() != kScreenGame || state.GetValue(2) == 0)) {
                finished = true;
                break;
            }
            if (host && frame % 3 == 0) Play(r, *host);
            if (!r.Frame()) break;
        }
        CFlowController::SetScriptListener(nullptr);
    });
    if (finished) trace.push_back("ending\t" + ending);
    const fs::path file = TraceFile();
    if (Recording()) {
        std::ofstream out(file);
        for (const std::string& line : trace) out << line << '\n';
    }
    ASSERT_TRUE(finished) << trace.size() << " lines, last: " << (trace.empty() ? "" : trace.back());
    // Every file the story asked for was there.
    for (const std::string& name : missing.Missing()) ADD_FAILURE() << "asked for and missing: " << name;
    EXPECT_FALSE(ending.empty());
    if (Recording()) return;
    // Up to the first training selection the answers are those of the
    // answering scenes' "fuk_a" run, and so is the trace.
    const std::vector<std::string> answering = ReadLines(file.parent_path() / "fuk_a.trace");
    std::size_t prologue = 0;
    while (prologue < answering.size() && answering[prologue].rfind("scene\t6", 0) != 0) ++prologue;
    ASSERT_LT(prologue, answering.size());
    ASSERT_GT(trace.size(), prologue);
    for (std::size_t i = 0; i <= prologue; ++i) ASSERT_EQ(trace[i], answering[i]) << "line " << i + 1;
    const std::vector<std::string> expected = ReadLines(file);
    ASSERT_FALSE(expected.empty()) << "no trace " << file;
    const std::size_t common = std::min(expected.size(), trace.size());
    for (std::size_t i = 0; i < common; ++i) ASSERT_EQ(trace[i], expected[i]) << "differs at line " << i + 1;
    EXPECT_EQ(trace.size(), expected.size());
}
