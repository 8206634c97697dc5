/*
 * Grants bonus sets by chance and copies their data files to an export folder on background
 * threads. The constructor picks a fallback folder and reads the sets; TryGrant checks the
 * installed voice data and the settings switch, then Grant draws per set, copies the files of the
 * first winning set not yet obtained and writes its marks into global variables or the save state.
 * Each copy is a CFileCopyThread kept in m_Workers; finished ones are joined and dropped at the
 * next StartCopy, and the destructor joins the rest.
 */
#include "game/parts/bonus_exporter.h"

#include <algorithm>

#include "engine/game_state.h"
#include "engine/global_variables.h"
#include "engine/random.h"
#include "engine/text_reader.h"
#include "engine/utility.h"
#include "game/game_app.h"
#include "game/game_app_main.h"
#include "game/system_settings.h"
#include "platform/desktop_folder.h"
#include "platform/encoding.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace {

// Converted to Shift-JIS once on first use and kept for the rest of the run.
const std::string& ExportFolderName() {
    static const std::string name = Utf8ToSjis("Zelvoおまけデータ");
    return name;
}

}  // namespace

bool IsBonusFileNameSafe(const std::string& name) {
    // Paths longer than the copy thread's buffer limit are refused here, before any thread is
    // made.
    return name.size() <= CFileCopyThread::kMaxPath && IsSafeDataPath(name);
}

std::string CollapseBackslashes(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    std::size_t i = 0;
    bool afterSeparator = false;
    // A leading pair of backslashes is kept as a pair; any further backslashes right after it are
    // dropped.
    if (path.starts_with("\\\\")) {
        out = "\\\\";
        i = 2;
        afterSeparator = true;
    }
    bool trail = false;  // the next byte ends a double-byte character
    for (; i < path.size(); ++i) {
        const char c = path[i];
        // The second byte of a double-byte character is copied unchanged even when it has the
        // backslash value, so such characters are never split or collapsed. Example: "a\\\b"
        // becomes "a\b".
        if (trail) {
            trail = false;
        } else if (c == '\\') {
            if (afterSeparator) continue;
            out += c;
            afterSeparator = true;
            continue;
        } else {
            trail = IsShiftJisLeadByte(static_cast<unsigned char>(c));
        }
        out += c;
        afterSeparator = false;
    }
    return out;
}

CBonusExporter::CBonusExporter() {
    const std::string desktop = GetDesktopPath();
    // A desktop path that cannot be found or converted falls back to a folder relative to the
    // current folder.
    m_DefaultFolder = desktop.empty() ? std::string() : HostToEnginePath(desktop);
    if (m_DefaultFolder.empty()) m_DefaultFolder = Utf8ToSjis("おまけ獲得データ");
    LoadSets();
}

CBonusExporter::~CBonusExporter() {
    // Every copy is joined before the list is destroyed, so no thread object is deleted while
    // running.
    JoinAll();
    m_Workers.clear();
    m_Sets.clear();
}

void CBonusExporter::LoadSets() {
    // Cleared first, so a file that does not open leaves no sets at all.
    m_Sets.clear();
    CTextReader reader;
    if (!reader.Load(kDefinitionFile)) return;
    m_Sets = ReadBonusSets(reader);
}

bool CBonusExporter::TryGrant(std::int32_t code) {
    const CSystemSettings* settings = GetSystemSettings();
    if (!IsSystemVoiceInstalled() || !settings || !settings->GetBonusExport()) return false;
    CRandom random;
    // Seeded from the tick count, so each call draws a different sequence.
    random.Seed(GetTickCount());
    return Grant(code, random);
}

bool CBonusExporter::Grant(std::int32_t code, CRandom& random) {
    CGlobalVariables* globals = m_App ? m_App->GetGlobalVariables() : nullptr;
    if (!globals) return false;
    // Only sets whose mark fits in the caller's table are examined; with 10 sets and 5 reachable,
    // indices 0 to 4 are tried.
    const int count = std::min(static_cast<int>(m_Sets.size()), GetReachableSets(code));
    for (int index = 0; index < count; ++index) {
        const CBonusSet& set = *m_Sets[static_cast<std::size_t>(index)];
        // A set naming no global variable cannot be marked: it is skipped
        // without a draw, as if it were not in the file.
        if (!set.HasValidId()) continue;
        const std::uint32_t draw = random.Next();
        // A set already obtained still uses up its draw, so it shifts the numbers seen by later
        // sets.
        if (!set.Wins(draw) || globals->Get(set.m_Id) != 0) continue;
        for (const std::string& file : set.m_Files) StartCopy(file);
        _WriteMarks(set, index, code);
        return true;
    }
    return false;
}

int CBonusExporter::GetReachableSets(std::int32_t code) {
    if (code == kFromMainMenu) return CGlobalVariables::kCount - kMenuMarkBase;
    return CGameState::kValueCount - kStateMarkBase;
}

void CBonusExporter::_WriteMarks(const CBonusSet& set, int index, std::int32_t code) {
    if (CGlobalVariables* globals = m_App->GetGlobalVariables()) {
        globals->Set(set.m_Id, 1);
        // From the main menu a second global variable is marked at the menu base plus the set's
        // index; no save-state value is written.
        if (code == kFromMainMenu) globals->Set(kMenuMarkBase + index, 1);
    }
    if (code == kFromMainMenu) return;
    if (CGameState* state = m_App->GetGameState())
        state->SetValue(kStateMarkBase + index, code == kFromCharacterRoom ? kFromCharacterRoom : code + 1);
}

std::string CBonusExporter::MakeDestination(const std::string& file) const {
    std::string folder;
    if (const CSystemSettings* settings = GetSystemSettings()) folder = settings->GetFolder();
    // An empty folder would put the export at the root of the drive.
    if (folder.empty()) folder = m_DefaultFolder;
    // Collapsing removes the doubled separator produced when the folder already ends in a
    // backslash.
    return CollapseBackslashes(folder + "\\" + ExportFolderName() + "\\" + file);
}

bool CBonusExporter::StartCopy(const std::string& file) {
    // Pruned first so the list only grows by copies still running.
    PruneWorkers();
    if (!IsBonusFileNameSafe(file)) return false;
    auto worker = std::make_unique<CFileCopyThread>();
    const std::string destination = MakeDestination(file);
    // Either path over the length limit refuses the copy before any folder is created.
    if (!worker->SetPaths("data\\" + file, destination)) return false;
    std::string folder, name;
    SplitDirectory(folder, name, destination);
    // The destination's folder chain is created before the thread starts, so the copy can open its
    // file.
    if (!folder.empty()) CreateDirectoryTree(folder);
    // A thread that did not start is destroyed here rather than kept in the list.
    if (!worker->Start()) return false;
    m_Workers.push_back(std::move(worker));
    return true;
}

void CBonusExporter::PruneWorkers() {
    for (auto it = m_Workers.begin(); it != m_Workers.end();) {
        if ((*it)->IsFinished()) {
            (*it)->Join();
            it = m_Workers.erase(it);
        } else {
            ++it;
        }
    }
}

void CBonusExporter::JoinAll() {
    // Workers stay in the list after joining; PruneWorkers or the destructor removes them.
    for (auto& worker : m_Workers) worker->Join();
}
