// CORRELATE: autocorrelations (Yule-Walker or Burg), partial and inverse ones, Bartlett
// standard errors and Q statistics of one series. CROSS: cross correlations of two series
// over a range of lags. Output series hold the first reported lag at entry 1.
#include "instructions/statistics/correlate_instruction.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/fmt.h"
#include "base/messages.h"
#include "instructions/statistics/correlation_report.h"
#include "instructions/statistics/statistics_support.h"
#include "instructions/transforms/transform_support.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/series.h"
#include "numerics/statistics/moments.h"
#include "numerics/timeseries/autocorr.h"
#include "reports/result_variables.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

constexpr int64_t kMethodYule = 1;
// Compared with the organise option in ByColumns; any other value given there lays the report out
// by rows.
constexpr int64_t kOrganiseByColumns = 2;

// The default number of lags for n entries.
long DefaultLags(int64_t n) { return n < 65 ? long(n / 4) : long(2 * std::sqrt(double(n))); }

// Where values by lag 0.. go: the option's series, else the parameter's, else scratch.
double* LagOutput(SERIES* option, SERIES* parameter, long count) {
  SERIES* s = option != nullptr ? option : parameter;
  // The pointer is moved on by one so that index 0, the first lag, lands on entry 1 of the series.
  // Callers can then index from 0 whether they got a series or scratch space.
  if (double* d = OutputFromOne(s, count)) return d + 1;
  double* work = ScratchValues(count);
  std::fill(work, work + count, 0.0);
  return work;
}

// Turns the "not given" marker into a null pointer, so that callers need only one test for an
// absent series.
SERIES* GivenSeries(SERIES* s) { return s == SeriesNotGiven() ? nullptr : s; }

void SetQResults(double q, double signif) {
  SetReserved("%QSTAT", q);
  SetReserved("%CDSTAT", q);
  SetReserved("%QSIGNIF", signif);
  SetReserved("%SIGNIF", signif);
}

// An explicit organise option decides. Without one, naming a window is enough to choose columns.
bool ByColumns(int orgSlot, int windowSlot) {
  return OptionGiven(orgSlot) ? OptionInteger(orgSlot) == kOrganiseByColumns
                              : OptionText(windowSlot) != nullptr;
}

}  // namespace

