// PSTATS: sums of squares by individual and by period about the overall mean, the error
// part of the effects asked for (the two-way within sum by the panel filter when the panel
// is not balanced), an analysis-of-variance table, variance components and the test of
// equal variances across blocks.
#include "instructions/statistics/pstats_instruction.h"

#include <cmath>
#include <cstring>

#include "base/cformat.h"
#include "base/dateinfo.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "estimators/panel/panel_filter.h"
#include "estimators/panel/panel_groupings.h"
#include "estimators/panel/panel_statistics.h"
#include "estimators/work_arrays.h"
#include "instructions/transforms/transform_support.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/test_statistics.h"
#include "reports/report_show.h"
#include "reports/result_variables.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

enum : int64_t { kEffIndividual = 1, kEffTime = 2, kEffBoth = 3 };
constexpr int64_t kOrgTime = 2;
// Between sums about the overall mean, not about zero: about zero the total would be the
// sum of squares and the F statistics would carry n times the squared mean.
constexpr int kSquareFlags = kSquaresBetween | kSquaresWithin | kSquaresAboutMean;

struct TestRow {
  double statistic = missing, signif = missing, degrees = 0;
};

struct Table {
  SPREADREPORT* report = nullptr;
  long row = 2;
  CFORMAT sums;
  double sigma2 = 0, errorDf = 0;

  // A row of the table; F and its significance for a test row. The error row's mean square
  // is the error variance; the total's is its own sum over its degrees of freedom.
  enum Kind { kTestRow, kErrorRow, kTotalRow };
  TestRow Add(const char* label, double ss, double df, Kind kind) {
    TestRow r;
    r.degrees = std::trunc(df);
    const bool test = kind == kTestRow;
    if (test) {
      r.statistic = (ss / df) / sigma2;
      r.signif = ftest(r.statistic, df, errorDf);
    }
    const double mean = kind == kErrorRow ? sigma2 : df > 0 ? ss / df : missing;
    if (report != nullptr) {
      report->ReplaceCell(SPRDCELL::Text(row, 0, label, kModLeft));
      report->ReplaceCell(SPRDCELL::Real(row, 1, ss, kModRight));
      report->ReplaceCell(SPRDCELL::Integer(row, 2, int64_t(r.degrees), kModRight));
      if (!IsMissing(mean)) report->ReplaceCell(SPRDCELL::Real(row, 3, mean, kModRight));
      if (test) {
        report->ReplaceCell(SPRDCELL::Real(row, 4, r.statistic, kModRight));
        report->ReplaceCell(SPRDCELL::Real(row, 5, r.signif, kModRight));
      }
    }
    ++row;
    return r;
  }
};

bool Balanced(const RANGE& range, long block) {
  if ((range.start - 1) % block != 0 || (range.end - 1) % block != block - 1) return false;
  for (int64_t e = range.start; range.smpl != nullptr && e <= range.end; ++e)
    if (!range.InSample(e)) return false;
  return true;
}

// One PSTATS: the panel's layout, the sums of squares by effect, the analysis of variance
// table, the variance components and the test of equal variances.
struct PStatsRun {
  SERIES* series = nullptr;
  RANGE range;
  int64_t effects = kEffIndividual;
  bool spread = false;
  PANELINFO info;
  bool grouped = false, byIndividual = true;
  long block = 0;
  double* y = nullptr;
  PANELSTATS ind, tim;
  double errorSS = 0, errorDf = 0, betweenI = 0, betweenT = 0, sigma2 = 0;
  Table table;
  TestRow last;

