/*
 * Turns the state left by a replay setup into a programme: a flat list of instructions, one per
 * sub-step, that queue a script, offer or confirm a choice, read an answer or finish. Heroine
 * programmes follow the heroine's stage and skip odd stages already seen. They pick a level
 * script, a day script or a table event by comparing the two ratings. Training programmes map a
 * trainee's kind and variant to an event number and give it one of a few choice shapes. CBuilder
 * appends instructions and fills in answer targets and jumps once the steps they point to exist.
 */
#include "story/replay_steps.h"

#include <cstdio>

#include "engine/game_state.h"

namespace {

// State values of the replayed events.
constexpr int kHeroine = 115;
constexpr int kTrainee = 157;
constexpr int kKindBase = 140;
constexpr int kVariantBase = 144;
constexpr int kRatingABase = 205;
constexpr int kRatingBBase = 210;
constexpr int kDay = 220;
constexpr int kStageBase = 226;
constexpr int kSlSeenBase = 231;
constexpr int kHlSeenBase = 236;
constexpr int kRouteEventBase = 248;

// One heroine event: its scripts 001..count and up to two choices. A choice
// comes after script `groups[i]` and its pictures carry that script's number
// (or `pictures`, when the event borrows another event's pictures). The
// alternatives of a single choice are the next two scripts, the rest shared,
// unless `paths` lists each alternative's scripts to the end of the event.
struct SHeroineEvent {
    int heroine;
    int n;  // 2, 3, 4, 5 for stages 1, 3, 5, 7
    char branch;  // 's' or 'h'
    int count;
    // A groups[0] of 0 means the event has no choice; a groups[1] of 0 means it has a single
    // choice.
    int groups[2];
    const char* pictures;
    // A first entry of 0 means the event has no paths; zeros after it are skipped.
    int paths[2][3] = {};
};

// Two alternatives of two scripts each that meet at the last script.
constexpr int kSplitPaths[2][3] = {{2, 3, 6}, {4, 5, 6}};

// Six scripts with one choice after 001, taking the alternatives from kSplitPaths: one answer
// plays 002, 003, 006 and the other 004, 005, 006.
constexpr SHeroineEvent Split(int heroine, int n, char branch) {
    SHeroineEvent e{heroine, n, branch, 6, {1, 0}, nullptr};
    for (int a = 0; a < 2; ++a)
        for (int i = 0; i < 3; ++i) e.paths[a][i] = kSplitPaths[a][i];
    return e;
}

// Looked up by heroine, n and branch. Heroine 4 has no n = 2 entries, which matches the stage-1
// refusal in BuildHeroineProgramme.
constexpr SHeroineEvent kHeroineEvents[] = {
    {0, 2, 's', 1, {0, 0}, nullptr}, {0, 2, 'h', 3, {1, 0}, "fuk_sl4_001"},
    {0, 3, 's', 1, {0, 0}, nullptr}, {0, 3, 'h', 1, {0, 0}, nullptr},
    {0, 4, 's', 3, {1, 0}, nullptr}, {0, 4, 'h', 1, {0, 0}, nullptr},
    {0, 5, 's', 7, {1, 3}, nullptr}, {0, 5, 'h', 2, {0, 0}, nullptr},
    {1, 2, 's', 3, {1, 0}, nullptr}, {1, 2, 'h', 4, {1, 0}, nullptr},
    {1, 3, 's', 3, {1, 0}, nullptr}, {1, 3, 'h', 3, {1, 0}, nullptr},
    {1, 4, 's', 4, {1, 0}, nullptr}, {1, 4, 'h', 4, {1, 0}, nullptr},
    {1, 5, 's', 4, {1, 0}, nullptr}, Split(1, 5, 'h'),
    {2, 2, 's', 5, {1, 2}, nullptr}, {2, 2, 'h', 5, {1, 2}, nullptr},
    {2, 3, 's', 3, {1, 0}, nullptr}, {2, 3, 'h', 4, {1, 0}, nullptr},
    Split(2, 4, 's'),                Split(2, 4, 'h'),
    {2, 5, 's', 7, {1, 3}, nullptr}, {2, 5, 'h', 7, {1, 3}, nullptr},
    {3, 2, 's', 3, {1, 0}, nullptr}, {3, 2, 'h', 3, {1, 0}, nullptr},
    {3, 3, 's', 4, {1, 0}, nullptr}, {3, 3, 'h', 1, {0, 0}, nullptr},
    {3, 4, 's', 1, {0, 0}, nullptr}, {3, 4, 'h', 7, {1, 3}, nullptr},
    {3, 5, 's', 3, {1, 0}, nullptr}, {3, 5, 'h', 6, {2, 3}, nullptr},
    {4, 3, 's', 1, {0, 0}, nullptr}, {4, 3, 'h', 1, {0, 0}, nullptr},
    {4, 4, 's', 3, {1, 0}, nullptr}, {4, 4, 'h', 3, {1, 0}, nullptr},
    {4, 5, 's', 4, {2, 0}, nullptr}, {4, 5, 'h', 4, {2, 0}, nullptr},
};

// Output longer than 95 characters is cut to fit the buffer; formats that use fewer than four
// arguments ignore the rest.
std::string Format(const char* format, const char* a, const char* b, int x, int y) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b, x, y);
    return buffer;
}

