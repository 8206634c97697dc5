#include "tools/datagen/demo/sample_game.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "engine/utility.h"
#include "platform/encoding.h"
#include "tools/datagen/demo/label_check.h"
#include "tools/datagen/demo/scene_list.h"
#include "tools/datagen/demo/story_sounds.h"
#include "tools/datagen/text_writer.h"

namespace demo {

namespace {

// The names written since the current CWriteOnce began; none when there is none.
std::optional<std::set<std::string>> g_Written;

}  // namespace

CWriteOnce::CWriteOnce() { g_Written.emplace(); }

CWriteOnce::~CWriteOnce() { g_Written.reset(); }

bool ClaimDataFile(const std::string& engineName) {
    if (!g_Written) return true;
    std::string key = SlashToBackslash(engineName);
    ToLowerPath(key);
    if (g_Written->insert(key).second) return true;
    std::fprintf(stderr, "qvdata demo: %s is written twice (a file of the sample game has one writer)\n",
                 SjisToUtf8(engineName).c_str());
    return false;
}

bool WriteDataFile(const std::string& hostFolder, const std::string& engineName, const std::string& bytes) {
    namespace fs = std::filesystem;
    if (!ClaimDataFile(engineName)) return false;
    std::string relative = SjisToUtf8(engineName);
    for (char& c : relative)
        if (c == '\\') c = '/';
    const fs::path path = fs::path(hostFolder) / relative;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // A new file, never a rewrite of the old one's bytes: a test's copy of the
    // sample shares its pictures with other copies through hard links, and
    // writing through such a link would change every copy.
    fs::remove(path, ec);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Checked as every labelled picture of the sample is, which also lets go of
// the labels recorded on it.
void FileWriter::Put(const std::string& name, const CPicture& picture) {
    ok = WriteCheckedPicture(folder, name, picture) && ok;
}

void FileWriter::Text(const std::string& name, const std::string& utf8) {
    ok = WriteDataFile(folder, name, BuildDefinitionText(utf8)) && ok;
}

bool WriteDataFile(const std::string& hostFolder, const std::string& engineName, const Bytes& bytes) {
    return WriteDataFile(hostFolder, engineName, std::string(bytes.begin(), bytes.end()));
}

bool WriteSampleGame(const std::string& hostFolder) {
    const CWriteOnce once;
    bool ok = WriteSystemFiles(hostFolder);
    ok = WriteViewTables(hostFolder) && ok;
    ok = WriteTrainingFiles(hostFolder) && ok;
    ok = WriteBootFiles(hostFolder) && ok;
    ok = WriteAdventureFiles(hostFolder) && ok;
    ok = WriteMainMenuFiles(hostFolder) && ok;
    ok = WriteExtrasMenuFiles(hostFolder) && ok;
    ok = WriteStorySceneFiles(hostFolder) && ok;
    ok = WriteDictionaryFiles(hostFolder) && ok;
    ok = WriteGalleryFiles(hostFolder) && ok;
    ok = WriteCharacterRoomFiles(hostFolder) && ok;
    ok = WriteOmakeScreenFiles(hostFolder) && ok;
    ok = WriteStoryFiles(hostFolder) && ok;
    ok = WriteCommandFiles(hostFolder) && ok;
    ok = WriteReplayFiles(hostFolder) && ok;
    ok = WriteStorySoundFiles(hostFolder) && ok;
    ok = WriteSystemVoiceFiles(hostFolder) && ok;
    ok = WriteSceneListFile(hostFolder) && ok;
    return ok;
}

}  // namespace demo
