// The state of one X11 seasonal adjustment: the settings the instruction fills, the geometry
// of the run, every work series (indexed by entry), the table formats and the trading-day,
// holiday and outlier regression. One object is filled by the caller and passed to every
// routine of the engine; the engine reads and writes nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/cformat.h"
#include "base/dateinfo.h"
#include "base/types.h"

namespace zota {

class UNIT;

// Decomposition modes.
enum X11MODE : int32_t {
  kX11Multiplicative = 1,
  kX11Additive = 2,
  kX11PseudoAdditive = 3,
  kX11LogAdditive = 4,
};

// Print levels.
enum : int32_t { kX11PrintNone = 1, kX11PrintShort, kX11PrintStandard, kX11PrintLong, kX11PrintFull };

// What a run leaves for its report, in the order the passes produced it: a lettered table
// (its values from first to last), a test's statistics, or the regression's coefficients
// and standard errors (a pair per label; the outliers from `marker` on).
enum X11PRINTEDKIND : int { kX11Table, kX11StableTest, kX11KruskalWallis, kX11MovingTest, kX11Coefficients };
struct X11PRINTED {
  X11PRINTEDKIND kind = kX11Table;
  int pass = 0, table = 0;
  long first = 0, last = 0, marker = 0;
  std::vector<double> values;
  std::vector<std::string> labels;
};

// Kinds of component arithmetic (they differ only in the pseudo-additive mode).
enum X11XTYPE : int {
  kX11Kind0 = 0,
  kX11Kind1 = 1,
  kX11Adjusted = 2,
  kX11PreliminaryAdjusted = 3,
  kX11SIRatio = 4,
  kX11Irregular = 5,
  kX11Kind6 = 6,
  kX11FactorFromDifference = 7,
  kX11PriorAdjust = 8,
  kX11Copy = 9,
};

// Per period of the year: mean absolute change of the irregular and of the seasonal, ratio.
struct X11PERIODSTATS {
  double irregular = 0;
  double seasonal = 0;
  double ratio = 0;
};

// A regressor of the trading-day and holiday regression: a column, or an additive outlier.
struct X11REGRESSOR {
  int32_t kind = 0;  // 0 column of `columns`, 1 additive outlier at `date`
  long date = 0;
};

constexpr int kX11LabelSize = 17;  // 16 characters and the terminator
constexpr long kX11MaxOutliers = 50;

struct X11TDINFO {
  LOGICAL compute = 0;
  LOGICAL apply = 0;
  LOGICAL prior = 0;
  LOGICAL significant = 0;
  double sigmaLimit = 1.5;
  double* fitted = nullptr;     // extended range
  int16_t* monthType = nullptr;  // extended range
};

struct X11HOLIDAYINFO {
  long thanksgiving = 0;
  long laborDay = 0;
  long easter = 0;
};

// The extreme-value limits a run takes when its instruction names none.
constexpr double kX11DefaultLowerSigma = 1.5;
constexpr double kX11DefaultUpperSigma = 2.5;

struct X11INFO {
  // Settings.
  int32_t mode = kX11Multiplicative;
  int32_t seasonalFilter = 0;
  int32_t printLevel = kX11PrintNone;
  double upperSigma = kX11DefaultUpperSigma;
  double lowerSigma = kX11DefaultLowerSigma;
  LOGICAL graduate = 1;
  int32_t periodFilter[13] = {};

  // Geometry of the run.
  long dataStart = 0, dataEnd = -1;
  long spanStart = 0, spanEnd = -1;
  long baseYear = 100;
  long basePeriod = 1;
  int16_t periodsPerYear = 12;
  LOGICAL nonPositive = 0;
  long hendersonLength = 0;
  X11PERIODSTATS periodStats[12] = {};
  LOGICAL sevenTermEnds = 0;

  // Work series, addressed by entry (the 1-based ones by year number).
  double* data = nullptr;
  double* priorFactors = nullptr;
  double* priorAdjusted = nullptr;
  double* yearValues = nullptr;
  double* yearSmooth = nullptr;
  double* yearWork = nullptr;
  double* factorCentre = nullptr;
  double* scratch = nullptr;
  double* regressionFactors = nullptr;
  double* working = nullptr;
  double* adjusted = nullptr;
  double* trendCycle = nullptr;
  double* siRatios = nullptr;
  double* irregular = nullptr;
  double* seasonal = nullptr;
  double* finalSI = nullptr;
  double* weights = nullptr;
  double* combined = nullptr;
  double* sigmas = nullptr;

  // Formats and regression state.
  double icRatio = 0;
  CFORMAT valueFormat;
  CFORMAT totalFormat;
  int32_t regressionMode = 3;
  double criticalValue = missing;
  long baseRegressors = 0;
  long regressorCount = 0;  // base regressors plus the outliers found so far
  double** columns = nullptr;
  double* crossProducts = nullptr;
  double* xy = nullptr;
  double* beta = nullptr;
  double* row = nullptr;
  double* residuals = nullptr;
  double* days = nullptr;
  double* dependent = nullptr;
  X11REGRESSOR* regressors = nullptr;
  char (*labels)[kX11LabelSize] = nullptr;
  int16_t* included = nullptr;

  X11TDINFO td;
  X11HOLIDAYINFO holiday;
  DATEINFO baseDate;  // the calendar of the run
  UNIT* output = nullptr;  // receives the report's tables; null: the current unit
  std::vector<X11PRINTED> printed;  // what the report shows, in order

  // Storage behind the pointers, owned by the run.
  std::vector<double> store;
  std::vector<double*> columnStore;
  std::vector<X11REGRESSOR> regressorStore;
  std::vector<char> labelStore;
  std::vector<int16_t> shortStore;
  std::vector<double> regressionStore;
  std::vector<int16_t> includedStore;
  std::vector<double> weightTable;  // Henderson rows

  // Period of the year (1..n) and calendar year of an entry.
  int Period(long entry) const;
  long Year(long entry) const;
  // First entry of the calendar year that holds the entry.
  long YearStart(long entry) const { return entry - (Period(entry) - 1); }
  // Last entry of the extended range.
  long ExtendedEnd() const;
  // 1 in the multiplicative and pseudo-additive modes, 0 otherwise.
  double Neutral() const;
  bool IsAdditiveLike() const { return mode == kX11Additive || mode == kX11LogAdditive; }
};

}  // namespace zota
