// The regression report's shared ending, in its two forms. The order of the rows is the
// order users read every regression's output in; only the record's flags vary it.
#include "reports/regression_ending.h"

#include "numerics/optimisers/optimiser_record.h"

namespace zota {

namespace {

void Heading(REGOUT& out, REGRESSIONINFO* r, const RegressionEnding& e) {
  out.Header(r, e.print, e.title, e.model, e.method);
  out.InsertMultiLine(e.note);
  if (e.optimiser != nullptr && e.optimiserMessage) {
    char closing[kFinalMessageSize];
    if (e.optimiser->FinalMessage(closing, sizeof closing)) out.InsertMultiLine(closing);
  }
  if (e.covarianceNote) out.ShowCovCalc(r);
  out.ShowDepvar(r, TRUE);
}

void Tables(REGOUT& out, const REGRESSIONINFO& r, const RegressionEnding& e) {
  if (e.tables) {
    e.tables(out, r);
    return;
  }
  REGTABLEOUTPUT table;
  table.FromRecord(r);
  if (e.tableRows >= 0) table.rows = e.tableRows;
  out.TableInsert(&table);
}

void Results(REGRESSIONINFO* r, const RegressionEnding& e) {
  RegressionFinishUp(r, e.printCovariance, e.results);
  if (e.optimiser != nullptr) NonlinFinishUp(e.optimiser, nullptr);
}

}  // namespace

void ShowRegression(REGRESSIONINFO* r, const RegressionEnding& e) {
  const RANGEINFO& range = e.range != nullptr ? *e.range : r->Range;
  const double* dependent = e.dependent != nullptr ? e.dependent : r->DependentData;
  REGOUT out;
  Heading(out, r, e);
  out.ComputeSums(r, e.residuals, dependent, e.sumsRange != nullptr ? *e.sumsRange : range);
  out.ObsStatistics(r, range, e.recount);
  out.FitStatistics(r);
  if (e.logL) out.LogLStatistic(r);
  if (e.j) out.JStatistic(r);
  out.DWStatistic(r, e.residuals, range);
  if (e.qRemoved >= 0) out.QStatistic(r, e.residuals, range, e.qRemoved);
  Tables(out, *r, e);
  out.Show();
}

void EndRegression(REGRESSIONINFO* r, const RegressionEnding& e) {
  ShowRegression(r, e);
  Results(r, e);
}

void EndLikelihoodRegression(REGRESSIONINFO* r, const RegressionEnding& e) {
  const RANGEINFO& range = e.range != nullptr ? *e.range : r->Range;
  REGOUT out;
  Heading(out, r, e);
  if (e.ownObservations) {
    out.ObservationRows(r, range);
  } else {
    out.ObsStatistics(r, range, e.recount);
  }
  if (e.logL) out.LogLStatistic(r);
  for (long i = 0; i < e.statCount && !r->Quiet; ++i) {
    const ReportStat& s = e.stats[i];
    if (s.code < 0) {
      out.InsertStat(s.label, int64_t(s.value));
    } else {
      out.InsertStat(s.label, s.value, s.code);
    }
  }
  Tables(out, *r, e);
  out.Show();
  Results(r, e);
}

void ShowSystemEquation(REGOUT& out, REGRESSIONINFO* r, const double* residuals,
                        const double* dependent, const RANGEINFO& range, REGTABLEOUTPUT& table) {
  out.report->currentRow++;
  out.ShowDepvar(r, TRUE);
  out.ComputeSums(r, residuals, dependent, range);
  out.FitStatistics(r);
  out.DWStatistic(r, residuals, range);
  table.ndf = long(r->NDF);
  table.quiet = r->Quiet;
  out.TableInsert(&table);
}

}  // namespace zota
