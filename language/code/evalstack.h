// One entry of the expression evaluator's value stack, shared by the evaluator, the
// instructions that read its results and the objects that take values from it.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace zota {

constexpr int kEvalStackEntries = 200;  // a push at depth 199 is error 133

// A type code and a value; after an expression of an element-address type the entry
// also holds the element reference (the array or series and one or two subscripts).
struct EVALSTACKTYPE {
  ETYPECODE type;  // 1 INTEGER, 2 REAL, else a type-table code; 0 no value
  union {
    int64_t integer;
    double real;
    COMPLEX complex;  // real part in the value word, imaginary part in the word after
    char label[16];   // a LABEL inline
    void* address;    // a STRING's text, an object, an array or a series
    int64_t words[2];
  };
  struct {
    void* object;  // the array or series the element belongs to
    int64_t sub1;
    int64_t sub2;
  } element;

  // Converts the entry in place to the type (numbers to series or equation handles,
  // INTEGER to REAL to COMPLEX, matrices to another kind through MatrixReconfigure) and
  // returns the resulting code, 0 when nothing converts. Defined with the evaluator.
  ETYPECODE CoerceResult(ETYPECODE type);
  // Re-types a matrix entry to the kind the opcode names: 599 SYMMETRIC, 600
  // RECTANGULAR, 601 VECTOR. Defined with the evaluator's matrix layer.
  void MatrixReconfigure(int opcode);
};
static_assert(sizeof(EVALSTACKTYPE) == 48, "one entry is six 8-byte words");

}  // namespace zota
