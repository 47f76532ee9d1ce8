// Nonlinear systems: formulas fitted jointly by minimum distance or system GMM (NLSYSTEM),
// and structural models of a covariance matrix (CVMODEL).
#pragma once

#include <cstdint>

#include "instructions/nonlinear/nonlinear_support.h"

namespace zota {

struct NLPARMWORKINGINFO;

// The value of an array formula at entry t (the workspace's evaluation entry), n values
// copied into out by storage order: a VECTOR's elements, a RECTANGULAR's by columns, a
// SYMMETRIC's packed. The evaluation runs in a temporary level opened here, so that the
// array lives until it is copied; the level goes on every exit. 615 without a value, 601
// undimensioned; returns the element count and leaves `rows`, `columns` (may be null).
int64_t ArrayFormulaValue(int64_t* code, double* out, int64_t capacity, int64_t* rows, int64_t* columns);

// The parameter set's constraint elements at b as the constrained step wants them: c = 0
// (sense 0) and c <= 0 (sense 1), the parameters poked first.
void ConstraintsForStep(const NLPARMWORKINGINFO* parms, const double* b, double* c, int16_t* sense);


void NLSystemInstruction();
void CVModelInstruction();

}  // namespace zota
