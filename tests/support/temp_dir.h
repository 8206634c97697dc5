// A fresh folder for one test, made the current folder while it lives and
// removed with everything in it afterwards.
#pragma once

#include <string>

class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // Host path (UTF-8) of the folder.
    const std::string& GetPath() const { return m_Path; }
    // Writes a host file relative to the folder, creating its parent folders;
    // a file already there is replaced (removed first, never written through).
    void WriteFile(const std::string& relative, const std::string& bytes) const;
    std::string ReadFile(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::string m_Path;
    std::string m_Previous;
};

// Makes an existing folder the current folder while it lives (a test that
// reads the shared sample game in place by the game's relative names).
class CCurrentFolder {
public:
    explicit CCurrentFolder(const std::string& path);
    ~CCurrentFolder();
    CCurrentFolder(const CCurrentFolder&) = delete;
    CCurrentFolder& operator=(const CCurrentFolder&) = delete;

private:
    std::string m_Previous;
};

// Folder of the built programs (quorvan, qvdata), from the test environment or
// else the build folder of the tests.
std::string GetProgramDir();
// The quoted path of a built program ("'DIR/qvdata'"), to start a shell command.
std::string QuotedProgram(const std::string& name);
