// The reserved variables of the command language: the results instructions leave behind,
// constants, the pseudo-series of regressor lists, and windows onto interpreter globals.
// Seeding the symbol table enters every row as a predefined variable. Rows are in
// idents.tbl, from which the array is made at build time.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "language/tables/ident_count.h"

namespace zota {

struct IDENTINFO {
  char name[17];   // at most 16 characters, zero-terminated
  ETYPECODE type;  // fixed type code
};

// Rows 0 to 8 (CONSTANT, %MVGAVGE, %GARCHV, TO, %RESIDS, T, %DOFORPASS, %ERRCODE, %NULL) get
// special storage by name; every other row becomes an empty permanent object of its type.
constexpr int kIdentSpecialCount = 9;
extern const IDENTINFO IdentInfo[kIdentCount];

// The reserved variable picker's categories, one bit each, and each row's details.
struct IDENTCATEGORY {
  int64_t bit;
  const char* name;  // as the picker shows it
};

extern const IDENTCATEGORY identCategories[kIdentCategoryCount];

struct IDENTDETAILS {
  int64_t categories;       // bits above; every row has at least one
  const char* description;  // one line
};

extern const IDENTDETAILS IdentifierDetails[kIdentCount];

}  // namespace zota