// Builds a programme; sub-step k runs instruction k - 1.
class CBuilder {
public:
    // The 1-based step number that the next appended instruction will get.
    int Next() const { return static_cast<int>(m_Programme.size()) + 1; }
    int Queue(const std::string& script) {
        SReplayInstruction in;
        in.kind = SReplayInstruction::kQueue;
        in.script = script;
        m_Programme.push_back(in);
        // Returns this instruction's own step number, which JumpFrom uses later.
        return Next() - 1;
    }
    void Choice(std::vector<std::string> pictures, std::vector<std::string> conditions) {
        SReplayInstruction in;
        in.kind = SReplayInstruction::kChoice;
        in.pictures = std::move(pictures);
        in.conditions = std::move(conditions);
        m_Programme.push_back(in);
        // Every choice is followed by a confirm step, where RunProgramme waits and then reads the
        // answer step that follows.
        SReplayInstruction confirm;
        confirm.kind = SReplayInstruction::kConfirm;
        m_Programme.push_back(confirm);
    }
    // The answer step; its targets are filled in by Target.
    int Answer(std::size_t alternatives, std::vector<int> counts = {}) {
        SReplayInstruction in;
        in.kind = SReplayInstruction::kAnswer;
        // Every target starts at 0 until Target fills it.
        in.targets.assign(alternatives, 0);
        in.counts = std::move(counts);
        m_Programme.push_back(in);
        return Next() - 1;
    }
    void Target(int answerStep, std::size_t answer) {
        // Points the answer at the step about to be appended, so it must be called just before
        // that alternative's first script is queued.
        m_Programme[static_cast<std::size_t>(answerStep - 1)].targets[answer] = Next();
    }
    void JumpFrom(int queueStep, int target) { m_Programme[static_cast<std::size_t>(queueStep - 1)].jump = target; }
    void Finish(int value, int bit) {
        SReplayInstruction in;
        in.kind = SReplayInstruction::kFinish;
        in.value = value;
        in.bit = bit;
        m_Programme.push_back(in);
    }
    // A choice between alternatives (a script list each, answer order) that
    // all go on at the step after the last of them.
    void ChoiceBlock(const std::vector<std::string>& pictures, const std::vector<std::vector<std::string>>& alternatives,
                     std::vector<int> counts = {}) {
        std::vector<std::string> conditions;
        // Each alternative's first script is its condition. Each alternative needs at least one
        // script, because its last step is given a jump below.
        for (const auto& alternative : alternatives) conditions.push_back(alternative.front());
        Choice(pictures, conditions);
        const int answer = Answer(alternatives.size(), std::move(counts));
        std::vector<int> ends;
        for (std::size_t i = 0; i < alternatives.size(); ++i) {
            Target(answer, i);
            int last = 0;
            for (const auto& script : alternatives[i]) last = Queue(script);
            ends.push_back(last);
        }
        // Jumps are added only after all alternatives exist, when Next() is the step after the
        // block. Example with two one-script alternatives starting at step 5: choice 5, confirm 6,
        // answer 7, scripts 8 and 9, both jumping to 10.
        for (int end : ends) JumpFrom(end, Next());
    }
    CReplayProgramme Take() { return std::move(m_Programme); }

private:
    CReplayProgramme m_Programme;
};

