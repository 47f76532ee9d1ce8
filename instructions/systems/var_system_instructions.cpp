// SYSTEM .. END(SYSTEM) define a vector autoregression: its equations, endogenous
// variables, lags and deterministic terms; END(SYSTEM) builds one equation per variable with
// the shared regressor list. ZEZOROTE fits every equation by least squares from one X'X.
#include "instructions/systems/var_system_instructions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "estimators/var/var_least_squares.h"
#include "estimators/var/var_mixed.h"
#include "estimators/var/var_kalman.h"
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
SYSTEMINFO& System() { return systemInfo; }

void NeedSystem() {
  if (System().definitionState < 1) error(msg::kNoSystem);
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

double* TempDoubles(long n) {
  auto* p = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), sizeof(double)));
  std::fill(p, p + std::max(n, 1L), 0.0);
  return p;
}

// A real series' values for entry t at index t - lag; null for the constant, read as 1.
double* LaggedData(SERIES* s, int64_t lag) {
  if (s == nullptr || s->computed) return nullptr;
  if (s->data == nullptr || s->elementType != kTypeReal) error(msg::kSeriesDoesNotExist);
  return reinterpret_cast<double*>(s->data) - lag;
}

// A cell of the report with its own number picture.
void PictureCell(REGOUT& out, long row, long column, double value, const char* picture) {
  SPRDCELL cell = SPRDCELL::Real(row, column, value, kModRight);
  CFORMAT format;
  std::strcpy(format.text, picture);
  cell.formatIndex = out.report->AddFormat(format);
  out.report->ReplaceCell(cell);
}

