// A private copy of a built program in a folder of its own, removed with it.
// The game's single-instance lock is keyed by the program's path, so a copy
// never meets a game started from the build folder (it would leave at once and
// write nothing), and the test does not depend on the folder it runs in.
#pragma once

#include <string>

class CProgramCopy {
public:
    // name: a program of the build folder (GetProgramDir()), such as "quorvan".
    explicit CProgramCopy(const std::string& name);
    ~CProgramCopy();
    CProgramCopy(const CProgramCopy&) = delete;
    CProgramCopy& operator=(const CProgramCopy&) = delete;

    // Absolute host path of the copy; empty when it could not be made.
    const std::string& GetPath() const { return m_Path; }
    // The path quoted for a shell command.
    std::string Quoted() const { return "'" + m_Path + "'"; }

private:
    std::string m_Folder;
    std::string m_Path;
};
