// SWEEP: every target of a list regressed on one common regressor list, optionally per
// group of a grouping series with the group results averaged. The fit runs into temporary
// arrays; output series and matrices are written only once everything has been checked.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/least_squares/multi_target_sweep.h"
#include "estimators/panel/panel_groupings.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/regression/variant_instructions.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/instrument_list.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/workspace/series_walk.h"
#include "reports/regression_ending.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// Runs the SWEEP instruction: it reads the options and lists, narrows the sample, lets
// MultiTargetSweep estimate into temporary arrays, then copies the results to the user's matrices
// and series and to result variables. The work is held in one SweepRun whose steps share its
// fields: the lists narrow the sample, the sample feeds the data extraction and the groups, and
// the counts fix the sizes of the fitted arrays. The steps therefore have to run in the order
// SweepInstruction gives them. At the end a saved regression is left that stacks the coefficients
// of all targets in one list.
MATRIX* MatrixOption(int slot) {
  // Null means that the option was not given, and Fit and WriteOutputs take it as an output nobody
  // asked for. An option that is given but yields no matrix is an error instead.
  if (!OptionGiven(slot)) return nullptr;
  auto* m = OptionObject<MATRIX>(slot);
  if (m == nullptr) error(msg::kArrayUnusable);
  return m;
}

// "TARGET:REGRESSOR", cut to the label's width.
void CoefficientLabel(const VARLAG& target, const VARLAG& regressor, REGLABEL& out) {
  char a[kRegressorLabelBytes], b[kRegressorLabelBytes];
  RegressorLabel(target, a);
  RegressorLabel(regressor, b);
  // The target gives at most 16 characters, which leaves room for the regressor; snprintf cuts the
  // rest and always ends the text. Labels GDP and M1 give GDP:M1.
  std::snprintf(out, kRegressorLabelBytes, "%.16s:%s", a, b);
}

// One SWEEP: the lists and the sample, the groups, the fit into temporary arrays, then the
// outputs and the saved regression.
struct SweepRun {
  std::vector<VARLAG> targets, regressors;
  // Targets, regressors, series in all (ny + nx) and coefficients in all (nx * ny). With 2 targets
  // and 3 regressors m is 5 and count is 6.
  long ny = 0, nx = 0, m = 0, count = 0;
  MATRIX *coe = nullptr, *cvo = nullptr, *ibe = nullptr, *ser = nullptr;
  RANGE range;
  double* groupOf = nullptr;
  double** data = nullptr;
  MULTISWEEP s;
  // These vectors own the storage that s.groupValue, s.groupFirst and s.groupLast point to, so
  // they must not grow or go away once Groups has run.
  std::vector<double> groupValue;
  std::vector<long> groupFirst, groupLast;
  // Stays 1 without a grouping series, so that Fit and WriteOutputs still handle one block of
  // coefficients.
  long groups = 1;

  void ReadSettings() {
    // The targets, from the last regression, a model, an equation or the first card.
    targets = RegressionVariableList(
        {kSweepOptLas, -1, kSweepOptMod, kSweepOptEqu, kSweepOptEnt, kSweepOptDep});
    regressors = InstrumentsOrCard(OptionInteger(kSweepOptIns) == 1);
    ny = long(targets.size());
    nx = long(regressors.size());
    m = ny + nx;
    count = nx * ny;
    coe = MatrixOption(kSweepOptCoe);
    cvo = MatrixOption(kSweepOptCvo);
    ibe = MatrixOption(kSweepOptIbe);
    ser = MatrixOption(kSweepOptSer);
  }