// The exclusion F-test of each variable's block of L lags in one equation: b_j' V_j^-1 b_j
// over s2 L, V_j the block of (X'X)^-1. block is scratch of L(L+1)/2 values.
void LagBlockFTests(REGOUT& out, const SERIES* dependent, const std::vector<SERIES*>& variables, long L,
                    const double* b, const double* xxInverse, double s2, long ndf, double* block) {
  out.report->currentRow++;
  out.report->ReplaceCellF(out.report->currentRow++, {0, kLastRowCol}, kModSpan | kModLeft, "F-Tests, Dependent Variable %s",
                           SeriesNameOf(dependent));
  out.report->currentRow++;
  if (!(s2 > 0.0)) {
    out.report->ReplaceCell(out.report->currentRow++, {0, kLastRowCol}, kModSpan | kModLeft,
                            "Variance is Zero. Tests Can't be Done");
    out.report->currentRow++;
    return;
  }
  const long header = out.report->currentRow++;
  const char* titles[] = {"Variable", "F-Statistic", "Signif"};
  for (long c = 0; c < 3; ++c) out.report->ReplaceCell(SPRDCELL::Text(header, c, titles[c], kModCentre | kModRule));
  auto at = [](const double* packed, long i, long j) { return i >= j ? packed[i * (i + 1) / 2 + j] : packed[j * (j + 1) / 2 + i]; };
  for (size_t v = 0; v < variables.size(); ++v) {
    const long first = long(v) * L;
    for (long i = 0; i < L; ++i)
      for (long j = 0; j <= i; ++j) block[i * (i + 1) / 2 + j] = at(xxInverse, first + i, first + j);
    symalg(block, L, SYMALG_INVERSE, nullptr, nullptr);
    double q = 0.0;
    for (long i = 0; i < L; ++i)
      for (long j = 0; j < L; ++j) q += b[first + i] * at(block, i, j) * b[first + j];
    const double f = q / (s2 * double(L));
    const long row = out.report->currentRow++;
    out.report->ReplaceCell(SPRDCELL::Text(row, 0, SeriesNameOf(variables[v]), kModLeft));
    PictureCell(out, row, 1, f, "%12.4lg");
    PictureCell(out, row, 2, ndf > 0 ? ftest(f, double(L), double(ndf)) : missing, "%10.7lf");
  }
  out.report->currentRow++;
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
  for (long i = 1; i <= count; ++i) {
    auto* e = ParamObject<EQUATION>(i);
    if (e == nullptr || e == EQUATION::kNotGiven) continue;
    if (e->number <= 0) error(msg::kInvalidEquationNumber, int(e->number));
    s.equationNumbers.push_back(e->number);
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
    error(msg::kNotAvailable, "SPECIFY(TYPE=CIRCULAR)");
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

}  // namespace

void KfsetInstruction() {
  NeedSystem();
  SYSTEMINFO& s = System();
  const long m = long(std::max(s.variables.size(), std::max(s.equationNumbers.size(), s.equations.size())));
  auto* v = OptionObject<MATRIX>(kKfsetOptV);
  const bool known = OptionInteger(kKfsetOptVar) == 2;
  s.varianceConcentrated = OptionInteger(kKfsetOptSca) != 0 && !known && v == nullptr && OptionInteger(kKfsetOptCon) != 0;
  s.kalmanState = 1;
  s.kfsetMatrices = MatrixList(s, OptionText(kKfsetOptNam));
  if (s.varianceConcentrated) return;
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
    error(msg::kNotAvailable, "KFSET(NOCONSTANT) with variance series");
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
  if (s.model == nullptr) error(msg::kNoSystem);
  s.ectEquations.clear();
  const long count = ParamCount();
  for (long i = 1; i <= count; ++i) {
    auto* e = ParamObject<EQUATION>(i);
    if (e == nullptr || e == EQUATION::kNotGiven) continue;
    e->UseCheck(true);
    s.ectEquations.push_back(e);
  }
}

namespace {

// One KFSET matrix per equation when the equations differ (a prior, several drifts, given
// equations), else one shared by all; anonymous ones when KFSET named none.
void KalmanMatrices(SYSTEMINFO& s) {
  const long m = long(std::max(s.variables.size(), s.equationNumbers.size()));
  const long size = s.priorType != kPriorNone || s.tvaryingMatrices.size() >= 2 || s.definitionState < 2 ? m : 1;
  if (s.kfsetMatrices.empty())
    for (long i = 0; i < size; ++i) s.kfsetMatrices.push_back(static_cast<MATRIX*>(Datum(kTypeSymmetricReal, kPermanent)));
  if (!s.tvaryingMatrices.empty() && s.kfsetMatrices.size() != s.tvaryingMatrices.size())
    error(msg::kKfsetTvaryingMismatch, int(s.kfsetMatrices.size()), int(s.tvaryingMatrices.size()));
  if (long(s.kfsetMatrices.size()) != size) error(msg::kEntryCountMismatch, "KFSET", int(s.kfsetMatrices.size()), int(size));
  if (s.tvaryingMatrices.size() >= 2 && long(s.tvaryingMatrices.size()) != size)
    error(msg::kEntryCountMismatch, "TVARYING", int(s.tvaryingMatrices.size()), int(size));
}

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

  if (s.model == nullptr) EQUATION::GenerateHandles(*std::max_element(numbers.begin(), numbers.end()));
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

namespace {

// Whether every equation has equation 0's regressors; identities cannot be fitted.
bool SharedRegressors(const SYSTEMINFO& s) {
  const VARLAG* table = s.equations[0]->regressors;
  const long K = long(s.equations[0]->count);
  bool shared = true;
  for (EQUATION* e : s.equations) {
    if (e->identity != 0 || e->count <= 0) error(msg::kCannotEstimateIdentities);
    bool same = e->count == K;
    for (long j = 0; same && j < K; ++j)
      same = e->regressors[j].series == table[j].series && e->regressors[j].lag == table[j].lag;
    shared = shared && same;
  }
  return shared;
}

// The sample: where every dependent variable and every regressor at its lag has data.
RANGE SystemSample(const SYSTEMINFO& s, const VARLAG* table, long K, const std::vector<VARLAG>& extra) {
  const ParamEntries entries = ParamRange(1);
  RANGE range(entries.start, entries.end);
  range.open = (range.start == kEntryNotGiven || range.end == kEntryNotGiven) ? 1 : 0;
  for (EQUATION* e : s.equations) range.RefineFromSeriesLag(e->dependent, 0);
  for (long j = 0; j < K; ++j) range.RefineFromSeriesLag(table[j].series, long(table[j].lag));
  for (const VARLAG& v : extra) range.RefineFromSeriesLag(v.series, long(v.lag));
  range.Validate();
  range.SMPLSetFromFRML(OptionObject<int64_t>(kZezoroteOptSmp));
  for (EQUATION* e : s.equations) range.SMPLRefineFromSeriesLag(e->dependent, 0);
  for (long j = 0; j < K; ++j) range.SMPLRefineFromSeriesLag(table[j].series, long(table[j].lag));
  for (const VARLAG& v : extra) range.SMPLRefineFromSeriesLag(v.series, long(v.lag));
  range.Validate();
  return range;
}

// A series' value at an entry: 1 for the constant, NA outside its storage.
double ValueAt(SERIES* s, int64_t t) {
  if (s == nullptr || s->computed) return 1.0;
  if (s->data == nullptr || t < s->storageStart || t > s->storageEnd) return missing;
  return reinterpret_cast<const double*>(s->data)[t];
}

// The error-correction form of a VAR in levels with lags 1..M: the first differences of
// the variables at lags 1..M-1, the deterministic terms and the r error-correction terms
// at lag 1, as columns over the sample; the dependents are the first differences.
struct EcmDesign {
  long K = 0, M = 0, D = 0, r = 0;
  double** columns = nullptr;
  const double** differences = nullptr;
  std::vector<EQUATION*> pulled;
  std::vector<double> beta;  // n x r: term k's coefficient on variable j at lag 0
};

EcmDesign BuildEcmDesign(const SYSTEMINFO& s, const VARLAG* table, long levelsK, const RANGE& range) {
  EcmDesign d;
  const long n = long(s.variables.size());
  d.M = long(s.lags.size());
  d.D = levelsK - n * d.M;
  d.r = long(s.ectEquations.size());
  d.K = n * (d.M - 1) + d.D + d.r;
  for (EQUATION* e : s.ectEquations) d.pulled.push_back(ECTPullEquation(e, s.variables.data(), n));
  d.beta.assign(size_t(n * d.r), 0.0);
  for (long k = 0; k < d.r; ++k) {
    const EQUATION* p = d.pulled[size_t(k)];
    for (long t = 0; t < long(p->count); ++t)
      for (long j = 0; j < n; ++j)
        if (p->regressors[t].series == s.variables[size_t(j)] && p->regressors[t].lag == 0)
          d.beta[size_t(j * d.r + k)] += p->Coefficients()[t];
  }
  const long length = long(range.end + 1);
  d.columns = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(d.K, 1L)), sizeof(double*)));
  d.differences = static_cast<const double**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(double*)));
  for (long j = 0; j < d.K; ++j) d.columns[j] = TempDoubles(length);
  for (long i = 0; i < n; ++i) {
    double* dy = TempDoubles(length);
    for (int64_t t = range.start; t <= range.end; ++t) {
      const double a = ValueAt(s.variables[size_t(i)], t), b = ValueAt(s.variables[size_t(i)], t - 1);
      dy[t] = IsMissing(a) || IsMissing(b) ? missing : a - b;
    }
    d.differences[i] = dy;
  }
  for (int64_t t = range.start; t <= range.end; ++t) {
    long c = 0;
    for (long j = 0; j < n; ++j)
      for (long l = 1; l < d.M; ++l, ++c) {
        const double a = ValueAt(s.variables[size_t(j)], t - l), b = ValueAt(s.variables[size_t(j)], t - l - 1);
        d.columns[c][t] = IsMissing(a) || IsMissing(b) ? missing : a - b;
      }
    for (long j = 0; j < d.D; ++j, ++c) d.columns[c][t] = ValueAt(table[n * d.M + j].series, t - table[n * d.M + j].lag);
    for (long k = 0; k < d.r; ++k, ++c) {
      const EQUATION* p = d.pulled[size_t(k)];
      double value = 0.0;
      for (long q = 0; q < long(p->count) && !IsMissing(value); ++q) {
        const double v = ValueAt(p->regressors[q].series, t - p->regressors[q].lag - 1);
        value = IsMissing(v) ? missing : value + p->Coefficients()[q] * v;
      }
      d.columns[c][t] = value;
    }
  }
  return d;
}

