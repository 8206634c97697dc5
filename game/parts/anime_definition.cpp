/*
 * Reads an animation definition through CTextReader into a base name, cells and three step
 * sequences. It walks a playhead through those sequences one step per call and plans the clipped
 * blits that draw a cell over its base picture. ReadAnimeDefinition fills steps and counts
 * together, and StepIndex relies on that when AdvanceAnime looks up durations. RewindAnime has to
 * run before play so the first advance lands on step 0. PlanAnimeDraw works on rectangles alone.
 */
#include "game/parts/anime_definition.h"

#include <algorithm>
#include <charconv>

#include "engine/text_reader.h"

namespace {

// "%d": an optional sign and the digits that follow; anything else reads 0.
// Values beyond 32 bits are held at the nearest limit.
int ParseInt(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars does not accept a leading '+', so it is skipped here.
    if (begin != end && *begin == '+') ++begin;
    long long value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The sign decides the limit: "99999999999999999999" gives INT32_MAX, and the same digits
    // after '-' give INT32_MIN.
    if (ec == std::errc::result_out_of_range) return begin != end && *begin == '-' ? INT32_MIN : INT32_MAX;
    // No digits at all, as in "abc", reads 0. Parsing stops at the first non-digit, so "12px"
    // reads 12.
    if (ptr == begin) return 0;
    // Values that fit in long long but not int, such as 3000000000, are held at INT32_MAX.
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Reads step lines until `end`; false when the file stops or holds anything else.
bool ReadSteps(CTextReader& reader, AnimeDefinition& def, int section, const char* end) {
    std::string a, b;
    // Scan2 returns true when it cannot read a line, which ends the loop with false.
    while (!reader.Scan2(a, b)) {
        // The end keyword is tested before the '#' check because every end keyword starts with
        // '#'.
        if (a == end) return true;
        if (!a.empty() && a[0] == '#') return false;
        // The step limit counts all three sections together.
        if (def.steps.size() >= AnimeDefinition::kMaxSteps) return false;
        AnimeStep step;
        step.cell = ParseInt(a);
        step.duration = std::clamp(ParseInt(b), 0, AnimeDefinition::kMaxDuration);
        def.steps.push_back(step);
        // Every pushed step raises its section's count, so the counts always sum to steps.size().
        ++def.counts[static_cast<std::size_t>(section)];
    }
    return false;
}

bool Expect(CTextReader& reader, const char* keyword, std::string* field = nullptr) {
    std::string a, b;
    if (reader.Scan2(a, b) || a != keyword) return false;
    if (field) *field = b;
    return true;
}

}  // namespace

int AnimeDefinition::StepIndex(int section, int index) const {
    if (section < 0 || section > 2 || index < 0 || index >= counts[static_cast<std::size_t>(section)]) return -1;
    int at = index;
    // Sections are stored one after another. With counts {2,3,1}, step 0 of section 2 is at index
    // 5.
    for (int s = 0; s < section; ++s) at += counts[static_cast<std::size_t>(s)];
    return at < static_cast<int>(steps.size()) ? at : -1;
}

bool ReadAnimeDefinition(CTextReader& reader, AnimeDefinition& def) {
    // The definition is reset first, so a failed read leaves only what this call read.
    def = AnimeDefinition{};
    std::string base;
    // The base name must be non-empty and no longer than kMaxName.
    if (!Expect(reader, "#base", &base) || base.empty() || base.size() > AnimeDefinition::kMaxName) return false;
    def.base = base;
    if (!Expect(reader, "#anime_obj")) return false;
    std::string file, x, y;
    for (;;) {
        if (reader.Scan3(file, x, y)) return false;
        if (file == "##") break;
        // Any '#' line other than "##" ends the cell list as malformed.
        if (file[0] == '#' || file.size() > AnimeDefinition::kMaxName) return false;
        if (def.cells.size() >= AnimeDefinition::kMaxCells) return false;
        // Offsets are held to a range that keeps every rectangle within 32 bits.
        const int limit = AnimeDefinition::kMaxOffset;
        def.cells.push_back(AnimeCell{file, std::clamp(ParseInt(x), -limit, limit), std::clamp(ParseInt(y), -limit, limit)});
    }
    if (!Expect(reader, "#begin_anime")) return false;
    if (!ReadSteps(reader, def, 0, "#loop_anime")) return false;
    if (!ReadSteps(reader, def, 1, "#exit_anime")) return false;
    if (!ReadSteps(reader, def, 2, "##")) return false;
    // Only a read that reaches the final "##" marks the definition complete.
    def.complete = true;
    return true;
}

void RewindAnime(AnimePlayhead& head) {
    // The first advance moves the index onto step 0 of the begin sequence, so
    // the first begin step is shown like every other.
    head.section = 0;
    head.index = -1;
    head.remaining = 0;
}

AnimeAdvance AdvanceAnime(AnimePlayhead& head, const AnimeDefinition& def) {
    if (head.mode == 0) return AnimeAdvance::Held;
    auto count = [&](int section) { return def.counts[static_cast<std::size_t>(section)]; };
    auto duration = [&](int section, int index) {
        const int at = def.StepIndex(section, index);
        return at < 0 ? 0 : def.steps[static_cast<std::size_t>(at)].duration;
    };
    // remaining counts the calls left on the current step, so each step is shown duration + 1
    // times. With begin durations 0 and 1 after a rewind, call 1 shows step 0, calls 2 and 3 show
    // step 1, and call 4 moves on to the next section.
    if (head.remaining <= 0) {
        ++head.index;
        if (head.index < count(head.section)) {
            head.remaining = duration(head.section, head.index) + 1;
        } else if (head.mode == 2 && head.section == 1) {
            head.index = 0;
            if (count(1) == 0) return AnimeAdvance::Held;
            head.remaining = duration(1, 0) + 1;
        } else {
            ++head.section;
            head.index = 0;
            // Mode 2 stays in the loop sequence; an empty one holds it still.
            if (head.mode == 2 && head.section == 1 && count(1) == 0) {
                head.remaining = 0;
                return AnimeAdvance::Held;
            }
            while (head.section < 3 && count(head.section) == 0) ++head.section;
            if (head.section >= 3) {
                head.Stop();
                return AnimeAdvance::Stopped;
            }
            head.remaining = duration(head.section, 0) + 1;
        }
    }
    --head.remaining;
    return AnimeAdvance::Shown;
}

namespace {

// Cuts dst to the clip and to the source picture (whose point src0 lands on
// dst's top-left); false when nothing remains.
bool CutBlit(RECT dst, POINT src0, int srcW, int srcH, const RECT& clip, AnimeBlit& out) {
    // dx and dy are where the source picture's origin lands on screen. Computed in long long so
    // that adding srcW cannot overflow.
    const long long dx = static_cast<long long>(dst.left) - src0.x;
    const long long dy = static_cast<long long>(dst.top) - src0.y;
    // The result is the overlap of dst, the clip and the source extent. Example: dst
    // {10,10,50,50}, src0 {0,0}, srcW 30 gives right = min(50, clip, 40) = 40.
    long long l = std::max<long long>({dst.left, clip.left, dx});
    long long t = std::max<long long>({dst.top, clip.top, dy});
    long long r = std::min<long long>({dst.right, clip.right, dx + srcW});
    long long b = std::min<long long>({dst.bottom, clip.bottom, dy + srcH});
    if (l >= r || t >= b) return false;
    out.dst = RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)};
    // The source rectangle is the screen rectangle moved back by dx and dy; in that example it
    // starts at {0,0}.
    out.src = RECT{static_cast<LONG>(l - dx), static_cast<LONG>(t - dy), static_cast<LONG>(r - dx),
                   static_cast<LONG>(b - dy)};
    return true;
}

}  // namespace

