// The animation definition reader on any bytes, then the definition played in
// every mode for a few hundred updates and drawn each time into a raster whose
// every access is checked.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/text_reader.h"
#include "game/parts/anime_definition.h"

namespace {

// Size of the checked raster that every blit is drawn into.
constexpr int kW = 160, kH = 120;

// Sizes the pictures would have: the base and each cell from its name.
int SideOf(const std::string& name, int salt) { return name.empty() ? 0 : 1 + static_cast<int>((name.size() * 7 + salt) % 90); }

// Traps unless the blit copies equal-sized rectangles from inside its source picture to inside the
// raster. It then fills the destination with source + 1, and every write goes through at().
void Copy(std::vector<std::uint8_t>& target, const AnimeBlit& b, int srcW, int srcH) {
    if (b.dst.right - b.dst.left != b.src.right - b.src.left || b.dst.bottom - b.dst.top != b.src.bottom - b.src.top)
        __builtin_trap();
    if (b.src.left < 0 || b.src.top < 0 || b.src.right > srcW || b.src.bottom > srcH) __builtin_trap();
    if (b.dst.left < 0 || b.dst.top < 0 || b.dst.right > kW || b.dst.bottom > kH) __builtin_trap();
    for (int y = b.dst.top; y < b.dst.bottom; ++y)
        for (int x = b.dst.left; x < b.dst.right; ++x)
            target.at(static_cast<std::size_t>(y * kW + x)) = static_cast<std::uint8_t>(b.source + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CTextReader reader;
    reader.Assign(data, size);
    AnimeDefinition def;
    // A definition reported complete must have its flag set, stay within the cell and step limits,
    // and have section counts that add up to the length of the step list.
    const bool complete = ReadAnimeDefinition(reader, def);
    if (complete && !def.complete) __builtin_trap();
    if (def.cells.size() > AnimeDefinition::kMaxCells || def.steps.size() > AnimeDefinition::kMaxSteps) __builtin_trap();
    if (def.counts[0] + def.counts[1] + def.counts[2] != static_cast<int>(def.steps.size())) __builtin_trap();

    const int baseW = SideOf(def.base, 3), baseH = SideOf(def.base, 11);
    // Placement comes from the first two bytes: x spans -60..139 and y spans -40..119, so pictures
    // often hang off the raster edges.
    const int x = size > 0 ? static_cast<int>(data[0] % 200) - 60 : 0;
    const int y = size > 1 ? static_cast<int>(data[1] % 160) - 40 : 0;
    // The clip's left edge spans -5..14, and clipped clamps it at 0 so the planner always gets a
    // rectangle inside the raster.
    const RECT clip{-5 + (size > 2 ? data[2] % 20 : 0), 0, kW, kH};
    const RECT clipped{std::max<LONG>(clip.left, 0), 0, kW, kH};
    std::vector<std::uint8_t> target(static_cast<std::size_t>(kW * kH));
    // Plays modes 1 to 3 in turn, each from a rewound playhead, for up to 300 updates or until the
    // mode falls back to 0.
    for (int mode = 1; mode <= 3; ++mode) {
        if (!def.HasSequences()) break;
        AnimePlayhead head;
        RewindAnime(head);
        head.mode = mode;
        for (int update = 0; update < 300 && head.mode != 0; ++update) {
            const AnimeAdvance step = AdvanceAnime(head, def);
            // A Shown result must point at a real step, and a Stopped result must leave the mode
            // at 0.
            if (step == AnimeAdvance::Shown && def.StepIndex(head.section, head.index) < 0) __builtin_trap();
            if (step == AnimeAdvance::Stopped && head.mode != 0) __builtin_trap();
            RECT cell{};
            const RECT* shown = nullptr;
            int cellW = 0, cellH = 0;
            const int at = def.StepIndex(head.section, head.index);
            if (head.mode != 0 && at >= 0) {
                const int n = def.steps[static_cast<std::size_t>(at)].cell;
                // Cell numbers are 1-based. A step naming no existing cell leaves shown null, so
                // the planner gets only the base.
                if (n >= 1 && n <= static_cast<int>(def.cells.size())) {
                    const AnimeCell& c = def.cells[static_cast<std::size_t>(n - 1)];
                    cellW = SideOf(c.file, 5);
                    cellH = SideOf(c.file, 17);
                    cell = RECT{x + c.x, y + c.y, x + c.x + cellW, y + c.y + cellH};
                    shown = &cell;
                }
            }
            std::array<AnimeBlit, 5> blits;
            // The planner must return between zero and five blits. Each blit is checked against
            // the base's or the cell's size, picked by its source index.
            const int count = PlanAnimeDraw(x, y, baseW, baseH, shown, clipped, blits);
            if (count < 0 || count > 5) __builtin_trap();
            for (int i = 0; i < count; ++i) {
                const AnimeBlit& b = blits[static_cast<std::size_t>(i)];
                Copy(target, b, b.source == 0 ? baseW : cellW, b.source == 0 ? baseH : cellH);
            }
        }
    }
    return 0;
}
