// The model side of DSGE. While the steady state is solved every reference to a listed
// series, at any lag, reads that variable's one steady-state value, so the derivative
// evaluator's gradient sums a variable's derivatives over its lags and leads. While the
// model is expanded each variable reads a window of copies of its steady value, one per
// lag and lead, so that every lag and lead has an address of its own to differentiate by.
#include "instructions/statespace/dsge_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/fmt.h"
#include "base/messages.h"
#include "language/code/rpn_code.h"
#include "language/eval/derivatives.h"
#include "language/eval/evaluator.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/frml.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/linalg/lu.h"
#include "numerics/linalg/svd.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

constexpr int64_t kSteadyLag = 999;  // a reference at this lag reads the steady state
constexpr double kSmallestCvcrit = 1e-10;
constexpr double kSvdDrop = 1e-8;     // singular values of a Newton step treated as zero
constexpr double kLuPivot = 1e-10;    // an LU pivot this small is a singular step

// The error details: the formula, the series and lag, the iteration.
struct SeriesLag {
  SERIES* series = nullptr;
  int64_t lag = 0;
};

void EquationDetail(void* data) {
  const FRML* f = *static_cast<FRML**>(data);
  if (f != nullptr) fmtOutput("Error was in FRML %s\n", f->name);
}

void DSGEExpandDetail(void* data) {
  const auto* at = static_cast<const SeriesLag*>(data);
  if (at->series == nullptr) return;
  char name[kSeriesNameBytes] = {};
  std::memcpy(name, at->series->name, kSeriesNameBytes - 1);
  fmtOutput("Taking derivative with respect to %s{%d}\n", name, long(at->lag));
}

void IterationDetail(void* data) {
  fmtOutput("On iteration %d of solution for steady state\n", long(*static_cast<int16_t*>(data)));
}

// A detail pushed for a scope.
class DetailScope {
 public:
  DetailScope(DetailFunction f, void* data) { PushDetail(f, data); }
  ~DetailScope() { PopDetail(); }
  DetailScope(const DetailScope&) = delete;
  DetailScope& operator=(const DetailScope&) = delete;
};

// The reference overrides of the listed series, removed whatever way the scope ends.
class ReferenceHooks {
 public:
  explicit ReferenceHooks(const DsgeModel& model) : model_(model) {}
  ~ReferenceHooks() {
    for (const DsgeVariableRecord& v : model_.variables) {
      v.series->referenceHook = nullptr;
      v.series->referenceBase = nullptr;
    }
  }
  ReferenceHooks(const ReferenceHooks&) = delete;
  ReferenceHooks& operator=(const ReferenceHooks&) = delete;

 private:
  const DsgeModel& model_;
};

void* SeriesSteadyStateReference(SERIES* series, long) { return series->referenceBase; }

// A variable's window of steady values, one per lag from -lead to maxLag; entry 1 is the
// current period. What lies outside (lag 999) reads a constant of its own, which no
// derivative is taken by.
struct ReferenceWindow {
  double* values = nullptr;
  int64_t maxLag = 0;
  int64_t maxLead = 0;
  double outside = 0;
};

void* SeriesDSGEReference(SERIES* series, long entry) {
  auto* w = static_cast<ReferenceWindow*>(series->referenceBase);
  const int64_t index = w->maxLag - 1 + entry;
  if (index < 0 || index > w->maxLag + w->maxLead) return &w->outside;
  return w->values + index;
}

bool Unusable(double x) { return IsMissing(x) || !std::isfinite(x); }

int64_t FindVariable(const DsgeModel& model, const SERIES* series) {
  for (size_t k = 0; k < model.variables.size(); ++k)
    if (model.variables[k].series == series) return int64_t(k);
  return -1;
}

