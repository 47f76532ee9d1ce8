// GARCH's model built from its settings: the variance form, the mean regressors and the
// data, the sample (an unbroken run of entries), the coefficients' layout and labels, the
// hooks to the user's formulas, and the start values (least squares for the means, the
// variance terms from the sample covariance).
#include "instructions/garch/garch_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/messages.h"
#include "estimators/work_arrays.h"
#include "instructions/garch/garch_layout.h"
#include "instructions/regression/regressor_list.h"
#include "language/eval/parmset_binding.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/linalg/symalg.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// The multivariate forms: blocks of C and of A, B, D per lag, extra coefficients, the
// heading, and whether the variances follow univariate recursions (the last column).
struct FormRow {
  int32_t form;
  // The shape of C, then the one shape that A, B and D share at first; ChooseForm may widen A and
  // B afterwards.
  int32_t c, abd;
  // Used as a printf format: a %s takes the name of the variance recursion.
  const char* heading;
  // True where each variance has a recursion of its own, which is what EXP and the VARIANCES
  // choices need.
  bool components;
  // False where an integration option has no effect: ChooseForm then resets it.
  bool integrable;
};
// The order is part of the meaning: ChooseForm indexes the table by the form option less 1, so
// option 2 must be the second row, BEKK. A new form goes at the end, and the clamp there must grow
// with it.
constexpr FormRow kForms[] = {
    {kFormDVE, kBlockPacked, kBlockPacked, "MV-GARCH", false, true},
    {kFormBEKK, kBlockLower, kBlockFull, "MV-GARCH, BEKK", false, false},
    {kFormDiagonal, kBlockDiagonal, kBlockDiagonal, "MV-Diagonal GARCH %s", true, true},
    {kFormCC, kBlockDiagonal, kBlockDiagonal, "MV-CC GARCH %s", true, true},
    {kFormDCC, kBlockDiagonal, kBlockDiagonal, "MV-DCC GARCH %s", true, true},
    {kFormVECH, kBlockPacked, kBlockVech, "MV-GARCH, VECH", false, false},
    {kFormADCC, kBlockDiagonal, kBlockDiagonal, "MV-ADCC GARCH %s", true, true},
    {kFormEWMA, kBlockAbsent, kBlockAbsent, "MV-GARCH, EWMA", false, false},
    {kFormTBEKK, kBlockLower, kBlockLower, "MV-GARCH, Triangular BEKK", false, false},
    {kFormDBEKK, kBlockLower, kBlockDiagonal, "MV-GARCH, Diagonal BEKK", false, false},
    {kFormCholesky, kBlockDiagonal, kBlockDiagonal, "MV-Cholesky GARCH %s", true, true},
};

// The number of coefficients in one block. For n = 3, m is 6: packed and lower blocks take 6, a
// diagonal 3, a full block 9, and VECH, which maps packed covariances to packed covariances, 36.
// An absent block takes 0.
long BlockSize(int32_t shape, long n) {
  const long m = n * (n + 1) / 2;
  switch (shape) {
    case kBlockPacked: case kBlockLower: return m;
    case kBlockDiagonal: return n;
    case kBlockFull: return n * n;
    case kBlockVech: return m * m;
    default: return 0;
  }
}

// STA, HAD and UAD: formulas run for their effect before each evaluation, once H(t) is
// formed and once u(t) is (HSERIES and RESIDS already hold the entry's values then).
int64_t* PreparedFormula(const GivenObject<int64_t>& option) {
  if (!option.given) return nullptr;
  int64_t* code = option.object;
  // A formula that cannot be prepared counts as not given, so its hook stays unset.
  return code != nullptr && FormulaPrepare(code) ? code : nullptr;
}

}  // namespace

bool IsPackedShape(ETYPECODE shape) { return shape == kShapeSymmetric || shape == kShapePacked; }

// Gives a packed copy of the lower triangle, or null when the option is absent, which callers use
// as their test. The user's matrix is left untouched.
const double* SquareArray(const GivenObject<MATRIX>& option, long n) {
  if (!option.given) return nullptr;
  auto* m = option.object;
  if (m == nullptr) error(msg::kArrayUnusable);
  if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
  const bool packedShape = IsPackedShape(m->shape);
  // Only the rows are compared for a packed shape; a full matrix must be n by n in both
  // directions.
  if (m->rows != n || (!packedShape && m->columns != n))
    error(msg::kWrongDimensions, int(n), int(n), int(m->rows), int(m->columns));
  double* packed = TempDoubles(PackedSize(n));
  const auto* v = static_cast<const double*>(m->data);
  // A full matrix is stored by columns: for n = 3 the element in row 2, column 1 (from 0) is read
  // from v[5] and goes to packed[4]. Its upper triangle is not looked at, so an unsymmetric matrix
  // is not noticed.
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) packed[i * (i + 1) / 2 + j] = packedShape ? v[i * (i + 1) / 2 + j] : v[j * n + i];
  return packed;
}

