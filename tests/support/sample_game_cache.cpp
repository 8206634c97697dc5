#include "tests/support/sample_game_cache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/datagen/demo/sample_game.h"

namespace fs = std::filesystem;

namespace {

// The running test program's name, and a key that changes whenever it is
// linked again (its size and modification time): a new build writes its
// sample anew, since the sample is made by the code linked into it.
bool GetProgramKey(std::string& name, std::string& key) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    struct stat st {};
    if (ec || stat(exe.c_str(), &st) != 0) return false;
    name = exe.filename().string();
    key = name + "-" + std::to_string(st.st_size) + "-" + std::to_string(st.st_mtim.tv_sec) + "." +
          std::to_string(st.st_mtim.tv_nsec);
    return true;
}

// A lock on a file, held while the object lives. The processes of one test
// program write or drop the cache under the exclusive lock, one at a time, and
// copy from it under the shared one, so a cache is never emptied or written
// anew while another process copies from it.
class CFileLock {
public:
    CFileLock(const fs::path& path, int operation)
        : m_Fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        while (m_Fd >= 0 && flock(m_Fd, operation) != 0) {
            if (errno == EINTR) continue;
            close(m_Fd);
            m_Fd = -1;
        }
    }
    ~CFileLock() {
        if (m_Fd >= 0) close(m_Fd);
    }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;
    bool IsHeld() const { return m_Fd >= 0; }

private:
    int m_Fd;
};

fs::path CacheRoot() { return fs::path(GetProgramDir()) / "sample-game-cache"; }

fs::path LockOf(const fs::path& root, const std::string& name) { return root / (name + ".lock"); }

// Beside the sample: made after its last file was written, so that a file
// changed later has a later time.
fs::path StampOf(const fs::path& folder) { return folder.string() + ".complete"; }

}  // namespace

namespace sample_game_cache {

std::string MakeCacheAt(const std::string& rootFolder, const std::string& name, const std::string& key,
                        bool (*write)(const std::string&)) {
    const fs::path root = rootFolder;
    std::error_code ec;
    fs::create_directories(root, ec);
    const CFileLock lock(LockOf(root, name), LOCK_EX);
    if (!lock.IsHeld()) {
        std::fprintf(stderr, "sample game cache: cannot lock %s\n", root.c_str());
        return "";
    }
    const fs::path folder = root / key;
    if (fs::exists(StampOf(folder), ec)) return folder.string();
    // Samples of earlier builds of this program, and a write cut short.
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(root, ec))
        if (entry.path().filename().string().rfind(name + "-", 0) == 0) stale.push_back(entry.path());
    for (const fs::path& path : stale) fs::remove_all(path, ec);
    const fs::path partial = folder.string() + ".partial";
    fs::create_directories(partial, ec);
    if (ec || !write(partial.string())) {
        std::fprintf(stderr, "sample game cache: the sample game could not be written into %s\n", partial.c_str());
        fs::remove_all(partial, ec);
        return "";
    }
    fs::rename(partial, folder, ec);
    if (!ec) std::ofstream(StampOf(folder)) << "written by " << name << '\n';
    if (ec || !fs::exists(StampOf(folder), ec)) {
        std::fprintf(stderr, "sample game cache: cannot finish %s\n", folder.c_str());
        return "";
    }
    return folder.string();
}

}  // namespace sample_game_cache

namespace {

bool IsPicture(const fs::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return ext == ".bmp" || ext == ".alp";
}

// Drops a cache that was changed through a link: the next test that asks
// writes it again. Under the exclusive lock, so that no other process is
// copying from it meanwhile.
void DropCache(const fs::path& lockPath, const std::string& source, const fs::path& changed) {
    std::fprintf(stderr,
                 "sample game cache: %s was changed after the sample was written (a test wrote into a "
                 "hard-linked picture instead of replacing it); the cache is written again\n",
                 changed.c_str());
    const CFileLock lock(lockPath, LOCK_EX);
    std::error_code ec;
    fs::remove(StampOf(source), ec);
}

// The copy itself, under the shared lock; false with changed set when a
// picture of the cache was changed after it was written.
bool CopyUnderLock(const std::string& source, const std::string& hostFolder, fs::path& changed) {
    std::error_code ec;
    const fs::file_time_type written = fs::last_write_time(StampOf(source), ec);
    if (ec) {
        std::fprintf(stderr, "sample game cache: %s is gone\n", StampOf(source).c_str());
        return false;
    }
    bool linking = true;  // until the file system refuses links to the cache
    const fs::path target = hostFolder;
    fs::recursive_directory_iterator it(source, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& from = it->path();
        const fs::path to = target / from.string().substr(source.size() + 1);
        if (it->is_directory(ec)) {
            fs::create_directories(to, ec);
            continue;
        }
        if (linking && IsPicture(from)) {
            if (it->last_write_time(ec) > written) {
                changed = from;
                return false;
            }
            fs::remove(to, ec);
            if (link(from.c_str(), to.c_str()) == 0) continue;
            if (errno == EXDEV || errno == EPERM || errno == EMLINK) linking = false;
        }
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec) break;
    }
    if (ec) {
        std::fprintf(stderr, "sample game cache: copy into %s failed: %s\n", hostFolder.c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

namespace sample_game_cache {

bool CopyFrom(const std::string& rootFolder, const std::string& name, const std::string& source,
              const std::string& hostFolder) {
    if (source.empty()) return false;
    const fs::path lockPath = LockOf(rootFolder, name);
    fs::path changed;
    {
        const CFileLock lock(lockPath, LOCK_SH);
        if (!lock.IsHeld()) {
            std::fprintf(stderr, "sample game cache: cannot lock %s\n", lockPath.c_str());
            return false;
        }
        if (CopyUnderLock(source, hostFolder, changed)) return true;
    }
    // The shared lock is let go first: the drop waits for the exclusive one.
    if (!changed.empty()) DropCache(lockPath, source, changed);
    return false;
}

}  // namespace sample_game_cache

namespace {

std::string MakeCache() {
    std::string name, key;
    if (!GetProgramKey(name, key)) {
        std::fprintf(stderr, "sample game cache: the test program's own file cannot be read\n");
        return "";
    }
    return sample_game_cache::MakeCacheAt(CacheRoot().string(), name, key, &demo::WriteSampleGame);
}

std::string ProgramName() {
    std::string name, key;
    return GetProgramKey(name, key) ? name : std::string();
}

}  // namespace

const std::string& GetCachedSampleGame() {
    static const std::string folder = MakeCache();
    return folder;
}

bool CopySampleGame(const std::string& hostFolder) {
    return sample_game_cache::CopyFrom(CacheRoot().string(), ProgramName(), GetCachedSampleGame(), hostFolder);
}
