// The bonus-data export: bonus sets listed in "cfg\omake.txt" are granted by
// chance from the main menu, the character room and the story, and their
// files copied from the data folder into "Zelvoおまけデータ" under the bonus
// folder of the system settings, each on a copy thread of its own.
//
// Built by the game object's constructor, which then sets the owner; deleted
// by the game object's destructor after the cursor. Only the game thread calls
// it; the worker list changes only there.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "game/parts/bonus_set.h"
#include "game/parts/file_copy_thread.h"

class CGameApp;
class CRandom;

class CBonusExporter {
public:
    static constexpr const char* kDefinitionFile = "cfg\\omake.txt";
    // Codes of the callers of TryGrant.
    static constexpr std::int32_t kFromMainMenu = -1;
    static constexpr std::int32_t kFromCharacterRoom = 99;
    // The marks: global variable 1100 + index (main menu) and save-state
    // value 260 + index (other callers). A caller reaches the sets whose mark
    // stays inside its table: every set from the main menu (up to the end of
    // the global variables), the first 140 from the others.
    static constexpr int kMenuMarkBase = 1100;
    static constexpr int kStateMarkBase = 260;
    static int GetReachableSets(std::int32_t code);

    // Works out the default folder and reads the sets.
    CBonusExporter();
    // Waits for every copy still running.
    virtual ~CBonusExporter();
    CBonusExporter(const CBonusExporter&) = delete;
    CBonusExporter& operator=(const CBonusExporter&) = delete;

    void SetOwner(CGameApp* owner) { m_App = owner; }
    CGameApp* GetOwner() const { return m_App; }

    // Reads "cfg\omake.txt" again (a missing file leaves no sets).
    void LoadSets();
    const std::vector<std::unique_ptr<CBonusSet>>& GetSets() const { return m_Sets; }

    // Tries to grant one bonus set: false at once (drawing nothing) unless the
    // system-voice data is installed and the export switch of the system
    // settings is on. code: -1 the main menu, 99 the character room, else the
    // story's day value. True after a grant.
    virtual bool TryGrant(std::int32_t code);
    // The grant itself with the caller's random numbers: one draw per set
    // examined, the first winning set not yet obtained is granted.
    bool Grant(std::int32_t code, CRandom& random);

    // Starts copying one data file into the export folder; false when the
    // name is refused or no thread started.
    bool StartCopy(const std::string& file);
    // Joins and deletes the copies that have finished.
    void PruneWorkers();
    // Joins every copy (tests and the destructor).
    void JoinAll();
    std::size_t GetWorkerCount() const { return m_Workers.size(); }

    // The folder used when the settings give none: the desktop, else
    // "おまけ獲得データ" in the current folder.
    const std::string& GetDefaultFolder() const { return m_DefaultFolder; }
    // "<folder>\Zelvoおまけデータ\<file>" with doubled separators collapsed.
    std::string MakeDestination(const std::string& file) const;

private:
    void _WriteMarks(const CBonusSet& set, int index, std::int32_t code);

    CGameApp* m_App = nullptr;
    std::string m_DefaultFolder;
    std::list<std::unique_ptr<CFileCopyThread>> m_Workers;
    std::vector<std::unique_ptr<CBonusSet>> m_Sets;
};

// A data file name that may be copied: not empty, relative, no drive, no ".."
// and at most 260 bytes.
bool IsBonusFileNameSafe(const std::string& name);
// Collapses each run of backslashes into one, keeping a leading pair.
std::string CollapseBackslashes(const std::string& path);
