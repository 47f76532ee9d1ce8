// The current instruction's parameter and option slots, which the instruction reader fills
// before it calls a handler. Handlers take no arguments and read these through the handler
// interface (language/frontend/handler_args.h).
#pragma once

#include <cstdint>

#include "base/types.h"
#include "language/code/interpreter_state.h"

namespace zota {

// One parameter. type: the type code of what was given (0 absent; for INTEGER parameters a
// present flag). value: an object pointer for variables, the number for INTEGER values; for
// a series parameter the SERIES handle, all bits set for the keyword TO, null for an empty
// field. A start/end pair takes two slots. GROUP's items use the two further words: a
// result series was given with the item, and that series.
struct PARMSLOT {
  int64_t type;
  union {
    void* object;
    int64_t integer;
  };
  int64_t reserved;
  int64_t hasResult;
  void* result;
};

// One option, in the order of the instruction's option table. value: 0/1 for a switch, the
// number for INTEGER, a pointer to the value for REAL, the object or name pointer for
// variables, series, matrices, names and formats (null when not given). type: for options
// that take an integer or an integer array, the type code of what was given.
struct OPTIONSLOT {
  union {
    void* object;
    int64_t integer;
  };
  int64_t type;
  int16_t given;
};

// CurrentParms, numberParms and CurrentOptions: language/code/interpreter_state.h.

}  // namespace zota
