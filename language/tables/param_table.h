// The positional parameter lists of every instruction: type codes (see argtype in
// option_table.h) end to end in instruction-code order. An instruction's row gives the index
// of its first entry and the entry count; some entries take the one or two after them as
// their arguments (element lists, repeated pairs, repeated lists), so entries are not always
// parameters. Rows are in params.tbl, from which the array is made at build time.
#pragma once

#include "base/types.h"
#include "language/tables/instruction_codes.h"

namespace zota {

extern const ETYPECODE ParamData[kParamDataWords];

}  // namespace zota
