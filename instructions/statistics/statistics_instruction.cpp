// STATISTICS: the count, moments and their tests, and a table of fractiles of one series,
// into reserved variables and a report.
#include "instructions/statistics/statistics_instruction.h"

#include <algorithm>

#include "base/fmt.h"
#include "base/messages.h"
#include "instructions/statistics/statistics_support.h"
#include "instructions/transforms/transform_support.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/series.h"
#include "numerics/statistics/descriptive.h"
#include "numerics/statistics/moments.h"
#include "reports/report_show.h"
#include "reports/result_variables.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

// Computes the figures for one series, stores them in reserved variables and, when a report is
// wanted, lays the same figures out in paired columns. StatisticsInstruction settles the range
// through DescribedRange, then takes the count, the moments and the fractiles in that order,
// storing variables as it goes. The desiredFracs table drives the fractile request, the variable
// names and the report labels, so its row order matters in all three. The report comes last and
// reads values already computed, under the same moments and fractiles flags that guarded their
// computation.
struct FractileRow {
  double fraction;
  const char* label;
  const char* variable;
};

// Pairs of rows share a report row: minimum beside maximum and so on; the median is last.
constexpr FractileRow desiredFracs[] = {
    {0.0, "Minimum", "%MINIMUM"},  {1.0, "Maximum", "%MAXIMUM"},  {0.01, "01-%ile", "%FRACT01"},
    {0.99, "99-%ile", "%FRACT99"}, {0.05, "05-%ile", "%FRACT05"}, {0.95, "95-%ile", "%FRACT95"},
    {0.10, "10-%ile", "%FRACT10"}, {0.90, "90-%ile", "%FRACT90"}, {0.25, "25-%ile", "%FRACT25"},
    {0.75, "75-%ile", "%FRACT75"}, {0.5, "Median ", "%FRACT50"},
};
constexpr long kFractileRows = long(sizeof desiredFracs / sizeof desiredFracs[0]);

// The label takes the given column and the value the next one, so pairs placed at columns 0 and 3
// leave column 2 as a gap.
void PutPair(SPREADREPORT* report, long row, long column, const char* label, double value) {
  report->ReplaceCell(SPRDCELL::Text(row, column, label, kModLeft));
  report->ReplaceCell(SPRDCELL::Real(row, column + 1, value, kModRight));
}

}  // namespace

