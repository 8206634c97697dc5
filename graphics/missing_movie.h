// Tells a listener each movie name that a player could not open (no such
// file, or nothing in it to play), as the file front tells the names it finds
// nowhere. Both movie players report through it.
#pragma once

#include <functional>
#include <string>

class CMissingMovie {
public:
    // Called on the opening thread; an empty listener, as at start, tells nobody.
    static void SetListener(std::function<void(const std::string&)> listener);
    static void Report(const std::string& name);
};
