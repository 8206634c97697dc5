// The gallery definition files the game object and the gallery pages read: the
// event-picture lists (thumbnail blocks of variant pictures), the portrait
// lists (blocks of animation definitions), the replay lists and the music
// room's tracks, the title music among them. Pictures and sounds they name are
// written by galleries.cpp.
#include <cstdio>
#include <string>

#include "game/game_app.h"
#include "game/view_table.h"
#include "tools/datagen/demo/galleries.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/text_writer.h"

namespace demo {

namespace {

std::string Number(int n, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, n);
    return text;
}

}  // namespace

std::string DemoThumbnail(int list, int entry) { return "cg\\th_" + Number(list + 1, 1) + "_" + Number(entry, 2) + ".bmp"; }
std::string DemoEventPicture(int list, int entry, int variant) {
    return "cg\\ev_" + Number(list + 1, 1) + "_" + Number(entry, 2) + "_" + Number(variant, 1) + ".bmp";
}
std::string DemoPortraitThumbnail(int list, int entry) {
    return "sc\\th_" + Number(list + 1, 1) + "_" + Number(entry, 2) + ".bmp";
}
std::string DemoPortraitDefinition(int list, int entry, int variant) {
    return "sc\\tf_" + Number(list + 1, 3) + "_" + Number(entry, 3) + "_a" + Number(variant + 1, 1) + "d.txt";
}

bool WriteViewTables(const std::string& hostFolder) {
    bool ok = true;
    // Event pictures: list k has kDemoEventEntries[k] entries of three variants;
    // variable 2100 + 100 k + 3 e + v unlocks variant v of entry e.
    for (int k = 0; k < 4; ++k) {
        std::string text = "/ event pictures: #p thumbnail, then id, picture, closed by ##\n";
        for (int e = 0; e < kDemoEventEntries[k]; ++e) {
            text += "#p," + DemoThumbnail(k, e) + "\n";
            for (int v = 0; v < 3; ++v)
                text += std::to_string(DemoEventVariable(k, e, v)) + "," + DemoEventPicture(k, e, v) + "\n";
            text += "##\n";
        }
        ok = WriteDataFile(hostFolder, kEventPictureViews[k], BuildDefinitionText(text)) && ok;
    }
    for (int k = 0; k < 5; ++k) {
        std::string text = "/ portraits: #p thumbnail, then id, animation definition, closed by ##\n";
        for (int e = 0; e < kDemoPortraitEntries; ++e) {
            text += "#p," + DemoPortraitThumbnail(k, e) + "\n";
            for (int v = 0; v < 2; ++v)
                text += std::to_string(DemoPortraitVariable(k, e, v)) + "," + DemoPortraitDefinition(k, e, v) + "\n";
            text += "##\n";
        }
        ok = WriteDataFile(hostFolder, kPortraitViews[k], BuildDefinitionText(text)) && ok;
    }
    // The replay definitions are written with the replay pages (replays.cpp).
    std::string music = "/ music room: id, file\n";
    music += std::to_string(kDemoMusicVariable) + "," + std::string(kTitleMusic) + "\n";
    for (int t = 1; t < kDemoMusicTracks; ++t)
        music += std::to_string(kDemoMusicVariable + t) + "," + DemoMusicTrack(t) + "\n";
    ok = WriteDataFile(hostFolder, kMusicViews, BuildDefinitionText(music)) && ok;
    return ok;
}

std::string DemoMusicTrack(int track) { return "bgm\\room_" + Number(track, 2) + ".ogg"; }

}  // namespace demo
