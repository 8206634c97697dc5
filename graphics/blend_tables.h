// The program object and the lookup tables it builds at start-up: the 16-bit
// level tables (each 5-bit or 6-bit channel scaled by L/31 for 32 levels) and
// the 8-bit multiply tables. The tables are process-wide, filled once and only
// read afterwards.
#pragma once

#include "engine/object_base.h"
#include "platform/wintypes.h"

// [L][p]: the 5-5-5 pixel p with every channel c replaced by c * L / 31 (bit 15 of
// the result is 0, bit 15 of p is ignored).
extern WORD g_alphaTable555[32][65536];
// [L][p]: the 5-6-5 pixel p with every channel, the 6-bit green included,
// replaced by c * L / 31.
extern WORD g_alphaTable565[32][65536];
// [x + 256 * y] = x * y / 255 and x * (255 - y) / 255.
extern BYTE g_mulTable[65536];
extern BYTE g_mulInvTable[65536];

class CBlendTables : public CObjectBase {
public:
    // Keeps the program's start-up arguments, becomes the current program object
    // and builds the tables.
    CBlendTables(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand);
    ~CBlendTables() override;
    CBlendTables(const CBlendTables&) = delete;
    CBlendTables& operator=(const CBlendTables&) = delete;

    // Each builds its table the first time it is called and returns at once afterwards.
    static void Build555();
    static void Build565();
    static void BuildMultiply();
    // All three.
    static void BuildAll();
    // Marks all three as still to build, so that the next builds fill them again
    // (the contents do not change); for measuring the build.
    static void MarkUnbuilt();

    // The current program object (null before one is constructed).
    static CBlendTables* GetCurrent();

    HINSTANCE GetInstance() const { return m_Instance; }
    HINSTANCE GetPreviousInstance() const { return m_PreviousInstance; }
    char* GetCommandLine() const { return m_CommandLine; }
    int GetShowCommand() const { return m_ShowCommand; }

private:
    HINSTANCE m_Instance;
    HINSTANCE m_PreviousInstance;
    char* m_CommandLine;
    int m_ShowCommand;
};
