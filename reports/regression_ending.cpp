// The regression report's shared ending. The order of the rows is the order users read
// every regression's output in; only the ending's rows and the record's flags vary it.
#include "reports/regression_ending.h"

#include "numerics/optimisers/front_end.h"
#include "numerics/optimisers/optimiser_record.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

void Heading(REGOUT& out, REGRESSIONINFO* r, const RegressionEnding& e) {
  out.Header(r, e.print, e.title, e.model, e.method);
  out.InsertMultiLine(e.note);
  if (e.optimiser != nullptr) {
    char closing[kFinalMessageSize];
    // One call serves both uses of the message: a line in the report, and a print of its own when
    // the report is not shown and the fit did not converge.
    const bool message = e.optimiser->FinalMessage(closing, sizeof closing);
    if (message && e.optimiserMessage) out.InsertMultiLine(closing);
    if (message && e.sayUnconverged && !e.print && e.optimiser->status != kStatusConverged)
      e.optimiser->Print(closing);
  }
  if (e.covarianceNote) out.ShowCovCalc(r);
  if (e.dependentLine != nullptr) {
    out.InsertMultiLine(e.dependentLine);
  } else if (e.statistics & kStatsDepvar) {
    out.ShowDepvar(r, TRUE);
  }
}

void ModelRows(REGOUT& out, const REGRESSIONINFO& r, const ReportStat* stats, long count) {
  for (long i = 0; i < count && !r.Quiet; ++i) {
    const ReportStat& s = stats[i];
    // The cast drops any fraction, so a value of 40 with code -1 appears as the count 40.
    if (s.code < 0) {
      out.InsertStat(s.label, int64_t(s.value));
    } else {
      out.InsertStat(s.label, s.value, s.code);
    }
  }
}

// At most one form is shown and the first match wins: the record's own counts, then the
// observation statistics, then the dates. The recount bits matter only to the second.
void SampleRows(REGOUT& out, REGRESSIONINFO* r, const RANGEINFO& range, long bits) {
  if (bits & kStatsOwnObservations) {
    out.ObservationRows(r, range);
  } else if (bits & kStatsObservations) {
    out.ObsStatistics(r, range, (bits & (kStatsRecount | kStatsRecountToo)) ? TRUE : FALSE);
  } else if ((bits & kStatsDates) && !r->Quiet) {
    out.InsertDates(range);
  }
}

void StatisticsBlock(REGOUT& out, REGRESSIONINFO* r, const RegressionEnding& e) {
  const RANGEINFO& range = e.range != nullptr ? *e.range : r->Range;
  const double* dependent = e.dependent != nullptr ? e.dependent : r->DependentData;
  const long bits = e.statistics;
  // Capped at statCount so the two ModelRows calls split the array without overrunning it. With 3
  // rows and leadingStats 1, row 0 goes before the sums and rows 1 and 2 after the log likelihood;
  // with leadingStats 5 all 3 go first.
  const long leading = e.leadingStats < e.statCount ? e.leadingStats : e.statCount;
  ModelRows(out, *r, e.stats, leading);
  if (bits & kStatsSums)
    out.ComputeSums(r, e.residuals, dependent, e.sumsRange != nullptr ? *e.sumsRange : range);
  SampleRows(out, r, range, bits);
  if (bits & kStatsFunctionValue) {
    // Set even for a quiet record, which loses only the printed row.
    SetResultNumber("%FUNCVAL", r->FuncVal);
    if (!r->Quiet) out.InsertStat("Function Value", r->FuncVal, 3);
  }
  if (bits & kStatsFit) out.FitStatistics(r);
  if (bits & kStatsLogL) out.LogLStatistic(r);
  ModelRows(out, *r, e.stats + leading, e.statCount - leading);
  if (bits & kStatsJ) out.JStatistic(r);
  if ((bits & kStatsDurbinWatson) && e.residuals != nullptr) out.DWStatistic(r, e.residuals, range);
  // Zero is a real request here, a Q with no parameters removed; only a negative qRemoved leaves
  // the row out.
  if (e.qRemoved >= 0) out.QStatistic(r, e.residuals, range, e.qRemoved);
}

void Tables(REGOUT& out, REGRESSIONINFO& r, const RegressionEnding& e) {
  // The model's own tables replace the standard one entirely, so tableRows and fixedRows have no
  // effect with them.
  if (e.tables) {
    e.tables(out, r);
    return;
  }
  REGTABLEOUTPUT table;
  table.FromRecord(r);
  if (e.tableRows >= 0) table.rows = e.tableRows;
  table.fixedRows = e.fixedRows;
  out.TableInsert(&table);
}

}  // namespace

void ShowRegression(REGRESSIONINFO* r, const RegressionEnding& e) {
  REGOUT out;
  Heading(out, r, e);
  StatisticsBlock(out, r, e);
  // Runs before Tables because FromRecord copies the record there: what this callback changes
  // reaches the coefficient table, but not the statistics block already inserted.
  if (e.rows) e.rows(out, *r);
  Tables(out, *r, e);
  out.Show();
}

void FinishRegression(REGRESSIONINFO* r, const RegressionEnding& e) {
  RegressionFinishUp(r, e.printCovariance, e.results);
  if (e.optimiser != nullptr) NonlinFinishUp(e.optimiser, e.binding);
}

void EndRegression(REGRESSIONINFO* r, const RegressionEnding& e) {
  ShowRegression(r, e);
  FinishRegression(r, e);
}

void ShowSystemEquation(REGOUT& out, REGRESSIONINFO* r, const double* residuals,
                        const double* dependent, const RANGEINFO& range) {
  out.report->currentRow++;
  out.ShowDepvar(r, TRUE);
  // The residuals stand in for the missing dependent: the count and the residuals' sums
  // are the same, and the dependent's moments are cleared after.
  out.ComputeSums(r, residuals, dependent != nullptr ? dependent : residuals, range);
  // Has to come after ComputeSums, which was given the residuals as the dependent, and before
  // FitStatistics, so that their moments are not taken for those of a dependent variable.
  if (dependent == nullptr) r->SumWeights = r->SumDependent = r->SumSqDependent = 0;
  out.FitStatistics(r);
  out.DWStatistic(r, residuals, range);
}

void ShowSystemEquation(REGOUT& out, REGRESSIONINFO* r, const double* residuals,
                        const double* dependent, const RANGEINFO& range, REGTABLEOUTPUT& table) {
  ShowSystemEquation(out, r, residuals, dependent, range);
  // Only these two fields are refreshed, after the statistics are done; the coefficients, labels,
  // row count and covariance must already be in the table. A quiet record makes TableInsert return
  // without adding rows.
  table.ndf = long(r->NDF);
  table.quiet = r->Quiet;
  out.TableInsert(&table);
}

}  // namespace zota
