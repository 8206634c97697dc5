// The scene list "cfg\sclist.txt": the files of one animated scene grouped under
// one scene number, so that a scene picture named in a script can be found with
// the rest of its scene.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>

struct SceneListRecord {
    static constexpr int kSlots = 14;
    static constexpr std::size_t kNameSize = 48;  // a name of 47 bytes and its NUL
    std::int32_t number = 0;
    std::array<bool, kSlots> used{};
    std::array<std::string, kSlots> names;
};

struct SceneListMatch {
    const SceneListRecord* record = nullptr;
    int slot = -1;
    std::int32_t number = 0;
};

class CScriptList {
public:
    // Reads the list at once; a missing file leaves it empty.
    CScriptList() { Load(); }
    ~CScriptList() { Clear(); }
    CScriptList(const CScriptList&) = delete;
    CScriptList& operator=(const CScriptList&) = delete;

    // Empties the list and reads "cfg\sclist.txt". A block is a "#sc" line
    // (first two names, scene number), name lines, and "##", which keeps it.
    // Name lines beyond the 14 slots of a record are ignored.
    void Load();
    void Clear() { m_Records.clear(); }

    // The first slot, in file order, holding the scene path of name as a
    // bitmap or as a text picture ("sc\<name>.bmp" / ".txt"); false when none.
    // Empty slots never match, so an empty name finds nothing.
    bool Find(std::string_view name, SceneListMatch& match) const;

    const std::list<SceneListRecord>& GetRecords() const { return m_Records; }

private:
    std::list<SceneListRecord> m_Records;
};