void GarchRun::ReadModel() {
  // Lags: neither given is GARCH(1,1); one given leaves the other at 0.
  const GarchSettings& s = settings;
  // P counts the lags of the variance (B) and Q those of the squared residuals (A). P = 2 without
  // Q therefore gives two B blocks and no A block.
  g.garchLags = long(s.pGiven ? s.p : s.qGiven ? 0 : 1);
  g.archLags = long(s.qGiven ? s.q : s.pGiven ? 0 : 1);

  equation = s.equation;
  model = s.model;
  if (model != nullptr) {
    // Each equation gives a dependent variable and its own mean; the series list is ignored.
    if (model->n <= 0) ArgumentMissing("GARCH", "series (list of)");
    n = long(model->n);
    dependents = static_cast<SERIES**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(SERIES*)));
    for (long i = 0; i < n; ++i) {
      EQUATION* own = model->EquationAt(i);
      if (own == nullptr) error(msg::kNeedsLinearEquations, "GARCH");
      dependents[i] = own->dependent;
    }
    if (model->ect) ect.Read(model);
  } else if (ParamCount() >= 3) {
    // The first two parameters are the start and end that SetSample reads; the series begin at the
    // third, so five parameters mean three series.
    n = ParamSeriesFrom(3, ParamCount() - 2, &dependents);
  }
  // An equation supplies the dependent variable only when neither a model nor a list did. With a
  // list, the equation still supplies the regressors in ReadData.
  if (n == 0 && equation != nullptr) {
    n = 1;
    dependents = static_cast<SERIES**>(EMemoryManager::AllocTemp(1, sizeof(SERIES*)));
    dependents[0] = equation->dependent;
  }
  if (n == 0 || dependents[0] == nullptr) ArgumentMissing("GARCH", "series (list of)");
  SetResultNumber("%NVAR", double(n));

  g.nVar = n;
  g.nPacked = n * (n + 1) / 2;
  g.asymmetric = int16_t(s.asymmetric);
  g.egarch = int16_t(s.exponential);
  g.condition = int16_t(s.condition);
  g.integration = s.integration;
  g.distribution = s.distribution;
  if (s.parmset.given) {
    // Bound without a regression record: its values go in after the layout.
    NLParmProcess(s.parmset.object, &parms, nullptr);
    g.nParmsetCoeffs = long(parms.nparms);
  }
  g.xbetaSeparate = int16_t(s.xbetaSeparate);
  // A shape given as the missing value counts as not fixed and is estimated; the normal density
  // has no shape, so there the option is ignored.
  shapeFixed = s.shapeGiven && !IsMissing(s.shape) && g.distribution != kGarchNormal;
  fixedShape = s.shape;
  // A fixed shape the density cannot have: t needs more than 2 degrees of freedom for its
  // variance, GED a positive shape.
  if (shapeFixed && g.distribution == kGarchT && !(s.shape > 2)) ArgumentOutOfRange("SHAPE", s.shape, ">2");
  if (shapeFixed && g.distribution == kGarchGED && !(s.shape > 0)) ArgumentOutOfRange("SHAPE", s.shape, ">0");
  // At most one of shapeIsFree and shapeFixed is set; PlaceCoefficients relies on this to choose
  // the shape's position.
  g.shapeIsFree = int16_t(g.distribution != kGarchNormal && !shapeFixed);

  if (n == 1) {
    // One variable: every block diagonal of size one, the standard or EGARCH recursion.
    g.cBlock = g.aBlock = g.bBlock = g.dBlock = kBlockDiagonal;
    g.cSize = g.aSize = g.bSize = g.dSize = 1;
    g.likelihood = g.egarch ? &GARCHINFO::EGARCHLikelihood : &GARCHINFO::StandardLikelihood;
    std::snprintf(heading, sizeof heading, "%s",
                  g.egarch ? "EGARCH Model" : g.integration != kGarchNotIntegrated ? "IGARCH Model" : "GARCH Model");
  } else {
    ChooseForm();
  }
  // SIG: one sign per variable, and no shorter.
  if (s.signs.given) {
    auto* sig = s.signs.object;
    if (sig == nullptr || sig->data == nullptr) error(msg::kArrayNotDimensioned, sig != nullptr ? sig->name : "SIG");
    // An array with 0 columns is taken as a single column, so a plain vector of n signs passes.
    const int64_t length = sig->rows * (sig->columns > 0 ? sig->columns : 1);
    if (length != n) error(msg::kWrongDimensions, int(n), 1, int(sig->rows), int(sig->columns));
    // The signs are read in place from the user's array, not copied.
    g.signs = static_cast<const double*>(sig->data);
  }
  // DEN replaces DIST: no shape of ours, its own density of H(t) and u(t).
  if (s.density.given) {
    // This must follow the choice of likelihood and shape above, because it overrides the
    // distribution, and must come before the derivative tests below, which look at the density
    // function.
    ReadUserDensity(s.density.object, n, &formulas.density);
    g.distribution = kGarchNormal;
    g.shapeIsFree = 0;
    shapeFixed = false;
  }
  // Analytic derivatives only where they are exact: the standard recursion with a normal
  // density, constant or no means, no asymmetry, integration or variance regressors.
  const bool wantAnalytic = s.analytic;
  // EWMA also runs through StandardLikelihood but has no A block, and this test keeps it away from
  // the analytic derivatives.
  const bool standard = g.likelihood == &GARCHINFO::StandardLikelihood && g.aBlock != kBlockAbsent;
  const bool covered = standard && !g.egarch && !g.asymmetric && g.distribution == kGarchNormal &&
                       formulas.density.function == nullptr && g.nParmsetCoeffs == 0 &&
                       g.integration == kGarchNotIntegrated && !s.varianceRegressors &&
                       equation == nullptr && model == nullptr && !s.regressorCard;
  // The BEKK forms likewise, without asymmetry, variance regressors or a user density.
  const bool bekk = g.likelihood == &GARCHINFO::BEKKLikelihood && !g.asymmetric && g.distribution == kGarchNormal &&
                    formulas.density.function == nullptr && g.nParmsetCoeffs == 0 &&
                    !s.varianceRegressors && equation == nullptr && model == nullptr && !s.regressorCard;
  // Asking for analytic derivatives where they do not apply is no error: the numerical ones are
  // used. The BEKK test leaves out EXP and integration because ChooseForm has already refused the
  // first and cleared the second for those forms.
  g.analyticDerivatives = int16_t(wantAnalytic && (covered || bekk));
  g.derivatives = !g.analyticDerivatives ? GARCHINFO::NumericalGradientAndHessian
                  : bekk                 ? GARCHINFO::BEKKGradientAndHessian
                                         : GARCHINFO::AnalyticalGradientAndHessian;
}

