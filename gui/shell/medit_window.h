// MEDIT's windows in the desktop program.
#pragma once

#include <cstdint>

namespace zota {

struct MeditRequest;

// Opens the display or selection window the request asks for (on the GUI thread) and, for a
// modal one, waits until it closes; its edits and selection come back in the request.
int64_t OpenMeditWindow(MeditRequest& request);

}  // namespace zota
