// The file chooser: asks for a file to open (it must exist) or a name to save
// under. Texts are Shift-JIS and paths are engine paths, in and out. The
// desktop shows a GTK chooser; the headless backend answers from a script
// (platform/headless/headless_file_chooser.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

struct SFileChooserRequest {
    bool save = false;
    // Pairs of NUL-ended strings, a name then its patterns separated by ';',
    // ended by an empty name: "Text\0*.txt\0All\0*.*\0\0".
    std::string filter;
    std::string defaultExtension;  // without its dot; empty for none
    std::string initialFolder;     // engine path; empty for the chooser's own choice
    std::string initialFile;       // the name shown at first
    std::string title;             // empty for the chooser's own
};

struct SFileFilter {
    std::string name;
    std::vector<std::string> patterns;
};

// The filter's pairs in order. A name without patterns ends the list, as does
// the end of the text; patterns are trimmed of spaces and empty ones dropped.
std::vector<SFileFilter> ParseFileFilter(std::string_view filter);

// When the last component of path has no extension, path + "." + extension;
// otherwise (or for an empty extension) path unchanged.
std::string AppendDefaultExtension(const std::string& path, const std::string& extension);

// True with the chosen file's engine path; false when cancelled or when no
// chooser can be shown. Saving appends the default extension to a name typed
// without one; whether an existing file is overwritten is the caller's choice.
bool ChooseFile(HWND owner, const SFileChooserRequest& request, std::string& path);
