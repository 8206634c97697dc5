#include "platform/cpu.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

CpuFeatures ProbeCpuFeatures() {
    CpuFeatures features;
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // __get_cpuid checks that the leaf exists before issuing it, so a processor
    // without the extended range reports no 3DNow! rather than garbage.
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        features.mmx = (edx >> 23) & 1;
        features.sse = (edx >> 25) & 1;
        features.sse2 = (edx >> 26) & 1;
    }
    if (__get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx)) {
        features.amd3dnow = (edx >> 31) & 1;
        features.amd3dnowExt = (edx >> 30) & 1;
    }
#endif
    return features;
}
