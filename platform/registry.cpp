/*
 * Emulates the registry functions on the host file system. Each root key is a folder in a store
 * under the XDG config folder (or ~/.config), each subkey is a subfolder, and a key's values are
 * records in a ".values" file inside its folder. Opened keys are heap OpenKey records whose
 * addresses serve as handles; g_Keys holds the live ones, so BaseOf can reject unknown handles and
 * RegCloseKey frees them. Root handles are never in the set and carry full access. Key and value
 * names are matched ignoring ASCII case.
 */
#include "platform/registry.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "platform/file_handles.h"
#include "platform/shell_folders.h"

namespace {

struct OpenKey {
    std::string folder;  // host path of the key's folder
    // The access mask given at open time; the value functions check KEY_QUERY_VALUE or
    // KEY_SET_VALUE against it.
    DWORD access;
};

// Guards g_Keys and serialises the read-modify-write of ".values" files within this process.
std::mutex g_Lock;
std::set<OpenKey*> g_Keys;

// A null result means the handle is not a root and must be looked up in g_Keys.
const char* RootName(HKEY root) {
    if (root == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
    if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
    if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
    if (root == HKEY_USERS) return "HKEY_USERS";
    return nullptr;
}

std::string StoreFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules require, and HOME is used instead;
    // with neither variable absolute there is no store.
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return {};
        base = std::string(home) + "/.config";
    }
    return base + "/quorvan/registry";
}