  void Layout() {
    range = ReadingRange(series, 2, OptionObject<int64_t>(kPstatsOptSmp));
    range.SMPLRefineFromSeriesLag(series, 0);
    effects = OptionInteger(kPstatsOptEff);
    spread = OptionInteger(kPstatsOptSpr) != 0;
    if (OptionGiven(kPstatsOptGro)) {
      // A grouping defines individuals only: no periods to test or to spread over.
      if (effects != kEffIndividual || spread)
        error(msg::kRequires, "PSTATS with TIME or BOTH effects or SPREAD", "BLOCK or panel CALENDAR");
      info.groupSeries =
          SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kPstatsOptGro), kSmplDropMissing);
      range.Validate();
      PanelGroupStructInit(range, &info);
      grouped = true;
      return;
    }
    const int64_t given = OptionGiven(kPstatsOptBlo) ? OptionInteger(kPstatsOptBlo) : 0;
    if (given < 0) ArgumentOutOfRange("BLOCK", double(given), ">0");
    if (given > 0) {
      block = long(given);
      byIndividual = OptionInteger(kPstatsOptOrg) != kOrgTime;
    } else if (BaseDate().panelForm == kPanelIndividuals && BaseDate().block > 0) {
      block = long(BaseDate().block);
    } else {
      error(msg::kRequires, "PSTATS", "BLOCK or GROUP or panel CALENDAR");
    }
    PanelBlockStructInit(&info, block, long((range.end - 1) / block + 1), byIndividual ? TRUE : FALSE);
  }

  // The error and between sums for the effects tested.
  void Squares() {
    y = PanelValuesWithMeans(series, &info, range);
    const long dfc = long(OptionInteger(kPstatsOptDfc));
    PanelComputeSquares(y, kEffectsIndividual, &info, range, kSquareFlags, dfc, &ind);
    if (!grouped) PanelComputeSquares(y, kEffectsTime, &info, range, kSquareFlags, dfc, &tim);
    betweenI = ind.betweenSS;
    betweenT = tim.betweenSS;
    if (effects == kEffIndividual) {
      errorSS = ind.withinSS, errorDf = std::trunc(ind.withinDf);
    } else if (effects == kEffTime) {
      errorSS = tim.withinSS, errorDf = std::trunc(tim.withinDf);
    } else {
      if (Balanced(range, block)) {
        errorSS = ind.withinSS - tim.betweenSS;
      } else {
        // The two-way within sum: the filter with both effects diffuse.
        info.singleSeries = y;
        PanelKFSetup(1, &info, kEffectsBoth, nullptr, kGlsForward);
        PanelKalmanReset(&info, 1, missing, missing);
        PanelKalmanFilter(&info, range);
        errorSS = info.crossProducts[0];
      }
      errorDf = std::trunc(ind.withinDf - tim.betweenDf);
      betweenI = tim.withinSS - errorSS;
      betweenT = ind.withinSS - errorSS;
    }
    sigma2 = errorSS / errorDf;
    if (!(sigma2 > 0)) error(msg::kNoVariation);
    SetReserved("%RSS", errorSS);
    SetReserved("%SSERROR", errorSS);
    SetReserved("%NDF", errorDf);
    SetReserved("%NDFINDIV", effects == kEffTime ? 0 : std::trunc(ind.betweenDf));
    SetReserved("%NDFTIME", effects == kEffIndividual ? 0 : std::trunc(tim.betweenDf));
    if (effects != kEffTime) SetReserved("%SSINDIV", betweenI);
    if (effects != kEffIndividual) SetReserved("%SSTIME", betweenT);
  }

  void StartReport() {
    table.report = SPREADREPORT::Create(kTemporary, FALSE);
    char title[SPREADREPORT::kTitleBytes];
    fmtStringN(title, sizeof title, "Analysis of Variance for Series %s", SeriesNameOf(series));
    table.report->SetTitle(title);
    table.report->ReplaceCell(0, {0, kLastRowCol}, kModSpan | kModLeft, title);
    table.report->ReplaceCell(SPRDCELL::Text(1, 0, "Source", kModLeft));
    const char* headings[] = {"Sum of Squares", "Degrees", "Mean Square", "F-Statistic", "Signif Level"};
    for (long c = 1; c <= 5; ++c) table.report->ReplaceCell(SPRDCELL::Text(1, c, headings[c - 1], kModCentre));
    if (grouped) {
      BestRepList(15, table.sums, 3, ind.totalSS, ind.withinSS, ind.betweenSS);
    } else {
      BestRepList(15, table.sums, 5, ind.totalSS, ind.withinSS, ind.betweenSS, tim.withinSS, tim.betweenSS);
    }
  }

  void FinishReport() {
    SPREADREPORT* r = table.report;
    r->FloatingFormatRectSet(2, kLastRowCol, 1, 1, table.sums);
    r->FloatingFormatRectSet(2, kLastRowCol, 3, 3, table.sums);
    CFORMAT f, s;
    std::strcpy(f.text, "%12.3lf");
    std::strcpy(s.text, "%8.6lf");
    r->FloatingFormatRectSet(2, kLastRowCol, 4, 4, f);
    r->FloatingFormatRectSet(2, kLastRowCol, 5, 5, s);
    for (long c = 0; c <= 5; ++c) r->ColumnAutowidth(c);
    ReportShow(r, nullptr);
  }

  // The rows of the table (computed, and shown when TEST is on); the last test row is the
  // one %SIGNIF reports.
  void AnalysisOfVariance() {
    table.sigma2 = sigma2;
    table.errorDf = errorDf;
    if (OptionInteger(kPstatsOptTes) != 0) StartReport();
    if (effects == kEffIndividual) {
      last = table.Add("INDIV", betweenI, ind.betweenDf, Table::kTestRow);
    } else if (effects == kEffTime) {
      last = table.Add("TIME", betweenT, tim.betweenDf, Table::kTestRow);
    } else {
      table.Add("INDIV", betweenI, ind.betweenDf, Table::kTestRow);
      table.Add("TIME", betweenT, tim.betweenDf, Table::kTestRow);
      last = table.Add("JOINT", ind.totalSS - errorSS, std::trunc(ind.betweenDf + tim.betweenDf),
                       Table::kTestRow);
    }
    table.Add("ERROR", errorSS, errorDf, Table::kErrorRow);
    table.Add("TOTAL", ind.totalSS, std::trunc(ind.totalDf), Table::kTotalRow);
    if (table.report != nullptr) FinishReport();
  }

  void VarianceComponents() {
    SetReserved("%VRANDOM", sigma2);
    if (effects == kEffIndividual) {
      SetReserved("%VINDIV", (ind.totalSS - ind.totalDf * sigma2) * ind.sumCounts /
                                 (ind.sumCounts * ind.sumCounts - ind.sumSquaredCounts));
      SetReserved("%VTIME", 0);
    } else if (effects == kEffTime) {
      SetReserved("%VTIME", (tim.totalSS - tim.totalDf * sigma2) * tim.sumCounts /
                                (tim.sumCounts * tim.sumCounts - tim.sumSquaredCounts));
      SetReserved("%VINDIV", 0);
    } else {
      SetReserved("%VINDIV", tim.withinSS / tim.withinDf - sigma2);
      SetReserved("%VTIME", ind.withinSS / ind.withinDf - sigma2);
    }
  }

  void EqualVariancesTest() {
    double statistic = missing;
    long degrees = 0;
    PanelSpreads(y, byIndividual ? TRUE : FALSE, &info, range, &statistic, &degrees);
    const bool usable = !IsMissing(statistic) && degrees > 0 && statistic >= 0;
    last.statistic = statistic;
    last.degrees = double(degrees);
    last.signif = usable ? chisqr(statistic, double(degrees)) : missing;
    fmtOutput("\nTest of Equal Variances for Series %s\n", SeriesNameOf(series));
    fmtOutput(ChiSqrFormat, long(degrees), statistic, last.signif);
    fmtOutput("\n");
  }
};

}  // namespace

void PStatsInstruction() {
  PStatsRun run;
  run.series = ParamSeries(1);
  if (run.series == nullptr) ArgumentMissing("PSTATS", "series");
  run.Layout();
  run.Squares();
  run.AnalysisOfVariance();
  run.VarianceComponents();
  if (run.spread) run.EqualVariancesTest();
  SetReserved("%SIGNIF", run.last.signif);
  SetReserved("%CDSTAT", run.last.statistic);
  SetReserved("%NDFTEST", run.last.degrees);
  SetReserved("%NGROUP", double(run.info.individualsWithData));
}

}  // namespace zota
