// The built-in functions of the command language: FuncInfo (name, opcode, signature type
// code) read by the symbol-table seeding, the parser and the evaluator, and FunctionDetails
// (categories, description, argument names) read by the function picker. Row r of both
// describes the function with opcode 27 + r. Rows are in functions.tbl, from which the
// arrays and the opcode names (op::k<name>) are made at build time.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "language/code/rpn_code.h"
#include "language/tables/function_opcodes.h"

namespace zota {

struct FUNCINFO {
  char name[17];        // upper case, at most 16 characters, zero-terminated
  int16_t opcode;       // kFirstFunctionOpcode + row
  ETYPECODE signature;  // a FUNCTION type (kind 10) of the fixed type table
};

extern const FUNCINFO FuncInfo[kFunctionCount];

// Picker categories (kCategory<name>, one bit each) are made from functions.tbl.

struct FUNCTIONCATEGORY {
  int64_t bit;
  const char* name;  // as the picker shows it
};

extern const FUNCTIONCATEGORY functionCategories[kFunctionCategoryCount];

struct FUNCTIONDETAILS {
  int64_t categories;       // bits above; every row has at least one
  const char* description;  // one line; empty where none is written yet
  const char* arguments;    // names separated by commas; empty without arguments or where
                            // none are written yet
};

extern const FUNCTIONDETAILS FunctionDetails[kFunctionCount];

}  // namespace zota
