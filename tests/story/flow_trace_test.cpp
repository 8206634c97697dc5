// Whole runs of a new game, from the prologue to the return to the logo,
// through the real in-game host with answering scenes, compared line by line
// with the traces kept beside this file (tests/story/traces/*.trace). Set
// QV_RECORD_TRACES=1 to write them again from the current flow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/story/flow_run_kit.h"
#include "tests/support/game_runner.h"

namespace {

namespace fs = std::filesystem;

// __FILE__ is relative to the build folder in an in-tree build.
fs::path TraceFolder() {
    fs::path here = fs::path(__FILE__).parent_path();
    if (here.is_relative()) {
        const char* build = std::getenv("QV_TEST_PROGRAM_DIR");
        here = (build ? fs::path(build) : fs::current_path()) / here;
    }
    return fs::weakly_canonical(here / "traces");
}

const fs::path& Traces() {
    static const fs::path folder = TraceFolder();
    return folder;
}

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Recording() {
    const char* v = std::getenv("QV_RECORD_TRACES");
    return v && *v == '1';
}

flowkit::SRun RunPolicy(const flowkit::SPolicy& policy, bool roundTrip) {
    flowkit::SRun run;
    run.roundTrip = roundTrip;
    CGameRunner runner;
    runner.Run([&](CGameRunner& r) {
        r.Frame(2);
        flowkit::RunNewGame(r.Game(), [&] { return r.Frame(1); }, policy, run);
    });
    return run;
}

void ExpectTrace(const flowkit::SPolicy& policy, const flowkit::SRun& run) {
    const fs::path file = Traces() / (policy.name + ".trace");
    if (Recording()) {
        fs::create_directories(file.parent_path());
        std::ofstream out(file);
        for (const std::string& line : run.trace) out << line << '\n';
        return;
    }
    const std::vector<std::string> expected = ReadLines(file);
    ASSERT_FALSE(expected.empty()) << "no trace " << file;
    const std::size_t common = std::min(expected.size(), run.trace.size());
    for (std::size_t i = 0; i < common; ++i)
        ASSERT_EQ(run.trace[i], expected[i]) << policy.name << " differs at line " << i + 1;
    EXPECT_EQ(run.trace.size(), expected.size()) << policy.name;
}

}  // namespace

class FlowTrace : public ::testing::TestWithParam<int> {};

TEST_P(FlowTrace, ANewGameRunsToItsEndingAsRecorded) {
    const flowkit::SPolicy policy = flowkit::Policies()[static_cast<std::size_t>(GetParam())];
    const flowkit::SRun run = RunPolicy(policy, false);
    ASSERT_TRUE(run.finished) << policy.name;
    EXPECT_FALSE(run.ending.empty());
    // Every training pick is one the selection scene offers a player.
    EXPECT_TRUE(run.illegal.empty()) << policy.name << ": " << run.illegal.size() << " picks, first "
                                     << (run.illegal.empty() ? "" : run.illegal.front());
    ExpectTrace(policy, run);
}

INSTANTIATE_TEST_SUITE_P(Policies, FlowTrace, ::testing::Range(0, static_cast<int>(flowkit::Policies().size())),
                         [](const auto& info) { return flowkit::Policies()[static_cast<std::size_t>(info.param)].name; });

// Saving and loading before every step of the flow (at every sub-step and
// phase it resumes at) takes the recorded branches.
TEST(FlowTrace, ASaveAndLoadBeforeEveryStepTakesTheSameBranches) {
    const flowkit::SPolicy policy = flowkit::Policies()[2];
    const flowkit::SRun loaded = RunPolicy(policy, true);
    ASSERT_TRUE(loaded.finished);
    EXPECT_TRUE(loaded.illegal.empty());
    if (!Recording()) ExpectTrace(policy, loaded);
}

// The recorded runs between them reach several endings and both branches of
// the heroines' routes.
TEST(FlowTrace, TheRecordedRunsCoverSeveralEndingsAndBothBranches) {
    std::set<std::string> endings;
    bool hl = false, sl = false, sister = false;
    for (const fs::directory_entry& e : fs::directory_iterator(Traces())) {
        for (const std::string& line : ReadLines(e.path())) {
            if (line.rfind("ending\t", 0) == 0) endings.insert(line.substr(7));
            hl = hl || line.find("_hl") != std::string::npos;
            sl = sl || line.find("_sl") != std::string::npos;
            sister = sister || line.find("iho_sis") != std::string::npos;
        }
    }
    EXPECT_GE(endings.size(), 4u);
    EXPECT_TRUE(hl);
    EXPECT_TRUE(sl);
    EXPECT_TRUE(sister);
}