CReplayProgramme HeroineEvent(const SHeroineEvent& event, int finishValue, int bit) {
    const int c = event.heroine;
    const char* prefix = kReplayHeroinePrefixes[c];
    auto script = [&](int number) { return HeroineEventScript(c, event.branch, event.n, number); };
    auto pictures = [&](int group, const char* base) {
        char name[32];
        // The default picture base is built from prefix, branch, n and group, and is used unless
        // the event names its own base.
        std::snprintf(name, sizeof name, "%s_%s%d_%03d", prefix, event.branch == 's' ? "sl" : "hl", event.n, group);
        const std::string chosen = base ? base : name;
        return std::vector<std::string>{HeroineEventPicture(chosen, 0), HeroineEventPicture(chosen, 1)};
    };
    CBuilder b;
    int next = 1;
    const int first = event.groups[0];
    if (first == 0) {
        // With no choice, scripts 001 to count play in order.
        for (; next <= event.count; ++next) b.Queue(script(next));
    } else {
        for (; next <= first; ++next) b.Queue(script(next));
        const int second = event.groups[1];
        // Paths list every script of each alternative up to the end, so the trailing loop plays
        // nothing more.
        if (event.paths[0][0] != 0) {
            std::vector<std::vector<std::string>> alternatives(2);
            for (int a = 0; a < 2; ++a)
                for (int number : event.paths[a])
                    if (number != 0) alternatives[static_cast<std::size_t>(a)].push_back(script(number));
            b.ChoiceBlock(pictures(first, event.pictures), alternatives);
            next = event.count + 1;
        } else if (second == 0) {
            // Example {1, 2, 's', 3, {1, 0}}: 001, then a choice between 002 and 003, then the
            // finish.
            b.ChoiceBlock(pictures(first, event.pictures), {{script(next)}, {script(next + 1)}});
            next += 2;
        } else {
            // Both first alternatives have the same length and meet at the second choice.
            const int length = second - first;
            // Example {0, 5, 's', 7, {1, 3}}: length 2 gives 001, a choice between 002-003 and
            // 004-005, then a choice between 006 and 007; next ends at 8.
            std::vector<std::string> a, bb;
            for (int i = 0; i < length; ++i) a.push_back(script(next + i));
            for (int i = 0; i < length; ++i) bb.push_back(script(next + length + i));
            b.ChoiceBlock(pictures(first, event.pictures), {a, bb});
            next += 2 * length;
            b.ChoiceBlock(pictures(second, nullptr), {{script(next)}, {script(next + 1)}});
            next += 2;
        }
        for (; next <= event.count; ++next) b.Queue(script(next));
    }
    // On finishing, bit is ORed into this heroine's value in the sl or hl block, marking the event
    // seen.
    b.Finish(finishValue + c, bit);
    return b.Take();
}