void GarchRun::ChooseForm() {
  // An option outside the table is pulled to its nearest end: 0 reads the first row, 20 the
  // eleventh.
  const FormRow& row = kForms[std::clamp<int64_t>(settings.form, 1, 11) - 1];
  g.mvForm = row.form;
  g.cBlock = row.c;
  g.aBlock = g.bBlock = g.dBlock = row.abd;
  if (!row.integrable) g.integration = kGarchNotIntegrated;
  // Forms without separate variance recursions have nothing EXP could change, so the option is
  // refused rather than dropped.
  if (g.egarch && !row.components)
    error(msg::kRequires, "GARCH with EXP option", "MV=CC/DCC/ADCC/DIAGONAL/Cholesky");
  char suffix[64] = "";
  if (row.components) {
    int64_t variances = settings.variances;
    // EXP gives way to VARMA and spillover variances with a warning. It must be cleared before the
    // next test, so that the later start values are those of a recursion in levels, not logs.
    if (g.egarch && (variances == kVarVARMA || variances == kVarSpillover)) {
      warn(msg::kCannotBeTogether, "EXP", variances == kVarVARMA ? "VARIANCES=VARMA" : "VARIANCES=SPILLOVER");
      g.egarch = 0;
    }
    // EXP alone, with the simple variances, is a request for the exponential recursion.
    if (variances == kVarSimple && g.egarch) variances = kVarExponential;
    g.variances = &GARCHINFO::DiagonalVariances;
    switch (variances) {
      case kVarExponential:
        g.variances = &GARCHINFO::EGARCHVariances;
        g.integration = kGarchNotIntegrated;
        std::snprintf(suffix, sizeof suffix, "with E-GARCH Variances");
        break;
      case kVarVARMA:
      case kVarSpillover:
        g.variances = &GARCHINFO::VARMAVariances;
        // A full A block lets each variance react to the other variables' residuals. VARMA opens B
        // in the same way; with spillover B stays diagonal, so past variances act only on their
        // own.
        g.aBlock = kBlockFull;
        if (variances == kVarVARMA) g.bBlock = kBlockFull;
        g.integration = kGarchNotIntegrated;
        std::snprintf(suffix, sizeof suffix, variances == kVarVARMA ? "with VARMA Variances" : "with Spillover Variances");
        break;
      case kVarKoutmos:
        g.variances = &GARCHINFO::EGARCHVariances;
        g.aBlock = kBlockFull;
        // This recursion implies asymmetry and logs whatever the options said. D keeps its
        // diagonal shape, so with n = 3 there are 9 coefficients in A and 3 in D for each lag.
        g.asymmetric = 1;
        g.egarch = 1;
        g.integration = kGarchNotIntegrated;
        g.guessD = 0.2;
        std::snprintf(suffix, sizeof suffix, "with Koutmos EGARCH Variances");
        break;
      default: break;
    }
  }
  // Only the headings of component forms hold a %s; the others ignore the suffix.
  std::snprintf(heading, sizeof heading, row.heading, suffix);
  // An empty suffix leaves no trailing blank in the heading.
  for (size_t k = std::strlen(heading); k > 0 && heading[k - 1] == ' '; --k) heading[k - 1] = '\0';
  // The sizes are taken only now, as the switch above may have changed the shapes: with n = 2 and
  // VARMA variances A takes 4 coefficients, not the 2 of its table row.
  g.cSize = BlockSize(g.cBlock, n);
  g.aSize = BlockSize(g.aBlock, n);
  g.bSize = BlockSize(g.bBlock, n);
  g.dSize = BlockSize(g.dBlock, n);
  // VECH starts from guesses of its own, which StartValues uses both for the A and B patterns and
  // for scaling C.
  if (g.mvForm == kFormVECH) g.guessA = 0.1, g.guessB = 0.65;
  switch (g.mvForm) {
    // EWMA has one smoothing coefficient and forces both lag counts to 1, whatever P and Q said;
    // with absent A and B blocks the lags add no coefficients.
    case kFormEWMA: g.nExtra = 1; g.archLags = 1; g.garchLags = 1; break;
    // One coefficient for each pair of variables: 3 for n = 3, 6 for n = 4.
    case kFormCC: case kFormCholesky: g.nExtra = n * (n - 1) / 2; break;
    case kFormDCC: g.nExtra = 2; break;
    case kFormADCC: g.nExtra = 3; break;
    default: break;
  }
  switch (g.mvForm) {
    case kFormBEKK: case kFormTBEKK: case kFormDBEKK: g.likelihood = &GARCHINFO::BEKKLikelihood; break;
    case kFormVECH: g.likelihood = &GARCHINFO::VECHLikelihood; break;
    case kFormDiagonal: g.likelihood = &GARCHINFO::MVDiagLikelihood; break;
    case kFormCC: g.likelihood = &GARCHINFO::CCLikelihood; break;
    case kFormDCC: case kFormADCC: g.likelihood = &GARCHINFO::DCCLikelihood; break;
    case kFormCholesky: g.likelihood = &GARCHINFO::CholeskyLikelihood; break;
    default: g.likelihood = &GARCHINFO::StandardLikelihood; break;
  }
  if (g.mvForm == kFormDCC || g.mvForm == kFormADCC) {
    g.dccForm = int32_t(settings.dccForm);
    if (settings.qBar.given) g.qBarInput = SquareArray(settings.qBar, n);
    // ADCC has no fixed-coefficient variant, so this choice falls back to the covariance form. The
    // change comes before the next test, and ADCC thus keeps its three extra coefficients.
    if (g.dccForm == kDccTes && g.mvForm == kFormADCC) g.dccForm = kDccCov;
    if (g.dccForm == kDccTes) {
      // Here the two DCC coefficients are read from the user's array and not estimated, so they
      // take no place in the layout. Later code tells this case by nExtra being 0 rather than 2.
      g.nExtra = 0;
      auto* tes = settings.tes;
      if (tes == nullptr || tes->data == nullptr) error(msg::kArrayNotDimensioned, tes != nullptr ? tes->name : "TES");
      g.dccFixed = static_cast<const double*>(tes->Requires(2, 0));
    }
  }
}

