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

// One row of a statistics block that a model computes itself (a likelihood model's
// pseudo-R^2, its LR test). code is the number's picture as for REGOUT::InsertStat; a
// negative code shows the value as a count.
struct ReportStat {
  const char* label = nullptr;
  double value = 0;
  int code = 0;
};

struct RegressionEnding {
  // The heading: "model - Zezorotion by method", the TITLE option's text as the title.
  LOGICAL print = FALSE;
  const char* title = nullptr;
  const char* model = nullptr;
  const char* method = nullptr;
  const char* note = nullptr;            // a line under the heading (a penalty, a setting)
  NONLININFO* optimiser = nullptr;       // its closing message under the heading, its
  bool optimiserMessage = true;          // convergence variables after the regression's
  bool covarianceNote = false;           // name the covariance calculation (robust, HAC)

  // The statistics block over range (null: the record's range). The sums, the fit and
  // Durbin-Watson need residuals; dependent null takes the record's data.
  const double* residuals = nullptr;
  const double* dependent = nullptr;
  const RANGEINFO* range = nullptr;
  const RANGEINFO* sumsRange = nullptr;  // the sums' own range (null: range)
  LOGICAL recount = FALSE;               // count the observations in range afresh
  bool logL = false;
  bool j = false;
  long qRemoved = -1;                    // >= 0: Ljung-Box Q, that many parameters removed

  // The likelihood form's own rows, after the observations; with ownObservations the
  // record's NObs, NDF and NMiss stand as set (groups rather than entries).
  const ReportStat* stats = nullptr;
  long statCount = 0;
  bool ownObservations = false;

  // The coefficient table: one from the record, of tableRows rows when that is not
  // negative; or the model's own, inserted by tables once the statistics are done.
  long tableRows = -1;
  std::function<void(REGOUT& out, const REGRESSIONINFO& record)> tables;

  // The results: the covariance matrix printed (VCV), which result variables are set.
  LOGICAL printCovariance = FALSE;
  long results = kRegVarBeta | kRegVarFit | kRegVarObs | kRegVarSample | kRegVarStdErrs |
                 kRegVarSave;
};

// The least-squares form's report: dependent variable, sums, observations, fit, log
// likelihood, J, Durbin-Watson, Q and the table, shown. Nothing is saved.
void ShowRegression(REGRESSIONINFO* record, const RegressionEnding& ending);
// ShowRegression, then the result variables, the last regression and the optimiser's.
void EndRegression(REGRESSIONINFO* record, const RegressionEnding& ending);

// The likelihood form: dependent variable, observations, log likelihood (when asked), the
// model's own rows and the table(s), shown; then the results as EndRegression.
void EndLikelihoodRegression(REGRESSIONINFO* record, const RegressionEnding& ending);

// A system's equation in the system's report: a blank row, its dependent variable, sums,
// fit, Durbin-Watson and its table. The record carries the equation's Dependent, NReg and
// SecondCorrection.
void ShowSystemEquation(REGOUT& out, REGRESSIONINFO* record, const double* residuals,
                        const double* dependent, const RANGEINFO& range,
                        REGTABLEOUTPUT& table);

}  // namespace zota