void EcmLabels(const SYSTEMINFO& s, const EcmDesign& d, const VARLAG* table, REGLABEL* labels) {
  long c = 0;
  for (SERIES* v : s.variables)
    for (long l = 1; l < d.M; ++l, ++c) fmtStringN(labels[c], sizeof(REGLABEL), "D_%s{%ld}", SeriesNameOf(v), l);
  const long n = long(s.variables.size());
  if (d.D > 0) RegressorLabels(const_cast<VARLAG*>(table + n * d.M), d.D, labels + c);
  c += d.D;
  for (long k = 0; k < d.r; ++k, ++c) fmtStringN(labels[c], sizeof(REGLABEL), "EC%ld{1}", k + 1);
}

// %VECMALPHA, %VECMPI = alpha beta' and %VARLAGSUMS = I - the sum of the lagged
// differences' matrices.
void VecmResults(const EcmDesign& d, const double* coefficients, long n) {
  std::vector<double> alpha(size_t(n * d.r)), pi(size_t(n * n), 0.0), sums(size_t(n * n), 0.0);
  const long firstEc = n * (d.M - 1) + d.D;
  for (long i = 0; i < n; ++i)
    for (long k = 0; k < d.r; ++k) alpha[size_t(i + k * n)] = coefficients[i * d.K + firstEc + k];
  for (long i = 0; i < n; ++i)
    for (long j = 0; j < n; ++j) {
      for (long k = 0; k < d.r; ++k) pi[size_t(i + j * n)] += alpha[size_t(i + k * n)] * d.beta[size_t(j * d.r + k)];
      double total = i == j ? 1.0 : 0.0;
      for (long l = 1; l < d.M; ++l) total -= coefficients[i * d.K + j * (d.M - 1) + (l - 1)];
      sums[size_t(i + j * n)] = total;
    }
  SetResultMatrixCopy("%VECMALPHA", n, d.r, alpha.data(), n * d.r);
  SetResultMatrixCopy("%VECMPI", n, n, pi.data(), n * n);
  SetResultMatrixCopy("%VARLAGSUMS", n, n, sums.data(), n * n);
}

// Where sequential updating starts: each KFSET matrix the covariance of its equation's
// coefficients (a shared one, the first equation's), and the range covered.
void StoreKalmanStart(SYSTEMINFO& s, const double* inverse, long stride, const RANGE& range) {
  for (size_t i = 0; i < s.kfsetMatrices.size() && i < s.equations.size(); ++i) {
    const long K = long(s.equations[i]->count);
    const double* source = inverse + long(i) * stride;
    const double v = s.varianceConcentrated || i >= s.constantVariances.size() ? 1.0 : s.constantVariances[i];
    auto* d = static_cast<double*>(MATRIX::Check(s.kfsetMatrices[i])->Write(K, K));
    for (long k = 0; k < K * (K + 1) / 2; ++k) d[k] = v * source[k];
  }
  s.kalmanState = 2;
  RANGEINFO covered;
  covered.start = range.start;
  covered.end = range.end;
  KalmanRange = covered;
}

