// Shared pieces of the tests that reach a copy's write in place and its put-back:
// a file-size limit, a watch on the writer's steps (which can also fail a write
// part way), and a child process that runs as another user, as on a shared
// install.
#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/in_place_writer.h"

namespace update_kit {

// The host's file-size limit while it lives; SIGXFSZ is ignored meanwhile, as
// the copy itself does (a copy that forgot would otherwise end the tests).
class CSizeLimit {
public:
    explicit CSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_Saved);
        m_Handler = std::signal(SIGXFSZ, SIG_IGN);
        Set(bytes);
    }
    ~CSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        std::signal(SIGXFSZ, m_Handler);
    }
    CSizeLimit(const CSizeLimit&) = delete;
    CSizeLimit& operator=(const CSizeLimit&) = delete;
    void Set(rlim_t bytes) {
        rlimit limited = m_Saved;
        limited.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }

private:
    rlimit m_Saved{};
    void (*m_Handler)(int) = nullptr;
};

inline std::string ReadHostFile(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Watches the steps of in-place writes while it lives (the reservation is
// offset -1, a write its offset). At every step the old program's kept copy is
// checked: a plain file of this process's user, readable and writable by that
// user alone, holding the old bytes. A write at or past failFrom fails, as on a
// full disk where nothing was reserved; atFailure runs first.
class CStepWatch {
public:
    static constexpr off_t kNever = -2;

    explicit CStepWatch(std::string oldBytes, off_t failFrom = kNever, std::function<void()> atFailure = {})
        : m_OldBytes(std::move(oldBytes)), m_FailFrom(failFrom), m_AtFailure(std::move(atFailure)) {
        SetInPlaceStepHook([this](const std::string& kept, off_t offset) { return _Step(kept, offset); });
    }
    ~CStepWatch() { SetInPlaceStepHook({}); }
    CStepWatch(const CStepWatch&) = delete;
    CStepWatch& operator=(const CStepWatch&) = delete;

    const std::vector<off_t>& Steps() const { return m_Steps; }
    bool Failed() const { return m_Failed; }
    // Host path of the kept copy the steps saw.
    const std::string& Kept() const { return m_Kept; }
    // What was wrong with the kept copy at some step; empty when nothing was.
    const std::string& Faults() const { return m_Faults; }

private:
    bool _Step(const std::string& kept, off_t offset) {
        m_Steps.push_back(offset);
        m_Kept = kept;
        struct stat st{};
        if (lstat(kept.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            m_Faults += "no kept copy at step " + std::to_string(offset) + "; ";
        else if ((st.st_mode & 07777) != 0600 || st.st_uid != geteuid())
            m_Faults += "kept copy of mode " + std::to_string(st.st_mode & 07777) + " (octal " +
                        OctalOf(st.st_mode & 07777) + "), owner " + std::to_string(st.st_uid) + "; ";
        else if (ReadHostFile(kept) != m_OldBytes)
            m_Faults += "kept copy is not the old program; ";
        if (m_FailFrom == kNever || offset < m_FailFrom) return true;
        m_Failed = true;
        if (m_AtFailure) m_AtFailure();
        return false;
    }
    static std::string OctalOf(unsigned mode) {
        char text[16];
        std::snprintf(text, sizeof(text), "%04o", mode);
        return text;
    }

    std::string m_OldBytes;
    off_t m_FailFrom;
    std::function<void()> m_AtFailure;
    std::vector<off_t> m_Steps;
    std::string m_Kept, m_Faults;
    bool m_Failed = false;
};

// The user a shared install's player is: another than the files' owner, in
// none of their groups ("nobody").
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// Runs body in a child process that has given up root for the other user (no
// supplementary groups); returns what the body returned (empty: all held) or
// how the child failed. The body uses no test assertions: it tells what went
// wrong in its text.
inline std::string RunAsOtherUser(const std::function<std::string()>& body) {
    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(ends[0]);
        std::string said = setgroups(0, nullptr) == 0 && setgid(kOtherGroup) == 0 && setuid(kOtherUser) == 0 &&
                                   geteuid() == kOtherUser
                               ? body()
                               : std::string("could not become user ") + std::to_string(kOtherUser);
        for (std::size_t done = 0; done < said.size();) {
            ssize_t put = write(ends[1], said.data() + done, said.size() - done);
            if (put <= 0) break;
            done += static_cast<std::size_t>(put);
        }
        _exit(0);
    }
    close(ends[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof(buffer))) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        said.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return said + "child ended by signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return said + "child failed";
    return said;
}

// Why this process cannot run a child as the other user that reaches each
// folder of reach (every folder on its path open to that user) and writes in
// each of writable; empty when it can. A temporary folder private to root
// (TMPDIR of mode 0700) closes the test's folders to the other user.
inline std::string WhyNoOtherUser(const std::vector<std::string>& reach = {},
                                  const std::vector<std::string>& writable = {}) {
    const std::string user = "user " + std::to_string(kOtherUser);
    if (geteuid() != 0) return "needs root (as CI runs the tests), to run the copy in a child as " + user;
    std::string why = RunAsOtherUser([&] {
        std::string closed;
        for (const std::string& folder : reach)
            if (access(folder.c_str(), X_OK) != 0) closed += " cannot reach " + folder + ";";
        for (const std::string& folder : writable)
            if (access(folder.c_str(), W_OK | X_OK) != 0) closed += " cannot write in " + folder + ";";
        return closed;
    });
    if (why.empty()) return {};
    if (why.back() == ';') why.pop_back();
    return "runs as root but cannot run the copy as " + user + ":" + (why[0] == ' ' ? "" : " ") + why +
           " (a folder on the way is closed to that user, such as a TMPDIR private to root)";
}

}  // namespace update_kit
