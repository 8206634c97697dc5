/*
 * Serializes the play-through state: GetBlock and SetBlock turn the value table and text slots
 * into the little-endian block and back, and WriteTo and ReadFrom put that block in front of the
 * name list that _WriteNames and _ReadNames handle. Load and Save wrap these in a CFile on
 * GetPath.
 */
#include "engine/game_state.h"

#include <cstring>

#include "engine/utility.h"
#include "platform/encoding.h"

namespace {

constexpr std::size_t kValueBytes = CGameState::kValueCount * 4;
constexpr std::size_t kTagSize = sizeof(CGameState::kNamesTag);
// 400 values of 4 bytes (1600) plus 150 slots of 512 (76800) make the 78400-byte block.
static_assert(kValueBytes + CGameState::kTextSlots * CGameState::kTextSize == CGameState::kBlockSize);
static_assert(kTagSize == 17);

// Bytes go out least significant first, whatever the host's byte order.
void PutLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t GetLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

CGameState::CGameState(const std::string& name) : m_Name(name) {
    if (!m_Name.empty()) Load();
}

CGameState::~CGameState() {
    if (!m_Name.empty()) Save();
}

std::string CGameState::GetPath() const { return "save\\" + m_Name; }

bool CGameState::Load() {
    Reset();
    // Declared before file, so the fallback stays off until file has been closed and destroyed.
    CCDFallbackOff noCdRom;
    CFile file;
    if (m_Name.empty() || !file.Load(GetPath())) return false;
    ReadFrom(file);
    return true;
}

bool CGameState::Save() const {
    if (m_Name.empty()) return false;
    // The folder must exist before Create, which writes its temporary file beside the save.
    CreateDirectoryTree("save");
    CFile file;
    if (!file.Create(GetPath())) return false;
    bool written = WriteTo(file);
    // The save takes its name only when Close renames the temporary file, so Close's result counts
    // as much as the writes.
    return file.Close() == 0 && written;
}

void CGameState::Reset() {
    m_Values.fill(0);
    // Only each slot's first byte is cleared: GetText reads it as empty, though GetBlock still
    // copies the rest of the slot.
    for (auto& slot : m_Texts) slot[0] = 0;
    ClearNames();
}

void CGameState::CopyFrom(const CGameState& other) {
    m_Values = other.m_Values;
    m_Texts = other.m_Texts;
    CopyNamesFrom(other);
}

void CGameState::CopyNamesFrom(const CGameState& other) {
    // Copying from itself would clear the list before reading it.
    if (&other == this) return;
    m_Names.clear();
    for (const auto& name : other.m_Names) AddName(name);
}

std::int32_t CGameState::GetValue(int index) const {
    return index >= 0 && index < kValueCount ? m_Values[static_cast<std::size_t>(index)] : 0;
}

void CGameState::SetValue(int index, std::int32_t value) {
    if (index >= 0 && index < kValueCount) m_Values[static_cast<std::size_t>(index)] = value;
}

std::string CGameState::GetText(int slot) const {
    if (slot < 0 || slot >= kTextSlots) return {};
    const auto& text = m_Texts[static_cast<std::size_t>(slot)];
    // strnlen bounds the scan, since a slot filled by SetBlock may hold no NUL at all.
    return std::string(text.data(), strnlen(text.data(), kTextSize));
}

void CGameState::SetText(int slot, std::string_view text) {
    if (slot < 0 || slot >= kTextSlots) return;
    auto& out = m_Texts[static_cast<std::size_t>(slot)];
    // A slot ends at its first NUL, so text after an embedded one could never be read back.
    std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    std::size_t length = SjisPrefixLength(text, kTextSize - 1);
    // Zeroing the whole slot drops the tail of any longer text stored before.
    out.fill(0);
    std::memcpy(out.data(), text.data(), length);
}

void CGameState::AddName(std::string_view name) {
    std::size_t nul = name.find('\0');
    m_Names.emplace_back(nul == std::string_view::npos ? name : name.substr(0, nul));
}

std::vector<std::uint8_t> CGameState::GetBlock() const {
    std::vector<std::uint8_t> block(kBlockSize);
    for (int i = 0; i < kValueCount; ++i) PutLe32(block.data() + 4 * i, static_cast<std::uint32_t>(m_Values[i]));
    for (int s = 0; s < kTextSlots; ++s)
        std::memcpy(block.data() + kValueBytes + s * kTextSize, m_Texts[static_cast<std::size_t>(s)].data(), kTextSize);
    return block;
}

void CGameState::SetBlock(const std::uint8_t* bytes, std::size_t size) {
    // Copying into a zeroed buffer leaves zeros after a short input's bytes; input past 78400
    // bytes is ignored.
    std::vector<std::uint8_t> block(kBlockSize, 0);
    if (size > kBlockSize) size = kBlockSize;
    if (size) std::memcpy(block.data(), bytes, size);
    for (int i = 0; i < kValueCount; ++i) m_Values[i] = static_cast<std::int32_t>(GetLe32(block.data() + 4 * i));
    for (int s = 0; s < kTextSlots; ++s)
        std::memcpy(m_Texts[static_cast<std::size_t>(s)].data(), block.data() + kValueBytes + s * kTextSize, kTextSize);
}

void CGameState::ReadFrom(CFileBase& file) {
    Reset();
    std::vector<std::uint8_t> block(kBlockSize, 0);
    // Item size 1 makes got a byte count, so a partial block still loads what it holds; _ReadNames
    // then continues at the file position after it.
    std::size_t got = file.Read(block.data(), 1, block.size());
    SetBlock(block.data(), got);
    _ReadNames(file);
}

bool CGameState::WriteTo(CFileBase& file) const {
    std::vector<std::uint8_t> block = GetBlock();
    return file.Write(block.data(), 1, block.size()) == block.size() && _WriteNames(file);
}

void CGameState::_ReadNames(CFileBase& file) {
    ClearNames();
    char tag[kTagSize] = {};
    if (file.Read(tag, 1, kTagSize) != kTagSize || std::memcmp(tag, kNamesTag, kTagSize) != 0) return;
    const long size = file.GetSize();
    for (;;) {
        std::uint8_t lengthBytes[4];
        if (file.Read(lengthBytes, 1, 4) != 4) return;
        std::uint32_t length = GetLe32(lengthBytes);
        if (length == 0xFFFFFFFFu) return;
        long position = file.Tell();
        // A length of 0 or one beyond the file's end is no name: the list ends.
        if (length == 0 || position < 0 || position > size ||
            static_cast<std::uint64_t>(length) > static_cast<std::uint64_t>(size - position)) {
            return;
        }
        std::string text(length, '\0');
        if (file.Read(text.data(), 1, length) != length) return;
        AddName(text);
    }
}

bool CGameState::_WriteNames(CFileBase& file) const {
    bool ok = file.Write(kNamesTag, 1, kTagSize) == kTagSize;
    for (const auto& name : m_Names) {
        std::uint8_t length[4];
        // The length counts the NUL written with the name: "a.bmp" is stored as 6, then 6 bytes.
        PutLe32(length, static_cast<std::uint32_t>(name.size() + 1));
        ok = ok && file.Write(length, 1, 4) == 4 && file.Write(name.c_str(), 1, name.size() + 1) == name.size() + 1;
    }
    std::uint8_t end[4];
    PutLe32(end, 0xFFFFFFFFu);
    return ok && file.Write(end, 1, 4) == 4;
}
