// MCOV: the long-run (or clustered) covariance of the moment conditions z_t u_t for a list of
// variables z and zero, one or several residual series u, or with NOSQUARE the
// residual-weighted cross products. The result is kept like CMOMENT's (LINREG(CMO) reads it)
// unless MAT takes it. Every refusal comes before the kept matrix is touched.
#include "instructions/systems/system_instructions.h"

#include <cmath>
#include <cstring>

#include "base/dateinfo.h"
#include "base/memory.h"
#include "base/messages.h"
#include "estimators/covariance/moment_covariance.h"
#include "estimators/systems/system_moment_covariance.h"
#include "estimators/systems/system_regression.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/regressor_list.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/tolist.h"
#include "language/tables/option_slots.h"
#include "language/workspace/cross_moment.h"
#include "language/workspace/equation.h"
#include "language/workspace/instrument_list.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/linalg/symalg.h"
#include "reports/covariance_report.h"
#include "reports/regression_info.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// The z variables: the saved regression's, an equation's, the instruments, or the card.
VARLAG* MomentVariables(long* count) {
  const bool dependent = OptionInteger(kMcovOptDep) == 1;
  const VARLAG* source = nullptr;
  long k = 0;
  SERIES* dep = nullptr;
  if (auto* model = OptionObject<MODEL>(kMcovOptMod); model != nullptr) {
    // Every variable of the model's equations once, in order of appearance.
    long capacity = 0;
    for (int64_t i = 0; i < model->n; ++i)
      if (EQUATION* eq = model->EquationAt(i); eq != nullptr && eq->count > 0)
        capacity += long(eq->count) + 1;
    auto* table = static_cast<VARLAG*>(
        EMemoryManager::AllocTemp(uint64_t(capacity > 0 ? capacity : 1), sizeof(VARLAG)));
    auto add = [&](SERIES* s, int64_t lag) {
      for (long j = 0; j < k; ++j)
        if (table[j].series == s && table[j].lag == lag) return;
      table[k++] = {s, lag};
    };
    for (int64_t i = 0; i < model->n; ++i) {
      EQUATION* eq = model->EquationAt(i);
      if (eq == nullptr || eq->count < 0) continue;
      for (int64_t j = 0; j < eq->count; ++j) add(eq->regressors[j].series, eq->regressors[j].lag);
      if (dependent && eq->dependent != nullptr) add(eq->dependent, 0);
    }
    *count = k;
    return table;
  }
  if (OptionInteger(kMcovOptLas) == 1) {
    if (!REGRESSIONINFO::HaveSaved()) error(msg::kNoRegression);
    REGRESSIONINFO saved;
    saved.Reload();
    k = long(saved.NReg);
    auto* table = static_cast<VARLAG*>(
        EMemoryManager::AllocTemp(uint64_t(k + 1), sizeof(VARLAG)));
    if (k > 0) std::memcpy(table, saved.Table, sizeof(VARLAG) * size_t(k));
    if (dependent && saved.Dependent != nullptr) table[k++] = {saved.Dependent, 0};
    *count = k;
    return table;
  }
  if (auto* equation = OptionObject<EQUATION>(kMcovOptEqu);
      equation != nullptr && equation != EQUATION::kNotGiven) {
    equation->UseCheck(false);
    k = long(equation->count);
    source = equation->regressors;
    if (dependent) dep = equation->dependent;
  } else if (OptionInteger(kMcovOptIns) == 1) {
    if (NumberInstruments == 0) error(msg::kNoInstruments);
    k = long(NumberInstruments);
    source = InstrumentTable;
  } else {
    int64_t n = 0;
    VARLAG* table = RegressorCardTable(long(OptionInteger(kMcovOptEnt)), &n);
    *count = long(n);
    return table;
  }
  auto* table = static_cast<VARLAG*>(EMemoryManager::AllocTemp(uint64_t(k + 1), sizeof(VARLAG)));
  if (k > 0) std::memcpy(table, source, sizeof(VARLAG) * size_t(k));
  if (dep != nullptr) table[k++] = {dep, 0};
  *count = k;
  return table;
}