  void Sample() {
    const ParamEntries entries = ParamRange(1);
    range = RANGE(entries.start, entries.end);
    range.open = (range.start == kEntryNotGiven || range.end == kEntryNotGiven) ? 1 : 0;
    RefineRangeOver(range, targets, false);
    RefineRangeOver(range, regressors, false);
    range.Validate();
    range.SMPLSetFromFRML(OptionObject<int64_t>(kSweepOptSmp));
    RefineRangeOver(range, targets, true);
    if (OptionGiven(kSweepOptGro))
      groupOf = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kSweepOptGro), kSmplDropMissing);
    RefineRangeOver(range, regressors, true);
    if (OptionGiven(kSweepOptSpr))
      range.spread = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kSweepOptSpr),
                                            kSmplDropNonPositive);
    if (OptionGiven(kSweepOptWei))
      range.weights = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kSweepOptWei),
                                             kSmplDropNegative);
    range.Validate();
    // Each target's regression on the nx regressors, as LINREG's.
    RequireRegressionEntries(range, nx);
  }

  // Extraction: targets, then regressors.
  void Setup() {
    data = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(m > 0 ? m : 1), sizeof(double*)));
    for (long i = 0; i < m; ++i) {
      // Targets take positions 0 to ny - 1 and regressors follow. With ny = 2, data[4] is
      // regressor 2. Save relies on this order when it reads data[ny + x].
      const VARLAG& v = i < ny ? targets[size_t(i)] : regressors[size_t(i - ny)];
      if (v.series == nullptr) error(msg::kSeriesDoesNotExist);
      data[i] = LaggedData(v.series, v.lag);
    }
    s.x = LinearExtractorOver(range);
    s.x.count = m;
    s.x.data = data;
    s.ny = ny;
    s.nx = nx;
    // The sweep keeps a pointer to this object's own range, so the SweepRun must stay in place
    // until the fit is done.
    s.range = &range;
    s.simpleAverage = OptionInteger(kSweepOptAve) == 2;
    s.heterogeneous = OptionInteger(kSweepOptVar) == 2;
    s.fitted = OptionInteger(kSweepOptPrj) == 2;
  }

  void Groups() {
    if (groupOf == nullptr) return;
    EMemoryHandle* table = DataGroup(groupOf, range);
    const long n = long(table->count);
    const GROUPRECORD* records = GroupRecords(table);
    for (long g = 0; g < n; ++g) {
      groupValue.push_back(records[g].value);
      groupFirst.push_back(records[g].first);
      groupLast.push_back(records[g].last);
    }
    // The pointers are taken after the loop because push_back may move a vector's storage while it
    // grows.
    s.groupOf = groupOf;
    s.groupValue = groupValue.data();
    s.groupFirst = groupFirst.data();
    s.groupLast = groupLast.data();
    s.nGroups = n;
    groups = s.nGroups;
  }

  // Outputs into temporary arrays: series over the sample, missing where nothing is written.
  void Fit() {
    if (ser != nullptr) {
      s.series = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(ny > 0 ? ny : 1), sizeof(double*)));
      for (long i = 0; i < ny; ++i) {
        // Indexed by entry number from 0, not from the start of the sample, hence end + 1 values.
        // Entries the sweep does not fill stay missing, which WriteOutputs uses to skip them.
        s.series[i] = TempDoubles(long(range.end + 1));
        for (int64_t t = 0; t <= range.end; ++t) s.series[i][t] = missing;
      }
    }
    if (ibe != nullptr) {
      s.groupCoefficients = static_cast<double**>(
          EMemoryManager::AllocTemp(uint64_t(groups > 0 ? groups : 1), sizeof(double*)));
      for (long g = 0; g < groups; ++g) s.groupCoefficients[g] = TempDoubles(count);
    }
    s.coefficients = TempDoubles(count);
    s.sigma = TempDoubles(PackedSize(ny));
    s.covariance = TempDoubles(PackedSize(count));
    MultiTargetSweep(&s);
    // Stops before WriteOutputs, so a sample without usable entries leaves the user's series and
    // matrices as they were.
    if (s.nObs == 0) error(msg::kNoUsableEntries);
  }

  // Everything that can refuse has run.
  void WriteOutputs() {
    if (ser != nullptr) {
      auto** series = reinterpret_cast<SERIES**>(MatrixSeriesHandles(ser, ny, 1));
      for (long i = 0; i < ny; ++i) {
        SERIES* out = series[i];
        if (out == nullptr || out->elementType != kTypeReal) error(msg::kSeriesDoesNotExist);
        auto* d = reinterpret_cast<double*>(SERIES::WriteCheck(out, range));
        // An entry with no fitted value is passed over, so the output series keeps what it held
        // there.
        for (int64_t t = range.start; t <= range.end; ++t)
          if (!IsMissing(s.series[i][t])) d[t] = s.series[i][t];
      }
    }
    if (ibe != nullptr) {
      auto** elements = reinterpret_cast<MATRIX**>(MatrixSeriesHandles(ibe, groups, 1));
      for (long g = 0; g < groups; ++g) {
        if (elements[g] == nullptr) error(msg::kArrayUnusable);
        // The block is copied as it stands: coefficient x of target i lies at i * nx + x, which is
        // row x of column i in an nx by ny matrix stored by columns.
        auto* b = static_cast<double*>(elements[g]->Write(nx, ny));
        std::memcpy(b, s.groupCoefficients[g], sizeof(double) * size_t(count));
      }
    }
    if (groupOf != nullptr) SetResultNumber("%NGROUP", double(groups));
    SetResultMatrixCopy("%SIGMA", ny, ny, s.sigma, PackedSize(ny));
    if (cvo != nullptr) {
      auto* c = static_cast<double*>(cvo->Write(ny, ny));
      std::memcpy(c, s.sigma, sizeof(double) * size_t(PackedSize(ny)));
    }
    if (coe != nullptr) {
      auto* c = static_cast<double*>(coe->Write(nx, ny));
      std::memcpy(c, s.coefficients, sizeof(double) * size_t(count));
    }
  }

  // The saved regression: coefficient c = target i, regressor x at c = i nx + x.
  void Save() {
    REGRESSIONINFO r;
    r.NReg = count;
    r.SetupBlocks(0);
    for (long i = 0; i < ny; ++i) {
      for (long x = 0; x < nx; ++x) {
        // With nx = 3, regressor 2 of target 1 goes to c = 5. The regressors repeat for each
        // target, so the label is what tells the copies apart.
        const long c = i * nx + x;
        r.Table[c] = regressors[size_t(x)];
        r.DataPointers[c] = data[ny + x];
        CoefficientLabel(targets[size_t(i)], regressors[size_t(x)], r.Labels[c]);
      }
    }
    if (count > 0) {
      std::memcpy(r.Coefficients, s.coefficients, sizeof(double) * size_t(count));
      std::memcpy(r.CrossProducts, s.covariance, sizeof(double) * size_t(PackedSize(count)));
    }
    r.KindFlags = kRegHasArrays;
    r.StatisticType = 2;
    r.HaveCovariance = 1;
    r.Range = range;
    r.NObs = s.nObs;
    r.NMiss = 0;
    r.NFree = s.nFree;
    r.LogL = s.logL;
    RegressionEnding saved;  // no report: the last regression and its variables
    saved.results = kRegVarBeta | kRegVarObs | kRegVarSave;
    FinishRegression(&r, saved);
    // Set after FinishRegression because the saved record counts nx * ny coefficients in NReg,
    // while %NREG is to hold the regressors of a single target.
    SetResultNumber("%NREGSYSTEM", double(s.coefficientTotal));
    SetResultNumber("%NREG", double(nx));
    SetResultNumber("%NVAR", double(ny));
    SetResultNumber("%LOGL", s.logL);
    SetResultNumber("%NOBS", double(s.nObs));
  }
};

}  // namespace

// Groups must come before Fit, which sizes the group coefficients by the number of groups, and
// Save comes last because it copies the fitted arrays and the data pointers.
void SweepInstruction() {
  SweepRun run;
  run.ReadSettings();
  run.Sample();
  run.Setup();
  run.Groups();
  run.Fit();
  run.WriteOutputs();
  run.Save();
}

}  // namespace zota
