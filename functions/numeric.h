// What the numeric matrix families share: the name a message shows for a function.
#pragma once

#include <cstring>

#include "language/tables/function_table.h"
#include "functions/matrix/matrix_ops.h"
#include "language/code/rpn_code.h"

namespace zota {

// The operation's display name, or the function's own name where the table of operation
// names has no row for it.
inline const char* NumericFnName(int opcode) {
  const char* name = ErrorOpCode(opcode);
  if (std::strcmp(name, "Left out of table") != 0) return name;
  if (opcode >= kOpFirstFunction && opcode <= kOpLastFunction)
    return FuncInfo[opcode - kOpFirstFunction].name;
  return name;
}

}  // namespace zota