// One equation's block of the report, and its fit left in the equation: coefficients,
// residuals and the residual variance (RSS over the degrees of freedom). Returns it.
double ReportEquation(REGOUT& out, REGRESSIONINFO& r, EQUATION* e, const double* b, const double* basis, long K,
                      long ndf, const double* residuals, const double* dependent, const RANGE& range) {
  double rss = 0.0;
  for (int64_t t = range.start; t <= range.end; ++t)
    if (!IsMissing(residuals[t])) rss += residuals[t] * residuals[t];
  r.Dependent = e->dependent;
  r.NReg = K;
  r.SecondCorrection = 0;
  REGTABLEOUTPUT t;
  t.coefficients = b;
  t.basis = basis;
  t.scale = ndf > 0 ? rss / double(ndf) : missing;
  t.labels = r.Labels;
  t.dependent = e->dependent;
  t.rows = K;
  t.statisticType = 1;
  t.haveCovariance = 1;
  ShowSystemEquation(out, &r, residuals, dependent, range, t);
  std::copy(b, b + K, e->Coefficients());
  e->SetResiduals(residuals, range);
  e->variance = t.scale;
  return t.scale;
}

// RESIDS and the reserved variables every fit of the system sets.
void SystemResults(long n, double* const* residuals, const RANGE& range, const double* stacked, long total,
                   long maxK, double logL, const double* sigma, long T, long missingCount) {
  if (auto* res = OptionObject<MATRIX>(kZezoroteOptRes); res != nullptr) {
    void** handles = MatrixSeriesHandles(res, n, 1);
    for (long i = 0; i < n; ++i) SeriesRewrite(static_cast<SERIES*>(handles[i]), residuals[i], range);
  }
  SetResultMatrixCopy("%BETASYS", total, 1, stacked, total);
  SetResultNumber("%LOGL", logL);
  RegressionSystemDeterm(sigma, n);
  SetResultNumber("%NOBS", double(T));
  SetResultNumber("%NMISS", double(missingCount));
  SetResultNumber("%NREG", double(maxK));
  SetResultNumber("%NVAR", double(n));
  SetResultNumber("%NREGSYSTEM", double(total));
  SetResultNumber("%NFREE", double(total + n * (n + 1) / 2));
}

// COEFFS, CVOUT, SIGMA; %VARLAGSUMS of a VAR; the model's covariance and range.
void SystemOutputs(const SYSTEMINFO& s, const double* coefficients, const double* sigma, long K,
                   const RANGE& range) {
  const long n = long(s.equations.size()), L = long(s.lags.size());
  const long packedN = n * (n + 1) / 2;
  if (auto* coe = OptionObject<MATRIX>(kZezoroteOptCoe); coe != nullptr) {
    auto* d = static_cast<double*>(coe->Write(K, n));
    std::copy(coefficients, coefficients + K * n, d);
  }
  if (auto* cvo = OptionObject<MATRIX>(kZezoroteOptCvo); cvo != nullptr) {
    auto* d = static_cast<double*>(cvo->Write(n, n));
    std::copy(sigma, sigma + packedN, d);
  }
  if (OptionInteger(kZezoroteOptSig) == 1) {
    auto* names = static_cast<REGLABEL*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(REGLABEL)));
    for (long i = 0; i < n; ++i) {
      std::memset(names[i], 0, sizeof(REGLABEL));
      std::strncpy(names[i], SeriesNameOf(s.equations[size_t(i)]->dependent), 16);
    }
    RegressionOutputVCV("Covariance\\Correlation Matrix of Residuals", names, sigma, n, nullptr, TRUE);
  }
  // I minus the sum of the lag matrices: coefficient j*L + m of equation i is lag m of
  // variable j, as END(SYSTEM) laid the regressors out.
  if (s.isVAR && s.ectEquations.empty() && long(s.variables.size()) == n && L > 0) {
    double* sums = TempDoubles(n * n);
    for (long i = 0; i < n; ++i)
      for (long j = 0; j < n; ++j) {
        double total = i == j ? 1.0 : 0.0;
        for (long m = 0; m < L; ++m) total -= coefficients[i * K + j * L + m];
        sums[j * n + i] = total;
      }
    SetResultMatrixCopy("%VARLAGSUMS", n, n, sums, n * n);
  }
  if (s.model != nullptr) {
    auto* cv = static_cast<MATRIX*>(Datum(kTypeSymmetricReal, kTemporary));
    std::copy(sigma, sigma + packedN, static_cast<double*>(cv->Write(n, n)));
    s.model->SetVCV(cv);
    s.model->entryNumbers[0] = range.start;
    s.model->entryNumbers[1] = range.end;
  }
}

