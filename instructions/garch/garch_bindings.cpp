// GARCH's calls into the interpreter during a likelihood evaluation.
#include "instructions/garch/garch_bindings.h"

#include <algorithm>

#include "base/messages.h"
#include "estimators/garch/garch_model.h"
#include "estimators/work_arrays.h"
#include "instructions/nonlinear/nonlinear_support.h"
#include "language/code/evalstack.h"
#include "language/code/program_code.h"
#include "language/eval/evaluator.h"
#include "language/eval/parmset_binding.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series_generate.h"

namespace zota {

namespace {

// A parameter's declared type without its passing mode.
ETYPECODE DeclaredType(ETYPECODE type) {
  while (ttypes->Kind(type) == kKindAnnotated) type = ttypes->Extra(type);
  // Annotations may be nested, so the loop above has peeled off each layer by now, and the kinds
  // compared later are those of the bare type.
  return type;
}

bool IsRealArray(ETYPECODE type, ETYPECODE kind) {
  return ttypes->Kind(type) == kind && ttypes->Element(type) == kTypeReal;
}

}  // namespace

void ReadUserDensity(void* cell, long n, GarchUserDensity* out) {
  // The cell holds a pointer to the function's code, so two nulls are possible: no cell, or a cell
  // whose function was never given a body. Both end in the same error.
  auto* code = cell != nullptr ? static_cast<ECoding*>(*static_cast<void**>(cell)) : nullptr;
  if (code == nullptr) error(msg::kProcedureHasNoCode, "FUNCTION");
  const ProgramCode program(code->Words());
  const int64_t* data = program.Data();
  const int64_t params = program.Header(kCodeParamCount) - 1;
  ETYPECODE args[2] = {0, 0};
  // With fewer than two parameters the unread types stay 0; the tests below also ask for exactly
  // two, so a longer list is refused although its first two were read.
  for (int i = 0; i < 2 && i < params; ++i) args[i] = DeclaredType(ETYPECODE(data[program.ParamSlot(1 + i)]));
  const bool matrix = params == 2 && (IsRealArray(args[0], kKindSymmetric) || IsRealArray(args[0], kKindPacked)) &&
                      IsRealArray(args[1], kKindVector);
  // Two plain reals can carry a variance and a residual only for a single variable, hence n == 1
  // here, while the matrix form serves any n.
  const bool scalar = params == 2 && args[0] == kTypeReal && args[1] == kTypeReal && n == 1;
  if (!matrix && !scalar) {
    char text[ETypeTable::kDescriptorSize];
    error(msg::kUnsupportedDensity, ttypes->TypeDescriptor(ETYPECODE(program.Header(kCodeFunctionType)), text));
  }
  out->function = cell;
  out->matrixArgs = matrix;
  // The scalar form passes its numbers directly and needs no arrays; h and u stay null.
  if (!matrix) return;
  out->h = MATRIX::TempOf(kTypeSymmetricReal);
  out->u = MATRIX::TempOf(kTypeVectorReal);
  if (out->h == nullptr || out->u == nullptr) error(msg::kArrayUnusable);
  out->h->Write(n, n);
  out->u->Write(n, 1);
}

// The view shares the set's parameters and addresses but has its own work arrays, so the
// constrained steps do not write over the set's. With 5 coefficients and 2 constraints it holds 10
// normals and 3 packed cross products.
void GarchConstraintBinding(const NLPARMWORKINGINFO& set, long nFree, NLPARMWORKINGINFO* view) {
  *view = NLPARMWORKINGINFO{};
  const int64_t n = nFree, m = set.nconstraints;
  view->nparms = n;
  view->start = 0;
  view->nconstraints = m;
  view->nentries = set.nentries;
  view->parmset = set.parmset;
  view->parmaddr = set.parmaddr;
  // At least one element is allocated and cleared, so a count of 0 still gives a usable pointer.
  auto doubles = [](int64_t count) {
    double* p = TempDoubles(long(std::max<int64_t>(count, 1)));
    std::fill(p, p + std::max<int64_t>(count, 1), 0.0);
    return p;
  };
  view->normalsum = doubles(n);
  view->work = doubles(std::max(n, m));
  view->multipliers = doubles(m);
  view->activelambda = doubles(m);
  view->activevalue = doubles(m);
  view->normals = doubles(n * m);
  view->crossprod = doubles(m * (m + 1) / 2);
  view->rhs = doubles(m);
  view->activeflag = static_cast<int16_t*>(EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(m, 1)), sizeof(int16_t)));
  std::fill(view->activeflag, view->activeflag + std::max<int64_t>(m, 1), int16_t(0));
  view->activeindex = static_cast<int64_t*>(EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(m, 1)), sizeof(int64_t)));
  view->penalty = 0.1;
}

void GarchConstraintValues(const double* b, double* c, int16_t* sense, void* model) {
  auto* bindings = static_cast<GarchBindings*>(static_cast<GARCHINFO*>(model)->hooks.data);
  auto* parms = const_cast<NLPARMWORKINGINFO*>(bindings->parms);
  // The trial coefficients go into the program's variables first, since the constraint formulas
  // read them there. The set's own record is used, not the view, because it knows where its
  // parameters lie in b.
  NLParmStore(parms, b);
  NonlinConstraintValues(parms, c, sense);
}

void GarchRunStart(void* data) {
  auto* b = static_cast<GarchBindings*>(data);
  // The formula is run for its effect; its value is dropped, here and in the two adjustments
  // below.
  double value;
  if (b->start != nullptr) FormulaValueAt(b->start, b->first, &value);
}

void GarchRunHAdjust(void* data, int64_t t) {
  double value;
  FormulaValueAt(static_cast<GarchBindings*>(data)->hAdjust, t, &value);
}

void GarchRunUAdjust(void* data, int64_t t) {
  double value;
  FormulaValueAt(static_cast<GarchBindings*>(data)->uAdjust, t, &value);
}

void GarchStoreParameters(const double* b, void* data) {
  NLParmStore(static_cast<GarchBindings*>(data)->parms, b);
}

// The density's arrays are refilled at every entry: the function may have changed them.
double GarchUserLogDensity(void* data, const double* h, const double* u, long n) {
  GarchUserDensity& d = static_cast<GarchBindings*>(data)->density;
  EVALSTACKTYPE args[2] = {};
  if (d.matrixArgs) {
    auto* hv = static_cast<double*>(d.h->Write(n, n));
    auto* uv = static_cast<double*>(d.u->Write(n, 1));
    // The covariance arrives as a packed lower triangle, the layout of the SYMMETRIC argument, so
    // it is copied straight through: 6 numbers for n = 3.
    for (long k = 0; k < n * (n + 1) / 2; ++k) hv[k] = h[k];
    for (long k = 0; k < n; ++k) uv[k] = u[k];
    args[0].type = kTypeSymmetricReal;
    args[0].address = d.h;
    args[1].type = kTypeVectorReal;
    args[1].address = d.u;
  } else {
    args[0].type = kTypeReal;
    args[0].real = h[0];
    args[1].type = kTypeReal;
    args[1].real = u[0];
  }
  if (userFunctionCall == nullptr) error(msg::kNotAvailable, "FUNCTION");
  // The result comes back in args[0], over the first argument, so its type must be looked at
  // again.
  userFunctionCall(d.function, 2, args);
  // An invalid number or a result that is neither real nor integer becomes the missing value,
  // which the likelihood gets in place of a density.
  if (args[0].type == kTypeReal) return IsValidNumber(args[0].real) ? args[0].real : missing;
  if (args[0].type == kTypeInteger) return double(args[0].integer);
  return missing;
}

}  // namespace zota
