// The SOURCE instruction, which reads a file of program text as if its lines were typed
// where SOURCE stands; the file search itself belongs to the source stack.
#pragma once

#include "language/frontend/program_files.h"

namespace zota {

// The SOURCE instruction: its options ECHO, KEY and STATUS and its file-name parameter.
void SourceInstruction();

}  // namespace zota
