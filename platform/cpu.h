// Processor features, probed once from the host. On x86 they come from CPUID;
// elsewhere every flag is false, so callers take their plain paths.
#pragma once

struct CpuFeatures {
    bool mmx = false;
    bool sse = false;
    bool sse2 = false;
    bool amd3dnow = false;
    bool amd3dnowExt = false;
};

// Reads the features of the processor running the program (no caching).
CpuFeatures ProbeCpuFeatures();
