/*
 * Interprets step programmes. RunFlowProgram reads the controller's sub-step and runs entry
 * sub-step − 1. Jumps, changes, skips and awaits continue at once in the same call. It returns
 * after starting a script or choice, after finishing the step, or when there is nothing to run.
 * Paths and picture names come from the SFlowContext, so one programme serves many stems, and
 * selectors and affection masks work on the controller's save values.
 */
#include "story/flow_program.h"

#include <cstdio>

#include "story/flow_controller.h"

namespace {

// Passes of one call before it gives up: a programme that only jumps would
// otherwise spin for ever.
constexpr int kMaxPasses = 64;

std::string Number(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

// The script index the selector picks, or -1.
int SelectIndex(CFlowController& flow, int selector) {
    CFlowValues& v = flow.Values();
    switch (selector) {
        // Focus heroine 0..3 is used as the script index; any other value, such as 4, selects
        // nothing.
        case kSelectFocus: {
            const int focus = v.Get(CFlowController::kFocusHeroine);
            return focus >= 0 && focus < CFlowController::kTrainees ? focus : -1;
        }
        // Picks the trainee with the highest focus count, and >= lets later trainees win ties:
        // counts {3,3,1,3} pick trainee 3.
        case kSelectFocusCount: {
            int best = 0;
            for (int t = 1; t < CFlowController::kTrainees; ++t)
                if (v.Get(CFlowController::kFocusCount + t) >= v.Get(CFlowController::kFocusCount + best)) best = t;
            return best;
        }
        case kSelectStageOfHeroine1:
            return v.Get(CFlowController::kRouteStage + 1) < 7 ? 0 : 1;
        // Index 0 needs at least two heroines at affection level 4 or more, and every heroine must
        // have seen her sl or hl scene. Returning 0 also sets the all-heroines ending value.
        case kSelectAllHeroines: {
            int high = 0;
            bool allSeen = true;
            for (int h = 0; h < CFlowController::kHeroines; ++h) {
                if (flow.GetAffectionLevel(h) >= 4) ++high;
                if (v.Get(CFlowController::kSlSeen + h) == 0 && v.Get(CFlowController::kHlSeen + h) == 0)
                    allSeen = false;
            }
            if (high >= 2 && allSeen) {
                v.Set(CFlowController::kAllHeroinesEnding, 1);
                return 0;
            }
            return 1;
        }
        default:
            return -1;
    }
}

// Bit h raises heroine h by 1, so mask 5 (kH0|kH2) raises heroines 0 and 2.
void AddAffectionMask(CFlowController& flow, int mask) {
    for (int h = 0; h < CFlowController::kHeroines; ++h)
        if (mask & (1 << h)) flow.AddAffection(h, 1);
}

}  // namespace

SFlowContext MakeFlowContext(const std::string& folder, const std::string& stem, int heroine) {
    SFlowContext c;
    c.folder = folder;
    c.stem = stem;
    c.heroine = heroine;
    return c;
}

// Folder "day_001", stem "day_001" and number 3 give "scr\day_001\day_001_003.txt".
std::string FlowScriptPath(const SFlowContext& context, int number) {
    return "scr\\" + context.folder + "\\" + context.stem + "_" + Number(number) + ".txt";
}

// A ref of -1 gives the prologue form "obj\x_001_<entry>.bmp". Stem "day_001", ref 1 and entry 0
// give "obj\x(day_001_001)0.bmp".
std::string FlowChoicePicture(const std::string& stem, int ref, int entry) {
    if (ref < 0) return "obj\\x_001_" + Number(entry) + ".bmp";
    return "obj\\x(" + stem + "_" + Number(ref) + ")" + std::to_string(entry) + ".bmp";
}

int FlowChoicePictures(const SFlowContext& context, const SFlowOp& op, bool withExtra, std::string* names) {
    const std::string stem = op.stem ? std::string(op.stem) : context.stem;
    // The extra picture counts only if the entry has one and withExtra holds. The total is cut to
    // 5 to fit the caller's array.
    int n = op.count + (op.extra && withExtra ? 1 : 0);
    if (n > 5) n = 5;
    for (int i = 0; i < n; ++i) names[i] = FlowChoicePicture(stem, op.ref, op.arg[static_cast<std::size_t>(i)]);
    return n;
}

void RunFlowProgram(CFlowController& flow, FlowProgram program, const SFlowContext& context) {
    // Caps the continuing entries run in one call. A programme made only of jumps returns after 64
    // passes instead of freezing the frame.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const int sub = flow.GetSubStep();
        // The opening transition plays once, then the first entry runs in the same call.
        if (sub == 0) {
            if (context.effect > 0) flow.StartTransition(context.effect, context.frames);
            flow.GoToSubStep(1);
            continue;
        }
        // An unlisted sub-step leaves the flow idle: an empty DayProgram returns here on every
        // frame.
        if (sub < 1 || static_cast<std::size_t>(sub) > program.size()) return;
        const SFlowOp& op = program[static_cast<std::size_t>(sub - 1)];
        switch (op.op) {
            case EFlowOp::kScript:
                flow.PlayScript(FlowScriptPath(context, op.arg[0]));
                return;
            case EFlowOp::kChoice: {
                // With flag A clear, a choice that has skip set jumps there instead of offering.
                // With flag A set, the extra picture is included.
                const bool flagA = flow.HasHeroineFlagA(context.heroine);
                if (op.skip >= 0 && !flagA) {
                    flow.GoToSubStep(op.skip);
                    continue;
                }
                std::string names[5];
                const int n = FlowChoicePictures(context, op, flagA, names);
                flow.OfferChoice(names, n);
                return;
            }
            // AwaitChoice has already advanced the sub-step, so the next entry runs in this call.
            // fx[picked] − 1 is the heroine, so 3 counts heroine 2. Entries built by A leave fx[0]
            // at 0, so picking entry 0 counts nothing.
            case EFlowOp::kAwait: {
                flow.AwaitChoice();
                const int picked = flow.GetChoice();
                if (picked >= 0 && picked < 5) {
                    const int counted = op.fx[static_cast<std::size_t>(picked)];
                    if (counted == flowop::kSelf) flow.CountRouteEvent(context.heroine);
                    else if (counted != 0) flow.CountRouteEvent(counted - 1);
                }
                continue;
            }
            // A script target wins over a sub-step target, and either one adds that entry's
            // affection mask first. An out-of-range choice also waits.
            case EFlowOp::kBranch: {
                const int picked = flow.GetChoice();
                if (picked < 0 || picked >= 5) return;
                const auto e = static_cast<std::size_t>(picked);
                if (op.arg[e] >= 0) {
                    AddAffectionMask(flow, op.fx[e]);
                    flow.PlayScript(FlowScriptPath(context, op.arg[e]));
                    return;
                }
                if (op.go[e] >= 0) {
                    AddAffectionMask(flow, op.fx[e]);
                    flow.GoToSubStep(op.go[e]);
                    continue;
                }
                return;  // an entry without a branch: the same test runs next time
            }
            // arg[0] picks exactly one change: the affection mask, or flag A or flag B set to 1
            // for all five heroines.
            case EFlowOp::kChange:
                if (op.arg[0] == kChangeAffection) AddAffectionMask(flow, op.fx[0]);
                for (int h = 0; h < CFlowController::kHeroines; ++h) {
                    if (op.arg[0] == kChangeFlagAAll) flow.SetHeroineFlagA(1, h);
                    if (op.arg[0] == kChangeFlagBAll) flow.SetHeroineFlagB(1, h);
                }
                flow.NextSubStep();
                continue;
            case EFlowOp::kSkip:
                flow.NextSubStep();
                continue;
            // NextStep resets the sub-step to 0, so the next step's programme opens with its
            // transition. Seen bits need a seenValue: 160 with heroine 2 and arg[1] 4 ORs 4 into
            // value 162.
            case EFlowOp::kDone: {
                CFlowValues& v = flow.Values();
                const int h = context.heroine;
                const bool heroine = h >= 0 && h < CFlowController::kHeroines;
                if (op.arg[0] == kDoneSeenBit && heroine && context.seenValue >= 0)
                    v.OrBits(context.seenValue + h, static_cast<std::uint32_t>(op.arg[1]));
                if (op.arg[0] == kDoneStage && heroine) v.AddWrapped(CFlowController::kRouteStage + h, op.arg[1]);
                if (op.arg[0] == kDoneSpecialEnding) v.Set(CFlowController::kSpecialEnding, 1);
                flow.NextStep();
                return;
            }
            case EFlowOp::kGoTo:
                flow.GoToSubStep(op.arg[0]);
                continue;
            // If the computed index has no script among arg[0..3], nothing is played and the same
            // selection runs again next frame.
            case EFlowOp::kSelect: {
                const int index = SelectIndex(flow, op.arg[4]);
                if (index < 0 || index > 3 || op.arg[static_cast<std::size_t>(index)] < 0) return;
                flow.PlayScript(FlowScriptPath(context, op.arg[static_cast<std::size_t>(index)]));
                return;
            }
        }
        return;
    }
}
