// What the sample game puts in its galleries and music room: the entry counts,
// the variables that unlock them and the names of their files, shared by the
// data builder and the tests.
#pragma once

#include <string>

#include "tools/datagen/demo/replays.h"

namespace demo {

// Entries of the four event-picture lists (three variants each) and of each of
// the five portrait lists (two animation variants each).
inline constexpr int kDemoEventEntries[4] = {12, 10, 4, 0};
inline constexpr int kDemoPortraitEntries = 4;
inline constexpr int kDemoMusicTracks = 5;
// Track 0 is the title music, unlocked as soon as the game plays it.
inline constexpr int kDemoMusicVariable = 4000;

inline constexpr int DemoEventVariable(int list, int entry, int variant) { return 2100 + 100 * list + 3 * entry + variant; }
inline constexpr int DemoPortraitVariable(int list, int entry, int variant) {
    return 2500 + 100 * list + 2 * entry + variant;
}

std::string DemoThumbnail(int list, int entry);
std::string DemoEventPicture(int list, int entry, int variant);
std::string DemoPortraitThumbnail(int list, int entry);
std::string DemoPortraitDefinition(int list, int entry, int variant);
std::string DemoMusicTrack(int track);

// The unlocks "save\gdata.sav" of the sample game holds: a few entries of
// every event-picture, portrait and scene-replay list and two music tracks,
// so that each page shows unlocked and locked entries (the animation replays
// are always open). The first entry of each scene-replay list stays locked.
inline constexpr int kDemoUnlocks[] = {
    DemoEventVariable(0, 0, 0), DemoEventVariable(0, 0, 1), DemoEventVariable(0, 0, 2),  // all three
    DemoEventVariable(0, 1, 1),                                                          // one
    DemoEventVariable(0, 3, 0), DemoEventVariable(0, 3, 2),                              // two
    DemoEventVariable(0, 5, 0), DemoEventVariable(0, 9, 1), DemoEventVariable(0, 10, 0),
    DemoEventVariable(1, 0, 0),
    DemoPortraitVariable(0, 0, 0), DemoPortraitVariable(0, 0, 1), DemoPortraitVariable(0, 2, 0),
    kDemoMusicVariable + 2, kDemoMusicVariable + 3,
    replays::UnlockVariable(0, 1), replays::UnlockVariable(0, 4), replays::UnlockVariable(0, 5),
    replays::UnlockVariable(0, 9),                                                    // trainings
    replays::UnlockVariable(1, 1), replays::UnlockVariable(1, 3), replays::UnlockVariable(1, 9),  // prologue, heroine
    replays::UnlockVariable(3, 1), replays::UnlockVariable(3, 3),                                 // endings
};

}  // namespace demo
