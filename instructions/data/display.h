// DISPLAY: builds one output line from a list of fields (values of any type, number
// pictures and column positions) and writes it to a unit or stores it in a string. The one
// object wdisplay holds the line, so that a line held with HOL is continued by the next
// DISPLAY. "?" is DISPLAY.
#pragma once

#include "language/code/display_record.h"

namespace zota {

// The one line builder; interpreter thread only (defined with the interpreter's state).
extern DISPLAY wdisplay;

// The handler of DISPLAY and "?".
void DisplayInstruction();

}  // namespace zota
