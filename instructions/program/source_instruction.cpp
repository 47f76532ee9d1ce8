// SOURCE: reads its options and file name and hands them to the program-file reader.
#include "instructions/program/source_instruction.h"

#include "language/code/instruction_slots.h"

namespace zota {

void SourceInstruction() {
  enum { kOptionEcho = 0, kOptionKey = 1, kOptionStatus = 2 };
  const char* file = numberParms >= 1 && CurrentParms[1].type != 0
                         ? static_cast<const char*>(CurrentParms[1].object)
                         : "";
  const OPTIONSLOT& status = CurrentOptions[kOptionStatus];
  int64_t* statusVariable =
      status.given != 0 && status.object != nullptr ? static_cast<int64_t*>(status.object)
                                                    : nullptr;
  SourceProgramFile(file, CurrentOptions[kOptionEcho].integer == 1,
                    CurrentOptions[kOptionKey].given != 0, statusVariable);
}

}  // namespace zota
