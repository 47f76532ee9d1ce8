// SYSTEM .. END(SYSTEM) define a vector autoregression: its equations, endogenous
// variables, lags and deterministic terms, its prior (SPECIFY), its Kalman matrices (KFSET,
// TVARYING) and error-correction terms (ECT); END(SYSTEM) builds one equation per variable
// with the shared regressor list.
#include "instructions/systems/var_system_instructions.h"
#include "instructions/systems/var_system_support.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "estimators/var/var_mixed.h"
#include "language/workspace/symbol_table.h"
#include "language/frontend/supp_cards.h"
#include "instructions/regression/residual_series.h"
#include "language/workspace/series_walk.h"
#include "reports/report_show.h"
#include "reports/spread_report.h"
#include "language/code/interpreter_state.h"
#include "language/code/linear_system_state.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/tolist.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/variable_factory.h"
#include "numerics/distributions/test_statistics.h"
#include "numerics/linalg/symalg.h"
#include "language/workspace/range.h"
#include "language/workspace/regressor_lists.h"
#include "language/workspace/series.h"
#include "reports/covariance_report.h"
#include "reports/regression_ending.h"
#include "reports/regression_report.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// The record, the one the interpreter keeps (a reset of the workspace clears it).
SYSTEMINFO& System() { return TheSystem(); }

void NeedSystem() {
  if (System().definitionState < 1) error(msg::kNoSystem, "");
}

// The parameters as integers, "a TO b" expanded for the type.
std::vector<int64_t> ParamIntegers(ETYPECODE type) {
  const long count = ParamCount();
  std::vector<int64_t> items;
  for (long i = 1; i <= count; ++i)
    if (ParamGiven(i)) items.push_back(ParamInteger(i, 0));
  if (items.empty()) return items;
  long length = 0;
  const int64_t* expanded = TOListExpand(type, items.data(), long(items.size()), &length, FALSE);
  return std::vector<int64_t>(expanded, expanded + length);
}

}  // namespace

void SystemInstruction() {
  SYSTEMINFO& s = System();
  s = SYSTEMINFO{};
  s.definitionState = 1;
  s.kalmanState = 1;
  s.model = OptionObject<MODEL>(kSystemOptMod);
  // Equations come as themselves: a number names the equation of that place.
  const long count = s.model != nullptr ? 0 : ParamCount();
  if (s.model != nullptr && ParamCount() > 0 && ParamGiven(1))
    warn(msg::kCannotBeTogether, "MODEL", "parameter list of equations");
  EQUATION** equations = nullptr;
  long* slots = nullptr;
  const long n = count > 0 ? ParamEquationsFrom(1, count, &equations, &slots) : 0;
  for (long i = 0; i < n; ++i) {
    if (equations[i]->number <= 0) error(msg::kInvalidEquationNumber, int(equations[i]->number));
    s.equationNumbers.push_back(equations[i]->number);
  }
}

void VariablesInstruction() {
  NeedSystem();
  SYSTEMINFO& s = System();
  SERIES** list = nullptr;
  const long n = ParamSeriesFrom(1, ParamCount(), &list);
  s.variables.assign(list, list + n);
  s.isVAR = true;
  s.definitionState = 2;
}

void LagsInstruction() {
  NeedSystem();
  SYSTEMINFO& s = System();
  s.lags = ParamIntegers(kTypeInteger);
  // A lag below 1 is the variable itself or a lead: no vector autoregression.
  for (int64_t lag : s.lags)
    if (lag < 1) ArgumentOutOfRange("LAGS", double(lag), ">0");
  // A single lag is taken as that lag alone, which is rarely what was meant.
  if (s.lags.size() == 1 && s.lags[0] != 1) warn(msg::kOnlyLagUsed, int(s.lags[0]));
}

void DetermInstruction() {
  NeedSystem();
  SYSTEMINFO& s = System();
  s.detCodes.clear();
  const long count = ParamCount();
  for (long i = 1; i <= count; ++i)
    if (ParamGiven(i)) s.detCodes.push_back(ParamInteger(i, 0));
  RegressionCountExpanded(s.detCodes.data(), int64_t(s.detCodes.size()));  // checked now
}

