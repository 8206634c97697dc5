// Processor feature flags that choose between the blitters' paths. Detected
// once per process on first use; tests pin them so that results never depend on
// the machine running them.
#pragma once

#include "platform/cpu.h"

class CCpuInfo {
public:
    // Constructing one makes sure detection has run.
    CCpuInfo() { Init(); }

    // Detects the flags the first time; later calls do nothing.
    static void Init();

    static bool HasMMX() { return s_Flags.mmx; }
    static bool HasSSE() { return s_Flags.sse; }
    static bool HasSSE2() { return s_Flags.sse2; }
    static bool Has3DNow() { return s_Flags.amd3dnow; }
    static bool HasExtended3DNow() { return s_Flags.amd3dnowExt; }
    static const CpuFeatures& GetFlags() { return s_Flags; }

    // Replaces the flags (and counts as detection), for tests and benchmarks.
    static void SetFlags(const CpuFeatures& flags);

private:
    static inline CpuFeatures s_Flags{};
    static inline bool s_Detected = false;
};