void StatisticsInstruction() {
  SERIES* series = ParamSeries(1);
  if (series == nullptr) error(msg::kStatisticsNeedsSeries);
  RANGE range = DescribedRange(
      series, 2, OptionObject<int64_t>(kStatisticsOptSmp),
      OptionGiven(kStatisticsOptWei) ? OptionObject<int64_t>(kStatisticsOptWei) : nullptr,
      OptionGiven(kStatisticsOptShu) ? OptionObject<SERIES>(kStatisticsOptShu) : nullptr);
  // Read after DescribedRange, because that call makes the series readable over the range.
  auto* x = reinterpret_cast<double*>(series->Data());
  const bool moments = OptionInteger(kStatisticsOptMom) != 0;
  const bool fractiles = OptionInteger(kStatisticsOptFra) != 0;
  const bool centred = OptionInteger(kStatisticsOptCen) != 0;

  double m[5] = {0, 0, 0, 0, 0};
  // Order 0 still yields the count, which the reserved variables and the report need even when no
  // moments are asked for.
  const long n = computeMoments(x, range, short(moments ? 4 : 0), centred ? TRUE : FALSE, m);
  const int64_t entries = range.Count();
  SetReserved("%NOBS", double(n));
  // Entries of the range that were not counted: 100 entries with 96 counted give 4.
  SetReserved("%NMISS", double(entries - n));

  MomentTests tests;
  if (moments) {
    double w[3] = {0, 0, 0};
    computeWeightMoments(x, range, 2, w);
    // The effective number of observations under weights: w[1] = 4 and w[2] = 6 give 16 / 6, about
    // 2.67. A zero w[2] gives 0 instead of a division by zero.
    const double neff = w[2] > 0 ? w[1] * w[1] / w[2] : 0;
    tests = DescribeMoments(m, neff, centred);
    SetReserved("%MEAN", tests.mean);
    SetReserved("%VARIANCE", tests.variance);
    SetReserved("%CDSTAT", tests.t);
    SetReserved("%SIGNIF", tests.tSignif);
    if (tests.hasSkewness) SetReserved("%SKEWNESS", tests.skewness);
    if (tests.hasKurtosis) {
      SetReserved("%KURTOSIS", tests.kurtosis);
      SetReserved("%JBSTAT", tests.jarqueBera);
      SetReserved("%JBSIGNIF", tests.jbSignif);
    }
  }

  // Filled only when fractiles is set, and read only under that same flag.
  double fracts[kFractileRows];
  if (fractiles) {
    double fractions[kFractileRows];
    for (long k = 0; k < kFractileRows; ++k) fractions[k] = desiredFracs[k].fraction;
    SampleFractiles(x, range, fractions, kFractileRows, fracts);
    for (long k = 0; k < kFractileRows; ++k) SetReserved(desiredFracs[k].variable, fracts[k]);
    // Relies on the 0.5 row being the last of desiredFracs; %MEDIAN and %FRACT50 then hold the
    // same value.
    SetReserved("%MEDIAN", fracts[kFractileRows - 1]);
  }

  const char* window = OptionText(kStatisticsOptWin);
  // The variables are already set here, so leaving early skips just the report. A window name
  // brings the report up even with printing off.
  if (OptionInteger(kStatisticsOptPri) == 0 && window == nullptr) return;
  const char* title = OptionText(kStatisticsOptTit);
  SPREADREPORT* report = SPREADREPORT::Create(kTemporary, FALSE);
  char heading[SPREADREPORT::kTitleBytes];
  if (window != nullptr || title != nullptr) {
    // The window name wins over the title when both are given. Passing the text through "%s" keeps
    // a percent sign in it from being read as a format.
    fmtStringN(heading, sizeof heading, "%s", window != nullptr ? window : title);
  } else {
    fmtStringN(heading, sizeof heading, "Statistics on Series %s", SeriesNameOf(series));
  }
  report->SetTitle(heading);
  report->ReplaceCell(0, {0, kLastRowCol}, kModSpan | kModLeft, heading);
  // The dates row, if written, takes row 1 and pushes the statistics down to row 2. From here row
  // is the last row used, which is why later lines advance it before writing.
  long row = ReportDatesRow(report, 1, range) ? 2 : 1;
  report->ReplaceCell(SPRDCELL::Text(row, 0, "Observations", kModLeft));
  report->ReplaceCell(SPRDCELL::Integer(row, 1, n, kModRight));
  if (n != entries) {
    report->ReplaceCell(SPRDCELL::Text(row, 3, "Skipped/Missing", kModLeft));
    report->ReplaceCell(SPRDCELL::Integer(row, 4, entries - n, kModRight));
  }
  if (moments) {
    PutPair(report, ++row, 0, "Sample Mean", tests.mean);
    PutPair(report, row, 3, "Variance", tests.variance);
    PutPair(report, ++row, 0, "Standard Error", tests.stdDev);
    PutPair(report, row, 3, "SE of Sample Mean", tests.stdErrMean);
    PutPair(report, ++row, 0, "t-Statistic (Mean=0)", tests.t);
    PutPair(report, row, 3, "Signif Level (Mean=0)", tests.tSignif);
    if (tests.hasSkewness) {
      PutPair(report, ++row, 0, "Skewness", tests.skewness);
      PutPair(report, row, 3, "Signif Level (Sk=0)", tests.skewSignif);
    }
    if (tests.hasKurtosis) {
      PutPair(report, ++row, 0, "Kurtosis (excess)", tests.kurtosis);
      PutPair(report, row, 3, "Signif Level (Ku=0)", tests.kurtSignif);
      PutPair(report, ++row, 0, "Jarque-Bera", tests.jarqueBera);
      PutPair(report, row, 3, "Signif Level (JB=0)", tests.jbSignif);
    }
    if (fractiles) ++row;  // one empty row before the fractiles
  }
  if (fractiles) {
    for (long k = 0; k < kFractileRows; ++k) {
      // Even k opens a new row at column 0 and odd k fills column 3 of the same row. The eleven
      // fractiles thus take six rows, with the median (k = 10) alone on the last.
      if (k % 2 == 0) ++row;
      PutPair(report, row, k % 2 == 0 ? 0 : 3, desiredFracs[k].label, fracts[k]);
    }
  }
  // Row is a zero-based index, so the table has row + 1 rows; the columns run from 0 to 4.
  report->UpdateTableBounds(row + 1, 5);
  for (long c = 0; c <= 4; ++c) report->ColumnAutowidth(c);
  // The fixed widths follow the automatic ones so that they prevail for columns 1 to 4; column 0
  // keeps the width of its longest label.
  report->ColumnsSetWidth(1, 1, 13);
  report->ColumnsSetWidth(4, 4, 13);
  report->ColumnsSetWidth(2, 2, 4);
  report->ColumnsSetWidth(3, 3, 12);
  ReportShow(report, window);
}

}  // namespace zota