void GarchRun::ReadData() {
  // Mean model: each equation's regressors, the equation's, the card's, a constant or
  // nothing.
  meanTables = static_cast<VARLAG**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(VARLAG*)));
  meanCountOf = static_cast<int64_t*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(int64_t)));
  meanFirst = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(long)));
  // One table serves all variables when the mean comes from an equation or a card; each variable
  // still gets its own set of coefficients.
  VARLAG* shared = nullptr;
  int64_t sharedCount = 0;
  if (model == nullptr && equation != nullptr) {
    shared = equation->regressors;
    sharedCount = equation->count > 0 ? equation->count : 0;
  } else if (model == nullptr && settings.regressorCard) {
    shared = RegressorCardTable(0, &sharedCount);
  }
  meanRegressors = 0;
  for (long i = 0; i < n; ++i) {
    const EQUATION* own = model != nullptr ? model->EquationAt(i) : nullptr;
    meanTables[i] = own != nullptr ? own->regressors : shared;
    meanCountOf[i] = own != nullptr ? std::max<int64_t>(own->count, 0) : sharedCount;
    // With error correction the means come from the error-correction terms. The null table makes
    // the loops over series regressors skip them, while the count still reserves their
    // coefficients.
    if (ect.terms != nullptr) meanTables[i] = nullptr, meanCountOf[i] = ect.count;
    // Where each variable's mean coefficients begin: counts of 2, 3 and 1 give 0, 2 and 5, and a
    // total of 6.
    meanFirst[i] = long(meanRegressors);
    meanRegressors += meanCountOf[i];
  }
  // Constants are added only when no variable has a regressor. If one has regressors and another
  // has none, the second has a mean of zero, not a constant.
  g.meanConstants = int16_t(meanRegressors == 0 && settings.meanConstants);
  if (settings.varianceRegressors) varianceTable = RegressorCardTable(0, &varianceRegressorCount);
  g.nVarianceRegressors = long(varianceRegressorCount);
}

