// Binding a parameter set for one estimation: counting its free parameters and constraint
// elements, finding where each parameter is stored, copying start values and labels into
// the regression record, and the reads and writes the built-ins and NONLIN make of a set.
// Everything here evaluates the set's compiled code, so it runs on the interpreter thread.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "numerics/optimisers/parameter_binding.h"

namespace zota {

class MATRIX;
class PARMSET;
struct REGRESSIONINFO;

// Free parameters of an array: its elements, or for an array of arrays the sum over them.
int64_t NLParmCountMatrix(const MATRIX* array);
// Counts a set (null: the default set): fills parmset, nentries, nconstraints and the count
// of every array and constraint entry; error 902 when the set has no lists.
long NLParmCount(PARMSET* set, NLPARMWORKINGINFO* info);
// Binds the set. With a regression record: sizes it, copies start values (warning 906 and 0
// for an unusable one) and labels, and allocates the constrained-step work arrays. Always 1.
LOGICAL NLParmProcess(PARMSET* set, NLPARMWORKINGINFO* info, REGRESSIONINFO* regression);
// Records the set's free parameters from coefficient position `position` on, advancing it.
void NLParmInsert(NLPARMWORKINGINFO* info, REGRESSIONINFO* regression, long& position);

// Stores coeffs[start + i] into every free parameter, then runs the assignments.
void NLParmStore(const NLPARMWORKINGINFO* info, const double* coeffs);
// Runs the set's assignment entries in entry order.
void NLParmRunStatements(PARMSET* set);
// The value of every constraint element, in element order, and each element's sense
// (0 equality, 1 must be >= 0, -1 must be <= 0).
void NLParmConstraintValues(const NLPARMWORKINGINFO* info, double* values, int16_t* sense);

// Walks an array's elements in storage order (arrays of arrays recursively), giving each
// its label (cut to 32 characters) and storage; error 601 for an array without storage.
using ParmElementVisitor = void (*)(const char* label, double* element, void* data);
void NLParmWalkMatrix(MATRIX* array, ParmElementVisitor visit, void* data);

// The labels of the free parameters as a VECTOR[STRING] (%PARMSLABELS).
void NLParmSetGetLabels(PARMSET* set, MATRIX* out);
// Stores values (nparms x 1 or 1 x nparms) into the parameters, then runs the assignments
// (%PARMSPOKE); 601 without storage, 605 for another shape.
void NLParmSetPoke(PARMSET* set, MATRIX* values);
// The "Nonlinear Parameter Set" report: one row per free parameter, label and value.
void NLParmSetReport(PARMSET* set);

}  // namespace zota
