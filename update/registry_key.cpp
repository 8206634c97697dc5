/*
 * Wraps one open registry key under m_Root. Create and Open close any previous key first and
 * remember the sub-key path, which DeleteSubKey compares so it can close the key before deleting
 * it. Each getter first asks QueryValueInfo for the stored size and then reads into a buffer of
 * that size. Getters, setters and enumeration fail while no key is open.
 */
#include "update/registry_key.h"

#include <vector>

namespace trevlin {

bool CRegistryKey::Close() {
    bool ok = true;
    // With no key open, Close just clears the state and reports success.
    if (m_Key) ok = RegCloseKey(m_Key) == ERROR_SUCCESS;
    m_Key = nullptr;
    m_Path.clear();
    return ok;
}

bool CRegistryKey::Create(const std::string& subKey) {
    Close();
    if (RegCreateKeyExA(m_Root, subKey.c_str(), 0, "", 0, KEY_ALL_ACCESS, nullptr, &m_Key, nullptr) != ERROR_SUCCESS) {
        // Closing after a failure leaves m_Key null and m_Path empty.
        Close();
        return false;
    }
    m_Path = subKey;
    return true;
}

bool CRegistryKey::Open(const std::string& subKey, DWORD access) {
    Close();
    if (RegOpenKeyExA(m_Root, subKey.c_str(), 0, access, &m_Key) != ERROR_SUCCESS) {
        Close();
        return false;
    }
    m_Path = subKey;
    return true;
}

DWORD CRegistryKey::QueryValueInfo(const std::string& name, DWORD& size) {
    size = 0;
    DWORD type = 0;
    if (!m_Key || RegQueryValueExA(m_Key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        // The size is reset on failure, so callers see 0 for a missing value.
        size = 0;
        return 0;
    }
    return type;
}

bool CRegistryKey::GetString(const std::string& name, std::string& text) {
    text.clear();
    DWORD size = 0;
    QueryValueInfo(name, size);
    if (!m_Key || size == 0) return false;
    std::vector<char> buffer(size);
    if (RegQueryValueExA(m_Key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
        ERROR_SUCCESS)
        return false;
    // Built from the bytes read: a value stored without its NUL is whole, one
    // with it loses only the terminator.
    std::size_t length = size;
    while (length > 0 && buffer[length - 1] == '\0') --length;
    text.assign(buffer.data(), length);
    return true;
}

bool CRegistryKey::GetDword(const std::string& name, DWORD& value) {
    value = 0;
    DWORD size = 0;
    QueryValueInfo(name, size);
    // Any value of exactly 4 bytes is read, whatever its type.
    if (!m_Key || size != 4) return false;
    BYTE bytes[4];
    if (RegQueryValueExA(m_Key, name.c_str(), nullptr, nullptr, bytes, &size) != ERROR_SUCCESS) return false;
    value = static_cast<DWORD>(bytes[0]) | (static_cast<DWORD>(bytes[1]) << 8) | (static_cast<DWORD>(bytes[2]) << 16) |
            (static_cast<DWORD>(bytes[3]) << 24);
    return true;
}

bool CRegistryKey::GetBinary(const std::string& name, void* buffer, DWORD capacity) {
    DWORD size = 0;
    QueryValueInfo(name, size);
    // A value larger than capacity is refused, never truncated.
    if (!m_Key || !buffer || size == 0 || size > capacity) return false;
    return RegQueryValueExA(m_Key, name.c_str(), nullptr, nullptr, static_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS;
}

bool CRegistryKey::SetString(const std::string& name, const std::string& text) {
    // The text is stored without its terminating NUL; GetString reads such values whole.
    return m_Key && RegSetValueExA(m_Key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                                   static_cast<DWORD>(text.size())) == ERROR_SUCCESS;
}

bool CRegistryKey::SetDword(const std::string& name, DWORD value) {
    BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                     static_cast<BYTE>(value >> 24)};
    return m_Key && RegSetValueExA(m_Key, name.c_str(), 0, REG_DWORD, bytes, 4) == ERROR_SUCCESS;
}

bool CRegistryKey::SetBinary(const std::string& name, const void* data, DWORD size) {
    return m_Key &&
           RegSetValueExA(m_Key, name.c_str(), 0, REG_BINARY, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

bool CRegistryKey::DeleteValue(const std::string& name) {
    // An empty name becomes null, which selects the key's default value.
    return m_Key && RegDeleteValueA(m_Key, name.empty() ? nullptr : name.c_str()) == ERROR_SUCCESS;
}

bool CRegistryKey::DeleteSubKey(const std::string& subKey) {
    if (m_Key && m_Path == subKey) Close();
    HKEY probe = nullptr;
    // A sub-key that cannot be opened counts as already gone and returns true.
    if (RegOpenKeyExA(m_Root, subKey.c_str(), 0, KEY_ALL_ACCESS, &probe) != ERROR_SUCCESS) return true;
    RegCloseKey(probe);
    return RegDeleteKeyA(m_Root, subKey.c_str()) == ERROR_SUCCESS;
}

bool CRegistryKey::EnumSubKey(DWORD index, std::string& name) {
    name.clear();
    if (!m_Key) return false;
    char buffer[260];
    DWORD size = sizeof(buffer);
    if (RegEnumKeyExA(m_Key, index, buffer, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return false;
    // On success size holds the name's length without its NUL; a name that does not fit the
    // 260-byte buffer fails.
    name.assign(buffer, size);
    return true;
}

}  // namespace trevlin
