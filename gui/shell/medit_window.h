// MEDIT's windows in the desktop program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zota {

struct MeditRequest;

// Opens the display or selection window the request asks for (on the GUI thread) and, for a
// modal one, waits until it closes; its edits and selection come back in the request. A
// window left open saves through the request's writeBack, handed to the session (which
// runs it on the interpreter thread); without either it shows the values read-only.
class Session;
int64_t OpenMeditWindow(MeditRequest& request, Session* session = nullptr);

// The header lines of a prompt: pairs of backslashes are line ends; one long line is broken
// at the blanks nearest to characters 200 and 100 (at most 255 bytes are kept).
std::string MeditHeaderText(const std::string& prompt);

}  // namespace zota
