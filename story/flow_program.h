// Step programmes: the routing tables of the story flow as constant data, one
// entry per sub-step (entry k is sub-step k + 1; sub-step 0 is the table's
// opening transition), run by one interpreter. The sub-step numbers are kept
// in saves, so an entry's position is part of the save format.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

class CFlowController;

enum class EFlowOp : std::uint8_t {
    kScript,  // plays script arg[0]
    kChoice,  // offers the pictures arg[0..count-1] (a third one with flag A when extra is set)
    kAwait,   // waits for the choice; entry e counts a route event of heroine fx[e] - 1
    kBranch,  // entry e: affection +1 for the heroines of mask fx[e], then script arg[e] or sub-step go[e]
    kChange,  // a value change (fx[0]: affection mask; arg[0]: kind), then the next sub-step at once
    kSkip,    // an empty sub-step: the next one at once
    kDone,    // ends the step (arg[0]: kind of finish, arg[1]: its amount)
    kGoTo,    // sub-step arg[0] at once
    kSelect,  // plays arg[i] for the index i that selector arg[4] computes
};

// kChange kinds.
enum : std::int16_t { kChangeAffection = 0, kChangeFlagAAll = 1, kChangeFlagBAll = 2 };
// kDone kinds: plain; set bit arg[1] in the programme's seen value; raise the
// heroine's route stage by arg[1]; set the special-ending value.
enum : std::int16_t { kDoneNext = 0, kDoneSeenBit = 1, kDoneStage = 2, kDoneSpecialEnding = 3 };
// kSelect selectors.
enum : std::int16_t { kSelectFocus = 0, kSelectFocusCount = 1, kSelectStageOfHeroine1 = 2, kSelectAllHeroines = 3 };

struct SFlowOp {
    EFlowOp op = EFlowOp::kSkip;
    std::array<std::int16_t, 5> arg{-1, -1, -1, -1, -1};
    std::array<std::int8_t, 5> go{-1, -1, -1, -1, -1};
    std::array<std::uint8_t, 5> fx{};
    std::int8_t count = 0;
    // Choices: the script the pictures are named after (-1: the prologue's
    // numbered pictures), another stem for the names, a third entry with the
    // heroine's flag A, and the sub-step taken when her flag A is clear.
    std::int16_t ref = -1;
    const char* stem = nullptr;
    bool extra = false;
    std::int8_t skip = -1;
};

using FlowProgram = std::span<const SFlowOp>;

// Where a programme's names come from and whom its choices concern.
struct SFlowContext {
    std::string folder;   // "day_001", "fuk", "pr1", "end"
    std::string stem;     // "day_001", "fuk_hl2", "pr1_001"
    int heroine = -1;     // flag A, route events, stage and seen values
    int seenValue = -1;   // value the kDoneSeenBit finish sets its bit in
    int effect = 2;       // opening transition (0: none)
    int frames = 20;
};

// A context of these names and heroine, the rest as by default.
SFlowContext MakeFlowContext(const std::string& folder, const std::string& stem, int heroine = -1);

// "scr\<folder>\<stem>_<nnn>.txt" and "obj\x(<stem>_<nnn>)<i>.bmp".
std::string FlowScriptPath(const SFlowContext& context, int number);
std::string FlowChoicePicture(const std::string& stem, int ref, int entry);
// The pictures a choice entry offers (count entries; extra adds one).
int FlowChoicePictures(const SFlowContext& context, const SFlowOp& op, bool withExtra, std::string* names);

// Runs the programme from the current sub-step until it hands over to a scene
// or waits. A sub-step it does not list does nothing.
void RunFlowProgram(CFlowController& flow, FlowProgram program, const SFlowContext& context);