// The sister event of heroine 2: one three-picture choice after the first
// script; the first two answers meet at 005, all three at 007.
CReplayProgramme SisterEvent() {
    // The prefix is fixed for this event; the final 0 only fills Format's fourth argument.
    auto script = [](int number) { return Format("scr\\%s\\%s_sis_%03d.txt", "iho", "iho", number, 0); };
    std::vector<std::string> pictures;
    for (int i = 0; i < 3; ++i) pictures.push_back(HeroineEventPicture("iho_sis_001", i));
    CBuilder b;
    b.Queue(script(1));
    // Answer 0 plays 002, 005, 007, 008; answer 1 plays 003, 005, 007, 008; answer 2 plays 004,
    // 006, 007, 008.
    b.ChoiceBlock(pictures, {{script(2), script(5), script(7), script(8)},
                             {script(3), script(5), script(7), script(8)},
                             {script(4), script(6), script(7), script(8)}});
    // Finishing records nothing.
    b.Finish(-1, 0);
    return b.Take();
}

}  // namespace

std::string HeroineEventScript(int heroine, char branch, int n, int number) {
    // The heroine is not checked here; the callers in this file pass only heroines 0 to 4.
    const char* prefix = kReplayHeroinePrefixes[heroine];
    char name[64];
    std::snprintf(name, sizeof name, "scr\\%s\\%s_%s%d_%03d.txt", prefix, prefix, branch == 's' ? "sl" : "hl", n, number);
    return name;
}

std::string HeroineEventPicture(const std::string& base, int answer) {
    // Example: base abc with answer 1 gives obj\x(abc)1.bmp.
    return "obj\\x(" + base + ")" + std::to_string(answer) + ".bmp";
}

std::string TrainingScript(int trainee, int event, int number) {
    const char* p = kReplayTraineePrefixes[trainee];
    return Format("scr\\%s\\%s_%03d_%03d.txt", p, p, event, number);
}

std::string TrainingPicture(int trainee, int event, int group, int answer) {
    const char* p = kReplayTraineePrefixes[trainee];
    char name[64];
    std::snprintf(name, sizeof name, "obj\\x(%s_%03d_%03d)%d.bmp", p, event, group, answer);
    return name;
}

CReplayProgramme BuildHeroineProgramme(CGameState& state) {
    // Heroines outside 0 to 4 build nothing.
    const int c = state.GetValue(kHeroine);
    if (c < 0 || c > 4) return {};
    const char* prefix = kReplayHeroinePrefixes[c];
    // Loops only to skip odd stages already seen, writing the next stage into the state on each
    // pass.
    for (;;) {
        const int stage = state.GetValue(kStageBase + c);
        if (c == 2 && stage == 99) return SisterEvent();
        // Stage 99 of heroine 2 selects the sister event. Any other stage outside 0 to 7, and
        // stage 1 of heroine 4, builds nothing.
        if (stage < 0 || stage > 7 || (c == 4 && stage == 1)) return {};
        CBuilder b;
        if (stage % 2 == 0) {
            // Even stages play a level script numbered stage / 2 + 2, so stage 4 plays lv4_000. On
            // finishing, the stage value is counted up by one.
            b.Queue(Format("scr\\%s\\%s_lv%d_000.txt", prefix, prefix, stage / 2 + 2, 0));
            b.Finish(kStageBase + c, 0);
            return b.Take();
        }
        // Odd stages 1, 3, 5 and 7 map to bits 2, 4, 8 and 16 and to n values 2, 3, 4 and 5.
        // Example: stage 5 checks bit 8 in both seen values.
        const int bit = 2 << (stage / 2);
        if (((state.GetValue(kSlSeenBase + c) | state.GetValue(kHlSeenBase + c)) & bit) != 0) {
            state.SetValue(kStageBase + c, stage + 1);
            continue;
        }
        const int a = state.GetValue(kRatingABase + c);
        const int bValue = state.GetValue(kRatingBBase + c);
        // Equal ratings choose neither branch and play the day's script instead: 001 for heroines
        // 0 to 3 on days 6 to 13, otherwise 000. Days outside 1 to 30 build nothing.
        if (a == bValue) {
            const int day = state.GetValue(kDay);
            if (day < 1 || day > 30) return {};
            const bool second = c <= 3 && day >= 6 && day <= 13;
            b.Queue(Format("scr\\%s\\%s_d%02d_%03d.txt", prefix, prefix, day, second ? 1 : 0));
            b.Finish(-1, 0);
            return b.Take();
        }
        // A higher B rating gives 's', otherwise 'h'. If no table entry matches, nothing is built.
        const char branch = a < bValue ? 's' : 'h';
        const int n = stage / 2 + 2;
        for (const SHeroineEvent& event : kHeroineEvents)
            if (event.heroine == c && event.n == n && event.branch == branch)
                return HeroineEvent(event, branch == 's' ? kSlSeenBase : kHlSeenBase, bit);
        return {};
    }
}