// Each series reference of the code: a span of the block's trailer that begins by pushing
// a REAL series, followed by the current entry [12] or a constant lag [4][lag][lag index],
// and the series fetch. Anything else between the push and the fetch is a computed lag.
void ScanFormula(DsgeModel& model, const DsgeFormulaRecord& f, SeriesLag& detail) {
  const int64_t* code = f.code;
  const int64_t length = code[kRpnLength], end = code[kRpnEndCell];
  int64_t lastStart = -1;
  for (int64_t k = end + 1; k + 1 < length; k += 2) {
    const int64_t start = code[k];
    if (start == lastStart || start < kRpnFirstCell || start + 4 >= end) continue;
    if (RpnOpcode(code[start]) != kOpPushGlobal || code[start + 2] != kTypeSeriesReal) continue;
    lastStart = start;
    auto* series = reinterpret_cast<SERIES*>(code[start + 1]);
    const int64_t* after = code + start + 3;
    int64_t lag = 0;
    bool constant = false;
    if (RpnOpcode(after[0]) == kOpPushEntry && RpnOpcode(after[1]) == kFetchSeries) {
      constant = true;
    } else if (start + 6 < end && RpnOpcode(after[0]) == kOpPushInteger &&
               RpnOpcode(after[2]) == op::kLagIndex && RpnOpcode(after[3]) == kFetchSeries) {
      lag = after[1];
      constant = true;
    }
    detail = {series, lag};
    const int64_t k2 = FindVariable(model, series);
    if (k2 < 0) error(msg::kSeriesNotInList);
    // A computed lag may reach outside the window the expansion gives the variable.
    if (!constant) error(msg::kNonConstantLag);
    if (lag == kSteadyLag) continue;
    DsgeReach& r = model.variables[size_t(k2)].reach;
    r.maxLag = std::max(r.maxLag, lag);
    r.maxLead = std::max(r.maxLead, -lag);
  }
  detail = {};
}

}  // namespace

void DsgeIntake(DsgeModel& model, bool log) {
  auto* m = OptionObject<MODEL>(kDsgeOptMod);
  if (m == nullptr) error(msg::kRequires, "DSGE", "MODEL");
  const int64_t n = m->n;
  // A model without formulas has nothing to solve.
  if (n <= 0) ArgumentOutOfRange("The number of formulas in the MODEL", double(n), ">0");
  model.steady.assign(size_t(n), log ? 1.0 : 0.0);
  if (auto* initial = OptionObject<MATRIX>(kDsgeOptIni)) {
    if (initial->data == nullptr) error(msg::kArrayNotDimensioned, initial->name);
    const auto* values = static_cast<const double*>(initial->data);
    const int64_t given = std::min<int64_t>(initial->count, n);
    std::copy(values, values + given, model.steady.begin());
  }
  model.formulas.resize(size_t(n));
  for (int64_t i = 0; i < n; ++i) {
    const MODELENTRY& entry = m->entries[i];
    auto* f = entry.formula != 0 ? dynamic_cast<FRML*>(entry.object) : nullptr;
    if (f == nullptr) {
      // An equation in the model: only formulas can be expanded.
      char label[kSeriesNameBytes] = {};
      m->GetLabel(i, label);
      error(msg::kFormulaNotDefined, label);
    }
    int64_t* code = f->Code();
    if (code == nullptr || !FormulaPrepare(code)) error(msg::kFormulaNotDefined, f->name);
    model.formulas[size_t(i)] = {code, f->dependent, -1, f->identity, f};
  }
  const long listed = ParamCount();
  if (n != listed) error(msg::kEquationSeriesMismatch, n, listed);
  model.variables.resize(size_t(n));
  for (long k = 1; k <= listed; ++k) {
    SERIES* s = ParamSeries(k);
    if (s == nullptr) error(msg::kSeriesNotInList);
    model.variables[size_t(k - 1)].series = s;
    if (ParamResultType(k) != 0) model.steady[size_t(k - 1)] = ParamResultReal(k);
  }
  model.shocks = 0;
  for (const DsgeFormulaRecord& f : model.formulas) model.shocks += f.identity == 0 ? 1 : 0;

  FRML* current = nullptr;
  SeriesLag at;
  DetailScope formulaDetail(EquationDetail, &current);
  for (DsgeFormulaRecord& f : model.formulas) {
    current = f.frml;
    if (f.dependent != nullptr) {
      f.dependentIndex = FindVariable(model, f.dependent);
      if (f.dependentIndex < 0) error(msg::kSeriesNotInList);
    }
    DetailScope seriesDetail(DSGEExpandDetail, &at);
    ScanFormula(model, f, at);
  }
}