// Least squares of given equations with regressors of their own, over one common sample:
// each its own X'X; Sigma from all the residuals at once.
void SeparateLeastSquares(SYSTEMINFO& s) {
  const long n = long(s.equations.size());
  std::vector<VARLAG> others;
  long maxK = 0, totalK = 0;
  for (EQUATION* e : s.equations) {
    others.insert(others.end(), e->regressors, e->regressors + e->count);
    maxK = std::max(maxK, long(e->count));
    totalK += long(e->count);
  }
  const RANGE range = SystemSample(s, s.equations[0]->regressors, 0, others);
  const long packedN = n * (n + 1) / 2, packedMax = maxK * (maxK + 1) / 2;
  double* coefficients = TempDoubles(maxK * n);  // zero-padded columns
  double* stacked = TempDoubles(std::max(totalK, 1L));
  double* inverses = TempDoubles(n * packedMax);
  auto** residuals = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(double*)));
  auto** dependents = static_cast<const double**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(double*)));
  auto** data = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(maxK, 1L)), sizeof(double*)));
  std::vector<long> ranks(static_cast<size_t>(n));
  double unused[1];
  for (long i = 0, at = 0; i < n; ++i) {
    EQUATION* e = s.equations[size_t(i)];
    const long K = long(e->count);
    for (long j = 0; j < K; ++j) data[j] = LaggedData(e->regressors[j].series, e->regressors[j].lag);
    EXTRACTFUNC x = LinearExtractorOver(range);
    x.count = K;
    x.data = data;
    dependents[i] = LaggedData(e->dependent, 0);
    if (dependents[i] == nullptr) error(msg::kSeriesDoesNotExist);
    residuals[i] = TempDoubles(long(range.end + 1));
    std::fill(residuals[i], residuals[i] + range.end + 1, missing);
    VARLSARRAYS a{inverses + i * packedMax, coefficients + i * maxK, residuals + i, unused, unused,
                  TempDoubles(K), TempDoubles(K)};
    ranks[size_t(i)] = VarLeastSquares(x, K, dependents + i, 1, range, a).rank;
    std::copy(coefficients + i * maxK, coefficients + i * maxK + K, stacked + at);
    at += K;
  }
  // Sigma = U'U/T over the entries where every equation has a residual.
  double* sigma = TempDoubles(packedN);
  long T = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    bool all = true;
    for (long i = 0; i < n && all; ++i) all = !IsMissing(residuals[i][t]);
    if (!all) continue;
    ++T;
    for (long i = 0; i < n; ++i)
      for (long j = 0; j <= i; ++j) sigma[i * (i + 1) / 2 + j] += residuals[i][t] * residuals[j][t];
  }
  for (long k = 0; k < packedN && T > 0; ++k) sigma[k] /= double(T);
  double* factor = TempDoubles(packedN);
  std::copy(sigma, sigma + packedN, factor);
  double logDet = 0.0;
  const bool regular = T > 0 && symalg(factor, n, SYMALG_FACTORSTRICT, &logDet, nullptr) == n;
  const double logL = regular ? -double(T) * double(n) * 0.9189385332046728 - double(T) / 2.0 * (logDet + double(n)) : missing;

  REGRESSIONINFO r;
  r.NReg = maxK;
  r.SetupBlocks(0);
  r.KindFlags = kRegHasRange | kRegHasArrays | kRegLinearForm;
  r.HaveCovariance = 1;
  r.StatisticType = 1;
  r.Range = range;
  r.NObs = T;
  r.NMiss = range.Count() - T;
  r.DFCorrection = OptionInteger(kZezoroteOptDfc);
  r.LogL = logL;
  const bool print = OptionInteger(kZezoroteOptPri) == 1;
  REGOUT out;
  out.Header(&r, print ? TRUE : FALSE, OptionText(kZezoroteOptTit), "VAR/System", "Least Squares");
  out.ObsStatistics(&r, range, FALSE);
  out.LogLStatistic(&r);
  for (long i = 0; i < n; ++i) {
    EQUATION* e = s.equations[size_t(i)];
    const long K = long(e->count);
    std::copy(e->regressors, e->regressors + K, r.Table);
    RegressorLabels(r.Table, K, r.Labels);
    r.Rank = ranks[size_t(i)];
    ReportEquation(out, r, e, coefficients + i * maxK, inverses + i * packedMax, K,
                   T - ranks[size_t(i)] - long(r.DFCorrection), residuals[i], dependents[i], range);
  }
  out.Show();
  SystemOutputs(s, coefficients, sigma, maxK, range);
  StoreKalmanStart(s, inverses, packedMax, range);
  SystemResults(n, residuals, range, stacked, totalK, maxK, logL, sigma, T, r.NMiss);
}

}  // namespace

