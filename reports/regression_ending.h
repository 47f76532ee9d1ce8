// The ending every regression shares: the report (heading, statistics block, coefficient
// table), shown when the instruction's PRI option and the global switch allow, then the
// result variables and the last regression. A handler says in a RegressionEnding only where
// its report differs; everything else has the usual value.
#pragma once

#include <functional>

#include "base/rangeinfo.h"
#include "reports/regression_info.h"
#include "reports/regression_report.h"
#include "reports/regression_results.h"

namespace zota {

struct NONLININFO;
struct NLPARMWORKINGINFO;

// One row of a statistics block that a model computes itself (a likelihood model's
// pseudo-R^2, its LR test). code is the number's picture as for REGOUT::InsertStat; a
// negative code shows the value as a count.
struct ReportStat {
  const char* label = nullptr;
  double value = 0;
  int code = 0;
};

// The rows of the statistics block (kStats* of regression_report.h) a least-squares fit
// shows, and a likelihood fit.
inline constexpr long kLeastSquaresRows =
    kStatsDepvar | kStatsSums | kStatsObservations | kStatsFit | kStatsDurbinWatson;
inline constexpr long kLikelihoodRows = kStatsDepvar | kStatsObservations;

struct RegressionEnding {
  // The heading: "model - Zezorotion by method", the TITLE option's text as the title.
  LOGICAL print = FALSE;
  const char* title = nullptr;
  const char* model = nullptr;
  const char* method = nullptr;
  const char* note = nullptr;            // a line under the heading (a penalty, a setting)
  NONLININFO* optimiser = nullptr;       // its closing message under the heading, its
  bool optimiserMessage = true;          // convergence variables after the regression's
  // With the report not shown, a fit that did not converge still says so in the listing.
  bool sayUnconverged = false;
  const NLPARMWORKINGINFO* binding = nullptr;  // %LAGRANGE from its constraints
  bool covarianceNote = false;           // name the covariance calculation (robust, HAC)
  const char* dependentLine = nullptr;   // in place of "Dependent Variable Y" (differenced)

  // The statistics block, in this order: the dependent variable (with the heading), the
  // model's first leadingStats rows, the sums, the observations, the function value, the
  // fit, the log likelihood, the rest of the model's rows, J, Durbin-Watson and Q.
  // kStatsOwnObservations shows the record's NObs, NDF and NMiss as they stand (groups
  // rather than entries), kStatsDates the sample's dates alone.
  long statistics = kLeastSquaresRows;
  long qRemoved = -1;                    // >= 0: Ljung-Box Q, that many parameters removed
  const ReportStat* stats = nullptr;
  long statCount = 0;
  long leadingStats = 0;
  // Over range (null: the record's range); the sums, the fit and Durbin-Watson need
  // residuals; dependent null takes the record's data.
  const double* residuals = nullptr;
  const double* dependent = nullptr;
  const RANGEINFO* range = nullptr;
  const RANGEINFO* sumsRange = nullptr;  // the sums' own range (null: range)
  // What the model adds after the block: rows of its own (variance components, a test),
  // or the record settled before the table reads it.
  std::function<void(REGOUT& out, REGRESSIONINFO& record)> rows;

  // The coefficient table: one from the record, of tableRows rows when that is not
  // negative, its last fixedRows a block of their own; or the model's own tables (a
  // system's equations), inserted by tables once the statistics are done.
  long tableRows = -1;
  long fixedRows = 0;
  std::function<void(REGOUT& out, REGRESSIONINFO& record)> tables;

  // The results: the covariance matrix printed (VCV), which result variables are set.
  LOGICAL printCovariance = FALSE;
  long results = kRegVarBeta | kRegVarFit | kRegVarObs | kRegVarSample | kRegVarStdErrs |
                 kRegVarSave;
};

// The report: heading, statistics block and table(s), shown. Nothing is saved.
void ShowRegression(REGRESSIONINFO* record, const RegressionEnding& ending);
// The result variables, the covariance matrix when asked for, the last regression and the
// optimiser's variables.
void FinishRegression(REGRESSIONINFO* record, const RegressionEnding& ending);
// ShowRegression, then FinishRegression.
void EndRegression(REGRESSIONINFO* record, const RegressionEnding& ending);

// A system's equation in the system's report: a blank row, its dependent variable, sums,
// fit, Durbin-Watson and its table. The record carries the equation's Dependent, NReg and
// SecondCorrection.
void ShowSystemEquation(REGOUT& out, REGRESSIONINFO* record, const double* residuals,
                        const double* dependent, const RANGEINFO& range,
                        REGTABLEOUTPUT& table);
// The same rows without a table, for a system whose coefficients are shared by its
// equations. A null dependent is a formula that is its own residual: its sums are those of a
// zero dependent, and no dependent variable or moments of one are shown.
void ShowSystemEquation(REGOUT& out, REGRESSIONINFO* record, const double* residuals,
                        const double* dependent, const RANGEINFO& range);

}  // namespace zota