namespace {

// The circular prior's weights from three cards: c0, c1 and c2; the series placed on a
// circle; the m - 1 weights of the distances round it. f(i, i) = 1; off the diagonal c1
// with both variables off the circle, c2 with only j on it, c0 with only i on it, and the
// weight of the shorter way round with both on it.
void CircularWeights(const std::vector<SERIES*>& variables, std::vector<double>& weights) {
  const long n = long(variables.size());
  const auto* c = static_cast<const double*>(SuppCardStandard(kTypeReal, 3, nullptr, FALSE));
  long m = 0;
  auto** circle = reinterpret_cast<SERIES**>(SuppCardList(kTypeSeriesReal, 0, &m, FALSE));
  long read = 0;
  const auto* d = static_cast<const double*>(SuppCardStandard(kTypeReal, std::max(m - 1, 0L), &read, m <= 1));
  std::vector<long> place(size_t(n), -1);
  for (long i = 0; i < n; ++i)
    for (long k = 0; k < m; ++k)
      if (circle[k] != nullptr && circle[k] == variables[size_t(i)]) {
        place[size_t(i)] = k;
        break;
      }
  for (long i = 0; i < n; ++i)
    for (long j = 0; j < n; ++j) {
      const long pi = place[size_t(i)], pj = place[size_t(j)];
      double w = 1.0;
      if (i == j) w = 1.0;
      else if (pi < 0 && pj < 0) w = c[1];
      else if (pi < 0) w = c[2];
      else if (pj < 0) w = c[0];
      else {
        const long apart = std::labs(pi - pj);
        const long k = std::min(apart, m - apart);
        // Two variables on one place of the circle are as close as the nearest neighbours.
        w = d[std::max(k, 1L) - 1];
      }
      weights[size_t(i * n + j)] = w;
    }
}

}  // namespace

void SpecifyInstruction() {
  SYSTEMINFO& s = System();
  if (s.definitionState < 2) error(msg::kVariablesFirst);
  const long n = long(s.variables.size());
  s.priorType = int(OptionInteger(kSpecifyOptTyp));
  s.printPrior = OptionInteger(kSpecifyOptPri) != 0;
  if (auto* full = OptionObject<MATRIX>(kSpecifyOptFul); full != nullptr) {
    s.priorType = kPriorFull;
    s.fullPrior = full;
    s.scalePrior = OptionInteger(kSpecifyOptSca) != 0;
    return;
  }
  s.scalePrior = true;
  s.weights.assign(size_t(n * n), 0.0);
  if (s.priorType == kPriorSymmetric) {
    const double w = ParamReal(1, 1.0);
    if (!(w > 0)) error(msg::kWrongValue, "other's weight", ">0", w);
    for (long i = 0; i < n; ++i)
      for (long j = 0; j < n; ++j) s.weights[size_t(i * n + j)] = i == j ? 1.0 : w;
  } else if (s.priorType == kPriorGeneral) {
    if (auto* m = OptionObject<MATRIX>(kSpecifyOptMat); m != nullptr) {
      if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
      if (m->rows != n || m->columns != n) error(msg::kWrongDimensions, int(n), int(n), int(m->rows), int(m->columns));
      const auto* d = static_cast<const double*>(m->data);
      for (long i = 0; i < n; ++i)
        for (long j = 0; j < n; ++j) s.weights[size_t(i * n + j)] = d[i + j * n];
    } else {
      // One card of n x n weights, row by row.
      const auto* d = static_cast<const double*>(SuppCardStandard(kTypeReal, n * n, nullptr, FALSE));
      std::copy(d, d + n * n, s.weights.begin());
    }
  } else {
    CircularWeights(s.variables, s.weights);
  }
  s.tightness = OptionReal(kSpecifyOptTig, 0.2);
  if (!(s.tightness > 0)) error(msg::kWrongValue, "TIGHT option", ">0", s.tightness);
  s.lagType = int32_t(OptionInteger(kSpecifyOptLag));
  s.decay = OptionReal(kSpecifyOptDec, s.lagType == kDecayGeometric ? 1.0 : 0.0);
  s.means.assign(size_t(n), OptionReal(kSpecifyOptMea, 1.0));
  if (auto* v = OptionObject<MATRIX>(kSpecifyOptMve); v != nullptr) {
    if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
    if (!((v->rows == n && v->columns <= 1) || (v->rows == 1 && v->columns == n)))
      error(msg::kWrongDimensions, int(n), 1, int(v->rows), int(v->columns));
    const auto* d = static_cast<const double*>(v->data);
    std::copy(d, d + n, s.means.begin());
  }
}

