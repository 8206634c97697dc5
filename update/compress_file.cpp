/*
 * Serves a packed file's content from memory. A subclass's _Load finds the content and hands its
 * bytes to _SetContent. Read, Seek and Tell then work on that view alone, with one signed 64-bit
 * position. Close calls the subclass's Release before forgetting the view, so the base never frees
 * the bytes itself.
 */
#include "update/compress_file.h"

#include <cstring>

#include "update/debug_print.h"
#include "update/format.h"

namespace trevlin {

bool CCompressFileBase::Create(const std::string&, bool) {
    Close();
    DebugPrint("%s", Sjis("CCompressFileBase::Create() 圧縮ファイルの作成には対応していません。").c_str());
    return false;
}

std::uint32_t CCompressFileBase::Write(const void*, std::uint32_t, std::uint32_t) {
    DebugPrint("%s", Sjis("CCompressFileBase::Write() 圧縮ファイル書き出しには対応していません。").c_str());
    return 0;
}

int CCompressFileBase::Open(const std::string& name) {
    // Closing first releases any earlier content, and the rewind runs whatever _Load returned.
    Close();
    int result = _Load(name);
    Rewind();
    return result;
}

void CCompressFileBase::Close() {
    Release();
    m_Data = nullptr;
    m_Size = 0;
    m_Position = 0;
}

void CCompressFileBase::_SetContent(const std::uint8_t* data, std::uint32_t size) {
    m_Data = data;
    m_Size = size;
    m_Position = 0;
}

std::uint32_t CCompressFileBase::Read(void* buffer, std::uint32_t itemSize, std::uint32_t count) {
    if (itemSize == 0 || count == 0 || !buffer || !m_Data) return 0;
    if (m_Position < 0 || m_Position > m_Size) return 0;
    // The product is taken in 64 bits so that itemSize * count cannot wrap. With size 10, position
    // 8, itemSize 4 and count 1, 2 bytes are copied, the position reaches 10 and 2 / 4 = 0 items
    // are returned.
    std::uint64_t wanted = static_cast<std::uint64_t>(itemSize) * count;
    std::uint64_t left = m_Size - static_cast<std::uint64_t>(m_Position);
    std::uint64_t bytes = wanted < left ? wanted : left;
    if (bytes > 0) std::memcpy(buffer, m_Data + m_Position, static_cast<std::size_t>(bytes));
    m_Position += static_cast<std::int64_t>(bytes);
    return bytes == wanted ? count : static_cast<std::uint32_t>(bytes / itemSize);
}

bool CCompressFileBase::Seek(std::int32_t offset, int origin) {
    switch (origin) {
        case 0: m_Position = offset; return true;
        case 1: m_Position += offset; return true;
        case 2: m_Position = static_cast<std::int64_t>(m_Size) + offset; return true;
        default: return false;
    }
}

}  // namespace trevlin
