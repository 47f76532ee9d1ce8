// Program files: reading a file of program text as if its lines were typed where SOURCE
// stands, and the implied source of a procedure not yet defined.
#pragma once

#include <cstdint>

#include "base/devices.h"
#include "base/types.h"

namespace zota {

class UNIT;

// Access code of a unit bound to a program file.
constexpr ACCESSCODE kProgramFileAccess = 0x500;
// The free-format text file type program files are opened as.
constexpr int kProgramFileType = 141;

// Binds the unit unitName to file in dir and opens it for reading program text. The unit's
// device's OpenStatus tells the outcome: above 0 open, -1 failed for good, else not open.
// access may add the quiet bit (a try that fails says nothing) or drop the search bit.
UNIT* SourceFileTry(const char* unitName, const char* file, UNITDEVICE::DIRECTORY& dir,
                    ACCESSCODE access = kProgramFileAccess);

// The work of SOURCE: opens file beside the program text being read (or in the default
// directory) and pushes it. echo asks for the file's lines to be shown; keyGiven suppresses
// that. With status, 1 or 0 is stored there; without it a failure is warned about.
LOGICAL SourceProgramFile(const char* file, LOGICAL echo, LOGICAL keyGiven, int64_t* status);

// Looks for the file of procedure name ("name.src" in lower case) beside the program text
// being read, then in the default directory, then in the folders of the search list (the
// shipped procedures last); true when it was found and pushed. The tries are silent.
LOGICAL ImpliedSource(const char* name);
// The full name of the file that ImpliedSource last read for name; empty when none was.
const char* ImpliedSourceFile(const char* name);

}  // namespace zota