void GarchRun::SetSample() {
  const ParamEntries entries = ParamRange(1);
  range = RANGE(entries.start, entries.end);
  range.startDefaulted = int16_t(entries.start == kEntryNotGiven);
  range.endDefaulted = int16_t(entries.end == kEntryNotGiven);
  range.open = int16_t(range.startDefaulted || range.endDefaulted);
  // Visits the series that limit the sample, each with its lag: the dependents, the mean
  // regressors and the variance regressors. It is run twice, so that the range and the mask are
  // drawn from the same list.
  auto each = [&](auto&& f) {
    for (long i = 0; i < n; ++i) f(dependents[i], 0L);
    for (long i = 0; i < n; ++i)
      for (int64_t k = 0; meanTables[i] != nullptr && k < meanCountOf[i]; ++k) {
        const VARLAG& x = meanTables[i][k];
        // These placeholders are filled during the estimation and have no data beforehand; counted
        // as ordinary series they would wrongly cut the sample. A regressor without data, such as
        // the constant, sets no limit either.
        if (x.series != nullptr && (x.series->number == kSeriesMovingAverage || x.series->number == kSeriesGARCHVariance)) continue;
        if (LaggedData(x.series, x.lag) != nullptr) f(x.series, long(x.lag));
      }
    for (int64_t k = 0; k < varianceRegressorCount; ++k)
      if (LaggedData(varianceTable[k].series, varianceTable[k].lag) != nullptr)
        f(varianceTable[k].series, long(varianceTable[k].lag));
  };
  auto refine = [&](SERIES* s, long lag) { range.RefineFromSeriesLag(s, lag); };
  auto mark = [&](SERIES* s, long lag) { range.SMPLRefineFromSeriesLag(s, lag); };
  // First the ends are narrowed by each series, then the range is validated, and only then are
  // single entries marked inside it.
  each(refine);
  if (ect.terms != nullptr) ect.EachInput(dependents, n, refine);
  range.Validate();
  range.SMPLSetFromFRML(nullptr);
  each(mark);
  if (ect.terms != nullptr) ect.EachInput(dependents, n, mark);
  ReadRobustSettings(&robust, &range, kGarchOptRob, kGarchOptLag, kGarchOptLwi, kGarchOptLwf, kGarchOptDam,
                   kGarchOptClu);
  range.Validate();
  // The recursion needs an unbroken run: masked ends shorten it, a hole is refused.
  while (range.start <= range.end && !range.InSample(range.start)) ++range.start;
  while (range.end >= range.start && !range.InSample(range.end)) --range.end;
  // Masked ends are gone by now, so a shortfall means a hole inside. With entries 10 to 60 and
  // entry 30 masked, 50 of 51 are usable and the program gets an error, as each variance needs the
  // one before it.
  int64_t usable = 0;
  for (int64_t t = range.start; t <= range.end; ++t) usable += range.InSample(t) ? 1 : 0;
  const int64_t span = range.end - range.start + 1;
  if (span <= 0) error(msg::kNoUsableEntries);
  if (usable != span) {
    char text[96];
    std::snprintf(text, sizeof text, "GARCH (%lld usable of %lld entries)", (long long)usable, (long long)span);
    error(msg::kCannotSkipEntries, text);
  }
  // Each entry left is usable, so the mask is dropped and later loops may run from start to end
  // without asking InSample.
  range.smpl = nullptr;
  g.range = range;
}

// The order matters: labels and data need the positions and the record that PlaceCoefficients sets
// up, and the allocation comes last, when the sizes and the residual lead are known.
void GarchRun::LayOut() {
  PlaceCoefficients();
  LabelCoefficients();
  BindData();
  PrepareHooks();
  g.Allocate();
}

// Where each block of coefficients starts, and the record sized to hold them.
void GarchRun::PlaceCoefficients() {
  g.nMeanCoeffs = g.meanConstants ? n : long(meanRegressors);
  g.meanStart = 0;
  // The blocks follow one another as means, C, A, B, D, variance regressors, extras, free shape,
  // parameter set. BEKK with n = 2, constants and one lag each has 2 means, C at 2 (3 long), A at
  // 5 and B at 9 (4 each), so D and all that follows start at 13.
  g.cStart = g.nMeanCoeffs;
  g.aStart = g.cStart + g.cSize;
  g.bStart = g.aStart + g.archLags * g.aSize;
  g.dStart = g.bStart + g.garchLags * g.bSize;
  g.xStart = g.dStart + (g.asymmetric ? g.archLags * g.dSize : 0);
  // Each variance regressor has a block shaped like C.
  g.extraStart = g.xStart + g.nVarianceRegressors * g.cSize;
  const long afterExtra = g.extraStart + g.nExtra;
  g.parmsStart = afterExtra + (g.shapeIsFree ? 1 : 0);
  g.nFree = g.parmsStart + g.nParmsetCoeffs;
  // A free shape lies just before the parameter set's coefficients. A fixed one goes past the last
  // free coefficient, at nFree, where the estimation does not move it. Without a shape the index
  // is -1, which later code tests.
  g.shapeIndex = g.shapeIsFree ? afterExtra : shapeFixed ? g.nFree : -1;
  // Counts everything between the means and the parameter set, so the extras and a free shape are
  // included.
  g.nVarianceCoeffs = g.parmsStart - g.nMeanCoeffs;
  rows = g.nFree + (shapeFixed ? 1 : 0);

  // A fixed shape is the record's one extra coefficient: in %BETASYS, not in %BETA.
  r.NReg = g.nFree;
  // The one extra place makes room for a fixed shape; the loops below run over rows, not nFree, so
  // that it is cleared too.
  r.SetupBlocks(shapeFixed ? 1 : 0);
  std::fill(r.Coefficients, r.Coefficients + rows, 0.0);
  std::fill(r.CrossProducts, r.CrossProducts + PackedSize(rows), 0.0);
  for (long i = 0; i < rows; ++i) r.DataPointers[i] = nullptr;
}