// Values are computed into the output arrays first, with lag 0 at index 0 throughout; the standard
// errors, the report and the Q rows are then all derived from acf. The order matters: the standard
// errors and the Q rows divide by acf[0], so it must be final before either is worked out.
void CorrelateInstruction() {
  SERIES* series = ParamSeries(1);
  if (series == nullptr) ArgumentMissing("CORRELATE", "series");
  RANGE range = ReadingRange(series, 2, nullptr);
  const int64_t n = range.Count();
  const int64_t number = OptionInteger(kCorrelateOptNum);
  // A requested number is capped at n - 1, the longest lag that still pairs two entries: 150 lags
  // asked of 100 entries become 99. Zero or a negative number selects the default.
  const long lags = number > 0 ? long(std::min<int64_t>(number, n - 1)) : DefaultLags(n);
  // One more than the lags, for lag 0. Every output array here has this length.
  const long count = lags + 1;
  const bool covariances = OptionInteger(kCorrelateOptCov) != 0;

  double* acf = LagOutput(GivenSeries(OptionObject<SERIES>(kCorrelateOptRes)), GivenSeries(ParamSeries(4)), count);
  // Unlike acf, these outputs have no scratch fallback. A null pointer means the statistic was not
  // asked for, and later steps test for it before reporting.
  auto optional = [&](int slot) {
    SERIES* s = GivenSeries(OptionObject<SERIES>(slot));
    return s != nullptr ? OutputFromOne(s, count) + 1 : nullptr;
  };
  double* pacf = optional(kCorrelateOptPar);
  double* iacf = optional(kCorrelateOptInv);
  double* stderrs = optional(kCorrelateOptStd);

  double* x = PrepareReading(series, range);
  long used = 0;
  const LOGICAL centre = OptionInteger(kCorrelateOptCen) != 0 ? TRUE : FALSE;
  const double status =
      OptionInteger(kCorrelateOptMet) == kMethodYule
          ? YuleCorrelations(x, range, lags, centre, acf, pacf, iacf, covariances, &used)
          : BurgCorrelations(x, range, lags, centre, acf, pacf, iacf, covariances, &used);
  if (status == 0) error(msg::kNoVariation);
  // Lag 0 of a correlation is 1 by definition; under covariances acf[0] keeps the variance, which
  // later steps divide by.
  if (!covariances) acf[0] = 1;
  SetReserved("%NOBS", double(used));

  // Bartlett's formula is about correlations: under COVARIANCES they come from the stored
  // covariances divided by the variance.
  if (stderrs != nullptr) {
    stderrs[0] = 0;
    double sum = 0;
    for (long k = 1; k <= lags; ++k) {
      // The sum holds the squared correlations of the lags before k only, since r is added after
      // use. With 100 entries used and a lag 1 correlation of 0.5, lag 1 gets sqrt(1 / 100) = 0.1
      // and lag 2 gets sqrt(1.5 / 100), about 0.122.
      stderrs[k] = std::sqrt((1 + 2 * sum) / double(used));
      const double r = acf[k] / acf[0];
      sum += r * r;
    }
  }

  const char* window = OptionText(kCorrelateOptWin);
  const char* given = OptionText(kCorrelateOptTit);
  char title[SPREADREPORT::kTitleBytes];
  if (given != nullptr) {
    fmtStringN(title, sizeof title, "%s", given);
  } else {
    fmtStringN(title, sizeof title, "Correlations of Series %s", SeriesNameOf(series));
  }
  SPREADREPORT* report = CorrelationReportStart(title, range);
  const bool byColumns = ByColumns(kCorrelateOptOrg, kCorrelateOptWin);
  const char* word = covariances ? "Autocovariances" : "Autocorrelations";
  // Lag 0 is reported only for covariances, where it is the variance; as a correlation it would be
  // a constant 1. The arrays passed below are advanced by the same amount to stay in step with
  // their lags.
  const long first = covariances ? 0 : 1;
  const long row = report->BoundRows() + 1;
  char partial[64], inverse[64];
  fmtStringN(partial, sizeof partial, "Partial %s", word);
  fmtStringN(inverse, sizeof inverse, "Inverse %s", word);
  long column = 1;
  ReportCorrelations(report, acf + first, first, lags, row, column, byColumns, "ACF", word);
  if (pacf != nullptr)
    ReportCorrelations(report, pacf + first, first, lags, row, ++column, byColumns, "PACF", partial);
  if (iacf != nullptr)
    ReportCorrelations(report, iacf + first, first, lags, row, ++column, byColumns, "IACF", inverse);
  // Standard errors appear in the report only in the column layout; in the row layout they still
  // reach their output series.
  if (stderrs != nullptr && byColumns)
    ReportCorrelations(report, stderrs + first, first, lags, row, ++column, byColumns, "StdErrs", nullptr);
  // Taken before the Q block adds rows, so that it still marks the end of the lag values.
  const long lastValueRow = report->BoundRows() - 1;

  long qFirst = -1;
  if (OptionInteger(kCorrelateOptQst) != 0) {
    // A scaled copy gives the Q statistic correlations even under covariances, while acf stays as
    // computed for the output series and the closing report call.
    std::vector<double> r(acf, acf + count);
    const double scale = r[0];
    for (double& v : r) v /= scale;
    const int64_t span = OptionInteger(kCorrelateOptSpa);
    const long step = span > 0 ? long(span) : lags;
    const long dfc = long(OptionInteger(kCorrelateOptDfc));
    qFirst = CorrelationQBlockStart(report, "Lags");
    long qRow = qFirst, ndf = 0;
    double q = missing, signif = missing;
    bool any = false;
    // Each row tests lags 1 to m, not just the latest group. With 20 lags and a span of 8 the rows
    // are for 8 and 16, and lags 17 to 20 enter no row. Without a span a single row covers all
    // lags. The test on step keeps the loop from running forever when lags is 0.
    for (long m = step; step > 0 && m <= lags; m += step) {
      q = QStatistic(r.data(), 1, m, used, dfc, &signif);
      report->ReplaceCell(SPRDCELL::Integer(qRow, 0, m, kModRight));
      report->ReplaceCell(SPRDCELL::Real(qRow, 1, q, kModRight));
      // The significance cell is left out unless degrees of freedom remain after the dfc
      // correction.
      if (m - dfc > 0) report->ReplaceCell(SPRDCELL::Real(qRow, 2, signif, kModRight));
      ++qRow;
      ndf = m - dfc;
      any = true;
    }
    // The result variables describe the last, widest row. If no row was made they are left alone,
    // while %NDFQ is set to 0.
    if (any) SetQResults(q, signif);
    SetReserved("%NDFQ", double(ndf));
  }
  CorrelationReportFinish(report, acf, count, OptionText(kCorrelateOptPic), lastValueRow, qFirst,
                          OptionInteger(kCorrelateOptPri) != 0, window);
}

