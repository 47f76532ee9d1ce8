// Small helpers the numeric matrix families share: temporary arrays, the elements of an
// operand as viewed, vector elements whatever their orientation, and result placement.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "base/types.h"
#include "functions/matrix/matrix_ops.h"

namespace zota {

template <typename T>
T* NumericTemp(int64_t n) {
  return static_cast<T*>(EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(T)));
}

inline WORKINGMATRIX NumericOperand(const EVALSTACKTYPE& e) { return WORKINGMATRIX::Of(EntryMatrix(e)); }

// Element k of a vector operand (a single row or column).
inline double VectorAt(const WORKINGMATRIX& v, int64_t k) { return v.cols == 1 ? v.Get(k, 0) : v.Get(0, k); }

// A REAL result of the kind and dimensions in the first argument's entry; its data.
inline double* NumericResult(EVALSTACKTYPE* args, int64_t kind, int64_t rows, int64_t cols) {
  WORKINGMATRIX r;
  r.kind = kind;
  r.rows = rows;
  r.cols = cols;
  EvalMatrixResult(&r, nullptr, nullptr, args);
  return r.data;
}

// The elements as viewed, by columns, in temporary storage (read before a result is placed,
// which may reuse an operand's storage).
inline double* NumericColumns(const WORKINGMATRIX& a) {
  double* x = NumericTemp<double>(a.rows * a.cols);
  for (int64_t j = 0; j < a.cols; ++j)
    for (int64_t i = 0; i < a.rows; ++i) x[i + j * a.rows] = a.Get(i, j);
  return x;
}

// A temporary INTEGER vector of n elements as the result in args; its data.
int64_t* IntegerVectorResult(EVALSTACKTYPE* args, int64_t n);

// A temporary VECTOR of count empty arrays of the element type as the result in entry (the
// decompositions' several results); ListPart dimensions element k and gives its data.
MATRIX* ArrayListResult(EVALSTACKTYPE* entry, ETYPECODE elementType, int64_t count);
void* ListPart(MATRIX* list, int64_t k, int64_t rows, int64_t cols);

}  // namespace zota
