// The gallery definition files the game object reads into its view table: a
// few entries in each, the title music among the music entries.
#include <string>

#include "game/game_app.h"
#include "game/view_table.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/text_writer.h"

namespace demo {

bool WriteViewTables(const std::string& hostFolder) {
    bool ok = true;
    int id = 1000;
    for (const char* file : kEventPictureViews) {
        std::string text = "/ event pictures: id, picture\n#p\n";
        for (int i = 0; i < 3; ++i, ++id) text += std::to_string(id) + ",cg\\ev_" + std::to_string(id) + ".bmp\n";
        text += "##\n";
        ok = WriteDataFile(hostFolder, file, BuildDefinitionText(text)) && ok;
    }
    id = 2000;
    for (const char* file : kPortraitViews) {
        std::string text = "/ portraits: id, picture, linked picture\n";
        text += std::to_string(id) + ",sc\\bu_" + std::to_string(id) + ".bmp,cg\\ev_1000.bmp\n";
        ++id;
        ok = WriteDataFile(hostFolder, file, BuildDefinitionText(text)) && ok;
    }
    // The replay definitions are written with the replay pages (replays.cpp).
    std::string music = "/ music room: id, file\n";
    music += "4000," + std::string(kTitleMusic) + "\n";
    ok = WriteDataFile(hostFolder, kMusicViews, BuildDefinitionText(music)) && ok;
    return ok;
}

}  // namespace demo
