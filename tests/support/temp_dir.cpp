#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

CTempFolder::CTempFolder() {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof(cwd))) m_Previous = cwd;
    std::string pattern = (fs::temp_directory_path() / "qvtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_Path = pattern;
    if (chdir(m_Path.c_str()) != 0) throw std::runtime_error("chdir failed");
}

CTempFolder::~CTempFolder() {
    if (!m_Previous.empty() && chdir(m_Previous.c_str()) != 0) {
        // The previous folder vanished; stay wherever we are.
    }
    std::error_code ec;
    fs::remove_all(m_Path, ec);
}

void CTempFolder::WriteFile(const std::string& relative, const std::string& bytes) const {
    fs::path path = fs::path(m_Path) / relative;
    fs::create_directories(path.parent_path());
    // A new file, not the old one rewritten: the old may be a hard link into a
    // shared copy of the sample game.
    std::error_code ec;
    fs::remove(path, ec);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string CTempFolder::ReadFile(const std::string& relative) const {
    std::ifstream in(fs::path(m_Path) / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool CTempFolder::Exists(const std::string& relative) const { return fs::exists(fs::path(m_Path) / relative); }

CCurrentFolder::CCurrentFolder(const std::string& path) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof(cwd))) m_Previous = cwd;
    if (chdir(path.c_str()) != 0) throw std::runtime_error("chdir failed: " + path);
}

CCurrentFolder::~CCurrentFolder() {
    if (!m_Previous.empty() && chdir(m_Previous.c_str()) != 0) {
        // The previous folder vanished; stay wherever we are.
    }
}

std::string GetProgramDir() {
    // The build folder this test was built in, when the environment names none:
    // a test started by hand from anywhere still finds the programs.
    const char* dir = std::getenv("QV_TEST_PROGRAM_DIR");
    return dir && *dir ? dir : QV_TEST_BUILD_DIR;
}

std::string QuotedProgram(const std::string& name) {
    // Built by appending: GCC 12 at -O3 misreads "literal" + std::string&& as
    // an overlapping copy (a false -Wrestrict).
    std::string quoted = "'";
    quoted.append(GetProgramDir()).append("/").append(name).append("'");
    return quoted;
}
