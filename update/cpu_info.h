// The processor as the framework sees it: a feature word (bit 0 MMX, 1 SSE,
// 2 SSE2, 3 3DNow!, 4 extended 3DNow!), the vendor and brand strings, and a
// clock estimate from the time-stamp counter.
#pragma once

#include <cstdint>
#include <string>

namespace trevlin {

class CCpuInfo {
public:
    static CCpuInfo& Instance();
    std::uint32_t GetFeatures() const { return m_Features; }
    const std::string& GetVendor() const { return m_Vendor; }
    const std::string& GetBrand() const { return m_Brand; }

private:
    CCpuInfo();
    std::uint32_t m_Features = 0;
    std::string m_Vendor;
    std::string m_Brand;
};

// Counter cycles over a Sleep of ms milliseconds, in MHz (0 for 0 ms).
std::uint32_t EstimateClockMHz(std::uint32_t ms);

}  // namespace trevlin
