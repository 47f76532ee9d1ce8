// The built-in functions of the command language: FuncInfo (name, opcode, signature type
// code) read by the symbol-table seeding, the parser and the evaluator, and FunctionDetails
// (categories, description, argument names) read by the function picker. Row r of both
// describes the function with opcode 27 + r. Rows are in function_table.cpp and
// function_details.cpp.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace zota {

struct FUNCINFO {
  char name[17];        // upper case, at most 16 characters, zero-terminated
  int16_t opcode;       // kFirstFunctionOpcode + row
  ETYPECODE signature;  // a FUNCTION type (kind 10) of the fixed type table
};

constexpr int kFunctionCount = 440;
constexpr int16_t kFirstFunctionOpcode = 27;
constexpr int16_t kLastFunctionOpcode = kFirstFunctionOpcode + kFunctionCount - 1;
extern const FUNCINFO FuncInfo[kFunctionCount];

// Picker categories, one bit each.
enum : int64_t {
  kCategoryRecent = 0x1,
  kCategoryMathematical = 0x2,
  kCategoryTrigonometric = 0x4,
  kCategoryMatrix = 0x8,
  kCategoryProbability = 0x10,
  kCategoryRandom = 0x20,
  kCategoryString = 0x40,
  kCategoryDate = 0x80,
  kCategoryFinancial = 0x100,
  kCategoryComplex = 0x200,
  kCategoryEquation = 0x400,
  kCategoryModel = 0x800,
  kCategoryPolynomial = 0x1000,
  kCategoryUtility = 0x2000,
  kCategoryBayesian = 0x4000,
};

struct FUNCTIONCATEGORY {
  int64_t bit;
  const char* name;  // as the picker shows it
};

constexpr int kFunctionCategoryCount = 15;
extern const FUNCTIONCATEGORY functionCategories[kFunctionCategoryCount];

struct FUNCTIONDETAILS {
  int64_t categories;       // bits above; every row has at least one
  const char* description;  // one line; empty where none is written yet
  const char* arguments;    // names separated by commas; empty without arguments or where
                            // none are written yet
};

extern const FUNCTIONDETAILS FunctionDetails[kFunctionCount];

}  // namespace zota
