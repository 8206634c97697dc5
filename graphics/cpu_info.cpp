/*
 * Detects processor features once, or takes pinned flags that stop later detection.
 */
#include "graphics/cpu_info.h"

void CCpuInfo::Init() {
    if (s_Detected) return;
    s_Flags = ProbeCpuFeatures();
    s_Detected = true;
}

void CCpuInfo::SetFlags(const CpuFeatures& flags) {
    s_Flags = flags;
    s_Detected = true;
}