// Labels, block by block.
void GarchRun::LabelCoefficients() {
  REGLABEL* labels = r.Labels;
  if (g.meanConstants) {
    for (long i = 0; i < n; ++i) std::snprintf(labels[i], kRegressorLabelBytes, "Mean(%s)", dependents[i]->name);
  } else {
    for (long i = 0; i < n; ++i) {
      if (ect.terms != nullptr) {
        for (long k = 0; k < ect.count; ++k) ect.Label(k, labels[meanFirst[i] + k]);
      } else if (meanCountOf[i] > 0) {
        RegressorLabels(meanTables[i], long(meanCountOf[i]), labels + meanFirst[i]);
      }
    }
  }
  BuildLabels(labels + g.cStart, n, 0, g.cBlock, "C");
  BuildLabels(labels + g.aStart, n, g.archLags, g.aBlock, "A");
  BuildLabels(labels + g.bStart, n, g.garchLags, g.bBlock, "B");
  if (g.asymmetric) BuildLabels(labels + g.dStart, n, g.archLags, g.dBlock, "D");
  for (long k = 0; k < g.nVarianceRegressors; ++k) {
    // RegressorLabels writes the regressor's own name here, and that name then takes the place of
    // the block letter in the labels.
    REGLABEL own[1];
    RegressorLabels(varianceTable + k, 1, own);
    BuildLabels(labels + g.xStart + k * g.cSize, n, 0, g.cBlock, own[0]);
  }
  // The pairs run by rows of the lower triangle: (2,1), (3,1), (3,2) for n = 3. StartValues fills
  // the values in the same order; change one and the labels no longer match. For other forms the
  // loop's condition stops it at once.
  for (long i = 1, k = 0; i < n && (g.mvForm == kFormCC || g.mvForm == kFormCholesky); ++i)
    for (long j = 0; j < i; ++j, ++k)
      std::snprintf(labels[g.extraStart + k], kRegressorLabelBytes, "%s(%ld,%ld)", g.mvForm == kFormCC ? "R" : "F", i + 1, j + 1);
  // The second test leaves out the variant with fixed coefficients, which has no extra places to
  // label.
  if (g.mvForm == kFormDCC && g.nExtra == 2) {
    std::snprintf(labels[g.extraStart], kRegressorLabelBytes, "DCC(A)");
    std::snprintf(labels[g.extraStart + 1], kRegressorLabelBytes, "DCC(B)");
  }
  if (g.mvForm == kFormEWMA) std::snprintf(labels[g.extraStart], kRegressorLabelBytes, "Alpha");
  for (long k = 0; k < 3 && g.mvForm == kFormADCC; ++k)
    std::snprintf(labels[g.extraStart + k], kRegressorLabelBytes, "DCC(%ld)", k + 1);
  const char* shapeLabel = g.distribution == kGarchGED ? "Shape(GED)" : "Shape(t degrees)";
  if (g.shapeIndex >= 0) std::snprintf(labels[g.shapeIndex], kRegressorLabelBytes, "%s", shapeLabel);
  // The parameter set's labels and current values, from its first position on.
  if (g.nParmsetCoeffs > 0) {
    long position = g.parmsStart;
    // This runs after PlaceCoefficients has cleared the record; done earlier, the set's values
    // would be wiped out.
    NLParmInsert(&parms, &r, position);
  }
}

// Data pointers, fixed once: the likelihoods allocate nothing.
void GarchRun::BindData() {
  g.depData = static_cast<const double**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(double*)));
  // An error-correction model is fitted in differences.
  for (long i = 0; i < n; ++i)
    g.depData[i] = ect.terms != nullptr ? GarchErrorCorrection::Differences(dependents[i], range)
                                        : LaggedData(dependents[i], 0);
  double** ectValues = nullptr;
  if (ect.terms != nullptr) {
    // One more pointer than terms is allocated, so a model without terms still gets a non-null
    // array. BindMeanRegressors takes a non-null array as the sign of an error-correction model.
    ectValues = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(ect.count + 1), sizeof(double*)));
    for (long k = 0; k < ect.count; ++k) ectValues[k] = ect.Values(k, range);
  }
  BindMeanRegressors(ectValues);
  if (g.nVarianceRegressors > 0) {
    g.varianceRegressors = static_cast<const double**>(EMemoryManager::AllocTemp(uint64_t(g.nVarianceRegressors), sizeof(double*)));
    for (long k = 0; k < g.nVarianceRegressors; ++k)
      g.varianceRegressors[k] = LaggedData(varianceTable[k].series, varianceTable[k].lag);
  }
}

// The user's formulas for the start, the adjustments and the density, as hooks.
void GarchRun::PrepareHooks() {
  formulas.start = PreparedFormula(settings.start);
  formulas.hAdjust = PreparedFormula(settings.hAdjust);
  formulas.uAdjust = PreparedFormula(settings.uAdjust);
  // The start formula is evaluated at this entry, so the sample must be final before the hooks are
  // prepared.
  formulas.first = range.start;
  // The hooks keep the address of a member of this run, so the run must stay where it is as long
  // as the likelihood may be called.
  g.hooks.data = &formulas;
  // A hook is set only where there is a formula.
  if (formulas.start != nullptr) g.hooks.start = GarchRunStart;
  if (formulas.hAdjust != nullptr) g.hooks.hAdjust = GarchRunHAdjust;
  if (formulas.uAdjust != nullptr) g.hooks.uAdjust = GarchRunUAdjust;
  if (g.nParmsetCoeffs > 0) {
    // The likelihood must put each trial vector into the program's variables, because the user's
    // formulas read the parameters from there.
    formulas.parms = &parms;
    g.hooks.storeParameters = GarchStoreParameters;
  }
  if (formulas.density.function != nullptr) g.hooks.density = GarchUserLogDensity;
}

