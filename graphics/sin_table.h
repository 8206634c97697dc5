// Sine tables for the two angle units: 512 steps per turn (character actors)
// and 4096 steps per turn (card flip). Built once, read-only afterwards.
#pragma once

// sin(i * 0.0122718463), i = 0 .. 511.
extern double g_sinTable512[512];
// sin(i * 0.0015339807), i = 0 .. 4095.
extern double g_sinTable4096[4096];

class CSinTable {
public:
    // Constructing one makes sure the tables are built.
    CSinTable() { Init(); }
    // Builds both tables the first time; later calls do nothing.
    static void Init();
};