namespace {

// The Kalman matrices: with a name, the global SYMMETRIC variables name1 .. name<m>, made
// when new; else the matrix parameters, at most m of them.
std::vector<MATRIX*> MatrixList(const SYSTEMINFO& s, const char* name) {
  const long m = long(std::max(s.variables.size(), std::max(s.equationNumbers.size(), s.equations.size())));
  std::vector<MATRIX*> list;
  if (name != nullptr && name[0] != 0) {
    // A label comes padded with blanks.
    std::string stem(name, strnlen(name, 16));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (long i = 1; i <= m; ++i) {
      char full[64];
      fmtStringN(full, sizeof full, "%s%ld", stem.c_str(), i);
      for (char* c = full; *c != 0; ++c) *c = char(std::toupper(static_cast<unsigned char>(*c)));
      list.push_back(MATRIX::Check(static_cast<MATRIX*>(HashTableAddGlobal(full, kTypeSymmetricReal))));
    }
    return list;
  }
  const long count = std::min(long(ParamCount()), m);
  for (long i = 1; i <= count; ++i)
    if (auto* matrix = ParamObject<MATRIX>(i); matrix != nullptr) list.push_back(matrix);
  return list;
}

// One KFSET matrix per equation when the equations differ (a prior, several drifts, given
// equations), else one shared by all; anonymous ones when KFSET named none.
void KalmanMatrices(SYSTEMINFO& s) {
  const long m = long(std::max(s.variables.size(), s.equationNumbers.size()));
  const long size = s.priorType != kPriorNone || s.tvaryingMatrices.size() >= 2 || !s.isVAR ? m : 1;
  if (s.kfsetMatrices.empty())
    for (long i = 0; i < size; ++i) s.kfsetMatrices.push_back(static_cast<MATRIX*>(Datum(kTypeSymmetricReal, kPermanent)));
  if (!s.tvaryingMatrices.empty() && s.kfsetMatrices.size() != s.tvaryingMatrices.size())
    error(msg::kKfsetTvaryingMismatch, int(s.kfsetMatrices.size()), int(s.tvaryingMatrices.size()));
  if (long(s.kfsetMatrices.size()) != size) error(msg::kEntryCountMismatch, "KFSET", int(s.kfsetMatrices.size()), int(size));
  if (s.tvaryingMatrices.size() >= 2 && long(s.tvaryingMatrices.size()) != size)
    error(msg::kEntryCountMismatch, "TVARYING", int(s.tvaryingMatrices.size()), int(size));
}

}  // namespace

void KfsetInstruction() {
  NeedSystem();
  SYSTEMINFO& s = System();
  const long m = long(std::max(s.variables.size(), std::max(s.equationNumbers.size(), s.equations.size())));
  auto* v = OptionObject<MATRIX>(kKfsetOptV);
  const bool known = OptionInteger(kKfsetOptVar) == 2;
  s.varianceConcentrated = OptionInteger(kKfsetOptSca) != 0 && !known && v == nullptr && OptionInteger(kKfsetOptCon) != 0;
  s.kalmanState = 1;
  s.likelihoodMatrix = nullptr;
  if (auto* lik = OptionObject<MATRIX>(kKfsetOptLik); lik != nullptr) {
    // The sums KALMAN adds to: log f and e^2/f of each equation.
    auto* d = static_cast<double*>(lik->Write(2, std::max(m, 1L)));
    std::fill(d, d + 2 * std::max(m, 1L), 0.0);
    s.likelihoodMatrix = lik;
  }
  s.kfsetMatrices = MatrixList(s, OptionText(kKfsetOptNam));
  // After END(SYSTEM) the matrices are made here, as END(SYSTEM) would have made them.
  if (s.definitionState == 3) KalmanMatrices(s);
  if (s.varianceConcentrated) return;
  s.varianceConstant = true;
  s.varianceSeries.clear();
  s.constantVariances.assign(size_t(m), 1.0);
  if (v != nullptr) {
    if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
    if (!((v->rows == m && v->columns <= 1) || (v->rows == 1 && v->columns == m)))
      error(msg::kWrongDimensions, int(m), 1, int(v->rows), int(v->columns));
    const auto* d = static_cast<const double*>(v->data);
    std::copy(d, d + m, s.constantVariances.begin());
  } else if (OptionInteger(kKfsetOptCon) != 0) {
    const auto* d = static_cast<const double*>(SuppCardStandard(kTypeReal, m, nullptr, FALSE));
    std::copy(d, d + m, s.constantVariances.begin());
  } else {
    // One series of variances per equation, read at each entry.
    s.varianceConstant = false;
    long found = 0;
    auto** list = reinterpret_cast<SERIES**>(SuppCardList(kTypeSeriesReal, 0, &found, FALSE));
    if (found < m) error(msg::kWrongValueCount, int(m), int(found));
    s.varianceSeries.assign(list, list + m);
  }
}

