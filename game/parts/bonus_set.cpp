/*
 * Reads bonus set entries from a definition text and decides whether a random draw wins a set.
 * Each entry becomes one CBonusSet with its id, odds and file list.
 */
#include "game/parts/bonus_set.h"

#include <cstdlib>

#include "engine/global_variables.h"
#include "engine/text_reader.h"

namespace {

std::int32_t ParseInt(const std::string& text) {
    // "%d": optional sign and digits at the start; anything else reads as 0.
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // No digits at the start reads as 0; "12abc" reads as 12, and values beyond 32 bits clamp to
    // the nearest limit.
    if (end == text.c_str()) return 0;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

}  // namespace

bool CBonusSet::HasValidId() const { return m_Id >= 0 && m_Id < CGlobalVariables::kCount; }

bool CBonusSet::Wins(std::uint32_t draw) const {
    if (m_Odds < 0) return false;
    const std::int64_t modulus = static_cast<std::int64_t>(m_Odds) + 1;
    // Example: odds 3 gives modulus 4; draw 7 leaves 3 and wins, draw 8 leaves 0 and loses. Odds 0
    // make every draw win.
    return static_cast<std::int64_t>(draw) % modulus == m_Odds;
}

std::vector<std::unique_ptr<CBonusSet>> ReadBonusSets(CTextReader& reader) {
    std::vector<std::unique_ptr<CBonusSet>> sets;
    std::string id, odds, name;
    // Scan3 returning true ends the reading; a line with an empty id is skipped.
    while (!reader.Scan3(id, odds, name)) {
        if (id.empty()) continue;
        auto set = std::make_unique<CBonusSet>();
        set->m_Id = ParseInt(id);
        set->m_Odds = ParseInt(odds);
        if (name == "#set") {
            std::string file;
            while (!reader.Scan1(file)) {
                if (file == "##") break;
                // Empty lines inside a block add no file.
                if (!file.empty()) set->m_Files.push_back(file);
            }
        } else if (!name.empty()) {
            set->m_Files.push_back(name);
        }
        sets.push_back(std::move(set));
    }
    return sets;
}
