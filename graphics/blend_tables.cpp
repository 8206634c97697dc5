/*
 * Defines the process-wide level and multiply tables and fills them from the CBlendTables
 * constructor, which also records itself as the current program object. Each build function runs
 * its loops only while its flag is set and clears the flag before filling, so later calls return
 * at once until MarkUnbuilt sets the flags again.
 */
#include "graphics/blend_tables.h"

WORD g_alphaTable555[32][65536];
WORD g_alphaTable565[32][65536];
BYTE g_mulTable[65536];
BYTE g_mulInvTable[65536];

namespace {

// Still to build; cleared by the first build.
bool g_build555 = true;
bool g_build565 = true;
bool g_buildMultiply = true;

// Set by the constructor and cleared only by the destructor of the object it points to.
CBlendTables* g_program = nullptr;

// c * level / 31 for every channel value c below count.
template <int count>
struct CScaled {
    WORD values[count];
};
// Precomputes the scaled values of one level so each table row needs only lookups; level 16 turns
// channel 10 into 160 / 31 = 5.
template <int count>
CScaled<count> ScaleChannel(int level) {
    CScaled<count> s{};
    for (int c = 0; c < count; ++c) s.values[c] = static_cast<WORD>(c * level / 31);
    return s;
}

}  // namespace

CBlendTables::CBlendTables(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand)
    : m_Instance(instance), m_PreviousInstance(previousInstance), m_CommandLine(commandLine),
      m_ShowCommand(showCommand) {
    g_program = this;
    Build555();
    Build565();
    BuildMultiply();
}

CBlendTables::~CBlendTables() {
    if (g_program == this) g_program = nullptr;
}

CBlendTables* CBlendTables::GetCurrent() { return g_program; }

void CBlendTables::Build555() {
    if (!g_build555) return;
    g_build555 = false;
    for (int p = 0; p < 65536; ++p) g_alphaTable555[0][p] = 0;
    for (int level = 1; level < 31; ++level) {
        const CScaled<32> s = ScaleChannel<32>(level);
        WORD* row = g_alphaTable555[level];
        // Only the low 15 bits are computed; each value is stored again at p + 0x8000, so bit 15
        // of the index has no effect.
        for (int p = 0; p < 0x8000; ++p) {
            WORD v = static_cast<WORD>((s.values[(p >> 10) & 31] << 10) | (s.values[(p >> 5) & 31] << 5) |
                                       s.values[p & 31]);
            row[p] = v;
            row[p + 0x8000] = v;
        }
    }
    // Level 31 is the identity on the low 15 bits (c * 31 / 31 = c), the row a destination uses
    // when the source level is 0.
    for (int p = 0; p < 65536; ++p) g_alphaTable555[31][p] = static_cast<WORD>(p & 0x7FFF);
}

void CBlendTables::Build565() {
    if (!g_build565) return;
    g_build565 = false;
    for (int p = 0; p < 65536; ++p) g_alphaTable565[0][p] = 0;
    for (int level = 1; level < 31; ++level) {
        const CScaled<64> s = ScaleChannel<64>(level);
        WORD* row = g_alphaTable565[level];
        // Green keeps its six bits and uses all 64 scaled values; red and blue use the first 32.
        for (int p = 0; p < 65536; ++p)
            row[p] = static_cast<WORD>((s.values[p >> 11] << 11) | (s.values[(p >> 5) & 63] << 5) | s.values[p & 31]);
    }
    for (int p = 0; p < 65536; ++p) g_alphaTable565[31][p] = static_cast<WORD>(p);
}

void CBlendTables::BuildMultiply() {
    if (!g_buildMultiply) return;
    g_buildMultiply = false;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            g_mulTable[x + 256 * y] = static_cast<BYTE>(x * y / 255);
            g_mulInvTable[x + 256 * y] = static_cast<BYTE>(x * (255 - y) / 255);
        }
    }
}

void CBlendTables::BuildAll() {
    Build555();
    Build565();
    BuildMultiply();
}

void CBlendTables::MarkUnbuilt() { g_build555 = g_build565 = g_buildMultiply = true; }
