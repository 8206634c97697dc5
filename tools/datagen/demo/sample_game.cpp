#include "tools/datagen/demo/sample_game.h"

#include <filesystem>
#include <fstream>

#include "platform/encoding.h"
#include "tools/datagen/demo/scene_list.h"
#include "tools/datagen/demo/story_sounds.h"
#include "tools/datagen/text_writer.h"

namespace demo {

bool WriteDataFile(const std::string& hostFolder, const std::string& engineName, const std::string& bytes) {
    namespace fs = std::filesystem;
    std::string relative = SjisToUtf8(engineName);
    for (char& c : relative)
        if (c == '\\') c = '/';
    const fs::path path = fs::path(hostFolder) / relative;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void FileWriter::Put(const std::string& name, const CPicture& picture) {
    ok = WriteDataFile(folder, name, CBmpWriter::Build(picture)) && ok;
}

void FileWriter::Text(const std::string& name, const std::string& utf8) {
    ok = WriteDataFile(folder, name, BuildDefinitionText(utf8)) && ok;
}

bool WriteDataFile(const std::string& hostFolder, const std::string& engineName, const Bytes& bytes) {
    return WriteDataFile(hostFolder, engineName, std::string(bytes.begin(), bytes.end()));
}

bool WriteSampleGame(const std::string& hostFolder) {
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