namespace {

// The regressors every equation shares (or the error-correction design) over the sample,
// with the dependents and the residual arrays.
struct ZezoroteDesign {
  const VARLAG* table = nullptr;
  bool ecm = false;
  EcmDesign design;
  RANGE range;
  long K = 0;
  EXTRACTFUNC x;
  const double** dependents = nullptr;
  double** residuals = nullptr;
};

void BuildZezoroteDesign(SYSTEMINFO& s, long n, ZezoroteDesign& z) {
  z.table = s.equations[0]->regressors;
  const VARLAG* table = z.table;
  const long levelsK = long(s.equations[0]->count);
  // Error-correction terms: the components of each enter at their lag + 1.
  z.ecm = !s.ectEquations.empty();
  const bool ecm = z.ecm;
  std::vector<VARLAG> ecTerms;
  for (EQUATION* e : s.ectEquations) {
    e->UseCheck(true);
    for (long q = 0; q < long(e->count); ++q) ecTerms.push_back(VARLAG{e->regressors[q].series, e->regressors[q].lag + 1});
    ecTerms.push_back(VARLAG{e->dependent, 1});
  }
  z.range = SystemSample(s, table, levelsK, ecTerms);
  const RANGE& range = z.range;
  if (ecm) z.design = BuildEcmDesign(s, table, levelsK, range);
  const EcmDesign& design = z.design;
  z.K = ecm ? design.K : levelsK;
  const long K = z.K;

  auto** data = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(K, 1L)), sizeof(double*)));
  for (long j = 0; j < K; ++j) data[j] = ecm ? design.columns[j] : LaggedData(table[j].series, table[j].lag);
  z.x = LinearExtractorOver(range);
  z.x.count = K;
  z.x.data = data;
  auto** dependents = static_cast<const double**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(double*)));
  auto** residuals = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(double*)));
  for (long i = 0; i < n; ++i) {
    dependents[i] = ecm ? design.differences[i] : LaggedData(s.equations[size_t(i)]->dependent, 0);
    if (dependents[i] == nullptr) error(msg::kSeriesDoesNotExist);
    residuals[i] = TempDoubles(long(range.end + 1));
    std::fill(residuals[i], residuals[i] + range.end + 1, missing);
  }
  z.dependents = dependents;
  z.residuals = residuals;
}

// The fit: least squares, or mixed estimation under the system's prior.
struct ZezoroteFit {
  bool mixed = false;
  long L = 0;
  long packedK = 0;
  double* coefficients = nullptr;
  double* sigma = nullptr;
  VARLSARRAYS arrays{};
  VARLSRESULT fit;
  double* inverses = nullptr;
};

void EstimateZezorote(SYSTEMINFO& s, long n, const ZezoroteDesign& z, ZezoroteFit& f) {
  const long K = z.K;
  const long packedK = K * (K + 1) / 2, packedN = n * (n + 1) / 2;
  f.packedK = packedK;
  f.coefficients = TempDoubles(K * n);
  f.sigma = TempDoubles(packedN);
  f.arrays = VARLSARRAYS{TempDoubles(packedK), f.coefficients, z.residuals, f.sigma, TempDoubles(packedN),
                         TempDoubles(K), TempDoubles(K)};
  VARLSARRAYS& arrays = f.arrays;
  // With a prior (unless OLS forces least squares), mixed estimation by dummy observations.
  f.mixed = !z.ecm && s.priorType != kPriorNone && OptionInteger(kZezoroteOptOls) == 0;
  f.L = long(s.lags.size());
  const long L = f.L;
  if (f.mixed) {
    const VARPRIOR prior{n, L, K, s.lags.data(), s.weights.data(), s.means.data(), s.tightness, s.decay, s.lagType};
    double* dummies = TempDoubles((K + 1) * n);
    if (s.priorType == kPriorFull) {
      MATRIX* full = s.fullPrior;
      if (full->data == nullptr) error(msg::kArrayNotDimensioned, full->name);
      if (full->rows != K + 1 || full->columns != n) error(msg::kWrongDimensions, int(K + 1), int(n), int(full->rows), int(full->columns));
      const auto* d = static_cast<const double*>(full->data);
      std::copy(d, d + (K + 1) * n, dummies);
    } else {
      VarPriorDummies(prior, dummies);
    }
    const VARMIXEDARRAYS work{TempDoubles(n * packedK), TempDoubles(K * n), TempDoubles(n), TempDoubles((K + 1) * (K + 2) / 2)};
    f.fit = VarMixedEstimation(z.x, prior, z.dependents, z.range, s.scalePrior, dummies, arrays, work);
    f.inverses = work.inverses;
    if (auto* cmo = OptionObject<MATRIX>(kZezoroteOptCmo); cmo != nullptr)
      std::copy(arrays.xxInverse, arrays.xxInverse + packedK, static_cast<double*>(cmo->Write(K, K)));
    if (auto* dum = OptionObject<MATRIX>(kZezoroteOptDum); dum != nullptr)
      std::copy(dummies, dummies + (K + 1) * n, static_cast<double*>(dum->Write(K + 1, n)));
  } else {
    f.fit = VarLeastSquares(z.x, K, z.dependents, n, z.range, arrays);
  }
}

