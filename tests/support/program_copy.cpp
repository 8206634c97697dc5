#include "tests/support/program_copy.h"

#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

CProgramCopy::CProgramCopy(const std::string& name) {
    std::error_code ec;
    const fs::path source = fs::absolute(fs::path(GetProgramDir()) / name, ec);
    if (ec || !fs::is_regular_file(source, ec)) return;
    std::string pattern = (fs::temp_directory_path(ec) / "qvprogram-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    m_Folder = pattern;
    const fs::path target = fs::path(m_Folder) / name;
    // A hard link is a path of its own at no cost; another file system needs a copy.
    if (link(source.c_str(), target.c_str()) != 0 && !fs::copy_file(source, target, ec)) return;
    fs::permissions(target, fs::perms::owner_all, fs::perm_options::add, ec);
    m_Path = target.string();
}

CProgramCopy::~CProgramCopy() {
    std::error_code ec;
    if (!m_Folder.empty()) fs::remove_all(m_Folder, ec);
}