int PlanAnimeDraw(int x, int y, int baseW, int baseH, const RECT* cell, const RECT& clip,
                  std::array<AnimeBlit, 5>& out) {
    int n = 0;
    auto add = [&](int source, RECT dst, POINT src0, int w, int h) {
        AnimeBlit blit;
        blit.source = source;
        if (CutBlit(dst, src0, w, h, clip, blit)) out[static_cast<std::size_t>(n++)] = blit;
    };
    const RECT base{x, y, x + baseW, y + baseH};
    // Without a cell, a single blit draws the whole base picture.
    if (!cell) {
        add(0, base, POINT{0, 0}, baseW, baseH);
        return n;
    }
    // The base in four bands around the cell: above, left, right, below.
    const LONG top = std::clamp(cell->top, base.top, base.bottom);
    const LONG bottom = std::clamp(cell->bottom, top, base.bottom);
    const LONG left = std::clamp(cell->left, base.left, base.right);
    const LONG right = std::clamp(cell->right, left, base.right);
    auto band = [&](LONG l, LONG t, LONG r, LONG b) {
        // A band's source origin is its offset from the base corner, so each base pixel keeps its
        // position. Empty bands add no blit.
        if (l < r && t < b) add(0, RECT{l, t, r, b}, POINT{l - base.left, t - base.top}, baseW, baseH);
    };
    band(base.left, base.top, base.right, top);
    band(base.left, top, left, bottom);
    band(right, top, base.right, bottom);
    band(base.left, bottom, base.right, base.bottom);
    // The cell uses its own size as its source extent and is not clamped to the base. It is cut
    // only to the clip, giving at most five blits in all.
    add(1, *cell, POINT{0, 0}, cell->right - cell->left, cell->bottom - cell->top);
    return n;
}
