// SOURCE: reads its options and file name and hands them to the program-file reader.
#include "instructions/program/source_instruction.h"

#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"

namespace zota {

void SourceInstruction() {
  const char* file = ParamGiven(1) ? ParamText(1) : "";
  int64_t* statusVariable =
      OptionGiven(kSourceOptStatus) ? OptionObject<int64_t>(kSourceOptStatus) : nullptr;
  SourceProgramFile(file, OptionInteger(kSourceOptEcho) == 1, OptionGiven(kSourceOptKey),
                    statusVariable);
}

}  // namespace zota
