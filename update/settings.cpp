/*
 * Holds settings as key/value pairs in load order: Load appends each two-field record without
 * clearing earlier ones, lookups scan linearly and return the first match, and the numeric getters
 * give 0 when a value is empty or does not begin with a number.
 */
#include "update/settings.h"

#include <cstdio>

#include "update/text_table.h"

namespace trevlin {

bool CSettings::Load(const std::string& path) {
    CTextTable table;
    if (!table.Load(path)) return false;
    std::string fields[2];
    while (table.ReadFields(2, fields)) Add(fields[0], fields[1]);
    return true;
}

std::string CSettings::GetSetting(const std::string& key) const {
    for (const auto& [k, v] : m_Pairs)
        if (k == key) return v;
    return {};
}

int CSettings::GetSettingInt(const std::string& key) const {
    std::string value = GetSetting(key);
    int number = 0;
    if (value.empty() || std::sscanf(value.c_str(), "%d", &number) != 1) return 0;
    return number;
}

double CSettings::GetSettingFloat(const std::string& key) const {
    std::string value = GetSetting(key);
    double number = 0;
    if (value.empty() || std::sscanf(value.c_str(), "%lf", &number) != 1) return 0;
    return number;
}

}  // namespace trevlin
