// Shared pieces of the updater's tests: a temporary folder that is also the
// user's data folder, engine paths of its files, and setup-information records
// assembled byte by byte (independently of both the tool and qvdata).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "platform/headless/headless_backend.h"
#include "platform/paths.h"
#include "tests/support/temp_dir.h"

namespace update_kit {

inline std::string Sjis(const std::string& utf8) { return Utf8ToSjis(utf8); }

// A temporary current folder whose "xdg" subfolder is $XDG_DATA_HOME.
class CUpdateFolder : public CTempFolder {
public:
    CUpdateFolder() {
        const char* old = std::getenv("XDG_DATA_HOME");
        if (old) m_OldDataHome = old;
        m_HadDataHome = old != nullptr;
        setenv("XDG_DATA_HOME", (GetPath() + "/xdg").c_str(), 1);
        if (auto* backend = GetHeadlessBackend()) backend->ClearMessageBoxes();
    }
    ~CUpdateFolder() {
        if (m_HadDataHome)
            setenv("XDG_DATA_HOME", m_OldDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    // Engine path ("Z:\...") of a file in the folder.
    std::string Engine(const std::string& relative = "") const {
        return HostToEnginePath(relative.empty() ? GetPath() : GetPath() + "/" + relative);
    }
    static constexpr const char* kInformation = "xdg/Mottel/SetupInformation/Information.reg";

private:
    std::string m_OldDataHome;
    bool m_HadDataHome = false;
};

inline void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// One 1044-byte record: four fields padded with NULs, then the flag.
inline std::string Record(const std::string& name, const std::string& folder, const std::string& program,
                          const std::string& subProgram = "", std::uint32_t flag = 0) {
    std::string out;
    for (const std::string* f : {&name, &folder, &program, &subProgram}) {
        std::string field = f->substr(0, 260);
        field.resize(260, '\0');
        out += field;
    }
    PutU32(out, flag);
    return out;
}

inline std::string File(std::uint32_t count, const std::vector<std::string>& records, const std::string& tail = "") {
    std::string out;
    PutU32(out, count);
    for (const auto& r : records) out += r;
    return out + tail;
}

}  // namespace update_kit
