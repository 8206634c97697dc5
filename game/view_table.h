// The gallery unlock table: every picture, portrait, scene and music file the
// extras galleries can show, tied to the global variable that unlocks it.
// Showing or playing a file marks it viewed, which sets the variable of every
// entry carrying its name.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

class CGlobalVariables;

// The definition files in the order they are read.
inline constexpr const char* kEventPictureViews[] = {"cfg\\cgview1.txt", "cfg\\cgview2.txt", "cfg\\cgview3.txt",
                                                     "cfg\\cgview4.txt"};
inline constexpr const char* kPortraitViews[] = {"cfg\\bastview1.txt", "cfg\\bastview2.txt", "cfg\\bastview3.txt",
                                                 "cfg\\bastview4.txt", "cfg\\bastview5.txt"};
inline constexpr const char* kReplayViews[] = {"cfg\\playview1.txt", "cfg\\playview2.txt", "cfg\\playview3.txt",
                                               "cfg\\playview4.txt"};
inline constexpr const char* kMusicViews = "cfg\\sound.txt";

struct ViewEntry {
    std::int32_t id = 0;   // index of the unlock flag among the global variables
    std::string name;      // file name as written in the definition file
    std::string linked;    // a second name marked along with this one; may be empty
};

class CViewTable {
public:
    CViewTable() = default;
    explicit CViewTable(CGlobalVariables& globals) : m_Globals(&globals) {}
    CViewTable(const CViewTable&) = delete;
    CViewTable& operator=(const CViewTable&) = delete;

    // Reads the event-picture, portrait, replay and music definitions in that
    // order; files that do not open add nothing, and rows whose id is not a
    // number in 0..5999 (a global variable) are dropped.
    void Load();
    void Clear() { m_Entries.clear(); }
    void Append(std::int32_t id, std::string_view name, std::string_view linked);

    // Sets global variable [id] to 1 for every entry whose name equals name
    // exactly (case counts), marking each entry's linked name first. Each name
    // is marked once per call, so a chain of linked names that loops ends.
    void MarkViewed(std::string_view name);

    // The variables marked (not owned); without them nothing is marked.
    void SetGlobals(CGlobalVariables* globals) { m_Globals = globals; }

    const std::list<ViewEntry>& GetEntries() const { return m_Entries; }
    std::size_t GetCount() const { return m_Entries.size(); }

private:
    void _LoadPairs(const std::string& path, bool skipKeywords);
    void _LoadLinked(const std::string& path);
    void _LoadReplay(const std::string& path);
    void _Mark(std::string_view name, std::list<std::string_view>& visited);

    CGlobalVariables* m_Globals = nullptr;
    std::list<ViewEntry> m_Entries;
};