namespace {

// The two series' deviations by position over the range; a missing value, and an entry the
// sample leaves out, count as 0. Sets %NOBS to the entries the sample keeps.
struct CrossDeviations {
  // Both vectors are indexed from 0 at range.start. The range length n bounds the cross products
  // and scales covariances; kept goes to the Q statistic.
  std::vector<double> d1, d2;
  int64_t n = 0, kept = 0;
};

CrossDeviations CrossDeviationsOf(double* x1, double* x2, RANGE& range) {
  double m1[2] = {0, 0}, m2[2] = {0, 0};
  if (computeMoments(x1, range, 1, FALSE, m1) == 0 || computeMoments(x2, range, 1, FALSE, m2) == 0)
    error(msg::kNoUsableEntries);
  const bool centre = OptionInteger(kCrossOptCen) != 0;
  CrossDeviations d;
  d.n = range.Count();
  d.d1.resize(size_t(d.n));
  d.d2.resize(size_t(d.n));
  for (int64_t t = range.start; t <= range.end; ++t) {
    const size_t i = size_t(t - range.start);
    const bool in = range.InSample(t);
    // An entry in the sample is counted even when one of its values is missing; the missing value
    // only contributes a zero deviation.
    d.kept += in;
    // Without centring the raw value is kept, so the products are taken about zero instead of the
    // mean.
    d.d1[i] = in && !IsMissing(x1[t]) ? x1[t] - (centre ? m1[1] : 0) : 0;
    d.d2[i] = in && !IsMissing(x2[t]) ? x2[t] - (centre ? m2[1] : 0) : 0;
  }
  SetReserved("%NOBS", double(d.kept));
  return d;
}

// The cross products at lags lo..hi into values, scaled to covariances or correlations.
// Lag k pairs series1 at t with series2 at t - k.
void CrossValues(const CrossDeviations& d, bool covariances, long lo, long hi, double* values) {
  double scale;
  if (covariances) {
    // The divisor is the full range length at every lag, not the number of overlapping pairs.
    scale = 1.0 / double(d.n);
  } else {
    double s1 = 0, s2 = 0;
    for (int64_t i = 0; i < d.n; ++i)
      s1 += d.d1[size_t(i)] * d.d1[size_t(i)], s2 += d.d2[size_t(i)] * d.d2[size_t(i)];
    // A series with no deviation from its centre makes the product zero, and the scale below would
    // divide by it.
    if (d.n < 1 || s1 * s2 == 0) error(msg::kNoVariation);
    scale = 1 / std::sqrt(s1 * s2);
  }
  for (long k = lo; k <= hi; ++k) {
    double sum = 0;
    // Lags as long as the range or longer have no overlapping entries and come out as 0.
    if (std::labs(k) < d.n) {
      // Only one offset is nonzero, which keeps both indexes in bounds. Lag 2 gives a = 2, b = 0
      // and pairs d1[t + 2] with d2[t]; lag -1 gives a = 0, b = 1 and pairs d1[t] with d2[t + 1].
      const int64_t a = std::max(k, 0L), b = std::max(-k, 0L);
      for (int64_t t = 0; t < d.n - std::labs(k); ++t) sum += d.d1[size_t(t + a)] * d.d2[size_t(t + b)];
    }
    values[k - lo] = scale * sum;
  }
}

void CrossTitle(char (&title)[SPREADREPORT::kTitleBytes], SERIES* first, SERIES* second,
                bool covariances) {
  const char* given = OptionText(kCrossOptTit);
  if (given != nullptr) {
    fmtStringN(title, sizeof title, "%s", given);
    return;
  }
  char name1[64];
  // The first name is copied out before SeriesNameOf is called again, so the title does not rely
  // on the first result outlasting the second call.
  fmtStringN(name1, sizeof name1, "%s", SeriesNameOf(first));
  fmtStringN(title, sizeof title, "Cross %s of Series %s and %s",
             covariances ? "Covariances" : "Correlations", name1, SeriesNameOf(second));
}

// The Q rows over widening lag ranges (each range split at lag 0 as well); the first row of
// the block, or -1 without QSTATS.
long CrossQBlock(SPREADREPORT* report, double* values, long lo, long hi, int64_t kept) {
  if (OptionInteger(kCrossOptQst) == 0) return -1;
  // The farther of the two ends from lag 0, and at least 1, so the default step is positive and
  // the loop below advances.
  const long reach = std::max(1L, std::max(hi, -lo));
  const int64_t span = OptionInteger(kCrossOptSpa);
  const long step = span > 0 ? long(span) : reach;
  const long dfc = long(OptionInteger(kCrossOptDfc));
  const long qFirst = CorrelationQBlockStart(report, "Lag Range");
  long qRow = qFirst, ndf = 0;
  double q = missing, signif = missing;
  bool any = false;
  // Shifts the base so that byLag[k] is the value at lag k, although values[0] holds lag lo.
  double* byLag = values - lo;
  auto qRowFor = [&](long k1, long k2) {
    q = QStatistic(byLag, k1, k2, long(kept), dfc, &signif);
    report->ReplaceCellF(qRow, {0, 0}, kModRight, "%ld to %ld", k1, k2);
    report->ReplaceCell(SPRDCELL::Real(qRow, 1, q, kModRight));
    report->ReplaceCell(SPRDCELL::Real(qRow, 2, signif, kModRight));
    ++qRow;
    ndf = (k2 - k1 + 1) - dfc;
    any = true;
  };
  for (long r = step; r <= reach; r += step) {
    // The range widens by step on both sides but is clipped to the computed lags. For lags -8 to
    // 12 with a span of 4, r = 4 gives rows 1 to 4, -4 to -1 and -4 to 4, while r = 12 ends with
    // -8 to 12.
    const long f = std::max(lo, -r), v = std::min(hi, r);
    if (f <= 0 && v > 0) qRowFor(1, v);
    if (v >= 0 && f < 0) qRowFor(f, -1);
    // The unsplit range comes last in each round, so the result variables set after the loop
    // describe it and not one of its halves.
    qRowFor(f, v);
  }
  if (any) SetQResults(q, signif);
  SetReserved("%NDFQ", double(ndf));
  return qFirst;
}

}  // namespace

