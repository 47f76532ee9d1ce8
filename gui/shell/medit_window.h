// MEDIT's windows in the desktop program.
#pragma once

#include <cstdint>
#include <string>

namespace zota {

struct MeditRequest;

// Opens the display or selection window the request asks for (on the GUI thread) and, for a
// modal one, waits until it closes; its edits and selection come back in the request.
int64_t OpenMeditWindow(MeditRequest& request);

// The header lines of a prompt: pairs of backslashes are line ends; one long line is broken
// at the blanks nearest to characters 200 and 100 (at most 255 bytes are kept).
std::string MeditHeaderText(const std::string& prompt);

}  // namespace zota