// The report: a header, then each equation with its own residual variance; then the results.
void ReportZezorote(SYSTEMINFO& s, long n, const ZezoroteDesign& z, const ZezoroteFit& f) {
  const VARLAG* table = z.table;
  const bool ecm = z.ecm, mixed = f.mixed;
  const EcmDesign& design = z.design;
  const RANGE& range = z.range;
  const long K = z.K, L = f.L, packedK = f.packedK;
  const VARLSRESULT& fit = f.fit;
  double* coefficients = f.coefficients;
  double* const* residuals = z.residuals;
  // Only the coefficients without a prior take up degrees of freedom.
  const long D = K - n * L;
  const long usedRank = mixed ? std::min(D, fit.rank) : fit.rank;

  REGRESSIONINFO r;
  r.NReg = K;
  r.SetupBlocks(0);
  r.KindFlags = kRegHasRange | kRegHasArrays | kRegLinearForm;
  r.HaveCovariance = 1;
  r.StatisticType = 1;
  r.Range = range;
  r.Rank = usedRank;
  r.NObs = fit.observations;
  r.NMiss = range.Count() - fit.observations;
  r.DFCorrection = OptionInteger(kZezoroteOptDfc);
  r.LogL = fit.logL;
  if (ecm) {
    std::fill(r.Table, r.Table + K, VARLAG{nullptr, 0});
    EcmLabels(s, design, table, r.Labels);
  } else {
    std::copy(table, table + K, r.Table);
    RegressorLabels(r.Table, K, r.Labels);
  }
  const bool print = OptionInteger(kZezoroteOptPri) == 1;
  REGOUT out;
  out.Header(&r, print ? TRUE : FALSE, OptionText(kZezoroteOptTit), "VAR/System",
             ecm ? "Cointegrated Least Squares" : mixed ? "Mixed Zezorotion" : "Least Squares");
  out.ObsStatistics(&r, range, FALSE);
  out.LogLStatistic(&r);
  // The lag blocks' exclusion tests go with the printed report of a VAR.
  const bool fTests = print && !ecm && OptionInteger(kZezoroteOptFte) != 0 && s.isVAR && L > 0 &&
                      long(s.variables.size()) == n && K >= n * L;
  double* block = TempDoubles(L * (L + 1) / 2);
  for (long i = 0; i < n; ++i) {
    EQUATION* e = s.equations[size_t(i)];
    const double* b = coefficients + i * K;
    const long ndf = long(fit.observations) - usedRank - long(r.DFCorrection);
    const double* basis = mixed ? f.inverses + i * packedK : f.arrays.xxInverse;
    const double scale = ReportEquation(out, r, e, b, basis, K, ndf, residuals[i], z.dependents[i], range);
    if (fTests) LagBlockFTests(out, e->dependent, s.variables, L, b, basis, scale, ndf, block);
  }
  out.Show();
  SystemOutputs(s, coefficients, f.sigma, K, range);
  if (ecm) VecmResults(design, coefficients, n);
  else StoreKalmanStart(s, mixed ? f.inverses : f.arrays.xxInverse, mixed ? packedK : 0, range);
  SystemResults(n, residuals, range, coefficients, K * n, K, fit.logL, f.sigma, fit.observations, r.NMiss);
}

}  // namespace

void ZezoroteInstruction() {
  SYSTEMINFO& s = System();
  if (s.definitionState != 3 || s.equations.empty()) error(msg::kSystemIncomplete);
  const long n = long(s.equations.size());
  // Every equation of a VAR has the same regressors; given equations may not.
  if (!SharedRegressors(s)) {
    SeparateLeastSquares(s);
    return;
  }
  ZezoroteDesign z;
  BuildZezoroteDesign(s, n, z);
  ZezoroteFit f;
  EstimateZezorote(s, n, z, f);
  ReportZezorote(s, n, z, f);
}

namespace {

// A packed K x K view of a Kalman matrix, checked.
double* KalmanMatrix(MATRIX* m, long K) {
  m = MATRIX::Check(m);
  if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
  if (m->rows != K || m->columns != K) error(msg::kWrongDimensions, int(K), int(K), int(m->rows), int(m->columns));
  return static_cast<double*>(m->data);
}

const double* VectorOption(int slot, long size) {
  auto* v = OptionObject<MATRIX>(slot);
  if (v == nullptr) return nullptr;
  if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
  if (!((v->rows == size && v->columns <= 1) || (v->rows == 1 && v->columns == size)))
    error(msg::kWrongDimensions, int(size), 1, int(v->rows), int(v->columns));
  return static_cast<const double*>(v->data);
}

}  // namespace

