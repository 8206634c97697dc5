// The sample game's scene list "cfg\sclist.txt", which the adventure scene
// reads when it is made.
#pragma once

#include <string>

namespace demo {

// One scene: the sample animation, its base picture in slot 0 and its
// definition in slot 2 (what a scene-picture command shows for the base).
bool WriteSceneListFile(const std::string& hostFolder);

}  // namespace demo