void DsgeSteadyState(DsgeModel& model, const DsgeSteadyOptions& options) {
  const int64_t n = int64_t(model.formulas.size());
  const double cvcrit = std::max(options.cvcrit, kSmallestCvcrit);
  std::vector<double>& x = model.steady;
  std::vector<double*> addresses(static_cast<size_t>(n));
  const auto nn = static_cast<size_t>(n * n), n1 = static_cast<size_t>(n);
  std::vector<double> jacobian(nn), r(n1), scale(n1), w(n1), v(nn), work(n1), t(n1);
  std::vector<long> perm(static_cast<size_t>(n));
  double maxchange = 0;
  {
    ReferenceHooks hooks(model);
    for (int64_t k = 0; k < n; ++k) {
      SERIES* s = model.variables[size_t(k)].series;
      addresses[size_t(k)] = &x[size_t(k)];
      s->referenceBase = &x[size_t(k)];
      s->referenceHook = SeriesSteadyStateReference;
    }
    DerivativeRows(n);
    int16_t counter = 1;
    DetailScope iterationDetail(IterationDetail, &counter);
    if (options.iters >= 2) {
      do {
        if (options.trace) {
          fmtOutput("\nBefore Iteration %d\n", long(counter));
          for (int64_t k = 0; k < n; ++k)
            fmtOutput("%s%20t%lg\n", model.variables[size_t(k)].series->name, x[size_t(k)]);
        }
        {
          FRML* current = nullptr;
          DetailScope formulaDetail(EquationDetail, &current);
          for (int64_t i = 0; i < n; ++i) {
            const DsgeFormulaRecord& f = model.formulas[size_t(i)];
            current = f.frml;
            const ETYPECODE type = evaluateDerivatives(f.code, addresses.data(), n);
            const double value = type == kTypeReal ? evalState.eStack->real : missing;
            if (Unusable(value)) error(msg::kInvalidModelValue);
            r[size_t(i)] = value;
            const double* gradient = dStack;
            for (int64_t j = 0; j < n; ++j)
              jacobian[size_t(i + j * n)] = gradient[j] * (options.log ? x[size_t(j)] : 1.0);
            if (f.dependentIndex >= 0) {
              const int64_t p = f.dependentIndex;
              r[size_t(i)] = value - x[size_t(p)];
              // The dependent variable's own derivative is set, not added: the step is
              // then a fixed-point step for that variable.
              jacobian[size_t(i + p * n)] = options.log ? -x[size_t(p)] : -1.0;
            }
          }
        }
        if (options.svd) {
          SVDecomp(jacobian.data(), long(n), long(n), w.data(), v.data(), work.data());
          for (int64_t j = 0; j < n; ++j) {
            double sum = 0;
            for (int64_t i = 0; i < n; ++i) sum += jacobian[size_t(i + j * n)] * r[size_t(i)];
            t[size_t(j)] = std::fabs(w[size_t(j)]) > kSvdDrop ? sum / w[size_t(j)] : 0.0;
          }
          for (int64_t i = 0; i < n; ++i) {
            double sum = 0;
            for (int64_t j = 0; j < n; ++j) sum += v[size_t(i + j * n)] * t[size_t(j)];
            r[size_t(i)] = sum;
          }
        } else {
          short parity = 1;
          if (ludecomp(jacobian.data(), long(n), perm.data(), scale.data(), &parity) == 0) {
            FRML* current = nullptr;
            DetailScope formulaDetail(EquationDetail, &current);
            for (int64_t i = 0; i < n; ++i) {
              if (scale[size_t(i)] == 0 || std::fabs(jacobian[size_t(i + i * n)]) < kLuPivot) {
                current = model.formulas[size_t(perm[size_t(i)])].frml;
                error(msg::kSingularSolutionStep);
              }
            }
          }
          lusolver(jacobian.data(), r.data(), long(n), perm.data(), work.data(), FALSE);
        }
        maxchange = 0;
        for (int64_t j = 0; j < n; ++j) {
          const double s = r[size_t(j)];
          maxchange = std::max(maxchange, std::fabs(s));
          x[size_t(j)] = options.log ? x[size_t(j)] * std::exp(-s) : x[size_t(j)] - s;
        }
        if (maxchange < cvcrit) break;
        ++counter;
      } while (counter < options.iters);
    }
  }
  // A NaN change never converges.
  if (!(maxchange <= cvcrit)) warn(msg::kNoConvergence, options.iters, maxchange);
  SetResultNumber("%CVCRIT", maxchange);
  SetResultNumber("%CONVERGED", maxchange <= cvcrit ? 1.0 : 0.0);
  if (auto* ste = OptionObject<MATRIX>(kDsgeOptSte)) {
    auto* out = static_cast<double*>(MATRIX::Check(ste)->Write(long(n), 1));
    std::copy(x.begin(), x.end(), out);
  }
}

