// The sample game: a data folder the game runs as it is, with a file for every
// name the built screens ask for. Each part writes the files of one screen or
// group of screens, taking the names from the game's own tables.
#pragma once

#include <string>

#include "tools/datagen/anime_writer.h"
#include "tools/datagen/archive_writer.h"
#include "tools/datagen/bmp_writer.h"

namespace demo {

// Writes the whole sample game under a host folder; false when a file could
// not be written.
bool WriteSampleGame(const std::string& hostFolder);

// The parts.
bool WriteSystemFiles(const std::string& hostFolder);  // cursor, system sounds
bool WriteViewTables(const std::string& hostFolder);   // gallery definition files
bool WriteTrainingFiles(const std::string& hostFolder);  // training scenes
bool WriteBootFiles(const std::string& hostFolder);    // logo, notice, title, bonus panel, a sample animation

// The sample animation definition and its pictures.
inline constexpr const char* kDemoAnime = "sc\\t1_000_000_a1d.txt";
inline constexpr const char* kDemoAnimeBase = "sc\\t1_000_000.bmp";
inline constexpr const char* kDemoAnimeCells[3] = {"sc\\t1_000_000_c1.bmp", "sc\\t1_000_000_c2.bmp",
                                                   "sc\\t1_000_000_c3.bmp"};
CAnimeText DemoAnimeText();
bool WriteAdventureFiles(const std::string& hostFolder);  // adventure scene, sample scenario
bool WriteMainMenuFiles(const std::string& hostFolder);  // main menu, system voice, bonus data
bool WriteExtrasMenuFiles(const std::string& hostFolder);  // extras menu, save and load page
bool WriteStorySceneFiles(const std::string& hostFolder);  // day count, choice list, movie, bg list
bool WriteDictionaryFiles(const std::string& hostFolder);  // the two dictionary screens
bool WriteGalleryFiles(const std::string& hostFolder);  // galleries, music room, options page
bool WriteCharacterRoomFiles(const std::string& hostFolder);  // character room: strips, pictures, voices
bool WriteOmakeScreenFiles(const std::string& hostFolder);     // bonus screen: plates, buttons, greetings
bool WriteStoryFiles(const std::string& hostFolder);  // story scripts and choice pictures
bool WriteCommandFiles(const std::string& hostFolder);  // command-coverage scenario
bool WriteReplayFiles(const std::string& hostFolder);  // the two replay pages, replayed scripts

// Writes bytes to an engine name ("obj\a.bmp") under the host folder,
// creating its folders. While a CWriteOnce is alive a name (compared as the
// game finds files: ASCII case and either separator alike) is written once: a
// second write is refused, reported on standard error with the name, and
// returns false, since whichever writer came last would decide the file.
bool WriteDataFile(const std::string& hostFolder, const std::string& engineName, const Bytes& bytes);
bool WriteDataFile(const std::string& hostFolder, const std::string& engineName, const std::string& bytes);

// Records a name that is written by other means (a movie writer): false, with
// the message above, when it was written before.
bool ClaimDataFile(const std::string& engineName);

// The time during which every name may be written once (the whole sample
// game); the written names are forgotten when it ends. One at a time.
class CWriteOnce {
public:
    CWriteOnce();
    ~CWriteOnce();
    CWriteOnce(const CWriteOnce&) = delete;
    CWriteOnce& operator=(const CWriteOnce&) = delete;
};

// Writes pictures (as BMP) and definition texts (UTF-8, stored as the game
// reads them) under a host folder; ok stays true while every file was written.
struct FileWriter {
    const std::string& folder;
    bool ok = true;
    void Put(const std::string& name, const CPicture& picture);
    void Text(const std::string& name, const std::string& utf8);
};

}  // namespace demo
