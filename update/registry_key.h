// One open registry key below a fixed root.
#pragma once

#include <cstdint>
#include <string>

#include "platform/registry.h"

namespace trevlin {

class CRegistryKey {
public:
    explicit CRegistryKey(HKEY root) : m_Root(root) {}
    ~CRegistryKey() { Close(); }
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    bool Close();
    bool Create(const std::string& subKey);
    bool Open(const std::string& subKey, DWORD access);
    bool IsOpen() const { return m_Key != nullptr; }
    const std::string& GetPath() const { return m_Path; }

    // The value's type and size (0 and 0 when closed or missing).
    DWORD QueryValueInfo(const std::string& name, DWORD& size);
    bool GetString(const std::string& name, std::string& text);
    // Only a 4-byte value; value is 0 otherwise.
    bool GetDword(const std::string& name, DWORD& value);
    // A value of 1 to capacity bytes.
    bool GetBinary(const std::string& name, void* buffer, DWORD capacity);
    // The text's bytes without a terminating NUL.
    bool SetString(const std::string& name, const std::string& text);
    bool SetDword(const std::string& name, DWORD value);
    bool SetBinary(const std::string& name, const void* data, DWORD size);
    // An empty name is the key's default value.
    bool DeleteValue(const std::string& name);
    // True when the sub-key is gone (or was never there).
    bool DeleteSubKey(const std::string& subKey);
    bool EnumSubKey(DWORD index, std::string& name);

private:
    HKEY m_Root;
    HKEY m_Key = nullptr;
    std::string m_Path;
};

}  // namespace trevlin
