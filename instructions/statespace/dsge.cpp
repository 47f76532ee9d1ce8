// DSGE: the steady state of a model of formulas, its first-order expansion into a linear
// rational-expectations system, and the system's stable state-space solution (A, Z, F and
// the expected-future-shock terms). With ANA=OUT the system is written to COM and the
// instruction stops; with ANA=INP it is read from COM and solved.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/fmt.h"
#include "base/messages.h"
#include "estimators/dsge/linear_system.h"
#include "estimators/dsge/rational_expectations.h"
#include "instructions/statespace/dsge_instructions.h"
#include "instructions/statespace/dsge_model.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"

namespace zota {

namespace {

// The choices of ANA and EXP in table order.
enum : int64_t { kAnalyseFull = 1, kAnalyseOut = 2, kAnalyseIn = 3 };
enum : int64_t { kExpandNone = 1, kExpandLevels = 2, kExpandLogs = 3 };
constexpr int kComponents = 5;

// The elements lie one after another in the vector's storage, elementSize bytes apart, so the step
// is taken in bytes. The vector must already have storage and i must be below its count;
// ReadComponents tests both before it calls this.
MATRIX* Element(MATRIX* vector, int64_t i) {
  return reinterpret_cast<MATRIX*>(static_cast<char*>(vector->data) + i * vector->elementSize);
}

// Dimensions the target first, then copies the values in the order they are held. An empty shape
// is still dimensioned but copies nothing, so a system with no shocks leaves an n x 0 array
// behind.
void WriteMatrix(MATRIX* m, int64_t rows, int64_t cols, const double* values) {
  auto* out = static_cast<double*>(MATRIX::Check(m)->Write(long(rows), long(cols)));
  if (out != nullptr && rows * cols > 0) std::copy(values, values + rows * cols, out);
}

// An option that was not given yields no matrix and is skipped, so callers need not test for it.
// The values must hold at least rows * cols numbers.
void WriteOption(int slot, int64_t rows, int64_t cols, const std::vector<double>& values) {
  if (auto* m = OptionObject<MATRIX>(slot)) WriteMatrix(m, rows, cols, values.data());
}

// A vector of count arrays for writing.
MATRIX* ArrayVector(int slot, int64_t count) {
  auto* v = OptionObject<MATRIX>(slot);
  if (v == nullptr) return nullptr;
  // Only the outer vector is dimensioned here; each element gets its own shape later through
  // WriteMatrix.
  MATRIX::Check(v)->Write(long(count), 1);
  return v;
}

// The slot order must match what ReadComponents takes, so that a system written with one form can
// be read back under the same form.
void WriteComponents(const DsgeSystem& s, DsgeForm form) {
  MATRIX* com = ArrayVector(kDsgeOptCom, kComponents);
  if (com == nullptr) return;
  WriteMatrix(Element(com, 0), s.n, s.n, s.gamma0.data());
  WriteMatrix(Element(com, 1), s.n, s.n, s.gamma1.data());
  if (form == DsgeForm::kSim) {
    WriteMatrix(Element(com, 2), s.n, s.eta, s.pi.data());
  } else {
    WriteMatrix(Element(com, 2), s.n, s.n, s.gamma2.data());
  }
  WriteMatrix(Element(com, 3), s.n, s.eps, s.psi.data());
  WriteMatrix(Element(com, 4), s.n, 1, s.c.data());
}

// Component i of COM with rows x cols, checked: 601 for an array never dimensioned, 605
// for another shape; cols < 0 takes any number of columns, none included.
const double* Component(MATRIX* com, int64_t i, int64_t rows, int64_t cols, int64_t* colsOut) {
  MATRIX* m = MATRIX::Check(Element(com, i));
  // For shape 1 the column count is taken as 1, whatever the columns field says.
  const int64_t actualCols = m->shape == 1 ? 1 : m->columns;
  if (colsOut != nullptr) *colsOut = actualCols;
  const bool empty = m->rows * actualCols == 0;
  // Rows without columns may lack storage: 4 x 0 passes and returns a null pointer, which the
  // caller must not read. Zero rows without storage is an error.
  if (m->data == nullptr && (m->rows == 0 || !empty)) error(msg::kArrayNotDimensioned, m->name);
  if (m->rows != rows || (cols >= 0 && actualCols != cols))
    error(msg::kWrongDimensions, rows, cols < 0 ? actualCols : cols, m->rows, actualCols);
  return static_cast<const double*>(m->data);
}

// The system from COM, turned into the SIM form.
void ReadComponents(DsgeForm form, DsgeSystem& s) {
  auto* com = OptionObject<MATRIX>(kDsgeOptCom);
  if (com == nullptr) error(msg::kArrayUnusable);
  MATRIX::Check(com);
  if (com->data == nullptr) error(msg::kArrayNotDimensioned, com->name);
  if (com->count < kComponents) error(msg::kArrayUnusable);
  // Each element is tested before any is read, as the code below uses their fields directly.
  for (int64_t i = 0; i < kComponents; ++i)
    if (Element(com, i) == nullptr || MATRIX::IsFreed(Element(com, i))) error(msg::kArrayUnusable);
  MATRIX* first = Element(com, 0);
  if (first->data == nullptr) error(msg::kArrayNotDimensioned, first->name);
  const int64_t n = first->rows;
  // The first component's rows set n for the whole system, so a 3 x 2 one fails here against 3 x
  // 3.
  const double* g0 = Component(com, 0, n, n, nullptr);
  // G1 is zero unless the component has n rows.
  MATRIX* second = Element(com, 1);
  if (second->data == nullptr) error(msg::kArrayNotDimensioned, second->name);
  // With n = 4, a 1 x 1 component counts as zero, while a 4 x 2 one is still a shape error.
  const double* g1 = second->rows == n ? Component(com, 1, n, n, nullptr) : nullptr;
  int64_t eps = 0;
  if (form == DsgeForm::kSim) {
    int64_t eta = 0;
    const double* pi = Component(com, 2, n, -1, &eta);
    const double* psi = Component(com, 3, n, -1, &eps);
    const double* c = Component(com, 4, n, 1, nullptr);
    // The sizes must be set before the copies below, which write into the system's vectors without
    // growing them.
    s.Size(n, eta, eps, false);
    std::copy(g0, g0 + n * n, s.gamma0.begin());
    if (g1 != nullptr) std::copy(g1, g1 + n * n, s.gamma1.begin());
    if (eta > 0) std::copy(pi, pi + n * eta, s.pi.begin());
    if (eps > 0) std::copy(psi, psi + n * eps, s.psi.begin());
    std::copy(c, c + n, s.c.begin());
    return;
  }
  const double* a2 = Component(com, 2, n, n, nullptr);
  const double* psi = Component(com, 3, n, -1, &eps);
  const double* c = Component(com, 4, n, 1, nullptr);
  DsgeSimFromSecondOrder(n, g0, g1, a2, psi, eps, c, s);
}

void Solve(const DsgeSystem& s) {
  const int64_t n = s.n;
  if (activeDebug) {
    SetStdMatrixCopy("%VECMPI", long(n), long(n), const_cast<double*>(s.gamma0.data()));
    SetStdMatrixCopy("%VECMALPHA", long(n), long(n), const_cast<double*>(s.gamma1.data()));
    SetStdMatrixCopy("%COEFF", long(n), long(s.eta), const_cast<double*>(s.pi.data()));
    SetStdMatrixCopy("%PRIOR", long(n), long(s.eps), const_cast<double*>(s.psi.data()));
  }
  const double cut = OptionGiven(kDsgeOptCut) ? OptionReal(kDsgeOptCut, 1.0) : 1.0;
  const bool etz = OptionObject<MATRIX>(kDsgeOptEtz) != nullptr;
  ReSolution r;
  const int status = SolveRationalExpectations(s, cut, etz, r);
  // Nothing in the result is read after a failed decomposition.
  if (status == kReDecompositionFailed) error(msg::kDecompositionFailed, r.info);
  if (activeDebug)
    for (int64_t k = 0; k < n; ++k)
      fmtOutput("Root %ld %lg %lg\n", long(k), r.alphaModulus[size_t(k)], r.beta[size_t(k)]);
  // The roots are written before the next check, so they are there to look at even when the
  // solution is undetermined. A deficient system only warns, and its solution is still written.
  WriteOption(kDsgeOptRoo, n, 1, r.roots);
  if (status == kReUndetermined) error(msg::kExpectationalErrorsUndetermined);
  if (r.Deficient()) warn(msg::kUnstableRootsExceedErrors, r.unstable, r.rank);
  WriteOption(kDsgeOptA, n, n, r.a);
  WriteOption(kDsgeOptF, n, s.eps, r.f);
  WriteOption(kDsgeOptZ, n, 1, r.z);
  if (MATRIX* out = ArrayVector(kDsgeOptEtz, 3)) {
    // The three arrays are sized by the number of unstable roots; with none, they come out empty.
    const int64_t nu = r.unstable;
    WriteMatrix(Element(out, 0), n, nu, r.e1.data());
    WriteMatrix(Element(out, 1), nu, nu, r.e2.data());
    WriteMatrix(Element(out, 2), nu, s.eps, r.e3.data());
  }
}

}  // namespace

void DsgeInstruction() {
  const int64_t analyse = OptionInteger(kDsgeOptAna);
  // Clamped so that the cast always gives a form between 1 and 3.
  const auto chosenForm = DsgeForm(std::clamp<int64_t>(OptionInteger(kDsgeOptFor), 1, 3));
  DsgeSystem system;
  if (analyse == kAnalyseIn) {
    ReadComponents(chosenForm, system);
    Solve(system);
    return;
  }
  // A full run solves the system straight away, so it is built in SIM form whatever form was asked
  // for.
  const DsgeForm form = analyse == kAnalyseOut ? chosenForm : DsgeForm::kSim;
  const int64_t expand = OptionInteger(kDsgeOptExp);
  const bool log = expand == kExpandLogs;

  DsgeModel model;
  DsgeIntake(model, log);
  // Without an expansion no steady state is computed, and the model goes on as the intake left it.
  if (expand == kExpandLevels || expand == kExpandLogs) {
    DsgeSteadyOptions options;
    options.log = log;
    options.svd = OptionInteger(kDsgeOptSol) == 2;
    options.trace = OptionInteger(kDsgeOptTra) != 0;
    // Counts beyond 16 bits clamp rather than wrap.
    options.iters = std::clamp<int64_t>(OptionInteger(kDsgeOptIte), 0, 32767);
    options.cvcrit = OptionGiven(kDsgeOptCvc) ? OptionReal(kDsgeOptCvc, 1e-5) : 1e-5;
    // A tolerance given as a missing value falls back to the default too.
    if (IsMissing(options.cvcrit)) options.cvcrit = 1e-5;
    DsgeSteadyState(model, options);
  }

  const int64_t n = int64_t(model.variables.size());
  const int64_t con = OptionInteger(kDsgeOptCon);
  // Held within 0..n: with n = 5, 7 becomes 5, -2 becomes 0 and 3 stays.
  const int64_t atEnd = con > n ? n : (con > 0 ? con : 0);
  std::vector<double> steadyLevels;
  DsgeExpand(model, form, log, atEnd, system, steadyLevels);
  // COM is filled on a full run too when given, then in SIM form.
  WriteComponents(system, form);
  WriteOption(kDsgeOptXss, system.n, 1, steadyLevels);
  if (analyse == kAnalyseOut) return;
  Solve(system);
}

}  // namespace zota
