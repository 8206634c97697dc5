/*
 * Writes the scene list with one #sc entry that pairs the sample animation's base picture with its
 * definition file, claimed once through WriteDataFile.
 */
#include "tools/datagen/demo/scene_list.h"

#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/text_writer.h"

namespace demo {

bool WriteSceneListFile(const std::string& hostFolder) {
    const std::string list = std::string("// scene pictures and the files of their scenes\n") + "#sc " + kDemoAnimeBase +
                             " none 1\n" + kDemoAnime + "\n##\n";
    return WriteDataFile(hostFolder, "cfg\\sclist.txt", BuildDefinitionText(list));
}

}  // namespace demo
