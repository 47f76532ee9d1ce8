// The lettered tables of the X11 passes (one row per calendar year, one column per month or
// quarter) and the tests for seasonality printed with them.
#include <algorithm>
#include <cmath>

#include <vector>

#include "base/fmt.h"
#include "estimators/filters/x11/x11_engine.h"
#include "estimators/filters/x11/x11_print.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/test_statistics.h"
#include "numerics/statistics/rank.h"

namespace zota {

namespace {

enum : int {
  kAboutMean = 0x0001,
  kFactorTable = 0x0002,
  kWeightTable = 0x0004,
  kTotalColumn = 0x0008,
  kAverageColumn = 0x0010,
  kAverageRow = 0x0080,
  kSummary = 0x0200,
};

struct X11TABLEINFO {
  int level;
  const char* title;
  int flags;
};

// The catalogue: for each pass twenty slots, numbered from 1.
const X11TABLEINFO kCatalogue[3][20] = {
    {
        {2, "B1. (Prior Adjusted) Original Series", 0x0289},
        {4, "B2. Preliminary trend cycle, B iteration", 0x0289},
        {5, "B3. Unmodified SI ratios, B iteration", 0x0292},
        {5, "B4. Replacement values for extremes of SI component", 0x0002},
        {5, "B5. Preliminary seasonal factors, B iteration", 0x0292},
        {5, "B6. Preliminary seasonally adjusted series, B iteration", 0x0289},
        {5, "B7. Preliminary trend cycle, B iteration", 0x0289},
        {5, "B8. Unmodified SI ratios, B iteration", 0x0292},
        {5, "B9. Replacement values for extremes of SI component", 0x0002},
        {4, "B10. Seasonal factors, B iteration", 0x0292},
        {5, "B11. Seasonally adjusted data, B iteration", 0x0289},
        {0, nullptr, 0},
        {4, "B13. Irregular component, B iteration", 0x0292},
        {4, "B14. Extreme Irregular Values Excluded From Trading Day Regression", 0x0002},
        {0, nullptr, 0},
        {4, "B16. Trading Day Adjustment Factors Derived From Regression Coefficients", 0x0212},
        {4, "B17. Preliminary weights for irregular component", 0x0014},
        {0, nullptr, 0},
        {5, "B19. Adjusted Original Series", 0x0289},
        {4, "B20. Preliminary extreme value adjustment factors", 0x0212},
    },
    {
        {4, "C1. Modified original data, C iteration", 0x0289},
        {5, "C2. Preliminary trend cycle, C iteration", 0x0289},
        {0, nullptr, 0},
        {5, "C4. Modified SI ratios, C iteration", 0x0292},
        {5, "C5. Preliminary seasonal factors, C iteration", 0x0292},
        {5, "C6. Preliminary seasonally adjusted series, C iteration", 0x0289},
        {4, "C7. Preliminary trend cycle, C iteration", 0x0289},
        {0, nullptr, 0},
        {0, nullptr, 0},
        {4, "C10. Seasonal factors, C iteration", 0x0292},
        {5, "C11. Seasonally adjusted data, C iteration", 0x0289},
        {0, nullptr, 0},
        {4, "C13. Irregular component, C iteration", 0x0292},
        {3, "C14. Extreme Irregular Values Excluded From Trading Day Regression", 0x0002},
        {0, nullptr, 0},
        {2, "C16. Adjustment Factors Derived From Regression Coefficients", 0x0212},
        {2, "C17. Final weights for irregular component", 0x0014},
        {0, nullptr, 0},
        {5, "C19. Adjusted Original Series", 0x0289},
        {4, "C20. Final extreme value adjustment factors", 0x0212},
    },
    {
        {4, "D1. Modified original data, D iteration", 0x0289},
        {5, "D2. Preliminary trend cycle, D iteration", 0x0289},
        {0, nullptr, 0},
        {5, "D4. Modified SI ratios, D iteration", 0x0292},
        {5, "D5. Preliminary seasonal factors, D iteration", 0x0212},
        {5, "D6. Preliminary seasonally adjusted series, D iteration", 0x0289},
        {4, "D7. Preliminary trend cycle, D iteration", 0x0289},
        {2, "D8. Final unmodified SI ratios", 0x0292},
        {2, "D9. Final replacement values for SI ratios", 0x0002},
        {2, "D10. Final seasonal factors", 0x0212},
        {2, "D11. Final seasonally adjusted data", 0x0289},
        {3, "D12. Final trend cycle", 0x0289},
        {3, "D13. Final irregular component", 0x0292},
        {0, nullptr, 0},
        {0, nullptr, 0},
        {4, "D16. Combined adjustment factors", 0x0292},
        {0, nullptr, 0},
        {0, nullptr, 0},
        {0, nullptr, 0},
        {0, nullptr, 0},
    },
};

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kQuarters[4] = {"  Q1  ", "  Q2  ", "  Q3  ", "  Q4  "};

}  // namespace

const char* X11TableTitle(int pass, int table, int* level, int* flags) {
  if (pass < 1 || pass > 3 || table < 1 || table > 20) return nullptr;
  const X11TABLEINFO& info = kCatalogue[pass - 1][table - 1];
  if (level) *level = info.level;
  if (flags) *flags = info.flags;
  return info.title;
}

void X11Write(const X11INFO& x, int pass, int table, const double* series, long first,
              long last) {
  int level = 0, flags = 0;
  const char* title = X11TableTitle(pass, table, &level, &flags);
  if (title == nullptr || x.printLevel < level || last < first) return;
  const long n = x.periodsPerYear;
  const bool monthly = n == 12;
  const bool weight = (flags & kWeightTable) != 0;
  const bool percent = ((flags & kFactorTable) != 0 && x.mode != kX11Additive) || weight;
  const bool exponentiate = x.mode == kX11LogAdditive && !weight;
  const double scale = percent ? 100.0 : 1.0;
  auto value = [&](double v) {
    if (IsMissing(v)) return v;
    return (exponentiate ? std::exp(v) : v) * scale;
  };
  const char* format = percent ? (monthly ? "%8.3lf" : "%11.4lf") : x.valueFormat.c_str();
  const int tab = monthly ? 115 : 53;
  const int blanks = monthly ? 8 : 11;
  auto out = [&](const char* f, auto... a) { X11Print(x, f, a...); };
  char fmtValue[32];
  fmtStringN(fmtValue, sizeof fmtValue, "%s ", format);
  char fmtTail[32];
  fmtStringN(fmtTail, sizeof fmtTail, "%%%dt%s\n", tab, format);

  out("%s\n", title);
  out(" Year");
  for (long p = 0; p < n; ++p) out("    %s  ", monthly ? kMonths[p] : kQuarters[p]);
  if (flags & kAverageColumn) {
    out("     Avge\n");
  } else if (flags & kTotalColumn) {
    out("    Total\n");
  } else {
    out("\n");
  }
  double columnSum[12] = {}, columnCount[12] = {};
  double total = 0, squares = 0, minimum = 0, maximum = 0;
  long count = 0;
  for (long rowStart = x.YearStart(first); rowStart <= last; rowStart += n) {
    out(" %4d  ", int(x.Year(rowStart)));
    double rowSum = 0;
    long rowCount = 0;
    for (long k = 0; k < n && rowStart + k <= last; ++k) {
      const long t = rowStart + k;
      if (t < first) {
        out("%*s ", blanks, "");
        continue;
      }
      const double v = value(series[t]);
      out(fmtValue, v);
      if (IsMissing(v)) continue;
      rowSum += v;
      ++rowCount;
      columnSum[k] += v;
      columnCount[k] += 1;
      total += v;
      squares += v * v;
      minimum = count == 0 ? v : std::min(minimum, v);
      maximum = count == 0 ? v : std::max(maximum, v);
      ++count;
    }
    if (flags & kAverageColumn) {
      out(fmtTail, rowCount > 0 ? rowSum / double(rowCount) : missing);
    } else if (flags & kTotalColumn) {
      out(fmtTail, rowSum);
    } else {
      out("\n");
    }
  }
  if (flags & kAverageRow) {
    out("\n Avge  ");
    for (long p = 0; p < n; ++p) {
      out(fmtValue, columnCount[p] > 0 ? columnSum[p] / columnCount[p] : missing);
    }
    out("\n");
  }
  if (flags & kSummary) {
    const double mean = total / double(count);
    // The neutral value of the printed numbers: a factor of 1 prints as 100.
    const double neutral = percent ? 100.0 : 0.0;
    const double d = (flags & kAboutMean) ? 0.0 : (mean - neutral) * (mean - neutral);
    const double sd = std::sqrt(squares / double(count) - mean * mean + d);
    out("\n     Table Total %Y", x.totalFormat.c_str(), total);
    out("%35tMean%50t%Y", format, mean);
    out("%65tStd. Deviation%80t%Y\n", format, sd);
    out("%35tMinimum%50t%Y", format, minimum);
    out("%65tMaximum%80t%Y\n", format, maximum);
  }
  out("\f");
}

namespace {

const char* const kColumnHeadings =
    "                        Sum of        Degrees of          Mean\n"
    "                       Squares          Freedom          Square\n";

}  // namespace

void X11DoFTest(X11INFO& x, const double* values, long first, long last, int ftestMode) {
  const long n = x.periodsPerYear;
  const long q = ftestMode == 1 ? n / 4 : 0;
  double sums[12] = {}, counts[12] = {};
  double squares = 0;
  for (long t = first + q; t <= last; ++t) {
    const double v = ftestMode == 1 ? values[t] - values[t - q] : values[t];
    if (IsMissing(v)) continue;
    const long j = (t - first) % n;
    sums[j] += v;
    counts[j] += 1;
    squares += v * v;
  }
  double all = 0, big = 0, between = 0;
  for (long j = 0; j < n; ++j) {
    all += sums[j];
    big += counts[j];
    between += sums[j] * sums[j] / counts[j];
  }
  const double c = all * all / big;
  const double ssb = between - c;
  const double ssr = squares - c - ssb;
  const double dfb = double(n - 1), dfr = big - double(n);
  const double f = (ssb / dfb) / (ssr / dfr);
  const double p = ftest(f, dfb, dfr);
  if (x.printLevel <= kX11PrintNone) return;
  X11Print(x, "                             Stable Seasonality Test\n");
  X11Print(x, kColumnHeadings);
  X11Print(x, "Between Periods %16.6lf %15u %18.6lf\n", ssb, unsigned(n - 1), ssb / dfb);
  X11Print(x, "Residual %23.6lf %15u %18.6lf\n", ssr, unsigned(dfr), ssr / dfr);
  X11Print(x, "Total%27.6lf %15u\n", squares - c, unsigned(big - 1));
  X11Print(x, "\nF-Ratio %15.5lf    Significance Level (P) %10.7lf\n\f", f, p);
}

void X11DoKWTest(X11INFO& x, const double* values, long first, long last) {
  const long n = x.periodsPerYear;
  // DataRank works on a mutable array: rank a copy in scratch's place, then overwrite it.
  RANGEINFO range;
  range.start = first;
  range.end = last;
  for (long t = first; t <= last; ++t) x.scratch[t] = values[t];
  long inSample = 0, valid = 0;
  double** order = DataRank(x.scratch, range, TRUE, &inSample, &valid);
  // Ranks: ties share the mean of their positions.
  std::vector<double> ranks(size_t(last - first + 1), missing);
  for (long i = 0; i < valid;) {
    long j = i;
    while (j + 1 < valid && *order[j + 1] == *order[i]) ++j;
    const double rank = double(i + j + 2) / 2;
    for (long k = i; k <= j; ++k) ranks[size_t(order[k] - (x.scratch + first))] = rank;
    i = j + 1;
  }
  for (long t = first; t <= last; ++t) x.scratch[t] = ranks[size_t(t - first)];
  double sums[12] = {}, counts[12] = {};
  for (long t = first; t <= last; ++t) {
    if (IsMissing(x.scratch[t])) continue;
    sums[(t - first) % n] += x.scratch[t];
    counts[(t - first) % n] += 1;
  }
  const double big = double(valid);
  double h = 0;
  for (long j = 0; j < n; ++j) {
    if (counts[j] == 0) continue;
    const double d = sums[j] / counts[j] - (big + 1) / 2;
    h += counts[j] * d * d;
  }
  h *= 12 / (big * (big + 1));
  if (x.printLevel <= kX11PrintNone) return;
  const double p = (IsMissing(h) || h < 0 || n - 1 <= 0) ? missing : chisqr(h, double(n - 1));
  X11Print(x, "\nNonparametric Test for the Presence of Seasonality Assuming Stability\n");
  X11Print(x, "KW Statistic %lf DOF %ld P-level %lf\n", h, long(n - 1), p);
}

void X11DoMSTest(X11INFO& x, const double* values, long first, long last) {
  const long n = x.periodsPerYear;
  long f = first;
  while (f <= last && x.Period(f) != 1) ++f;
  long e = last;
  while (e >= first && x.Period(e) != n) --e;
  const long k = e >= f ? (e - f) / n + 1 : 0;
  const double c = x.IsAdditiveLike() ? 0.0 : 1.0;
  double grand = 0;
  for (long t = f; t <= e; ++t) {
    x.scratch[t] = std::fabs(values[t] - c);
    grand += x.scratch[t];
  }
  grand /= double(k * n);
  double ssPeriods = 0, ssYears = 0, ssTotal = 0;
  for (long p = 0; p < n; ++p) {
    double m = 0;
    for (long y = 0; y < k; ++y) m += x.scratch[f + y * n + p];
    m /= double(k);
    ssPeriods += (m - grand) * (m - grand);
  }
  ssPeriods *= double(k);
  for (long y = 0; y < k; ++y) {
    double m = 0;
    for (long p = 0; p < n; ++p) m += x.scratch[f + y * n + p];
    m /= double(n);
    ssYears += (m - grand) * (m - grand);
  }
  ssYears *= double(n);
  for (long t = f; t <= e; ++t) ssTotal += (x.scratch[t] - grand) * (x.scratch[t] - grand);
  const double ssError = ssTotal - ssPeriods - ssYears;
  const double dfYears = double(k - 1), dfError = double((k - 1) * (n - 1));
  const double fRatio = (ssYears / dfYears) / (ssError / dfError);
  const double p = ftest(fRatio, dfYears, dfError);
  if (x.printLevel <= kX11PrintNone) return;
  X11Print(x, "                             Moving Seasonality Test\n");
  X11Print(x, kColumnHeadings);
  X11Print(x, "Between Years %16.6lf %15u %18.6lf\n", ssYears, unsigned(dfYears),
                ssYears / dfYears);
  X11Print(x, "Error         %16.6lf %15u %18.6lf\n", ssError, unsigned(dfError),
                ssError / dfError);
  X11Print(x, "\nF-Ratio %15.5lf    Significance Level (P) %10.7lf\n\f", fRatio, p);
}

}  // namespace zota
