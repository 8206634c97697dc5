/*
 * Fills the feature word, vendor and brand once, on the first Instance call, and estimates the
 * clock by timing the counter across a sleep.
 */
#include "update/cpu_info.h"

#include "platform/cpu.h"
#include "platform/cpu_identity.h"
#include "platform/system.h"

namespace trevlin {

CCpuInfo::CCpuInfo() {
    CpuFeatures f = ProbeCpuFeatures();
    m_Features = (f.mmx ? 1u : 0u) | (f.sse ? 2u : 0u) | (f.sse2 ? 4u : 0u) | (f.amd3dnow ? 8u : 0u) |
                 (f.amd3dnowExt ? 16u : 0u);
    m_Vendor = GetCpuVendor();
    m_Brand = GetCpuBrand();
}

CCpuInfo& CCpuInfo::Instance() {
    static CCpuInfo info;
    return info;
}

std::uint32_t EstimateClockMHz(std::uint32_t ms) {
    if (ms == 0) return 0;
    std::uint64_t before = ReadTimeStampCounter();
    ::Sleep(ms);
    std::uint64_t cycles = ReadTimeStampCounter() - before;
    // 900,000,000 cycles over 300 ms give 900,000,000 * 1000 / 300 / 1000 / 1000 = 3000 MHz.
    return static_cast<std::uint32_t>(cycles * 1000 / ms / 1000 / 1000);
}

}  // namespace trevlin