// Builders of the entries.
namespace flowop {
constexpr std::uint8_t kH0 = 1, kH1 = 2, kH2 = 4, kH3 = 8, kH4 = 16, kAll = 31;
// In an await: the route event goes to the programme's own heroine.
constexpr int kSelf = 255;

constexpr SFlowOp S(int n) {
    SFlowOp o;
    o.op = EFlowOp::kScript;
    o.arg[0] = static_cast<std::int16_t>(n);
    return o;
}
// A choice of count pictures named after script ref, entries 0..count-1.
constexpr SFlowOp C(int ref, int count, int skip = -1, const char* stem = nullptr) {
    SFlowOp o;
    o.op = EFlowOp::kChoice;
    o.ref = static_cast<std::int16_t>(ref);
    o.count = static_cast<std::int8_t>(count);
    for (int i = 0; i < count && i < 5; ++i) o.arg[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    o.skip = static_cast<std::int8_t>(skip);
    o.stem = stem;
    return o;
}
// Two entries, a third with the heroine's flag A.
constexpr SFlowOp CX(int ref) {
    SFlowOp o = C(ref, 2);
    o.arg[2] = 2;
    o.extra = true;
    return o;
}
// Two pictures of given numbers named after ref (-1: the prologue's pictures).
constexpr SFlowOp CP(int ref, int a, int b) {
    SFlowOp o = C(ref, 2);
    o.arg[0] = static_cast<std::int16_t>(a);
    o.arg[1] = static_cast<std::int16_t>(b);
    return o;
}
// Await; counted[e] = heroine + 1 whose route event entry e counts (0: none,
// kSelf: the programme's heroine).
constexpr SFlowOp A(int e1 = 0, int e2 = 0, int e3 = 0) {
    SFlowOp o;
    o.op = EFlowOp::kAwait;
    o.fx[1] = static_cast<std::uint8_t>(e1);
    o.fx[2] = static_cast<std::uint8_t>(e2);
    o.fx[3] = static_cast<std::uint8_t>(e3);
    return o;
}
// Branch to scripts s[0..n-1] with affection masks m.
constexpr SFlowOp B(std::array<int, 5> s, std::array<int, 5> m = {}) {
    SFlowOp o;
    o.op = EFlowOp::kBranch;
    for (std::size_t i = 0; i < 5; ++i) {
        o.arg[i] = static_cast<std::int16_t>(s[i]);
        o.fx[i] = static_cast<std::uint8_t>(m[i]);
    }
    return o;
}
constexpr SFlowOp B2(int a, int b) { return B({a, b, -1, -1, -1}); }
constexpr SFlowOp B3(int a, int b, int c) { return B({a, b, c, -1, -1}); }
// Branch to sub-steps.
constexpr SFlowOp G(std::array<int, 5> go) {
    SFlowOp o;
    o.op = EFlowOp::kBranch;
    for (std::size_t i = 0; i < 5; ++i) o.go[i] = static_cast<std::int8_t>(go[i]);
    return o;
}
constexpr SFlowOp Change(int kind, int mask = 0) {
    SFlowOp o;
    o.op = EFlowOp::kChange;
    o.arg[0] = static_cast<std::int16_t>(kind);
    o.fx[0] = static_cast<std::uint8_t>(mask);
    return o;
}
constexpr SFlowOp Skip() { return SFlowOp{}; }
constexpr SFlowOp Done(int kind = kDoneNext, int amount = 0) {
    SFlowOp o;
    o.op = EFlowOp::kDone;
    o.arg[0] = static_cast<std::int16_t>(kind);
    o.arg[1] = static_cast<std::int16_t>(amount);
    return o;
}
constexpr SFlowOp GoTo(int n) {
    SFlowOp o;
    o.op = EFlowOp::kGoTo;
    o.arg[0] = static_cast<std::int16_t>(n);
    return o;
}
constexpr SFlowOp Select(int selector, std::array<int, 4> s) {
    SFlowOp o;
    o.op = EFlowOp::kSelect;
    for (std::size_t i = 0; i < 4; ++i) o.arg[i] = static_cast<std::int16_t>(s[i]);
    o.arg[4] = static_cast<std::int16_t>(selector);
    return o;
}
}  // namespace flowop

// A programme with room for its entries, for programmes built from a shorter
// description at compile time.
struct SBuiltProgram {
    std::array<SFlowOp, 24> ops{};
    std::size_t size = 0;
    constexpr void Add(const SFlowOp& op) { ops[size++] = op; }
    constexpr FlowProgram View() const { return FlowProgram(ops.data(), size); }
};
