/*
 * Keeps two copies of 50 option values, saved and working, and stores the saved copy in
 * save\cfg.sav as 50 little-endian 32-bit values. Load fills the saved copy from the file over the
 * defaults, then copies it into the working copy. Commit and Revert copy between the two copies.
 * Save, also run by the destructor, writes only the saved copy. Indexes 23 and 24 are skipped by
 * both resets, by Commit and by Revert.
 */
#include "game/system_config.h"

#include <vector>

#include "engine/file.h"
#include "engine/utility.h"

namespace {

// Defaults by index, built at compile time; indexes not set here default to 0, and 9 to 17 are all
// 1.
constexpr std::array<std::int32_t, CSystemConfig::kCount> kDefaults = [] {
    std::array<std::int32_t, CSystemConfig::kCount> values{};
    values[1] = 1;
    values[2] = 1;
    values[5] = 1;
    values[6] = 75;
    values[7] = 100;
    values[8] = 100;
    for (int i = 9; i <= 17; ++i) values[static_cast<std::size_t>(i)] = 1;
    values[21] = 1;
    values[22] = 1;
    values[49] = 1;
    return values;
}();

bool IsKeptApart(int index) { return index == 23 || index == 24; }

bool InRange(int index) { return index >= 0 && index < CSystemConfig::kCount; }

}  // namespace

const char* GetSystemConfigPath() { return "save\\cfg.sav"; }

CSystemConfig::CSystemConfig() {
    ResetSaved();
    ResetWorking();
}

CSystemConfig::~CSystemConfig() { Save(); }

std::int32_t CSystemConfig::GetDefault(int index) { return InRange(index) ? kDefaults[static_cast<std::size_t>(index)] : 0; }

void CSystemConfig::ResetSaved() {
    for (int i = 0; i < kCount; ++i)
        if (!IsKeptApart(i)) m_Saved[static_cast<std::size_t>(i)] = kDefaults[static_cast<std::size_t>(i)];
}

void CSystemConfig::ResetWorking() {
    for (int i = 0; i < kCount; ++i)
        if (!IsKeptApart(i)) m_Working[static_cast<std::size_t>(i)] = kDefaults[static_cast<std::size_t>(i)];
}

bool CSystemConfig::Load() {
    CCDFallbackOff noCdRom;
    CFile file;
    if (!file.Load(GetSystemConfigPath())) {
        // With no file, 23 and 24 are zeroed in the saved copy only, since the resets below skip
        // them.
        m_Saved[23] = 0;
        m_Saved[24] = 0;
        ResetSaved();
        ResetWorking();
        return false;
    }
    ResetSaved();
    // Zero-filled, and only the count returned by Read is decoded, so values beyond a short read
    // keep their defaults.
    std::vector<std::uint8_t> bytes(kCount * 4, 0);
    std::size_t values = file.Read(bytes.data(), 4, kCount);
    for (std::size_t i = 0; i < values && i < static_cast<std::size_t>(kCount); ++i) {
        const std::uint8_t* p = bytes.data() + 4 * i;
        // Little-endian whatever the host: the bytes 4B 00 00 00 give 75.
        m_Saved[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                               (static_cast<std::uint32_t>(p[2]) << 16) |
                                               (static_cast<std::uint32_t>(p[3]) << 24));
    }
    Revert();
    return true;
}

bool CSystemConfig::Save() const {
    CreateDirectoryTree("save");
    // Encodes the saved copy only; working values not yet committed are not written.
    std::vector<std::uint8_t> bytes(kCount * 4);
    for (int i = 0; i < kCount; ++i) {
        auto v = static_cast<std::uint32_t>(m_Saved[static_cast<std::size_t>(i)]);
        for (int k = 0; k < 4; ++k) bytes[static_cast<std::size_t>(4 * i + k)] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    CFile file;
    if (!file.Create(GetSystemConfigPath())) return false;
    bool written = file.Write(bytes.data(), 1, bytes.size()) == bytes.size();
    // Fails on a short write or a failing close as well as on a failed create.
    return file.Close() == 0 && written;
}

void CSystemConfig::Commit() {
    for (int i = 0; i < kCount; ++i)
        if (!IsKeptApart(i)) m_Saved[static_cast<std::size_t>(i)] = m_Working[static_cast<std::size_t>(i)];
}

void CSystemConfig::Revert() {
    for (int i = 0; i < kCount; ++i)
        if (!IsKeptApart(i)) m_Working[static_cast<std::size_t>(i)] = m_Saved[static_cast<std::size_t>(i)];
}

std::int32_t CSystemConfig::GetSaved(int index) const { return InRange(index) ? m_Saved[static_cast<std::size_t>(index)] : 0; }

std::int32_t CSystemConfig::GetWorking(int index) const {
    return InRange(index) ? m_Working[static_cast<std::size_t>(index)] : 0;
}

void CSystemConfig::SetSaved(int index, std::int32_t value) {
    if (InRange(index)) m_Saved[static_cast<std::size_t>(index)] = value;
}

void CSystemConfig::SetWorking(int index, std::int32_t value) {
    if (InRange(index)) m_Working[static_cast<std::size_t>(index)] = value;
}
