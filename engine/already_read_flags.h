// Which commands of one scenario script the player has seen: one bit per command
// position, kept in "save\read\<script name>" (B = script size / 8 bytes, no
// header). The flags are saved when the object goes.
#pragma once

#include <string>
#include <vector>

class CAlreadyReadFlags {
public:
    // A name whose flag path would be unsafe or too long keeps its flags in memory only.
    CAlreadyReadFlags(const std::string& scriptName, long scriptSize);
    virtual ~CAlreadyReadFlags();
    CAlreadyReadFlags(const CAlreadyReadFlags&) = delete;
    CAlreadyReadFlags& operator=(const CAlreadyReadFlags&) = delete;

    // Reads the flag file; a missing or short file reads as nothing read.
    void Load();
    void Save();
    bool IsRead(int bit) const;
    void SetRead(int bit, unsigned char value);
    void ClearAll();

    // "save\read\<name>", or empty when the name makes no flag file.
    const std::string& GetPath() const { return m_Path; }
    std::size_t GetByteCount() const { return m_ByteCount; }

private:
    std::string m_Path;
    std::vector<unsigned char> m_Flags;
    std::size_t m_ByteCount = 0;
};