// Each variable's mean regressors: data, a constant, or the lagged residual or variance
// placeholders; an error-correction model's mean holds its error-correction terms.
void GarchRun::BindMeanRegressors(double** ectValues) {
  // Without regressors the means are constants or zero, and the tables stay unset.
  if (meanRegressors <= 0) return;
  g.meanCounts = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(long)));
  g.meanRegressors = static_cast<GarchRegressor**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(GarchRegressor*)));
  for (long i = 0; i < n; ++i) {
    const VARLAG* table = meanTables[i];
    g.meanCounts[i] = long(meanCountOf[i]);
    if (ectValues != nullptr) {
      g.meanRegressors[i] = static_cast<GarchRegressor*>(EMemoryManager::AllocTemp(uint64_t(ect.count + 1), sizeof(GarchRegressor)));
      // Each variable points to the same term values; only the coefficients differ.
      for (long k = 0; k < ect.count; ++k) g.meanRegressors[i][k] = GarchRegressor{ectValues[k], 0, kMeanData};
      continue;
    }
    g.meanRegressors[i] = static_cast<GarchRegressor*>(EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(meanCountOf[i], 1)), sizeof(GarchRegressor)));
    for (int64_t k = 0; k < meanCountOf[i]; ++k) {
      GarchRegressor& x = g.meanRegressors[i][k];
      x = GarchRegressor{};
      x.lag = table[k].lag;
      const SERIES* series = table[k].series;
      // The placeholders: the first variable's lagged residual, the lagged variance.
      if (series != nullptr && series->number == kSeriesMovingAverage) {
        x.kind = kMeanLaggedResidual;
      } else if (series != nullptr && series->number == kSeriesGARCHVariance) {
        x.kind = kMeanLaggedVariance;
      } else {
        // No data behind the series marks the constant.
        x.data = LaggedData(table[k].series, table[k].lag);
        x.kind = x.data == nullptr ? kMeanConstant : kMeanData;
      }
      // The variance of an entry is formed before its residual, so GARCH-in-mean may use it
      // at lag 0; a residual can only enter its own mean through a past entry.
      if (x.kind == kMeanLaggedResidual && x.lag < 1) error(msg::kRequires, "%MVGAVGE", "a lag of at least 1");
      if (x.kind == kMeanLaggedVariance && x.lag < 0) error(msg::kRequires, "%GARCHV", "a lag of 0 or more");
      // The longest lag of a residual or variance: lags of 1 and 3 give 3. Entries that far before
      // the start are read when the first entry's mean is formed.
      if (x.kind != kMeanData && x.kind != kMeanConstant) g.residualLead = std::max(g.residualLead, long(x.lag));
    }
  }
}

// Least squares for each variable's mean, three passes: lagged residuals come from the
// pass before (zero in the first), lagged variances are zero. The residuals give Sigma.
void GarchRun::MeanStartValues() {
  double* b = r.Coefficients;
  const int64_t first = range.start, last = range.end;
  for (int pass = 0; pass < 3; ++pass) {
    for (long i = 0; i < n; ++i) {
      // The series is indexed by entry number, not from the start of the range, so t can be used
      // here as for the data.
      double* u = g.residSeries[i];
      if (g.meanConstants) {
        double sum = 0;
        for (int64_t t = first; t <= last; ++t) sum += g.depData[i][t];
        b[g.meanStart + i] = sum / double(last - first + 1);
        for (int64_t t = first; t <= last; ++t) u[t] = g.depData[i][t] - b[g.meanStart + i];
      } else if (meanCountOf[i] > 0) {
        const long k = long(meanCountOf[i]);
        double* xx = TempDoubles(PackedSize(k));
        double* xy = TempDoubles(k);
        double* x = TempDoubles(k);
        double* fitted = TempDoubles(long(last - first + 1));
        // Fills x with the regressors of entry t. It is used for the cross products and again for
        // the fit, so both see the same values.
        auto row = [&](int64_t t) {
          for (long j = 0; j < k; ++j) {
            const GarchRegressor& reg = g.meanRegressors[i][j];
            switch (reg.kind) {
              case kMeanConstant: x[j] = 1.0; break;
              // The first variable's residuals are read whichever variable is being fitted.
              // Variables after the first therefore see those its fit has just left in this pass.
              case kMeanLaggedResidual: x[j] = g.residSeries[0][t - reg.lag]; break;
              case kMeanLaggedVariance: x[j] = 0; break;
              default: x[j] = reg.data[t]; break;
            }
          }
        };
        for (int64_t t = first; t <= last; ++t) {
          row(t);
          for (long j = 0; j < k; ++j) {
            xy[j] += x[j] * g.depData[i][t];
            for (long l = 0; l <= j; ++l) xx[j * (j + 1) / 2 + l] += x[j] * x[l];
          }
        }
        // The cross products are replaced by their inverse in place; only the lower triangle is
        // held, hence PackedIndex in the product below.
        symalg(xx, k, SYMALG_INVERSE, nullptr, nullptr);
        double* beta = b + g.meanStart + meanFirst[i];
        for (long j = 0; j < k; ++j) {
          beta[j] = 0;
          for (long l = 0; l < k; ++l) beta[j] += xx[PackedIndex(j, l)] * xy[l];
        }
        // The fit first, then the residuals: a lagged residual reads this pass's values.
        for (int64_t t = first; t <= last; ++t) {
          row(t);
          double fit = 0;
          for (long j = 0; j < k; ++j) fit += beta[j] * x[j];
          fitted[t - first] = fit;
        }
        // The residuals are overwritten only after the whole fit is formed: for the first variable
        // u is the very series that row reads for lagged residuals, and mixing the two steps would
        // blend old and new values.
        for (int64_t t = first; t <= last; ++t) u[t] = g.depData[i][t] - fitted[t - first];
      } else {
        for (int64_t t = first; t <= last; ++t) u[t] = g.depData[i][t];
      }
    }
  }
}

