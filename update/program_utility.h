// Starting programs from the framework.
#pragma once

#include <string>

namespace trevlin {

// path: a program (quoted here when it names an existing file) or a command
// line; started in workingFolder (empty: the current one); with wait, returns
// once it has ended. True when it started.
bool RunProgram(const std::string& path, bool wait, const std::string& workingFolder);

}  // namespace trevlin
