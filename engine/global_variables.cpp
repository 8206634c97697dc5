/*
 * Reads and writes the global table as one raw array at GetGlobalVariablesPath, converting each
 * value byte by byte so the file stays little-endian on any host.
 */
#include "engine/global_variables.h"

#include <vector>

#include "engine/file.h"
#include "engine/utility.h"

const char* GetGlobalVariablesPath() { return "save\\gdata.sav"; }

CGlobalVariables::CGlobalVariables() { Load(); }

CGlobalVariables::~CGlobalVariables() { Save(); }

bool CGlobalVariables::Load() {
    Clear();
    CFile file;
    if (!file.Load(GetGlobalVariablesPath())) return false;
    std::vector<std::uint8_t> bytes(kCount * 4, 0);
    // Reading in 4-byte items makes values a count of whole values: a 10-byte file gives 2, and
    // its 2 stray bytes are dropped.
    std::size_t values = file.Read(bytes.data(), 4, kCount);
    for (std::size_t i = 0; i < values; ++i) {
        const std::uint8_t* p = bytes.data() + 4 * i;
        m_Values[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                                (static_cast<std::uint32_t>(p[2]) << 16) |
                                                (static_cast<std::uint32_t>(p[3]) << 24));
    }
    return true;
}

bool CGlobalVariables::Save() const {
    // The folder must exist before Create, which places its temporary file beside the target.
    CreateDirectoryTree("save");
    std::vector<std::uint8_t> bytes(kCount * 4);
    for (int i = 0; i < kCount; ++i) {
        auto v = static_cast<std::uint32_t>(m_Values[i]);
        for (int k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    CFile file;
    if (!file.Create(GetGlobalVariablesPath())) return false;
    bool written = file.Write(bytes.data(), 1, bytes.size()) == bytes.size();
    // The file appears under its name only when Close commits it, so a failed Close fails the save
    // even after a full write.
    return file.Close() == 0 && written;
}

std::int32_t CGlobalVariables::Get(int index) const {
    return index >= 0 && index < kCount ? m_Values[static_cast<std::size_t>(index)] : 0;
}

void CGlobalVariables::Set(int index, std::int32_t value) {
    if (index >= 0 && index < kCount) m_Values[static_cast<std::size_t>(index)] = value;
}
