#include "graphics/sin_table.h"

#include <cmath>

double g_sinTable512[512];
double g_sinTable4096[4096];

namespace {
// The steps are these decimal constants, close to but not equal to 2 pi / n.
constexpr double kStep512 = 0.0122718463;
constexpr double kStep4096 = 0.0015339807;
bool g_built = false;
}  // namespace

void CSinTable::Init() {
    if (g_built) return;
    for (int i = 0; i < 512; ++i) g_sinTable512[i] = std::sin(static_cast<double>(i) * kStep512);
    for (int i = 0; i < 4096; ++i) g_sinTable4096[i] = std::sin(static_cast<double>(i) * kStep4096);
    g_built = true;
}
