#include "game/script_list.h"

#include "engine/text_reader.h"
#include "game/resource_path.h"

namespace {

// Fills a slot unless the field is empty or "none". A name that does not fit
// a slot of the stored record (47 bytes and its NUL) is left out rather than
// cut, so a shortened name can never match another picture.
void PutName(SceneListRecord& record, int slot, const std::string& field) {
    if (slot < 0 || slot >= SceneListRecord::kSlots) return;
    if (field.empty() || field == "none" || field.size() >= SceneListRecord::kNameSize) return;
    record.used[slot] = true;
    record.names[slot] = field;
}

}  // namespace

void CScriptList::Load() {
    Clear();
    CTextReader reader;
    if (!reader.Load("cfg\\sclist.txt")) return;
    SceneListRecord current;
    bool open = false;
    int next = 0;
    std::string a, b, c, d;
    while (!reader.Scan4(a, b, c, d)) {
        if (a == "#sc") {
            current = SceneListRecord{};
            PutName(current, 0, b);
            PutName(current, 1, c);
            current.number = ParseDefinitionNumber(d);
            open = true;
            next = 2;
        } else if (a == "##") {
            // A closing line with no block open has nothing to keep.
            if (open) m_Records.push_back(current);
            open = false;
            next = 0;
        } else {
            PutName(current, next, a);
            if (next < SceneListRecord::kSlots) ++next;
        }
    }
}

bool CScriptList::Find(std::string_view name, SceneListMatch& match) const {
    const std::string bitmap = BuildResourcePath("sc\\", name, "bmp");
    const std::string text = BuildResourcePath("sc\\", name, "txt");
    for (const SceneListRecord& record : m_Records) {
        for (int slot = 0; slot < SceneListRecord::kSlots; ++slot) {
            const std::string& held = record.names[slot];
            if (!record.used[slot]) continue;
            if (held == bitmap || held == text) {
                match = SceneListMatch{&record, slot, record.number};
                return true;
            }
        }
    }
    match = SceneListMatch{};
    return false;
}
