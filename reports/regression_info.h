// The record every regression instruction fills to describe the regression it has just
// run, and the saved copy of the last one that tests, restrictions and forecasts read. The
// report and the result variables are built from it, so it sits beside them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/rangeinfo.h"
#include "base/types.h"
#include "estimators/covariance/moment_covariance.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

class SERIES;

// One regressor: a series and its lag.
struct VARLAG {
  SERIES* series;
  int64_t lag;
};

constexpr int kRegressorLabelBytes = 33;
using REGLABEL = char[kRegressorLabelBytes];

// What a regression supports (KindFlags). Each bit has one meaning for every reader:
//   kRegHasRange               a usable sample range (tests, restrictions, default ranges)
//   kRegHasArrays              the saved copy holds the per-coefficient arrays
//   kRegIndexModel             an index (probit-type) model that can be projected
//   kRegLinearForm             a regressor table and dependent series (equation functions)
//   kRegLeastSquares           re-estimable by least squares from its regressor list
//   kRegResidualsRecomputable  residuals follow from table, coefficients and range
//   kRegRestrictable           linear tests and restrictions on the coefficients allowed
enum : int32_t {
  kRegHasRange = 1,
  kRegHasArrays = 2,
  kRegIndexModel = 4,
  kRegLinearForm = 8,
  kRegLeastSquares = 16,
  kRegResidualsRecomputable = 32,
  kRegRestrictable = 64,
  kRegAllLinear = 127,  // what linear least squares supports
};

struct REGRESSIONINFO {
  int32_t KindFlags = 0;
  REGLABEL* Labels = nullptr;
  double* CrossProducts = nullptr;  // packed lower triangle by rows
  double* Coefficients = nullptr;
  double** DataPointers = nullptr;
  VARLAG* Table = nullptr;
  double* TStats = nullptr;
  double* StdErrors = nullptr;
  double* Residuals = nullptr;  // entry-addressed
  long* SavedSample = nullptr;
  EXTRACTFUNC Extractor;
  double* RowBuffer = nullptr;
  double* RightHandSide = nullptr;
  double* DependentData = nullptr;  // entry-addressed
  RANGEINFO Range{-32766, -32766};
  double SEESQ = 0;
  double RSS = 0;
  double SIGMASQ = 0;
  double SumDependent = 0;
  double SumSqDependent = 0;
  double SumResiduals = 0;
  double LogJacobian = 0;
  double SumWeights = 0;
  double UZWZU = 0;
  double JStat = 0;
  double JDegrees = 0;
  double JSignif = 0;
  int32_t JForm = 0;
  double FuncVal = 0;
  double LogL = missing;
  SERIES* Dependent = nullptr;
  int64_t Entries = 0;
  int64_t NReg = 0;
  int64_t Extra = 0;
  int64_t NFree = 0;
  int64_t Rank = 0;
  int64_t NObs = 0;
  int64_t NMiss = 0;
  int64_t NDF = 0;
  int64_t DFCorrection = 0;
  int64_t SecondCorrection = 0;
  int32_t StatisticType = 1;  // 1: covariance SEESQ x CrossProducts, t and F; 2: as is
  int32_t VarianceTreatment = 0;
  int16_t LeastSquares = 0;
  int16_t HaveCovariance = 0;
  int16_t Quiet = 0;
  int16_t CovarianceNote = 0;
  // The regression F leaves one estimated column out as the constant; a fit whose
  // transformation removed the constant (fixed effects) clears it.
  int16_t FHasConstant = 1;
  // A fit with no constant at all (first differences): the F is taken over the uncentred
  // sum of squares of the dependent variable, as for any regression through the origin.
  int16_t FUncentred = 0;
  MCOVINFO Covariance[2];
  VARLAG* ExpandedTable = nullptr;
  double* ExpandedCoefficients = nullptr;
  int64_t ExpandedCount = 0;
  void** ParameterPointers = nullptr;

  // The last regression, and whether there is one: the current SAVEDREGRESSION's.
  static REGRESSIONINFO& Saved();
  static int16_t& HaveSaved();

  // Temporary arrays for NReg regressors and extra further coefficients (not initialised);
  // clears LeastSquares, CovarianceNote and FUncentred, sets FHasConstant, and clears the expanded form.
  void SetupBlocks(int64_t extra);
  // Permanent arrays for NReg + Extra entries, and permanent residuals over Range.
  void PermBlocks();
  // Makes this record the last regression: the record is copied, and its per-coefficient
  // arrays too when KindFlags has kRegHasArrays. Pointers into the saving instruction's
  // temporary storage are not kept.
  void Save();
  // Fills this record from the last regression, with temporary arrays for NReg entries and
  // the sample mask rebuilt from the saved list.
  void Reload();
  // Records a table and coefficients as the expanded form of the last regression.
  static void SaveExpanded(int64_t count, const VARLAG* table, const double* coefficients);
  // A permanent copy of the last regression (with residuals over its range when residuals
  // is not null), registered under a new handle; 0 when there is no last regression.
  static int64_t PermSave(const double* residuals);
  // The copy a handle names, or null for a handle that is unknown or was released.
  static REGRESSIONINFO* PermCopy(int64_t handle);
  // Makes the copy the last regression again.
  static void PermReload(REGRESSIONINFO* copy);
  // Forgets the last regression and frees its arrays (RELEASE and the reset).
  static void ForgetSaved();
  // The same after the permanent storage was released whole: nothing is freed again.
  static void ForgetOnReset();
  // The check word of a handle: %REGSAVE stores it beside the handle, %REGLOAD compares.
  static int64_t HandleCheck(int64_t handle);
};

// A copy %REGSAVE keeps, named by handle (its index plus one); the check word makes a forged
// or stale vector fail instead of naming whatever occupies the slot now.
struct KEPTREGRESSION {
  REGRESSIONINFO* copy;
  int64_t check;
};

// The last regression, whether there is one, the permanent blocks its arrays live in and
// the copies %REGSAVE keeps. The interpreter owns the record a program uses and installs
// its accessor at start-up; until then, and in programs without an interpreter, a record of
// this floor's own serves.
struct SAVEDREGRESSION {
  REGRESSIONINFO record;
  int16_t have = 0;
  // Permanent blocks of the saved copy: Labels, CrossProducts, Coefficients, DataPointers,
  // Table, TStats, StdErrors, and a slot that stays null.
  void* memory[8] = {};
  // The least capacity, in entries, of the saved copy's blocks (ALLOCATE's REG).
  int64_t sizeBase = 0;
  std::vector<KEPTREGRESSION> kept;
  uint64_t keptSerial = 0x5bd1e995;
};
void InstallSavedRegression(SAVEDREGRESSION& (*current)());

// ALLOCATE's REG: the saved copy's blocks are made at least this large from the next save
// that needs new ones, so a program that grows its regressions does not reallocate each time.
void SetRegressionSizeBase(int64_t entries);

}  // namespace zota
