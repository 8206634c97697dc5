// Records each name the game's file front looks for and finds nowhere, and
// each movie a player could not open, for the life of the object, leaving out
// the names a missing file is expected for: the player's own files under
// "save\" (none before the first run) and the probes of optional data.
#pragma once

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/file.h"
#include "graphics/missing_movie.h"

class CMissingFileLog {
public:
    CMissingFileLog() {
        CFile::SetMissingListener([this](const std::string& name) {
            if (IsOptional(name)) return;
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Names.insert(name);
        });
        CMissingMovie::SetListener([this](const std::string& name) {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Names.insert(name);
        });
    }
    ~CMissingFileLog() {
        CFile::SetMissingListener(nullptr);
        CMissingMovie::SetListener(nullptr);
    }
    CMissingFileLog(const CMissingFileLog&) = delete;
    CMissingFileLog& operator=(const CMissingFileLog&) = delete;

    std::vector<std::string> Missing() {
        std::lock_guard<std::mutex> lock(m_Lock);
        return {m_Names.begin(), m_Names.end()};
    }

    static bool IsOptional(const std::string& name) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
            return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        });
        const bool mask = lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".alp") == 0;
        const bool addOn = lower == "pt\\anm_full" || lower == "pt\\anm_part";
        return mask || addOn || lower.rfind("save\\", 0) == 0 || lower.rfind("save/", 0) == 0;
    }

private:
    std::mutex m_Lock;
    std::set<std::string> m_Names;
};