// A user vector option: its data and length; errors 601 when it has none.
const double* VectorData(int slot, long* length) {
  auto* v = OptionObject<MATRIX>(slot);
  if (v == nullptr) error(msg::kArrayUnusable);
  if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
  *length = long(v->rows == 1 ? v->columns : v->rows);
  if (v->rows != 1 && v->columns > 1) *length = long(v->rows * v->columns);
  return static_cast<const double*>(v->data);
}

long PanelPeriods() {
  return BaseDate().panelForm == kPanelIndividuals && BaseDate().block > 0 ? long(BaseDate().block) : 0;
}

// Keeps the result as CMOMENT does: the variables, the packed matrix and the sample. The
// kept Style says what the matrix now is: plain sums of products of the moment conditions
// (uncentred), which least squares from the kept matrix may read, or unusable when they
// were centred, as no means are kept to undo it. A null matrix leaves the record unusable.
void KeepResult(const VARLAG* table, long count, const double* packed, long size,
                const RANGE& range, bool centred) {
  const int32_t style = centred ? kCMomUnusable : kCMomPlain;
  CMomentRelease();
  if (packed == nullptr) {
    SetResultMatrixCopy("%CMOM", 0, 0, nullptr, 0);
    SetResultNumber("%NCMOM", 0);
    return;
  }
  const long stored = size * (size + 1) / 2;
  CMoment.Count = count;
  CMoment.Table = static_cast<VARLAG*>(EMemoryManager::AllocPerm(uint64_t(count > 0 ? count : 1),
                                                                 sizeof(VARLAG)));
  if (count > 0) std::memcpy(CMoment.Table, table, sizeof(VARLAG) * size_t(count));
  CMoment.Matrix = static_cast<double*>(EMemoryManager::AllocPerm(uint64_t(stored), sizeof(double)));
  std::memcpy(CMoment.Matrix, packed, sizeof(double) * size_t(stored));
  CMoment.Start = range.start;
  CMoment.End = range.end;
  CMoment.SavedSample = range.SMPLCompress();
  CMoment.Style = style;
  // %CMOM views the kept matrix, as after CMOMENT: least squares from it checks that.
  SetStdMatrixOrig("%CMOM", size, size, CMoment.Matrix);
  SetResultNumber("%NCMOM", double(size));
}

// One MCOV: the variables, the residual series and the sample, then the moments by one of
// two roads, then what is written and kept.
struct McovRun {
  SERIES** residuals = nullptr;
  long a = 0;  // residual series
  VARLAG* table = nullptr;
  long count = 0;
  long size = 0;
  bool square = true;
  RANGE range;
  double* clusters = nullptr;
  GMMINFO gmm;
  double** residualData = nullptr;
  double* u = nullptr;
  double* result = nullptr;  // packed size, or full size x size for an asymmetric window
  bool symmetric = true;
  long observations = 0;
  double* means = nullptr;

  void ReadSettings() {
    // Residual series: every parameter after the range.
    if (ParamCount() >= 3) a = ParamSeriesFrom(3, ParamCount() - 2, &residuals);
    table = MomentVariables(&count);
    if (count < 1) ArgumentMissing("MCOV", "variables");
    size = a >= 2 ? count * a : count;
    square = OptionInteger(kMcovOptSqu) == 1;
    // The residual-weighted products need a residual series: refused rather than read.
    if (!square && a == 0) ArgumentMissing("MCOV(NOSQUARE)", "residual series");
    if (!square && OptionGiven(kMcovOptLag)) error(msg::kCannotBeTogether, "LAGS", "NOSQUARE");
  }

