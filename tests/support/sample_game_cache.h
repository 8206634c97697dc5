// The sample game for tests, written by the data builder once per test program
// (the first test that asks writes it; the others, in this process or another
// one of the same program, wait for it) into a cache under the build folder.
// A test that only reads the sample reads the cache in place; a test that plays
// or changes it takes a private copy.
#pragma once

#include <string>

// Host path of the cached sample game, written on first use; empty when it
// could not be written. Read it, never write into it.
const std::string& GetCachedSampleGame();

// Fills a folder with a private copy of the sample game: the pictures (nearly
// all of its bytes) are hard links into the cache, every other file (scripts,
// definitions, sounds, the save folder) a copy of its own. A test that replaces
// a picture removes the link first (CTempFolder::WriteFile does). False, with
// the reason on standard error, when the cache could not be made or was
// changed through a link, in which case the cache is dropped and written anew
// by the next test that asks.
bool CopySampleGame(const std::string& hostFolder);

// The cache's workings at a root folder of the caller's choosing, for the kit's
// own tests: the cache of a program (name) and build (key, which begins with
// the name and "-"), written by write, and a copy from it. Both go under the
// lock "<name>.lock" in the root: the writer and the drop of a changed cache
// hold it alone, copies share it.
namespace sample_game_cache {
std::string MakeCacheAt(const std::string& root, const std::string& name, const std::string& key,
                        bool (*write)(const std::string&));
bool CopyFrom(const std::string& root, const std::string& name, const std::string& source,
              const std::string& hostFolder);
}  // namespace sample_game_cache
