// SOURCE: reads its options and file name and hands them to the program-file reader.
#include "instructions/program/source_instruction.h"

#include "language/frontend/handler_args.h"

namespace zota {

void SourceInstruction() {
  enum { kOptionEcho = 0, kOptionKey = 1, kOptionStatus = 2 };
  const char* file = ParamGiven(1) ? ParamText(1) : "";
  int64_t* statusVariable =
      OptionGiven(kOptionStatus) ? OptionObject<int64_t>(kOptionStatus) : nullptr;
  SourceProgramFile(file, OptionInteger(kOptionEcho) == 1, OptionGiven(kOptionKey),
                    statusVariable);
}

}  // namespace zota
