// Where the program's resources live: share/zota beside the folder of the executable,
// never the working directory (the message texts are formats).
#pragma once

#include <string>

namespace zota {

// The resource folder, found once from the executable's own path.
const std::string& ResourcePath();
// Overrides the folder (tests, and installs that keep resources elsewhere).
void SetResourcePath(const std::string& folder);
// The full path of a resource, or empty when it does not exist.
std::string GetDOSResource(const char* name);

}  // namespace zota