void TvaryingInstruction() {
  NeedSystem();
  SYSTEMINFO& s = System();
  s.tvaryingMatrices = MatrixList(s, OptionText(kTvaryingOptNam));
}

void EctInstruction() {
  NeedSystem();
  SYSTEMINFO& s = System();
  // Without a model the error-correction form would sit in equations that cannot be
  // forecast in levels.
  if (s.model == nullptr) error(msg::kNoSystem, " with MODEL=: ECT keeps its error-correction terms in the model");
  s.ectEquations.clear();
  const long count = ParamCount();
  for (long i = 1; i <= count; ++i) {
    if (ParamType(i) != kTypeEquation) {
      auto* e = ParamObject<EQUATION>(i);
      if (e == nullptr) continue;
      e->UseCheck(true);
      s.ectEquations.push_back(e);
      continue;
    }
    // A run of equations, "A TO B" ranges of equation numbers expanded.
    long last = i;
    while (last < count && ParamType(last + 1) == kTypeEquation) ++last;
    EQUATION** equations = nullptr;
    long* slots = nullptr;
    const long n = ParamEquationsFrom(i, last - i + 1, &equations, &slots);
    for (long k = 0; k < n; ++k) {
      equations[k]->UseCheck(true);
      s.ectEquations.push_back(equations[k]);
    }
    i = last;
  }
}

namespace {

// The prior's standard deviations relative to the tightness, and the means, one column per
// equation; %PRIOR holds the same (n + 1) x n table.
void PriorSummary(const SYSTEMINFO& s) {
  const long n = long(s.variables.size());
  std::vector<double> table(size_t((n + 1) * n));
  for (long j = 0; j < n; ++j) {
    for (long k = 0; k < n; ++k) table[size_t(j * (n + 1) + k)] = s.weights[size_t(j * n + k)];
    table[size_t(j * (n + 1) + n)] = s.means[size_t(j)];
  }
  SetResultMatrixCopy("%PRIOR", n + 1, n, table.data(), (n + 1) * n);
  if (!s.printPrior) return;
  SPREADREPORT* r = SPREADREPORT::Create(kTemporary, FALSE);
  r->Setup();
  r->ReplaceCell(0, {0, kLastRowCol}, kModSpan | kModLeft, "Summary of the Prior...");
  r->ReplaceCellF(1, {0, kLastRowCol}, kModSpan | kModLeft, "Tightness Parameter %lf", s.tightness);
  r->ReplaceCellF(2, {0, kLastRowCol}, kModSpan | kModLeft, "%s Lag Decay with Parameter %lf",
                  s.lagType == kDecayGeometric ? "Geometric" : "Harmonic", s.decay);
  r->ReplaceCell(3, {0, kLastRowCol}, kModSpan | kModLeft, "Standard Deviations as Fraction of Tightness and Prior Means");
  r->ReplaceCell(4, {0, kLastRowCol}, kModSpan | kModLeft, "Listed Under the Dependent Variable");
  for (long j = 0; j < n; ++j) {
    const char* name = SeriesNameOf(s.variables[size_t(j)]);
    r->ReplaceCell(SPRDCELL::Text(5, j + 1, name, kModCentre));
    r->ReplaceCell(SPRDCELL::Text(6 + j, 0, name, kModLeft));
  }
  r->ReplaceCell(SPRDCELL::Text(6 + n, 0, "Mean", kModLeft));
  for (long k = 0; k <= n; ++k)
    for (long j = 0; j < n; ++j) r->ReplaceCell(SPRDCELL::Real(6 + k, j + 1, table[size_t(j * (n + 1) + k)], kModRight));
  r->FloatingFormatRectFigure(6, 6 + n, 1, n, 10);
  for (long c = 0; c <= n; ++c) r->ColumnAutowidth(c);
  ReportShow(r, nullptr);
}

}  // namespace

