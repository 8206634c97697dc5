/*
 * Collects every script path and choice picture the schedule can request by walking each programme
 * that ForEachFlowProgram yields, using the context it runs in. All builds both sets once, on
 * first use, and also adds the day_032 ending scripts that no programme lists. Both getters copy
 * the sorted, duplicate-free sets into vectors.
 */
#include "story/flow_names.h"

#include <cstdio>
#include <set>

#include "story/day_flow_controller.h"
#include "story/day_flow_tables.h"
#include "story/flow_program.h"

namespace {

struct SNames {
    std::set<std::string> scripts;
    std::set<std::string> pictures;

    // Reads entries statically instead of running them. A branch or select adds every script it
    // could reach, so the names cover every player choice and selector outcome.
    void Walk(FlowProgram program, const SFlowContext& context) {
        for (const SFlowOp& op : program) {
            switch (op.op) {
                case EFlowOp::kScript:
                    scripts.insert(FlowScriptPath(context, op.arg[0]));
                    break;
                case EFlowOp::kBranch:
                case EFlowOp::kSelect:
                    // A select has only four script indices because arg[4] holds its selector. A
                    // branch to sub-steps has arg entries of -1 and adds nothing.
                    for (int i = 0; i < (op.op == EFlowOp::kSelect ? 4 : 5); ++i)
                        if (op.arg[static_cast<std::size_t>(i)] >= 0)
                            scripts.insert(FlowScriptPath(context, op.arg[static_cast<std::size_t>(i)]));
                    break;
                case EFlowOp::kChoice: {
                    std::string names[5];
                    // Passing true lists the flag-A picture too; at run time it is offered only
                    // when the heroine's flag A is set.
                    const int n = FlowChoicePictures(context, op, true, names);
                    for (int i = 0; i < n; ++i) pictures.insert(names[i]);
                    break;
                }
                default:
                    break;
            }
        }
    }
};

// Number(7) gives "007", and Number(7, "%02d") gives "07".
std::string Number(int n, const char* format = "%03d") {
    char text[16];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

const SNames& All() {
    static const SNames names = [] {
        SNames n;
        ForEachFlowProgram([&n](FlowProgram program, const SFlowContext& context) { n.Walk(program, context); });
        // Endings 0..16 give "scr\end\day_032_000.txt" through "scr\end\day_032_016.txt".
        for (int ending = 0; ending <= 16; ++ending)
            n.scripts.insert(FlowScriptPath(MakeFlowContext("end", "day_032"), ending));
        return n;
    }();
    return names;
}

}  // namespace

// The names are right only as far as these contexts match the ones the schedule runs. The
// level-scene programme is visited once per level with a different stem, and each training is
// visited under all four flag combinations, so both forms of trainee 2's kind-8 episode are
// covered.
void ForEachFlowProgram(const std::function<void(FlowProgram, const SFlowContext&)>& visit) {
    visit(PrologueProgram(), MakeFlowContext("day_000", "day_000"));
    for (int day = 1; day <= 30; ++day) {
        const std::string folder = "day_" + Number(day);
        for (EDayTable t : {EDayTable::kStart, EDayTable::kMidday, EDayTable::kAfternoon, EDayTable::kEvening})
            visit(DayProgram(t, day), MakeFlowContext(folder, folder));
    }
    visit(Day31Program(), MakeFlowContext("end", "day_031"));
    for (int h = 0; h < 5; ++h) {
        const std::string stem = kHeroineStems[h];
        for (int level = 2; level <= 5; ++level) {
            visit(LevelSceneProgram(h), MakeFlowContext(stem, stem + "_lv" + std::to_string(level), h));
            visit(RouteSceneProgram(h, level, false), MakeFlowContext(stem, stem + "_sl" + std::to_string(level), h));
            visit(RouteSceneProgram(h, level, true), MakeFlowContext(stem, stem + "_hl" + std::to_string(level), h));
        }
        // Daily scenes use two-digit days, for example "fuk_d01" through "fuk_d30" for heroine 0.
        for (int day = 1; day <= 30; ++day)
            visit(SingleScriptProgram(), MakeFlowContext(stem, stem + "_d" + Number(day, "%02d"), h));
    }
    visit(SisterEventProgram(), MakeFlowContext("iho", "iho_sis", 2));
    for (int t = 0; t < 4; ++t) {
        // Trainees 0..3 use folders pr1..pr4; trainee 0 with episode 5 has stem "pr1_005".
        const std::string folder = "pr" + std::to_string(t + 1);
        for (int kind = 0; kind <= 8; ++kind)
            for (int variant = 0; variant < 2; ++variant) {
                const int episode = TrainingEpisode(kind, variant);
                const SFlowContext c = MakeFlowContext(folder, folder + "_" + Number(episode), t);
                for (int flags = 0; flags < 4; ++flags)
                    visit(TrainingProgram(t, episode, (flags & 1) != 0, (flags & 2) != 0), c);
            }
    }
}

std::vector<std::string> GetFlowScriptNames() {
    return std::vector<std::string>(All().scripts.begin(), All().scripts.end());
}

std::vector<std::string> GetFlowChoicePictureNames() {
    return std::vector<std::string>(All().pictures.begin(), All().pictures.end());
}
