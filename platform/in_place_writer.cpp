#include "platform/in_place_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/encoding.h"
#include "platform/file_handles.h"
#include "platform/paths.h"
#include "platform/shell_folders.h"

namespace {

// Writes size bytes at offset; reached grows to the end of what was written.
bool WriteAt(int to, const char* data, std::size_t size, off_t offset, off_t& reached) {
    for (std::size_t done = 0; done < size;) {
        ssize_t put = pwrite(to, data + done, size - done, offset + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
        reached = std::max(reached, offset + static_cast<off_t>(done));
    }
    return true;
}

bool ReadAll(int from, off_t length, std::string& bytes) {
    bytes.resize(static_cast<std::size_t>(length));
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t got = pread(from, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

constexpr const char kKeepFolderName[] = "kept-files";

InPlaceStepHook& StepHook() {
    static InPlaceStepHook hook;
    return hook;
}

// The user's data folder's "kept-files"; empty when there is none.
std::string DataKeepFolder() {
    std::string data, engine = GetShellFolder(CSIDL_APPDATA);
    return !engine.empty() && EngineToHostPath(engine, data) ? data + "/" + kKeepFolderName : std::string();
}

}  // namespace

void SetInPlaceStepHook(InPlaceStepHook hook) { StepHook() = std::move(hook); }

CInPlaceWriter::~CInPlaceWriter() {
    if (m_File >= 0) close(m_File);
    if (m_KeptCopy.empty() || m_Damaged) return;
    unlink(m_KeptCopy.c_str());
    std::string folder = m_KeptCopy.substr(0, m_KeptCopy.rfind('/'));
    if (folder == DataKeepFolder()) rmdir(folder.c_str());  // only when nothing else is kept there
}

DWORD CInPlaceWriter::Begin(const std::string& target) {
    m_File = open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (m_File < 0) return errno == ETXTBSY ? ERROR_SHARING_VIOLATION : ERROR_ACCESS_DENIED;
    struct stat st{};
    if (fstat(m_File, &st) != 0 || !S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;
    m_Mode = st.st_mode & 07777;
    if (!ReadAll(m_File, st.st_size, m_Bytes)) return ERROR_WRITE_FAULT;
    // The data folder first, then a temporary folder that outlives a restart.
    const std::string name = target.substr(target.rfind('/') + 1);
    return _Keep(DataKeepFolder(), name) || _Keep("/var/tmp", name) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

bool CInPlaceWriter::_Keep(const std::string& folder, const std::string& name) {
    if (folder.empty() || !MakeHostFolderChain(folder)) return false;
    // mkostemp makes a new file (O_EXCL: a name planted beforehand, a link
    // included, is never opened) of a random name, for its owner alone; the bits
    // are set again in case the umask took the owner's. Whatever the program's
    // bits, the copy keeps these: in /var/tmp another user could otherwise write
    // it before it is put back.
    std::string path = folder + "/" + name + ".XXXXXX";
    int out = mkostemp(path.data(), O_CLOEXEC | O_NOFOLLOW);
    if (out < 0) return false;
    off_t reached = 0;
    bool ok = fchmod(out, S_IRUSR | S_IWUSR) == 0 && WriteAt(out, m_Bytes.data(), m_Bytes.size(), 0, reached) &&
              fsync(out) == 0;
    ok = (close(out) == 0) && ok;
    // Its name is shown to the user, in the Shift-JIS of the message box.
    std::string shown;
    if (!ok || !Utf8ToSjis(path, shown)) {
        unlink(path.c_str());
        return false;
    }
    m_KeptCopy = path;
    return true;
}

bool CInPlaceWriter::_Step(off_t offset) const {
    const InPlaceStepHook& hook = StepHook();
    return !hook || hook(m_KeptCopy, offset);
}

bool CInPlaceWriter::Reserve(off_t length) {
    if (!_Step(-1)) return false;
    if (length <= 0) return true;
    int error = posix_fallocate(m_File, 0, length);
    return error == 0 || error == EOPNOTSUPP || error == EINVAL;
}

bool CInPlaceWriter::Write(int from) {
    char buffer[65536];
    off_t written = 0;
    for (;;) {
        ssize_t got = read(from, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        if (!_Step(written)) return false;
        bool ok = WriteAt(m_File, buffer, static_cast<std::size_t>(got), written, m_Reached);
        written = m_Reached;
        if (!ok) return false;
    }
    // Cutting a longer file changes its tail too.
    if (written < static_cast<off_t>(m_Bytes.size())) m_Reached = static_cast<off_t>(m_Bytes.size());
    return fsync(m_File) == 0 && ftruncate(m_File, written) == 0 && fsync(m_File) == 0;
}

bool CInPlaceWriter::Restore() {
    // A reservation may have lengthened the file without a write: the cut mends it.
    const auto length = static_cast<off_t>(m_Bytes.size());
    off_t ignored = 0;
    bool ok = WriteAt(m_File, m_Bytes.data(), static_cast<std::size_t>(std::min(m_Reached, length)), 0, ignored) &&
              ftruncate(m_File, length) == 0;
    // Only the owner may set the bits, even to the ones the file has; a writer
    // who is not the owner (a shared install) has put the file back whole when
    // they never changed.
    struct stat st{};
    ok = ok && fstat(m_File, &st) == 0 && ((st.st_mode & 07777) == m_Mode || fchmod(m_File, m_Mode) == 0);
    m_Damaged = !(ok && fsync(m_File) == 0);
    return !m_Damaged;
}
