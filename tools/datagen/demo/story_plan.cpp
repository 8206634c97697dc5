#include "tools/datagen/demo/story_plan.h"

#include <cstdio>
#include <vector>

#include "engine/game_state.h"
#include "story/day_flow_tables.h"
#include "story/flow_program.h"
#include "story/replay_steps.h"
#include "tools/datagen/demo/story_sounds.h"

namespace demo::story_plan {

namespace {

// Scripts the prologue's replays begin with (the replay controller's own
// table of prologue scenes).
constexpr const char* kPrologueReplayStarts[] = {
    "scr\\day_000\\day_000_003.txt", "scr\\day_000\\day_000_006.txt", "scr\\day_000\\day_000_013.txt",
    "scr\\day_000\\day_000_017.txt", "scr\\day_000\\day_000_027.txt", "scr\\day_000\\day_000_036.txt",
    "scr\\day_004\\day_004_002.txt", "scr\\day_020\\day_020_001.txt", "scr\\day_020\\day_020_003.txt",
};
constexpr int kEndings = 17;

std::string Number(int n, const char* format = "%03d") {
    char text[16];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// The mood the theme falls back to where a script must start a theme but the
// lines before it already play its own.
EMood Other(EMood mood) { return mood == kDay ? kInterlude : kDay; }

class CPlanner {
public:
    explicit CPlanner(SStoryPlan& plan) : m_Plan(plan) {}

    // The scripts a programme plays first and last.
    struct SEnds {
        std::set<std::string> first, last;
    };

    // Walks every path through the programme: each script's predecessor in
    // it (the programme's start for the first ones). A lead-in programme
    // plays its script 0 on the evening theme before the heroine's own.
    SEnds Walk(FlowProgram program, const SFlowContext& context, EMood mood, bool leadIn = false) {
        SEnds ends;
        std::set<std::pair<int, std::string>> seen;
        std::vector<std::pair<int, std::string>> open{{1, std::string()}};
        auto play = [&](int number, const std::string& before, int next) {
            const std::string path = FlowScriptPath(context, number);
            _Base(path, leadIn && number == 0 ? kEvening : mood);
            if (before.empty()) ends.first.insert(path);
            else m_Plan.before[path].insert(before);
            open.emplace_back(next, path);
        };
        while (!open.empty()) {
            const auto [sub, before] = open.back();
            open.pop_back();
            if (!seen.insert({sub, before}).second) continue;
            if (sub < 1 || static_cast<std::size_t>(sub) > program.size()) {
                if (!before.empty()) ends.last.insert(before);
                continue;
            }
            const SFlowOp& op = program[static_cast<std::size_t>(sub - 1)];
            switch (op.op) {
                case EFlowOp::kScript:
                    play(op.arg[0], before, sub + 1);
                    break;
                case EFlowOp::kChoice:
                    if (op.skip >= 0) open.emplace_back(op.skip, before);
                    open.emplace_back(sub + 1, before);
                    break;
                case EFlowOp::kBranch:
                    for (std::size_t e = 0; e < 5; ++e) {
                        if (op.arg[e] >= 0) play(op.arg[e], before, sub + 1);
                        else if (op.go[e] >= 0) open.emplace_back(op.go[e], before);
                    }
                    break;
                case EFlowOp::kSelect:
                    for (std::size_t i = 0; i < 4; ++i)
                        if (op.arg[i] >= 0) play(op.arg[i], before, sub + 1);
                    break;
                case EFlowOp::kGoTo:
                    open.emplace_back(op.arg[0], before);
                    break;
                case EFlowOp::kDone:
                    if (!before.empty()) ends.last.insert(before);
                    break;
                default:  // await, change, skip: the next sub-step
                    open.emplace_back(sub + 1, before);
                    break;
            }
        }
        return ends;
    }

    // A script the flow plays on its own (the endings).
    SEnds One(const std::string& path, EMood mood) {
        _Base(path, mood);
        return SEnds{{path}, {path}};
    }

    // A programme that runs after a reset of the scene: its first scripts
    // begin a scene.
    void BeginsScene(const SEnds& ends) { m_Plan.sceneStarts.insert(ends.first.begin(), ends.first.end()); }
    // A programme that runs on in the scene of the one before it.
    void Follows(const SEnds& after, const SEnds& before) {
        for (const std::string& path : after.first) m_Plan.before[path].insert(before.last.begin(), before.last.end());
    }

    void Assign() {
        for (int pass = 0; pass < 16; ++pass) {
            bool changed = false;
            for (const std::string& path : m_Order) changed = _Assign(path) || changed;
            if (!changed) break;
        }
    }

    const std::vector<std::string>& Order() const { return m_Order; }
    EMood BaseOf(const std::string& path) const { return m_Base.at(path); }

private:
    void _Base(const std::string& path, EMood mood) {
        const auto [at, added] = m_Base.emplace(path, mood);
        if (added) m_Order.push_back(path);
        else if (at->second != mood) m_Plan.conflicts.insert(path);
    }

    // Whether the script must start a theme: play can begin there, the lines
    // before it disagree, or they belong to another mood.
    bool _MustStart(const std::string& path, std::set<EMood>& before) const {
        bool must = m_Plan.sceneStarts.count(path) != 0 || m_Plan.replayStarts.count(path) != 0;
        const auto at = m_Plan.before.find(path);
        if (at == m_Plan.before.end() || at->second.empty()) return true;
        for (const std::string& p : at->second) {
            before.insert(m_Plan.cues[p].mood);
            if (m_Base.at(p) != m_Base.at(path)) must = true;
        }
        return must || before.size() != 1;
    }

    bool _Assign(const std::string& path) {
        SStoryCue& cue = m_Plan.cues[path];
        const SStoryCue old = cue;
        std::set<EMood> before;
        cue.startsTheme = _MustStart(path, before);
        const EMood base = m_Base.at(path);
        if (!cue.startsTheme) cue.mood = *before.begin();
        else if (!before.count(base)) cue.mood = base;
        else cue.mood = Other(base);
        return cue.mood != old.mood || cue.startsTheme != old.startsTheme;
    }

    SStoryPlan& m_Plan;
    std::map<std::string, EMood> m_Base;
    std::vector<std::string> m_Order;
};

void AddReplayStart(SStoryPlan& plan, const CReplayProgramme& programme) {
    for (const SReplayInstruction& in : programme)
        if (in.kind == SReplayInstruction::kQueue) {
            plan.replayStarts.insert(in.script);
            return;
        }
}

void CollectReplayStarts(SStoryPlan& plan) {
    for (const char* path : kPrologueReplayStarts) plan.replayStarts.insert(path);
    for (int e = 0; e < kEndings; ++e) plan.replayStarts.insert("scr\\end\\day_032_" + Number(e) + ".txt");
    CGameState state;
    for (int t = 0; t < 4; ++t)
        for (int k = 0; k <= 8; ++k)
            for (int v = 0; v < 2; ++v) {
                state.Reset();
                state.SetValue(157, t);
                state.SetValue(140 + t, k);
                state.SetValue(144 + t, v);
                AddReplayStart(plan, BuildTrainingProgramme(state));
            }
    for (int c = 0; c < 5; ++c)
        for (int stage = 0; stage <= 7; ++stage)
            for (int lean = 0; lean < 3; ++lean)
                for (int day = 1; day <= 30; ++day) {
                    state.Reset();
                    state.SetValue(115, c);
                    state.SetValue(226 + c, stage);
                    state.SetValue(205 + c, lean == 0 ? 200 : 0);
                    state.SetValue(210 + c, lean == 1 ? 200 : 0);
                    state.SetValue(220, day);
                    AddReplayStart(plan, BuildHeroineProgramme(state));
                }
    state.Reset();
    state.SetValue(115, 2);
    state.SetValue(228, 99);
    AddReplayStart(plan, BuildHeroineProgramme(state));
}

// The moment a scene's first line marks with an effect: a training's start,
// a heroine's event as it is led in, an ending. No line with a voice rings
// one, so that nothing covers the start of a voice.
const char* EffectOf(const SStoryPlan& plan, const std::string& path, EMood base, bool leadIn) {
    if (leadIn) return story_sounds::kEventChime;
    if (!plan.sceneStarts.count(path)) return nullptr;
    if (base == kTraining) return story_sounds::kTrainingWhistle;
    if (path.rfind("scr\\end\\day_032_", 0) == 0) return story_sounds::kEndingBell;
    return nullptr;
}

SStoryPlan BuildPlan() {
    SStoryPlan plan;
    CPlanner planner(plan);
    // The prologue, then each day's tables: the day begins after the day
    // count, midday and afternoon after the training results, the heroine's
    // route after the training summary; the evening runs on after the route,
    // and day 31 after day 30's evening.
    planner.BeginsScene(planner.Walk(PrologueProgram(), MakeFlowContext("day_000", "day_000"), kDay));
    std::vector<CPlanner::SEnds> evenings(31);
    for (int day = 1; day <= 30; ++day) {
        const std::string folder = "day_" + Number(day);
        for (EDayTable t : {EDayTable::kStart, EDayTable::kMidday, EDayTable::kAfternoon})
            planner.BeginsScene(planner.Walk(DayProgram(t, day), MakeFlowContext(folder, folder), kDay));
        evenings[static_cast<std::size_t>(day)] =
            planner.Walk(DayProgram(EDayTable::kEvening, day), MakeFlowContext(folder, folder), kEvening);
    }
    CPlanner::SEnds routes;
    auto route = [&](const CPlanner::SEnds& ends) {
        planner.BeginsScene(ends);
        routes.last.insert(ends.last.begin(), ends.last.end());
    };
    for (int h = 0; h < 5; ++h) {
        const std::string stem = kHeroineStems[h];
        for (int level = 2; level <= 5; ++level) {
            const std::string lv = std::to_string(level);
            route(planner.Walk(LevelSceneProgram(h), MakeFlowContext(stem, stem + "_lv" + lv, h), kHeroine));
            route(planner.Walk(RouteSceneProgram(h, level, false), MakeFlowContext(stem, stem + "_sl" + lv, h), kHeroine, true));
            route(planner.Walk(RouteSceneProgram(h, level, true), MakeFlowContext(stem, stem + "_hl" + lv, h), kHeroine, true));
        }
        for (int day = 1; day <= 30; ++day)
            route(planner.Walk(SingleScriptProgram(), MakeFlowContext(stem, stem + "_d" + Number(day, "%02d"), h), kHeroine));
    }
    route(planner.Walk(SisterEventProgram(), MakeFlowContext("iho", "iho_sis", 2), kHeroine, true));
    for (int day = 1; day <= 30; ++day) planner.Follows(evenings[static_cast<std::size_t>(day)], routes);
    SFlowContext last = MakeFlowContext("end", "day_031");
    planner.Follows(planner.Walk(Day31Program(), last, kEnding), evenings[30]);
    for (int e = 0; e < kEndings; ++e) planner.BeginsScene(planner.One(FlowScriptPath(MakeFlowContext("end", "day_032"), e), kEnding));
    for (int t = 0; t < 4; ++t) {
        const std::string folder = "pr" + std::to_string(t + 1);
        for (int kind = 0; kind <= 8; ++kind)
            for (int variant = 0; variant < 2; ++variant) {
                const int episode = TrainingEpisode(kind, variant);
                const SFlowContext c = MakeFlowContext(folder, folder + "_" + Number(episode), t);
                for (int flags = 0; flags < 4; ++flags)
                    planner.BeginsScene(
                        planner.Walk(TrainingProgram(t, episode, (flags & 1) != 0, (flags & 2) != 0), c, kTraining));
            }
    }
    CollectReplayStarts(plan);
    planner.Assign();
    for (const std::string& path : planner.Order()) {
        SStoryCue& cue = plan.cues[path];
        const EMood base = planner.BaseOf(path);
        bool boundary = false;
        for (const std::string& p : plan.before[path]) boundary = boundary || planner.BaseOf(p) != base;
        cue.setsBackground = plan.sceneStarts.count(path) || plan.replayStarts.count(path) || boundary;
        const int heroine = story_sounds::HeroineOf(path);
        const bool leadIn = heroine != 0 && base == kEvening;
        cue.voice = leadIn ? 0 : heroine;
        cue.effect = EffectOf(plan, path, base, leadIn);
        // A script that starts a theme must differ from every line before it.
        if (cue.startsTheme)
            for (const std::string& p : plan.before[path])
                if (plan.cues[p].mood == cue.mood) plan.conflicts.insert(path);
    }
    return plan;
}

}  // namespace

const SStoryPlan& GetStoryPlan() {
    static const SStoryPlan plan = BuildPlan();
    return plan;
}

SStoryCue CueOf(const std::string& path) {
    const SStoryPlan& plan = GetStoryPlan();
    const auto at = plan.cues.find(path);
    if (at != plan.cues.end()) return at->second;
    SStoryCue cue;
    cue.startsTheme = true;
    cue.setsBackground = true;
    return cue;
}

}  // namespace demo::story_plan