CReplayProgramme BuildTrainingProgramme(const CGameState& state) {
    const int t = state.GetValue(kTrainee);
    // Trainees outside 0 to 3, kinds outside 0 to 8 and variants other than 0 or 1 build nothing.
    if (t < 0 || t > 3) return {};
    const int k = state.GetValue(kKindBase + t);
    const int v = state.GetValue(kVariantBase + t);
    if (k < 0 || k > 8 || (v != 0 && v != 1)) return {};
    // Kinds 0 to 5 give events 0 to 11 by kind and variant; kinds 6, 7 and 8 give 12, 13 and 16
    // whatever the variant. Example: kind 3, variant 1 is event 7.
    const int e = k <= 5 ? 2 * k + v : k == 6 ? 12 : k == 7 ? 13 : 16;
    auto script = [&](int number) { return TrainingScript(t, e, number); };
    auto pictures = [&](int group, int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(TrainingPicture(t, e, group, i));
        return names;
    };
    CBuilder b;
    // Script 000 opens every training event, and events 0, 10 and 13 consist of it alone.
    b.Queue(script(0));
    switch (e) {
        case 0:
        case 10:
        case 13:
            break;
        case 1:
        case 11: {
            // Answers 0 and 2 end the event; answer 1 leads to a second choice.
            b.Choice(pictures(0, 3), {script(1), script(2), script(3)});
            // Targets are set in the order 0, 2, 1, so answer 1's script 002 is queued last and
            // runs straight into the second choice without a jump.
            const int answer = b.Answer(3);
            b.Target(answer, 0);
            const int end0 = b.Queue(script(1));
            b.Target(answer, 2);
            const int end2 = b.Queue(script(3));
            b.Target(answer, 1);
            b.Queue(script(2));
            // The second choice's first entry plays 005, the second 004, for
            // every trainee, as the day schedule plays them (a replay plays
            // what the story played, so the story's order is the one kept).
            b.ChoiceBlock(pictures(2, 2), {{script(5)}, {script(4)}});
            // These jumps are added only now, when Next() is the finish step, so answers 0 and 2
            // skip the second choice.
            b.JumpFrom(end0, b.Next());
            b.JumpFrom(end2, b.Next());
            break;
        }
        case 8:
            b.ChoiceBlock(pictures(0, 2), {{script(1)}, {script(2)}});
            break;
        case 16:
            if (t == 2) {
                const int self = kRouteEventBase + t;
                // Answer 0 counts nothing, answer 2 counts value 249, and answers 1 and 3 both
                // count value 250, since self is 248 + 2.
                b.ChoiceBlock(pictures(0, 4), {{script(1)}, {script(2)}, {script(3)}, {script(4)}},
                              {-1, kRouteEventBase + 2, kRouteEventBase + 1, self});
                b.ChoiceBlock(pictures(1, 2), {{script(5)}, {script(6)}});
            } else {
                b.ChoiceBlock(pictures(0, 2), {{script(1)}, {script(2)}});
            }
            break;
        default:  // 2 to 7, 9 and 12
            b.ChoiceBlock(pictures(0, 3), {{script(1)}, {script(2)}, {script(3)}});
            break;
    }
    // Training finishes record nothing.
    b.Finish(-1, 0);
    return b.Take();
}
