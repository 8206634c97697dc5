/*
 * Builds a list of name-to-variable entries from four groups of text files and sets variables to 1
 * by name. Load reads each group with its own row format: pairs, triples carrying a linked name,
 * or six-field replay rows whose extra names share the row's id. MarkViewed walks the whole list
 * recursively through linked names. It carries a list of names already visited during the walk.
 */
#include "game/view_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "engine/global_variables.h"
#include "engine/text_reader.h"

namespace {

// Rows whose first field is #p or ## are keyword lines, not entries.
bool IsKeywordLine(const std::string& first) { return first == "#p" || first == "##"; }

// The id of a row: a decimal number at the start of the field that names a
// global variable. Anything else drops the row rather than marking variable 0
// or writing outside the table.
bool ParseId(const std::string& field, std::int32_t& id) {
    // errno is cleared first because strtoll sets it only on overflow; a leftover ERANGE would
    // otherwise drop a good row.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(field.c_str(), &end, 10);
    // Only leading digits must parse, so "12abc" gives 12, while "-3", "abc" or a number at or
    // past kCount is rejected.
    if (end == field.c_str() || errno == ERANGE || value < 0 || value >= CGlobalVariables::kCount) return false;
    id = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

void CViewTable::Load() {
    for (const char* path : kEventPictureViews) _LoadPairs(path, true);
    for (const char* path : kPortraitViews) _LoadLinked(path);
    for (const char* path : kReplayViews) _LoadReplay(path);
    _LoadPairs(kMusicViews, false);
}

void CViewTable::Append(std::int32_t id, std::string_view name, std::string_view linked) {
    m_Entries.push_back(ViewEntry{id, std::string(name), std::string(linked)});
}

void CViewTable::_LoadPairs(const std::string& path, bool skipKeywords) {
    CTextReader reader;
    if (!reader.Load(path)) return;
    std::string id, name;
    while (!reader.Scan2(id, name)) {
        std::int32_t value = 0;
        // Music rows skip the keyword test, so only the number parse filters them.
        if ((skipKeywords && IsKeywordLine(id)) || !ParseId(id, value)) continue;
        Append(value, name, "");
    }
}

void CViewTable::_LoadLinked(const std::string& path) {
    CTextReader reader;
    if (!reader.Load(path)) return;
    std::string id, name, linked;
    while (!reader.Scan3(id, name, linked)) {
        std::int32_t value = 0;
        if (IsKeywordLine(id) || !ParseId(id, value)) continue;
        Append(value, name, linked);
    }
}

void CViewTable::_LoadReplay(const std::string& path) {
    CTextReader reader;
    if (!reader.Load(path)) return;
    // The first field of a replay row is read and ignored.
    std::string first, id, name, extra[3];
    while (!reader.Scan6(first, id, name, extra[0], extra[1], extra[2])) {
        std::int32_t value = 0;
        if (!ParseId(id, value)) continue;
        Append(value, name, "");
        for (const std::string& more : extra) {
            // Extra fields that are empty or start with '/' are skipped; each other one becomes
            // another entry under the row's id.
            if (!more.empty() && more.front() != '/') Append(value, more, "");
        }
    }
}

void CViewTable::MarkViewed(std::string_view name) {
    // A fresh list per call, so a name marked by an earlier call is marked again.
    std::list<std::string_view> visited;
    _Mark(name, visited);
}

void CViewTable::_Mark(std::string_view name, std::list<std::string_view>& visited) {
    // Linked names are marked depth first, before the entry's own variable. With A linked to B and
    // B linked to A, marking A visits B, finds A already visited, sets B's variable, then A's.
    if (std::find(visited.begin(), visited.end(), name) != visited.end()) return;
    visited.push_back(name);
    for (const ViewEntry& entry : m_Entries) {
        if (entry.name != name) continue;
        if (!entry.linked.empty()) _Mark(entry.linked, visited);
        if (m_Globals) m_Globals->Set(entry.id, 1);
    }
}
