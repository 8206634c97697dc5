/*
 * Reads the processor's vendor and brand strings and its time-stamp counter through CPUID on x86;
 * other targets get empty strings and 0.
 */
#include "platform/cpu_identity.h"

#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

std::string GetCpuVendor() {
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx)) return {};
    char vendor[12];
    std::memcpy(vendor, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    // The vendor has no terminating NUL, so its length of 12 is given explicitly.
    return std::string(vendor, 12);
#else
    return {};
#endif
}

std::string GetCpuBrand() {
#if defined(__i386__) || defined(__x86_64__)
    // The brand leaves are read only when the highest extended leaf reaches 0x80000004.
    if (static_cast<unsigned>(__get_cpuid_max(0x80000000u, nullptr)) < 0x80000004u) return {};
    char brand[48];
    for (unsigned leaf = 0; leaf < 3; ++leaf) {
        unsigned regs[4] = {};
        __get_cpuid(0x80000002u + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
        std::memcpy(brand + 16 * leaf, regs, 16);
    }
    // The 48 bytes may end in NULs; strnlen cuts at the first one, or keeps all 48 when there is
    // none.
    return std::string(brand, strnlen(brand, sizeof(brand)));
#else
    return {};
#endif
}

std::uint64_t ReadTimeStampCounter() {
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // The results are discarded; CPUID only serialises, so earlier instructions finish before the
    // counter is read.
    __get_cpuid(0, &eax, &ebx, &ecx, &edx);
    return __rdtsc();
#else
    return 0;
#endif
}