namespace {

// KALMAN's options, checked, with the widest equation.
struct KalmanSettings {
  long n = 0, maxK = 0;
  bool hasStart = false, hasAdd = false, drop = false, temporary = false;
  const double *xGiven = nullptr, *yGiven = nullptr, *vGiven = nullptr;
  double discount = 1.0;
};

KalmanSettings ReadKalmanSettings(const SYSTEMINFO& s) {
  KalmanSettings k;
  k.n = long(s.equations.size());
  k.hasStart = OptionGiven(kKalmanOptSta);
  k.hasAdd = OptionGiven(kKalmanOptAdd);
  k.drop = OptionGiven(kKalmanOptDro);
  for (EQUATION* e : s.equations) k.maxK = std::max(k.maxK, long(e->count));
  k.xGiven = VectorOption(kKalmanOptX, k.maxK);
  k.yGiven = VectorOption(kKalmanOptY, k.n);
  k.vGiven = VectorOption(kKalmanOptV, k.n);
  if (s.kalmanState == 1 && !k.hasStart && !k.hasAdd && k.xGiven == nullptr) error(msg::kKalmanNeedsEstimate);
  if (k.drop && k.hasAdd) error(msg::kDropWithAdd);
  k.temporary = OptionInteger(kKalmanOptTem) != 0;
  k.discount = OptionReal(kKalmanOptDis, 1.0);
  return k;
}

// The entry: an explicit one, else one past the end (or before the start, backwards);
// w becomes the filter's range once the entry is taken.
void KalmanEntry(SYSTEMINFO& s, const KalmanSettings& k, RANGEINFO& w, bool& entry, int64_t& t) {
  w = KalmanRange;
  entry = true;
  t = 0;
  if (k.xGiven != nullptr) {
    entry = k.hasAdd;
    t = k.hasAdd ? OptionInteger(kKalmanOptAdd) : 0;
  } else if (k.drop) {
    t = OptionInteger(kKalmanOptDro);
    if (t < w.start || t > w.end) error(msg::kDropOutsideRange, int(t));
  } else if (k.hasAdd) {
    t = OptionInteger(kKalmanOptAdd);
  } else if (k.hasStart) {
    t = OptionInteger(kKalmanOptSta);
    s.kalmanState = 1;
  } else if (OptionInteger(kKalmanOptBac) != 0) {
    t = w.start - 1;
    w.start = t;
  } else {
    t = w.end + 1;
    w.end = t;
  }
  if (s.kalmanState == 1 && entry) {
    w.start = w.end = t;
  } else if (entry) {
    w.end = std::max(w.end, t);
    if (k.drop && t == w.start) w.start = t + 1;
  }
}

// One step of every equation's filter at entry t (or at the given X and Y).
void KalmanSteps(SYSTEMINFO& s, const KalmanSettings& k, bool entry, int64_t t) {
  const long n = k.n, maxK = k.maxK;
  const double *xGiven = k.xGiven, *yGiven = k.yGiven, *vGiven = k.vGiven;
  const bool drop = k.drop, temporary = k.temporary;
  const double discount = k.discount;
  auto* change = OptionObject<MATRIX>(kKalmanOptCha);
  double* x = TempDoubles(std::max(maxK, 1L));
  double* h = TempDoubles(std::max(maxK, 1L));
  double f = 0.0;
  std::vector<std::vector<double>> kept;  // TEM: the copies updated instead
  for (long i = 0; i < n; ++i) {
    EQUATION* e = s.equations[size_t(i)];
    const long K = long(e->count);
    const double v = vGiven != nullptr ? vGiven[i]
                     : s.varianceConcentrated || size_t(i) >= s.constantVariances.size() ? 1.0
                                                                                  : s.constantVariances[size_t(i)];
    double y = missing;
    bool usable = entry || xGiven != nullptr;
    if (xGiven != nullptr) {
      std::copy(xGiven, xGiven + K, x);
      y = yGiven != nullptr ? yGiven[i] : missing;
    } else if (entry) {
      y = ValueAt(e->dependent, t);
      for (long j = 0; j < K; ++j) x[j] = ValueAt(e->regressors[j].series, t - e->regressors[j].lag);
    }
    usable = usable && std::isfinite(y) && !IsMissing(y);
    for (long j = 0; usable && j < K; ++j) usable = std::isfinite(x[j]) && !IsMissing(x[j]);
    // A shared matrix is stepped once, for the first equation; the others reuse h and f.
    if (size_t(i) < s.kfsetMatrices.size()) {
      double* P = KalmanMatrix(s.kfsetMatrices[size_t(i)], K);
      if (temporary) {
        kept.emplace_back(P, P + K * (K + 1) / 2);
        P = kept.back().data();
      }
      const double* M = entry && size_t(i) < s.tvaryingMatrices.size() ? KalmanMatrix(s.tvaryingMatrices[size_t(i)], K) : nullptr;
      if (M != nullptr || discount != 1.0) KalmanDrift(P, K, M, discount);
      f = usable ? KalmanCovarianceStep(P, K, x, v, drop, h) : 0.0;
    }
    double* b = e->Coefficients();
    if (temporary) {
      kept.emplace_back(b, b + K);
      b = kept.back().data();
    }
    double* moved = change != nullptr ? static_cast<double*>(change->Write(K, 1)) : nullptr;
    if (usable) {
      KalmanCoefficientStep(b, K, x, y, f, h, drop, moved);
    } else if (moved != nullptr) {
      std::fill(moved, moved + K, 0.0);
    }
  }
}

}  // namespace

void KalmanInstruction() {
  SYSTEMINFO& s = System();
  if (s.definitionState != 3 || s.equations.empty()) error(msg::kSystemIncomplete);
  const KalmanSettings k = ReadKalmanSettings(s);
  const long n = k.n, maxK = k.maxK;
  const bool temporary = k.temporary;
  RANGEINFO w;
  bool entry = true;
  int64_t t = 0;
  KalmanEntry(s, k, w, entry, t);
  KalmanSteps(s, k, entry, t);
  if (auto* coe = OptionObject<MATRIX>(kKalmanOptCoe); coe != nullptr && s.isVAR && !temporary) {
    auto* d = static_cast<double*>(coe->Write(maxK, n));
    for (long i = 0; i < n; ++i)
      for (long j = 0; j < maxK; ++j)
        d[i * maxK + j] = j < long(s.equations[size_t(i)]->count) ? s.equations[size_t(i)]->Coefficients()[j] : 0.0;
  }
  if (!temporary && entry) {
    KalmanRange = w;
    s.kalmanState = 2;
    if (s.model != nullptr) {
      s.model->entryNumbers[0] = w.start;
      s.model->entryNumbers[1] = w.end;
    }
  }
}

}  // namespace zota