// Both series are read over one common range, reduced to deviations by position, and only then
// multiplied lag by lag. The default lags depend on the length of that range, so the lag limits
// are settled after it.
void CrossInstruction() {
  SERIES* first = ParamSeries(1);
  SERIES* second = ParamSeries(2);
  if (first == nullptr || second == nullptr) ArgumentMissing("CROSS", "series");
  const ParamEntries entries = ParamRange(3);
  RANGE range(entries.start, entries.end);
  range.open = 1;
  range.RefineFromSeriesLag(first, 0);
  range.RefineFromSeriesLag(second, 0);
  // The sample is applied only once both ends are known and in order; otherwise the range goes to
  // Validate as it stands.
  if (!range.IsEmpty() && range.start != kEntryNotGiven && range.end != kEntryNotGiven &&
      range.end >= range.start)
    range.SMPLSetFromFRML(nullptr);
  range.Validate();
  double* x1 = PrepareReading(first, range);
  double* x2 = PrepareReading(second, range);
  const CrossDeviations d = CrossDeviationsOf(x1, x2, range);

  const bool covariances = OptionInteger(kCrossOptCov) != 0;
  const long w = DefaultLags(d.n);
  // A parameter wins over the option, and the option over the default, for each end separately.
  // With 100 entries and nothing given the lags run from -20 to 20.
  const long from = ParamGiven(5) ? long(ParamInteger(5, 0))
                    : OptionGiven(kCrossOptFro) ? long(OptionInteger(kCrossOptFro)) : -w;
  const long to = ParamGiven(6) ? long(ParamInteger(6, 0))
                  : OptionGiven(kCrossOptTo) ? long(OptionInteger(kCrossOptTo)) : w;
  // The ends may be given in either order. The value of lag lo goes to index 0, which is entry 1
  // of an output series, so lag k is at entry k - lo + 1.
  const long lo = std::min(from, to), hi = std::max(from, to);
  const long count = hi - lo + 1;
  double* values = LagOutput(GivenSeries(OptionObject<SERIES>(kCrossOptRes)), GivenSeries(ParamSeries(7)), count);
  CrossValues(d, covariances, lo, hi, values);

  char title[SPREADREPORT::kTitleBytes];
  CrossTitle(title, first, second, covariances);
  SPREADREPORT* report = CorrelationReportStart(title, range);
  const bool byColumns = ByColumns(kCrossOptOrg, kCrossOptWin);
  ReportCorrelations(report, values, lo, hi, report->BoundRows() + 1, 1, byColumns, "Cross ACF", nullptr);
  const long lastValueRow = report->BoundRows() - 1;
  const long qFirst = CrossQBlock(report, values, lo, hi, d.kept);
  CorrelationReportFinish(report, values, count, OptionText(kCrossOptPic), lastValueRow, qFirst,
                          OptionInteger(kCrossOptPri) != 0, OptionText(kCrossOptWin));
}

}  // namespace zota