void DsgeExpand(DsgeModel& model, DsgeForm form, bool log, int64_t atEnd, DsgeSystem& system,
                std::vector<double>& steadyOut) {
  const int64_t n = int64_t(model.variables.size());
  std::vector<DsgeReach> reach(static_cast<size_t>(n));
  for (int64_t k = 0; k < n; ++k) reach[size_t(k)] = model.variables[size_t(k)].reach;
  const DsgeLayout layout = DsgeBuildLayout(form, reach, atEnd, model.shocks, system);
  for (int64_t k = 0; k < n; ++k) model.variables[size_t(k)].stateIndex = layout.stateIndex[size_t(k)];
  const int64_t states = system.n;
  const int64_t records = int64_t(layout.records.size());

  std::vector<ReferenceWindow> windows(static_cast<size_t>(n));
  std::vector<double> storage;
  int64_t cells = 0;
  for (const DsgeReach& r : reach) cells += r.maxLag + r.maxLead + 1;
  storage.resize(size_t(cells));
  std::vector<double*> addresses(static_cast<size_t>(records));
  steadyOut.assign(size_t(states), 0.0);

  ReferenceHooks hooks(model);
  EvalTimeScope keepTime;
  double* next = storage.data();
  for (int64_t k = 0; k < n; ++k) {
    ReferenceWindow& w = windows[size_t(k)];
    const double level = model.steady[size_t(k)];
    w = {next, reach[size_t(k)].maxLag, reach[size_t(k)].maxLead, level};
    std::fill(next, next + w.maxLag + w.maxLead + 1, level);
    next += w.maxLag + w.maxLead + 1;
    SERIES* s = model.variables[size_t(k)].series;
    s->referenceBase = &w;
    s->referenceHook = SeriesDSGEReference;
  }
  for (int64_t r = 0; r < records; ++r) {
    const DsgePosition& p = layout.records[size_t(r)];
    const ReferenceWindow& w = windows[size_t(p.variable)];
    addresses[size_t(r)] = w.values + (w.maxLag - p.lag);
    if (r < states) steadyOut[size_t(r)] = model.steady[size_t(p.variable)];
  }
  evaltime = 1;
  DerivativeRows(records);

  FRML* current = nullptr;
  SeriesLag at;
  DetailScope formulaDetail(EquationDetail, &current);
  int64_t shock = 0;
  for (int64_t i = 0; i < n; ++i) {
    const DsgeFormulaRecord& f = model.formulas[size_t(i)];
    current = f.frml;
    const int64_t row = model.variables[size_t(i)].stateIndex;
    if (f.identity == 0) system.psi[size_t(row + (shock++) * states)] = 1.0;
    const ETYPECODE type = evaluateDerivatives(f.code, addresses.data(), records);
    const double value = type == kTypeReal ? evalState.eStack->real : missing;
    if (Unusable(value)) error(msg::kInvalidModelValue);
    double* gradient = dStack;
    double& c = system.c[size_t(row)];
    c = -value;
    if (f.dependentIndex >= 0) {
      // The residual is value - dependent.
      const int64_t p = model.variables[size_t(f.dependentIndex)].stateIndex;
      c += model.steady[size_t(f.dependentIndex)];
      gradient[p] -= 1.0;
    }
    DetailScope seriesDetail(DSGEExpandDetail, &at);
    for (int64_t r = 0; r < records; ++r) {
      const DsgePosition& p = layout.records[size_t(r)];
      at = {model.variables[size_t(p.variable)].series, p.lag};
      double d = gradient[r];
      if (Unusable(d)) error(msg::kInvalidModelValue);
      const double level = *addresses[size_t(r)];
      if (log) {
        d *= level;
      } else {
        c += d * level;
      }
      system.Of(p.target)[size_t(row + p.column * states)] = p.target == kDsgeGamma0 ? d : -d;
    }
    at = {};
  }
}

}  // namespace zota
