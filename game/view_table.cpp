#include "game/view_table.h"

#include <algorithm>

#include "engine/global_variables.h"
#include "engine/text_reader.h"
#include "game/resource_path.h"

namespace {

bool IsKeywordLine(const std::string& first) { return first == "#p" || first == "##"; }

}  // namespace

void CViewTable::Load() {
    for (int i = 1; i <= 4; ++i) _LoadPairs("cfg\\cgview" + std::to_string(i) + ".txt", true);
    for (int i = 1; i <= 5; ++i) _LoadLinked("cfg\\bastview" + std::to_string(i) + ".txt");
    for (int i = 1; i <= 4; ++i) _LoadReplay("cfg\\playview" + std::to_string(i) + ".txt");
    _LoadPairs("cfg\\sound.txt", false);
}

void CViewTable::Append(std::int32_t id, std::string_view name, std::string_view linked) {
    m_Entries.push_back(ViewEntry{id, std::string(name), std::string(linked)});
}

void CViewTable::_LoadPairs(const std::string& path, bool skipKeywords) {
    CTextReader reader;
    if (!reader.Load(path)) return;
    std::string id, name;
    while (!reader.Scan2(id, name)) {
        if (skipKeywords && IsKeywordLine(id)) continue;
        Append(ParseDefinitionNumber(id), name, "");
    }
}

void CViewTable::_LoadLinked(const std::string& path) {
    CTextReader reader;
    if (!reader.Load(path)) return;
    std::string id, name, linked;
    while (!reader.Scan3(id, name, linked)) {
        if (IsKeywordLine(id)) continue;
        Append(ParseDefinitionNumber(id), name, linked);
    }
}

void CViewTable::_LoadReplay(const std::string& path) {
    CTextReader reader;
    if (!reader.Load(path)) return;
    std::string first, id, name, extra[3];
    while (!reader.Scan6(first, id, name, extra[0], extra[1], extra[2])) {
        std::int32_t value = ParseDefinitionNumber(id);
        Append(value, name, "");
        for (const std::string& more : extra) {
            if (!more.empty() && more.front() != '/') Append(value, more, "");
        }
    }
}

void CViewTable::MarkViewed(std::string_view name) {
    std::list<std::string_view> visited;
    _Mark(name, visited);
}

void CViewTable::_Mark(std::string_view name, std::list<std::string_view>& visited) {
    if (std::find(visited.begin(), visited.end(), name) != visited.end()) return;
    visited.push_back(name);
    for (const ViewEntry& entry : m_Entries) {
        if (entry.name != name) continue;
        if (!entry.linked.empty()) _Mark(entry.linked, visited);
        m_Globals.Set(entry.id, 1);
    }
}
