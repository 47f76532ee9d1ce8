// The standard regression report that every estimator finishes with: heading, sample,
// statistics block and coefficient table, built row by row below the current row of one
// temporary report, and shown (or not) by the instruction's PRI option.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "reports/regression_info.h"
#include "reports/spread_report.h"

namespace zota {

// Whether regression reports may be shown: the interpreter's OutputRegression switch, read
// through the accessor it installs at start-up; on without one.
int16_t RegressionReportsShown();
void InstallOutputRegression(int16_t (*current)());

// What StandardStats adds (and the regression ending's statistics block).
enum : long {
  kStatsDepvar = 1,
  kStatsObservations = 2,
  kStatsSums = 4,
  kStatsFit = 8,
  kStatsDurbinWatson = 16,
  kStatsRecount = 32,
  kStatsJ = 64,
  kStatsFunctionValue = 128,
  kStatsLogL = 256,
  kStatsRecountToo = 512,
  kStatsOwnObservations = 1024,  // the record's NObs, NDF and NMiss as they stand
  kStatsDates = 2048,            // the sample's dates alone
};

// The coefficient table's inputs.
class REGTABLEOUTPUT {
 public:
  virtual ~REGTABLEOUTPUT() = default;
  // Called before each coefficient row; TRUE puts a heading row with the text first.
  virtual LOGICAL InsertLabel(long row, char* text) { return FALSE; }

  const double* coefficients = nullptr;
  const double* basis = nullptr;   // packed covariance basis
  double* stdErrors = nullptr;     // receives the standard errors shown (may be null)
  double scale = 1;                // covariance scale (SEESQ) for statistic type 1
  const long* indexMap = nullptr;  // coefficient -> covariance position, or null
  const REGLABEL* labels = nullptr;
  const SERIES* dependent = nullptr;
  long rows = 0;
  long ndf = 0;
  long fixedRows = 0;  // the last rows form a separate block
  int32_t statisticType = 1;
  int16_t quiet = 0;
  int16_t haveCovariance = 0;

  // Fills the table's inputs from a regression record.
  void FromRecord(const REGRESSIONINFO& record);
};

class REGOUT {
 public:
  REGOUT();
  REGOUT(const REGOUT&) = delete;
  REGOUT& operator=(const REGOUT&) = delete;

  SPREADREPORT* report;  // temporary, at the level current when the REGOUT was made
  int16_t print = 0;

  void Header(REGRESSIONINFO* record, LOGICAL print, const char* title, const char* model,
              const char* method);
  void InsertMultiLine(const char* text);
  void InsertStat(const char* label, double value, int code);
  void InsertStat(const char* label, int64_t value);
  void InsertDates(const RANGEINFO& range);
  void ShowDepvar(REGRESSIONINFO* record, LOGICAL flag);
  void ComputeSums(REGRESSIONINFO* record, const double* residuals, const double* dependent,
                   const RANGEINFO& range);
  void ObsStatistics(REGRESSIONINFO* record, const RANGEINFO& range, LOGICAL recount);
  // The sample's rows alone, from the record's NObs, NDF and NMiss as they stand.
  void ObservationRows(const REGRESSIONINFO* record, const RANGEINFO& range);
  void FitStatistics(REGRESSIONINFO* record);
  void LogLStatistic(REGRESSIONINFO* record);
  void DWStatistic(REGRESSIONINFO* record, const double* residuals, const RANGEINFO& range);
  void QStatistic(REGRESSIONINFO* record, const double* residuals, const RANGEINFO& range,
                  long removed);
  void JStatistic(REGRESSIONINFO* record);
  void HausmanStatistic(REGRESSIONINFO* record, double statistic, long df);
  void StandardStats(REGRESSIONINFO* record, const double* residuals, const double* dependent,
                     long bits);
  void ShowCovCalc(REGRESSIONINFO* record);
  void TableInsert(REGTABLEOUTPUT* table);
  // Widens the label column so every statistic's value lines up under the table's.
  void Finish();
  // Finishes and shows the report when printing is on and the switch allows it.
  void Show();

 private:
  long NextRow() { return report->currentRow++; }
  long longestLabel_ = 0;  // statistics labels span columns 0 and 1
  long numberWidth_ = 0;   // the coefficient numbers in column 0
};

}  // namespace zota
