// The forecast engine shared by the forecast family of instructions: a model's equations
// as plain records, the analysis of its linear structure (which equation reads which
// other's variable at which lag, where the simultaneous block begins, that block's
// inverse), the shocks and their covariance factor, the period-by-period solution and the
// copy of results. Every array lives in the calling thread's temporary pool. The engine
// holds no interpreter state: series, equations and models are opaque handles here, the
// instruction's set-up binds their values as entry-indexed views, and formulas evaluate
// through a callback the handler installs.
#pragma once

#include <cstdint>
#include <vector>

#include "base/types.h"

namespace zota {

class SERIES;
class EQUATION;
class MODEL;
class SPREADREPORT;

// An array of doubles for entries first..last: element t is the value at entry t. Either
// owned storage from the temporary pool or a view of a series' data; never a pointer
// moved by -first.
struct EntryArray {
  double* values = nullptr;
  int64_t first = 0;
  int64_t last = -1;

  // Zeroed storage from the temporary pool (an empty span still gets one element).
  static EntryArray Allocate(int64_t first, int64_t last);
  bool Has() const { return values != nullptr; }
  bool Covers(int64_t t) const { return values != nullptr && t >= first && t <= last; }
  double& operator[](int64_t t) { return values[t - first]; }
  double operator[](int64_t t) const { return values[t - first]; }
  // The value at t, or missing outside the span: series storage ends where it ends.
  double At(int64_t t) const { return Covers(t) ? values[t - first] : missing; }
  void Zero(int64_t from, int64_t to);
};

// Where a term's value at entry t is read: source entry t - lag; null source = skipped.
struct TermPointer {
  const EntryArray* source = nullptr;
  int64_t lag = 0;
};

struct FORECASTTERM {
  SERIES* series;
  int64_t lag;
};

// What a term stands on, as the set-up classified it.
enum : int16_t { kTermSeries = 0, kTermConstant = 1, kTermMovingAverage = 2 };

// The solution modes (LINEARMODEL).
enum LINEARMODEL : int {
  kModelDynamic = 0,
  kModelStatic = 1,
  kModelResponses = 2,
  kModelFromEntryOne = 3,  // ERRORS: range from entry 1; the analysis treats it as 0
  kModelHistory = 4,
};

// Bit flags of PrepareResults and of the report layout.
enum : int { kPrepClear = 1, kPrepPairs = 2 };
enum : int { kPrintDates = 2, kPrintActuals = 4, kPrintStochastic = 8 };

constexpr int kForecastLabelBytes = 17;

struct COMMONEQUATIONWORK {
  double variance = 0;
  SERIES* dependent = nullptr;
  SERIES* target = nullptr;
  EntryArray depValues;  // view of the dependent variable's data
  EntryArray shocks;     // additive shocks; for moving-average terms also the residual history
  EntryArray solution;
  EntryArray output;
  EntryArray output2;
  EntryArray saved;
  int kind = 0;  // 0 linear equation, 1 general formula, 2 linear formula
  int64_t* formulaCode = nullptr;
  EQUATION* equation = nullptr;
  const char* name = "";  // the equation's or formula's name, for messages
  SERIES* residuals = nullptr;
  FORECASTTERM* terms = nullptr;
  TermPointer* termData = nullptr;
  int64_t* termEquation = nullptr;
  double* coefficients = nullptr;
  int64_t termCount = 0;
  int64_t maxLagUsed = 0;
  int64_t maxMALag = 0;
  int64_t vcvIndex = 0;
  LOGICAL isIdentity = FALSE;
  char label[kForecastLabelBytes] = {};
  char varLabel[kForecastLabelBytes] = {};
  LOGICAL naWarned = FALSE;
  // Bound by the set-up: per term, what it stands on and a view of its series' data; the
  // equation's residuals as a view (moving-average history).
  int16_t* termKind = nullptr;
  EntryArray* termValues = nullptr;
  EntryArray residualValues;
};

// Formula models: the handler's evaluator of equation i's formula at entry t (missing for
// no value) and the date text of an entry for messages.
struct FORMULAHOOKS {
  double (*evaluate)(void* context, int64_t equation, int64_t t) = nullptr;
  void (*entryText)(int64_t t, char* out, size_t size) = nullptr;
  void* context = nullptr;
};

struct FORECASTRANGE {
  int64_t first = 0;
  int64_t last = -1;
};

struct FORECAST {
  COMMONEQUATIONWORK* work = nullptr;
  int64_t count = 0;
  int64_t firstSimultaneous = 0;
  int64_t simultaneousCount = 0;
  int64_t stochasticCount = 0;
  int64_t identityCount = 0;
  int64_t shockColumns = 0;
  int64_t steps = 0;
  int64_t skip = 0;
  int64_t start = 0;
  FORECASTRANGE range;
  const FORECASTRANGE* defaultRange = nullptr;
  double* blockInverse = nullptr;
  double* blockRhs = nullptr;
  void** resultSeries = nullptr;
  double damping = 0;
  double cvcrit = 1e-6;
  int64_t iterations = 0;
  LOGICAL damped = FALSE;
  EntryArray ones;
  int modelKind = -1;
  LOGICAL isStatic = FALSE;
  SPREADREPORT* report = nullptr;
  MODEL* model = nullptr;
  double* factor = nullptr;
  int64_t factorRank = -1;  // of a factor made from a covariance or variances; -1: given
  LOGICAL trace = FALSE;
  std::vector<long> accumulate;
  // Set by a formula-model Solve for the handler's reserved variables.
  double convergenceMeasure = missing;
  LOGICAL converged = FALSE;
  LOGICAL measured = FALSE;  // Solve ran the iterative method
  FORMULAHOOKS hooks;

  // Linear structure and lag buffers (linear_analysis.cpp).
  void LinearAnalyze(int mode);
  void LinearBlocks(int mode);
  void LinearPointers(int mode);

  // Shocks and factors (shocks.cpp).
  void PrepareShocks();  // 1304, then a zeroed shocks array for each stochastic equation
  // A factor given as a rectangular column-major rows x columns matrix.
  void VCVFactor(const double* cv, int64_t cvRows, int64_t cvColumns, const char* cvName,
                 const double* factorMatrix, int64_t rows, int64_t columns,
                 const char* factorName);
  // sigma: a symmetric matrix's packed lower triangle by rows. An indefinite one is
  // refused; one of lower rank is warned of with its rank.
  void FactorSigma(const double* sigma, int64_t rows, int64_t columns, const char* name);
  // Refuses (for the instruction named) a factor made from a zero covariance: every
  // response, decomposition and standard error would be zero.
  void RequireShocks(const char* what) const;
  void SetupAccumulator(const int64_t* list, int64_t n);
  // shocks[first] of each stochastic equation i = factor[i, column].
  void ApplyShockColumn(int64_t column);

  // Solution and results (solve.cpp).
  void Solve();
  void Cumulate();
  void CopyResults();
};

}  // namespace zota