// Only A-Z are folded; other bytes compare exactly.
std::string Fold(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Names beginning with "." are skipped, so the ".values" file and hidden folders are never keys.
// The names are sorted so that enumeration indexes stay stable while the folder is unchanged.
std::vector<std::string> SubFolders(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] == '.') continue;
            struct stat st{};
            if (stat((folder + "/" + e->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) names.emplace_back(e->d_name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The folder of a key below base (a root's or an open key's folder); with
// create, missing keys are made. False when a name is empty, "." or ".." or has
// no host form.
bool KeyFolder(const std::string& base, const char* subKey, bool create, std::string& folder, bool& created) {
    created = false;
    folder = base;
    // The root's own folder always exists.
    MakeHostFolderChain(base);
    std::string path = subKey ? subKey : "";
    std::size_t start = 0;
    // The subkey is split at "\". Empty parts from leading, doubled or trailing separators are
    // skipped. Example: "Software\\App\" under base walks base/Software and then
    // base/Software/App.
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty()) {
            if (end == path.size()) break;
            continue;
        }
        std::string utf8;
        if (name == "." || name == ".." || !SjisToUtf8(name, utf8) || utf8.find('/') != std::string::npos) return false;
        std::string match;
        // An existing folder whose name differs only in ASCII case is reused, so "software" opens
        // the folder "Software".
        for (const auto& existing : SubFolders(folder))
            if (Fold(existing) == Fold(utf8)) {
                match = existing;
                break;
            }
        if (match.empty()) {
            if (!create) return false;
            // EEXIST is tolerated because the folder may have been created between the listing and
            // mkdir; the new name keeps the caller's case.
            if (mkdir((folder + "/" + utf8).c_str(), 0700) != 0 && errno != EEXIST) return false;
            created = true;
            match = utf8;
        }
        folder += "/" + match;
        if (end == path.size()) break;
    }
    struct stat st{};
    // A final check confirms that the path, including the base when the subkey is empty, really is
    // a folder.
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool BaseOf(HKEY key, std::string& base, DWORD* access = nullptr) {
    if (const char* root = RootName(key)) {
        std::string store = StoreFolder();
        if (store.empty()) return false;
        base = store + "/" + root;
        if (access) *access = KEY_ALL_ACCESS;
        return true;
    }
    std::lock_guard<std::mutex> lock(g_Lock);
    auto it = g_Keys.find(reinterpret_cast<OpenKey*>(key));
    if (it == g_Keys.end()) return false;
    base = (*it)->folder;
    if (access) *access = (*it)->access;
    return true;
}

struct Value {
    std::string name;
    DWORD type = REG_NONE;
    std::string data;
};

std::uint32_t U32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    // Little-endian: the bytes 01 02 00 00 give 513.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// The ".values" file: records {u32 name length, name, u32 type, u32 size, data};
// a record that does not fit ends the list.
std::vector<Value> ReadValues(const std::string& folder) {
    std::ifstream in(folder + "/.values", std::ios::binary);
    std::ostringstream all;
    // A missing or unreadable file yields no bytes and therefore an empty list.
    all << in.rdbuf();
    std::string bytes = all.str();
    std::vector<Value> values;
    std::size_t at = 0;
    while (bytes.size() - at >= 4) {
        std::uint32_t nameLength = U32(bytes, at);
        // The comparison is widened to 64 bits, so a huge length cannot wrap. Example: with 14
        // bytes left, a name length of 3 needs 4 + 3 + 8 = 15 bytes, so reading stops.
        if (bytes.size() - at - 4 < static_cast<std::uint64_t>(nameLength) + 8) break;
        Value v;
        v.name = bytes.substr(at + 4, nameLength);
        at += 4 + nameLength;
        v.type = U32(bytes, at);
        std::uint32_t size = U32(bytes, at + 4);
        at += 8;
        if (bytes.size() - at < size) break;
        v.data = bytes.substr(at, size);
        at += size;
        values.push_back(std::move(v));
    }
    return values;
}

bool WriteValues(const std::string& folder, const std::vector<Value>& values) {
    std::string bytes;
    for (const auto& v : values) {
        PutU32(bytes, static_cast<std::uint32_t>(v.name.size()));
        bytes += v.name;
        PutU32(bytes, v.type);
        PutU32(bytes, static_cast<std::uint32_t>(v.data.size()));
        bytes += v.data;
    }
    // The records go to a unique temporary file that is renamed over ".values". The rename
    // replaces the file in one step, so a failed write leaves the old values intact and removes
    // the temporary file.
    std::string temporary = folder + "/.values.XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), (folder + "/.values").c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::vector<Value>::iterator FindValue(std::vector<Value>& values, const char* name) {
    std::string wanted = Fold(name ? name : "");
    return std::find_if(values.begin(), values.end(), [&](const Value& v) { return Fold(v.name) == wanted; });
}

// When KeyFolder fails, creation reports ERROR_ACCESS_DENIED and opening reports
// ERROR_FILE_NOT_FOUND.
LONG OpenOrCreate(HKEY root, const char* subKey, DWORD access, bool create, HKEY* result, DWORD* disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string base, folder;
    if (!BaseOf(root, base)) return ERROR_INVALID_HANDLE;
    bool created = false;
    if (!KeyFolder(base, subKey, create, folder, created)) return create ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    // The caller owns this record through the returned handle until RegCloseKey deletes it.
    auto* key = new OpenKey{folder, access};
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Keys.insert(key);
    *result = reinterpret_cast<HKEY>(key);
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegCreateKeyExA(HKEY root, const char* subKey, DWORD, const char*, DWORD, DWORD access, void*, HKEY* result,
                     DWORD* disposition) {
    return OpenOrCreate(root, subKey, access, true, result, disposition);
}

LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD, DWORD access, HKEY* result) {
    return OpenOrCreate(root, subKey, access, false, result, nullptr);
}

LONG RegCloseKey(HKEY key) {
    // Closing a root handle does nothing and succeeds.
    if (RootName(key)) return ERROR_SUCCESS;
    std::lock_guard<std::mutex> lock(g_Lock);
    auto it = g_Keys.find(reinterpret_cast<OpenKey*>(key));
    if (it == g_Keys.end()) return ERROR_INVALID_HANDLE;
    delete *it;
    g_Keys.erase(it);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    std::string folder;
    DWORD access = 0;
    if (!BaseOf(key, folder, &access)) return ERROR_INVALID_HANDLE;
    if (!(access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    std::lock_guard<std::mutex> lock(g_Lock);
    std::vector<Value> values = ReadValues(folder);
    auto it = FindValue(values, name);
    if (it == values.end()) return ERROR_FILE_NOT_FOUND;
    if (type) *type = it->type;
    DWORD needed = static_cast<DWORD>(it->data.size());
    // With no buffer the call only reports the type and size. A buffer that is too small gets
    // ERROR_MORE_DATA with the needed size.
    if (data) {
        if (!size || *size < needed) {
            if (size) *size = needed;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, it->data.data(), needed);
    }
    if (size) *size = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    std::string folder;
    DWORD access = 0;
    if (!BaseOf(key, folder, &access)) return ERROR_INVALID_HANDLE;
    if (!(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (size > 0 && !data) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(g_Lock);
    std::vector<Value> values = ReadValues(folder);
    auto it = FindValue(values, name);
    // A null name stores the value under the empty name. A replaced value keeps its place in the
    // file but takes the new name's case.
    Value value{name ? name : "", type, std::string(reinterpret_cast<const char*>(data), size)};
    if (it == values.end())
        values.push_back(std::move(value));
    else
        *it = std::move(value);
    return WriteValues(folder, values) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegDeleteValueA(HKEY key, const char* name) {
    std::string folder;
    DWORD access = 0;
    if (!BaseOf(key, folder, &access)) return ERROR_INVALID_HANDLE;
    if (!(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    std::lock_guard<std::mutex> lock(g_Lock);
    std::vector<Value> values = ReadValues(folder);
    auto it = FindValue(values, name);
    if (it == values.end()) return ERROR_FILE_NOT_FOUND;
    values.erase(it);
    return WriteValues(folder, values) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegDeleteKeyA(HKEY root, const char* subKey) {
    std::string base, folder;
    if (!BaseOf(root, base)) return ERROR_INVALID_HANDLE;
    // Only a named subkey can be deleted.
    if (!subKey || !*subKey) return ERROR_ACCESS_DENIED;  // a key never deletes itself
    bool created = false;
    if (!KeyFolder(base, subKey, false, folder, created)) return ERROR_FILE_NOT_FOUND;
    // Only a key without subkeys can be removed. Its ".values" file is unlinked first so that
    // rmdir finds the folder empty.
    if (!SubFolders(folder).empty()) return ERROR_KEY_HAS_CHILDREN;
    std::lock_guard<std::mutex> lock(g_Lock);
    unlink((folder + "/.values").c_str());
    return rmdir(folder.c_str()) == 0 ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD*, char*, DWORD*, FILETIME*) {
    std::string folder;
    if (!BaseOf(key, folder)) return ERROR_INVALID_HANDLE;
    if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
    std::vector<std::string> names = SubFolders(folder);
    if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
    std::string sjis;
    // A folder name with no Shift-JIS form reports ERROR_FILE_NOT_FOUND for that index.
    if (!Utf8ToSjis(names[index], sjis)) return ERROR_FILE_NOT_FOUND;
    // As in the Windows function, a short buffer is told the size including the NUL, while success
    // reports the length without it.
    if (sjis.size() + 1 > *nameSize) {
        *nameSize = static_cast<DWORD>(sjis.size() + 1);
        return ERROR_MORE_DATA;
    }
    std::memcpy(name, sjis.c_str(), sjis.size() + 1);
    *nameSize = static_cast<DWORD>(sjis.size());
    return ERROR_SUCCESS;
}
