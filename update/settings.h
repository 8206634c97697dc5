// The tool's settings: key/value pairs of "cfg\init.ini" in file order.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace trevlin {

class CSettings {
public:
    // Reads key,value records of the file through the text table reader; a
    // missing file leaves the settings empty.
    bool Load(const std::string& path);
    void Add(const std::string& key, const std::string& value) { m_Pairs.emplace_back(key, value); }
    void Clear() { m_Pairs.clear(); }

    // The first pair's value whose key is exactly key; empty when none.
    std::string GetSetting(const std::string& key) const;
    int GetSettingInt(const std::string& key) const;
    double GetSettingFloat(const std::string& key) const;
    std::size_t GetCount() const { return m_Pairs.size(); }

private:
    std::vector<std::pair<std::string, std::string>> m_Pairs;
};

}  // namespace trevlin