namespace {

// The equations END(SYSTEM) makes for a model are known by the model's name and place.
bool MadeForModel(const EQUATION* e) { return std::strncmp(e->name, "%M(", 3) == 0; }

// One equation per variable, each with the shared regressors: the numbered ones, or new
// unnamed permanent ones entered into the model.

void BuildEquations(SYSTEMINFO& s, const std::vector<int64_t>& numbers, int64_t K) {
  const long n = long(s.variables.size());
  if (s.model == nullptr) {
    EQUATION::GenerateHandles(*std::max_element(numbers.begin(), numbers.end()));
    // A model's equations may sit at the numbered places this system writes: they move on,
    // so that the model keeps its own.
    for (int64_t k : numbers)
      if (MadeForModel(EQUATION::GetHandle(k))) EQUATION::Relocate(k);
  }
  if (s.model != nullptr) MODEL::Clear(s.model);
  s.equations.clear();
  for (long i = 0; i < n; ++i) {
    EQUATION* e = nullptr;
    if (s.model != nullptr) {
      // New unnamed permanent equations, known by the model's name and their place.
      e = static_cast<EQUATION*>(Datum(kTypeEquation, kPermanent));
      fmtStringN(e->name, sizeof e->name, "%%M(%s,%ld)", s.model->name, i + 1);
      e->name[16] = '\0';
    } else {
      e = EQUATION::GetHandle(numbers[size_t(i)]);
    }
    e->Write(K);  // the coefficients start missing
    std::copy(s.regressors.begin(), s.regressors.end(), e->regressors);
    e->dependent = s.variables[size_t(i)];
    e->identity = 0;
    e->formula = nullptr;
    e->variance = 0.0;
    s.equations.push_back(e);
    if (s.model != nullptr) s.model->AddEquation(-1, e, nullptr);
  }
}

}  // namespace

void EndSystemInstruction() {
  NeedSystem();
  SYSTEMINFO& s = System();
  if (s.definitionState < 2 && !s.ectEquations.empty()) error(msg::kVariablesFirst);
  KalmanMatrices(s);
  if (s.definitionState < 2) {
    // A system of given equations: they must exist and be defined.
    s.equations.clear();
    for (int64_t k : s.equationNumbers) {
      EQUATION* e = EQUATION::GetHandle(k);
      e->UseCheck(false);
      s.equations.push_back(e);
    }
    s.definitionState = 3;
    return;
  }
  const long n = long(s.variables.size());
  if (!s.ectEquations.empty()) {
    if (long(s.ectEquations.size()) > n) error(msg::kTooFewVariablesForEct, int(n), int(s.ectEquations.size()));
    // The error-correction form needs every lag up to the longest.
    const int64_t longest = s.lags.empty() ? 1 : std::max<int64_t>(*std::max_element(s.lags.begin(), s.lags.end()), 1);
    s.lags.clear();
    for (int64_t l = 1; l <= longest; ++l) s.lags.push_back(l);
  }
  std::vector<int64_t> numbers = s.equationNumbers;
  if (numbers.empty()) {
    for (long i = 1; i <= n; ++i) numbers.push_back(i);
  } else if (numbers.size() == 1) {
    for (long i = 1; i < n; ++i) numbers.push_back(numbers[0] + i);
  } else if (long(numbers.size()) != n) {
    error(msg::kEquationCountMismatch, int(numbers.size()), int(n));
  }
  // One (series, lag) per variable and lag, variable by variable, then the deterministic terms.
  const int64_t D = RegressionCountExpanded(s.detCodes.data(), int64_t(s.detCodes.size()));
  s.regressors.clear();
  for (SERIES* v : s.variables)
    for (int64_t lag : s.lags) s.regressors.push_back(VARLAG{v, lag});
  const size_t lagged = s.regressors.size();
  s.regressors.resize(lagged + size_t(D), VARLAG{nullptr, 0});
  if (D > 0) RegressionExpandTable(s.regressors.data() + lagged, s.detCodes.data(), int64_t(s.detCodes.size()));
  const int64_t K = int64_t(s.regressors.size());

  BuildEquations(s, numbers, K);
  if (s.model != nullptr && !s.ectEquations.empty()) {
    const size_t r = s.ectEquations.size();
    s.model->ect = 1;
    s.model->ectCount = int64_t(r);
    s.model->ectEquations = static_cast<EQUATION**>(EMemoryManager::AllocPerm(r, sizeof(EQUATION*)));
    std::copy(s.ectEquations.begin(), s.ectEquations.end(), s.model->ectEquations);
  }
  if (s.priorType >= kPriorSymmetric && s.priorType <= kPriorCircular) PriorSummary(s);
  s.definitionState = 3;
}

}  // namespace zota
