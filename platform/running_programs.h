// Other programs running on the same desktop.
#pragma once

#include <string>

// Brings the window of another running program to the front: the first
// top-level window whose process runs an executable of that file name
// (Shift-JIS; compared exactly, and also with a trailing ".exe" taken off
// either side). False when none is found or there is no display (headless).
bool ActivateProgramWindow(const std::string& fileName);