void GarchRun::StartValues() {
  double* b = r.Coefficients;
  const int64_t first = range.start, last = range.end;
  // Must come first: Sigma below is formed from the residuals this leaves behind.
  MeanStartValues();
  // Sigma: the uncentred mean of u u' over the range, or PRESAMPLE.
  const double count = double(last - first + 1);
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) {
      double s = 0;
      for (int64_t t = first; t <= last; ++t) s += g.residSeries[i][t] * g.residSeries[j][t];
      g.presample[i * (i + 1) / 2 + j] = s / count;
    }
  // A given matrix replaces Sigma as a whole, and since the start values below are drawn from it,
  // they follow the user's matrix too.
  if (const double* given = SquareArray(settings.presample, n)) std::copy(given, given + g.nPacked, g.presample);

  const double a = g.guessA, bb = g.guessB;
  const long m = g.nPacked;
  double* scaled = TempDoubles(m);
  // C starts at the share of Sigma that the guesses for A and B leave over: with VECH's 0.1 and
  // 0.65 it is a quarter of Sigma.
  for (long p = 0; p < m; ++p) scaled[p] = (1 - a - bb) * g.presample[p];
  // A lower block enters as a factor of the constant matrix, so the scaled matrix is factored
  // before its elements are taken.
  if (g.cBlock == kBlockLower) symalg(scaled, n, SYMALG_FACTOR, nullptr, nullptr);
  for (long i = 0; i < g.cSize; ++i) {
    // The diagonal of a packed triangle lies at i(i+3)/2, that is 0, 2, 5 for the first three
    // rows.
    double c = g.cBlock == kBlockDiagonal ? scaled[i * (i + 3) / 2] : scaled[i];
    // EGARCH models the log of the variance, so its constant is a log, and the guess for A does
    // not enter the share. It replaces the value just taken from the scaled matrix.
    if (g.egarch && g.cBlock == kBlockDiagonal) c = std::log((1 - bb) * g.presample[i * (i + 3) / 2]);
    // Comes last of the three so that a model without drift starts at 0 whichever case applied.
    if (g.integration == kGarchNoDrift) c = 0;
    b[g.cStart + i] = c;
  }
  // The extra coefficients: correlations and loadings from Sigma, DCC 0.1 and 0.8.
  if (g.mvForm == kFormCC || g.mvForm == kFormCholesky) {
    double* L = TempDoubles(m);
    // The factoring overwrites its input, and Sigma itself is still needed below and as the
    // presample value, so a copy is factored.
    std::copy(g.presample, g.presample + m, L);
    symalg(L, n, SYMALG_FACTOR, nullptr, nullptr);
    for (long i = 1, k = 0; i < n; ++i)
      for (long j = 0; j < i; ++j, ++k) {
        // For CC the start is the sample correlation: a covariance of 1 with variances of 4 and 1
        // gives 1 / sqrt(4) = 0.5.
        const double sij = g.presample[i * (i + 1) / 2 + j];
        b[g.extraStart + k] = g.mvForm == kFormCC
                                  ? sij / std::sqrt(g.presample[i * (i + 3) / 2] * g.presample[j * (j + 3) / 2])
                                  : L[i * (i + 1) / 2 + j] / L[i * (i + 3) / 2];
      }
  }
  if (g.mvForm == kFormDCC && g.nExtra == 2) b[g.extraStart] = 0.1, b[g.extraStart + 1] = 0.8;
  if (g.mvForm == kFormEWMA) b[g.extraStart] = 0.1;
  if (g.mvForm == kFormADCC) b[g.extraStart] = 0.1, b[g.extraStart + 1] = 0.8, b[g.extraStart + 2] = 0;
  if (g.archLags > 0) g.InitializePattern(b + g.aStart, g.aBlock, g.aSize, g.archLags, a);
  if (g.garchLags > 0) g.InitializePattern(b + g.bStart, g.bBlock, g.bSize, g.garchLags, bb);
  if (g.asymmetric && g.archLags > 0) g.InitializePattern(b + g.dStart, g.dBlock, g.dSize, g.archLags, g.guessD);
  // A start inside the range of both densities: above the 2 degrees of freedom that t needs and
  // above 0 for GED.
  if (g.shapeIsFree) b[g.shapeIndex] = 5;
  if (shapeFixed) b[g.shapeIndex] = fixedShape;
  // Points at the coefficient itself, so the density follows each trial value of a free shape, and
  // reads a fixed one from its place past the free coefficients.
  g.shape = g.shapeIndex >= 0 ? b + g.shapeIndex : nullptr;
  // The user's values come last and win over each start above, the means and the parameter set's
  // values included. A short array sets only the leading coefficients: 5 values for 13
  // coefficients leave the last 8 as computed. Surplus values are ignored, and the limit nFree
  // keeps a fixed shape out of reach.
  if (settings.initial.given) {
    auto* ini = settings.initial.object;
    if (ini == nullptr) error(msg::kArrayUnusable);
    if (ini->data == nullptr) error(msg::kArrayNotDimensioned, ini->name);
    const int64_t size = ini->rows * (ini->columns > 0 ? ini->columns : 1);
    const auto* v = static_cast<const double*>(ini->data);
    for (long i = 0; i < g.nFree && i < size; ++i) b[i] = v[i];
  }
}

}  // namespace zota
