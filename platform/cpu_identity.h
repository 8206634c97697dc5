// The processor's names and its time-stamp counter (x86; empty and 0 elsewhere).
#pragma once

#include <cstdint>
#include <string>

// CPUID leaf 0: the 12 characters of EBX, EDX, ECX.
std::string GetCpuVendor();
// CPUID 0x80000002-0x80000004: 48 characters, when the extended range reaches them.
std::string GetCpuBrand();
// The time-stamp counter after a serialising CPUID; 0 where there is none.
std::uint64_t ReadTimeStampCounter();
