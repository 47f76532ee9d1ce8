// BOXJENK's steps shared by its files: the settings read from the options and cards, and
// the results written after the fit.
#pragma once

#include <cstdint>
#include <vector>

#include "estimators/arima/arima_fit.h"
#include "reports/regression_info.h"

namespace zota {
class EQUATION;
class SERIES;
}  // namespace zota

namespace zota {

class SERIES;

// One input or regressor as its card gave it.
struct BJINPUTCARD {
  SERIES* series = nullptr;  // the constant series reads as 1.0
  std::vector<int64_t> num, den;
  int64_t shift = 0;
  bool transfer = false;  // from an INPUTS card, not the regressor card
  bool isConstant = false;
};

struct BJSETTINGS {
  std::vector<int64_t> ar, sar, ma, sma;
  std::vector<BJINPUTCARD> inputs;
  int64_t d = 0, D = 0, span = 1;
  bool constant = false, demean = false, exactML = false, diffInputs = false;
  bool regArima = false;  // GLS or an outlier search: a regression with ARIMA errors
  int outliers = 1;       // OUT: 1 none, 2 AO, 3 LS, 4 TC, 5 AO and LS, 6 all three
  bool print = true, vcv = false, trace = false;
  int32_t method = kStageGaussNewton;
  int32_t pmethod = 0;  // 0: no preliminary method
  int64_t iters = 100, piters = 0;
  double temperature = 0;
  int64_t subiterations = 30;
  bool cvcGiven = false, criticalGiven = false;
  double cvc = 0, critical = 0;  // CVCRIT and CRITICAL; missing when they have none
  int64_t dfc = 0;
  const char* title = nullptr;
  // The entry range (parameters 2 and 3), the SMPL and SV formulas.
  int64_t start = 0, end = 0;
  int64_t* smpl = nullptr;
  int64_t* knownVariance = nullptr;
  // What is written: the residuals and coefficients (parameters 4 and 5), the model and
  // mean equations (DEFINE, MEAN; null when not given) and the adjustments (ADJUST).
  SERIES* residuals = nullptr;
  SERIES* coefficients = nullptr;
  EQUATION* define = nullptr;
  EQUATION* mean = nullptr;
  SERIES* adjustments = nullptr;
};

// The options and the cards; raises the argument errors.
BJSETTINGS ReadBoxJenkSettings();
// An iteration-type limit named name, clamped to what the record holds; refused below 0.
int64_t BoxJenkLimit(int slot, int64_t fallback, const char* name);
// Labels and starting values in the coefficient layout, INI applied.
void BoxJenkStartAndLabels(const BJSETTINGS& s, REGLABEL* labels, double* start);
// The report, the result variables, the output series and the equations. labels are in
// the report's order (in RegARIMA the regression terms first).
void BoxJenkResults(BJINFO& bj, BJFIT& fit, const BJSETTINGS& s, SERIES* y, REGLABEL* labels,
                    double mean);
// The coefficients in the report's order: in RegARIMA the GLS coefficients, then the ARMA.
long BoxJenkReportCoefficients(const BJINFO& bj, const BJFIT& fit, double* out);

}  // namespace zota