  void Sample() {
    const ParamEntries entries = ParamRange(1);
    range = RANGE(entries.start, entries.end);
    range.open = (range.start == kEntryNotGiven || range.end == kEntryNotGiven) ? 1 : 0;
    for (long i = 0; i < count; ++i) range.RefineFromSeriesLag(table[i].series, long(table[i].lag));
    for (long e = 0; e < a; ++e) range.RefineFromSeriesLag(residuals[e], 0);
    range.Validate();
    range.SMPLSetFromFRML(OptionObject<int64_t>(kMcovOptSmp));
    for (long i = 0; i < count; ++i)
      range.SMPLRefineFromSeriesLag(table[i].series, long(table[i].lag));
    for (long e = 0; e < a; ++e) range.SMPLRefineFromSeriesLag(residuals[e], 0);
    if (OptionGiven(kMcovOptSpr))
      range.spread =
          SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kMcovOptSpr), kSmplDropNonPositive);
    if (OptionGiven(kMcovOptWei))
      range.weights =
          SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kMcovOptWei), kSmplDropNegative);
    if (OptionGiven(kMcovOptClu))
      clusters = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kMcovOptClu), kSmplDropMissing);
    range.Validate();
  }

  // The extraction of z and of the residuals.
  void Extraction() {
    gmm.SetupBlocks(count, 0);
    for (long i = 0; i < count; ++i)
      gmm.instrumentSeries[i] = LaggedData(table[i].series, table[i].lag);
    if (range.smpl != nullptr) {
      gmm.instruments.smplFunc = StdSMPLFunc;
      gmm.instruments.smplData = range.smpl;
    }
    residualData = static_cast<double**>(
        EMemoryManager::AllocTemp(uint64_t(a > 0 ? a : 1), sizeof(double*)));
    for (long e = 0; e < a; ++e) {
      residualData[e] = LaggedData(residuals[e], 0);
      if (residualData[e] == nullptr) error(msg::kSeriesDoesNotExist);
    }
    u = a > 0 ? residualData[0] : nullptr;
  }

  // NOSQUARE: the sum of z z' u over the sample.
  void ResidualWeightedProducts() {
    result = TempDoubles(count * (count + 1) / 2);
    std::memset(result, 0, sizeof(double) * size_t(count * (count + 1) / 2));
    double* z = gmm.zValues;
    for (int64_t t = range.start; t <= range.end; ++t) {
      if (!ExtractEntry(gmm.instruments, long(t), z)) continue;
      const double ut = u[t];
      for (long i = 0, k = 0; i < count; ++i)
        for (long j = 0; j <= i; ++j, ++k) result[k] += z[i] * z[j] * ut;
      ++observations;
    }
  }

  // Centring by MEAN, CENTER or ZUMEAN.
  void Centring(bool centre) {
    if (auto* mea = OptionObject<MATRIX>(kMcovOptMea); mea != nullptr)
      means = static_cast<double*>(mea->Write(size, 1));
    else if (centre || OptionGiven(kMcovOptOpg))
      means = TempDoubles(size);
    gmm.zuMean = means;
    if (OptionGiven(kMcovOptZum)) {
      auto* zum = OptionObject<MATRIX>(kMcovOptZum);
      if (zum == nullptr) error(msg::kArrayUnusable);
      if (zum->data == nullptr) error(msg::kArrayNotDimensioned, zum->name);
      if (!((zum->rows == size && zum->columns <= 1) || (zum->rows == 1 && zum->columns == size)))
        error(msg::kWrongDimensions, int(size), 1, int(zum->rows), int(zum->columns));
      gmm.zuCentre = static_cast<double*>(zum->data);
    }
  }

  // The covariogram of z u (of z times each residual series with several), by the lag
  // window or by cluster.
  void Covariogram() {
    MCOVINFO mcov;
    const double lagValue = NonNegativeOption(kMcovOptLag, 0, "LAGS");
    const double dampValue = OptionReal(kMcovOptDam, 0);
    const double* userWeights = nullptr;
    long userCount = 0;
    if (OptionGiven(kMcovOptLwf)) userWeights = VectorData(kMcovOptLwf, &userCount);
    mcov.Setup(OptionGiven(kMcovOptLag) ? &lagValue : nullptr, int(OptionInteger(kMcovOptLwi)),
               userWeights, userCount, OptionGiven(kMcovOptDam) ? &dampValue : nullptr, clusters,
               range, PanelPeriods());
    symmetric = mcov.symmetric == TRUE;
    // The system kernels weigh lags symmetrically: an asymmetric window would be ignored.
    if (!symmetric && a >= 2)
      error(msg::kCannotBeTogether, "an asymmetric LWF", "several residual series");
    gmm.mcov = &mcov;
    SYSREGINFO sys;
    if (a >= 2) {
      sys.nEquations = a;
      sys.nCoefficients = 0;
      sys.SetupBlocks();
      for (long e = 0; e < a; ++e) sys.residualSeries[e] = residualData[e];
      sys.residualExtract = LinearExtractorOver(range);
      sys.residualExtract.count = a;
      sys.residualExtract.data = sys.residualSeries;
      gmm.nMoments = size;
      sys.GMMSetupBlocks(&gmm);
    }
    const bool centre = OptionInteger(kMcovOptCen) == 1;
    Centring(centre);
    const CMOMSTYLE style = centre ? kCMomCentre : 0;
    result = TempDoubles(symmetric ? size * (size + 1) / 2 : size * size);
    if (clusters != nullptr)
      observations = a >= 2 ? SysMCovGroup(result, &sys, &gmm, style, range)
                            : MCovGroup(result, u, &gmm, style, range);
    else
      observations = a >= 2 ? SysMCovZudep(result, &sys, &gmm, style, range)
                            : MCovZudep(result, u, &gmm, style, range);
    gmm.mcov = nullptr;  // mcov ends with this step
  }

  void WriteFullMatrix() {
    auto* rma = OptionObject<MATRIX>(kMcovOptRma);
    if (rma == nullptr) return;
    auto* out = static_cast<double*>(rma->Write(size, size));
    const long n = square ? size : count;  // NOSQUARE fills the first block only
    for (long i = 0; i < size * size; ++i) out[i] = 0;
    for (long i = 0; i < n; ++i)
      for (long j = 0; j < n; ++j)
        out[i + j * size] = symmetric ? result[i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i]
                                      : result[i * size + j];
  }

  void OuterProductTest() {
    if (square && symmetric && OptionGiven(kMcovOptOpg)) {
      // Observations^2 m' S^-1 m through the inverted Cholesky factor.
      double* work = TempDoubles(size * (size + 1) / 2);
      std::memcpy(work, result, sizeof(double) * size_t(size * (size + 1) / 2));
      symalg(work, size, SYMALG_INVERTEDFACTOR, nullptr, nullptr);
      double sum = 0;
      for (long i = 0; i < size; ++i) {
        double y = 0;
        for (long j = 0; j <= i; ++j) y += work[i * (i + 1) / 2 + j] * means[j];
        sum += y * y;
      }
      if (auto* opg = OptionObject<double>(kMcovOptOpg); opg != nullptr)
        *opg = double(observations) * double(observations) * sum;
    } else if (OptionGiven(kMcovOptOpg)) {
      if (auto* opg = OptionObject<double>(kMcovOptOpg); opg != nullptr) *opg = missing;
    }
  }

  void Keep() {
    const bool centred = square && (OptionInteger(kMcovOptCen) == 1 || OptionGiven(kMcovOptZum));
    // NOSQUARE holds the first block only; the kept matrix is Count wide then.
    const long keptSize = square ? size : count;
    if (!symmetric) {
      // A full non-symmetric matrix has no packed form: the kept one is unusable.
      KeepResult(table, count, nullptr, 0, range, false);
    } else if (auto* mat = OptionObject<MATRIX>(kMcovOptMat); mat != nullptr) {
      auto* out = static_cast<double*>(mat->Write(keptSize, keptSize));
      std::memcpy(out, result, sizeof(double) * size_t(keptSize * (keptSize + 1) / 2));
      CMomentRelease();
      SetResultMatrixCopy("%CMOM", keptSize, keptSize, result, keptSize * (keptSize + 1) / 2);
      SetResultNumber("%NCMOM", double(keptSize));
    } else {
      KeepResult(table, count, result, keptSize, range, centred);
    }
  }

  void Print() {
    if (OptionInteger(kMcovOptPri) == 1 && symmetric) {
      TempScope scope;
      // The block of the first residual series: the leading Count rows of the packed matrix.
      REGLABEL* labels = RegressorLabels(table, count, nullptr);
      RegressionOutputVCV("Matrix Covariogram", labels, result, count, nullptr, FALSE);
    }
  }
};

}  // namespace

void McovInstruction() {
  McovRun run;
  run.ReadSettings();
  run.Sample();
  run.Extraction();
  if (!run.square) {
    run.ResidualWeightedProducts();
  } else {
    run.Covariogram();
  }
  run.WriteFullMatrix();
  run.OuterProductTest();
  run.Keep();
  run.Print();
  SetResultNumber("%NOBS", double(run.observations));
}

}  // namespace zota
