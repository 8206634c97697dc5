#include "tools/datagen/demo/choice_words.h"

#include <cstddef>
#include <set>

#include "story/flow_names.h"
#include "story/flow_program.h"
#include "tools/datagen/demo/story_lines.h"

namespace demo::choice_words {

namespace {

constexpr int kHeroines = 5;
constexpr int kAllHeroines = (1 << kHeroines) - 1;

// The meanings found so far; a picture met again with another meaning is
// marked mixed and read as changing nothing.
struct SFound {
    SChoiceMeaning meaning;
    bool mixed = false;
};

struct SWalk {
    std::map<std::string, SFound> found;
    std::set<std::vector<std::string>> lists;

    void Add(const std::string& name, const SChoiceMeaning& meaning) {
        const auto [at, added] = found.emplace(name, SFound{meaning, false});
        if (!added && !(at->second.meaning == meaning)) at->second.mixed = true;
    }

    // Each choice entry of the programme with the wait and the branch that
    // follow it: the wait's route events and the branch's affection masks.
    void Walk(FlowProgram program, const SFlowContext& context) {
        for (std::size_t i = 0; i < program.size(); ++i) {
            const SFlowOp& op = program[i];
            if (op.op != EFlowOp::kChoice) continue;
            const SFlowOp* await = i + 1 < program.size() && program[i + 1].op == EFlowOp::kAwait ? &program[i + 1]
                                                                                                 : nullptr;
            const SFlowOp* branch = i + 2 < program.size() && program[i + 2].op == EFlowOp::kBranch
                                        ? &program[i + 2]
                                        : nullptr;
            for (bool withExtra : {false, true}) {
                std::string names[5];
                const int n = FlowChoicePictures(context, op, withExtra, names);
                lists.insert(std::vector<std::string>(names, names + n));
                for (int e = 0; e < n; ++e) {
                    const auto k = static_cast<std::size_t>(e);
                    SChoiceMeaning m;
                    m.entry = op.arg[k];
                    if (await) {
                        const int counted = await->fx[k];
                        const int heroine = counted == flowop::kSelf ? context.heroine : counted - 1;
                        if (counted != 0 && heroine >= 0 && heroine < kHeroines) m.routeEvent = heroine;
                    }
                    // A branch raises affection only where it leads somewhere.
                    if (branch && (branch->arg[k] >= 0 || branch->go[k] >= 0))
                        m.affection = branch->fx[k] & kAllHeroines;
                    Add(names[e], m);
                }
            }
        }
    }
};

// Every programme of the day schedule with its context, as the flow runs them.
SWalk WalkAll() {
    SWalk w;
    ForEachFlowProgram([&w](FlowProgram program, const SFlowContext& context) { w.Walk(program, context); });
    return w;
}

const SWalk& All() {
    static const SWalk walk = WalkAll();
    return walk;
}

const char* Name(int heroine) { return story_lines::kHeroineNames[heroine]; }

// Entries that change nothing, by entry number: consecutive entries differ.
constexpr const char* kNeutral[] = {"ひとりで過ごす", "様子を見る", "少し考える", "別の道を選ぶ", "このまま進む"};
// Entries that count a route event: entry 1 takes her feelings to heart,
// entries 2 and 3 (the lists of four) read differently.
constexpr const char* kRouteEvent[] = {"の背中を押す", "の想いに応える", "の手を取る"};

}  // namespace

const std::map<std::string, SChoiceMeaning>& GetChoiceMeanings() {
    static const std::map<std::string, SChoiceMeaning> meanings = [] {
        std::map<std::string, SChoiceMeaning> m;
        for (const auto& [name, found] : All().found) {
            SChoiceMeaning meaning = found.meaning;
            if (found.mixed) meaning = SChoiceMeaning{-1, 0, meaning.entry};
            m.emplace(name, meaning);
        }
        return m;
    }();
    return meanings;
}

const std::vector<std::vector<std::string>>& GetChoiceLists() {
    static const std::vector<std::vector<std::string>> lists(All().lists.begin(), All().lists.end());
    return lists;
}

std::string WordsOf(const SChoiceMeaning& meaning) {
    const auto entry = static_cast<std::size_t>(meaning.entry < 0 ? 0 : meaning.entry);
    if (meaning.routeEvent >= 0 && meaning.routeEvent < kHeroines)
        return std::string(Name(meaning.routeEvent)) + kRouteEvent[entry % std::size(kRouteEvent)];
    const int mask = meaning.affection & kAllHeroines;
    if (mask == kAllHeroines) return "みんなと過ごす";
    if (mask != 0) {
        std::string words;
        for (int h = 0; h < kHeroines; ++h)
            if (mask & (1 << h)) words += std::string(Name(h)) + "と";
        return words + "過ごす";
    }
    return kNeutral[entry % std::size(kNeutral)];
}

std::string WordsOfPicture(const std::string& name) {
    const auto& meanings = GetChoiceMeanings();
    const auto at = meanings.find(name);
    return at == meanings.end() ? std::string() : WordsOf(at->second);
}

}  // namespace demo::choice_words
