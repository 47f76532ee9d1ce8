// The lettered tables of the X11 passes and the tests for seasonality (the stable F test,
// Kruskal-Wallis, the moving seasonality test) shown with them: what the run keeps for its
// report (reports/x11_report prints it). The nonparametric test is Kruskal and Wallis's (1952,
// J. Amer. Stat. Assoc. 47, 583-621); the F tests are those Ladiray and Quenneville (2001)
// describe.
#include <algorithm>
#include <cmath>

#include <vector>

#include "estimators/filters/x11/x11_engine.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/test_statistics.h"
#include "numerics/statistics/rank.h"

namespace zota {

namespace {

// Holds the catalogue of lettered tables and appends to x.printed, in call order, copies of table
// series and the figures of three seasonality tests. X11Keep looks a table up through
// X11TableTitle and drops it when its slot is empty or the print level is too low. The tests
// reduce a series to sums by season, or by season and year, and store their figures through
// KeepTest. The rank test and the moving test overwrite x.scratch, so a caller must keep nothing
// there across them.
struct X11TABLEINFO {
  // Lowest x.printLevel at which X11Keep stores the table; an empty slot pairs 0 with a null
  // title.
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

}  // namespace

// Pass and table count from 1, so pass 3, table 11 reads kCatalogue[2][10], the D11 entry. Numbers
// out of range return null and leave level and flags untouched; an empty slot also returns null
// but sets both to 0.
const char* X11TableTitle(int pass, int table, int* level, int* flags) {
  if (pass < 1 || pass > 3 || table < 1 || table > 20) return nullptr;
  const X11TABLEINFO& info = kCatalogue[pass - 1][table - 1];
  if (level) *level = info.level;
  if (flags) *flags = info.flags;
  return info.title;
}

void X11Keep(X11INFO& x, int pass, int table, const double* series, long first, long last) {
  int level = 0;
  if (X11TableTitle(pass, table, &level, nullptr) == nullptr || x.printLevel < level || last < first) return;
  X11PRINTED kept;
  kept.kind = kX11Table;
  kept.pass = pass;
  kept.table = table;
  kept.first = first;
  kept.last = last;
  // Both ends are included and the copy starts at index 0, so values[i] is series[first + i]; the
  // stored first is needed to get back to entries.
  kept.values.assign(series + first, series + last + 1);
  x.printed.push_back(std::move(kept));
}

namespace {

// Just the kind and the numbers are set here, so a reader knows each figure by its position in the
// list alone.
void KeepTest(X11INFO& x, X11PRINTEDKIND kind, std::vector<double> values) {
  X11PRINTED kept;
  kept.kind = kind;
  kept.values = std::move(values);
  x.printed.push_back(std::move(kept));
}

}  // namespace

// One-way analysis of variance with the season as the factor. Seasons are counted from first, not
// from the calendar, which changes their labels but not F. The sums have twelve places, so
// periodsPerYear must not exceed 12.
void X11DoFTest(X11INFO& x, const double* values, long first, long last, int ftestMode) {
  const long n = x.periodsPerYear;
  // Mode 1 tests differences over a quarter of a year, 3 entries back for monthly data and 1 for
  // quarterly. Starting at first + q keeps values[t - q] inside the range.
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
  // The correction for the mean, taken from both sums of squares. With two seasons holding 1, 3
  // and 5, 7: c = 16 * 16 / 4 = 64, between = 8 + 72 = 80, ssb = 16, ssr = 84 - 64 - 16 = 4, and F
  // = (16 / 1) / (4 / 2) = 8.
  const double c = all * all / big;
  const double ssb = between - c;
  const double ssr = squares - c - ssb;
  const double dfb = double(n - 1), dfr = big - double(n);
  const double f = (ssb / dfb) / (ssr / dfr);
  const double p = ftest(f, dfb, dfr);
  if (x.printLevel <= kX11PrintNone) return;
  // In order: sum of squares, degrees of freedom and mean square between seasons, the same three
  // for the residual, the total's sum and degrees of freedom, then F and its p-value.
  KeepTest(x, kX11StableTest, {ssb, double(n - 1), ssb / dfb, ssr, dfr, ssr / dfr, squares - c, big - 1, f, p});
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
    // i and j count from 0 and ranks from 1: a tie at i = 2, j = 3 covers ranks 3 and 4 and gets
    // (2 + 3 + 2) / 2 = 3.5.
    const double rank = double(i + j + 2) / 2;
    // The pointer's offset from the start of the sample recovers the entry it came from; entries
    // DataRank did not order stay missing.
    for (long k = i; k <= j; ++k) ranks[size_t(order[k] - (x.scratch + first))] = rank;
    i = j + 1;
  }
  // This must wait until the ranking loop ends, because order points into scratch and the loop
  // reads the values there to find ties.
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
    // (big + 1) / 2 is the mean of all ranks, so d is how far a season's mean rank lies from it.
    // Ranks 1, 2 in one season and 3, 4 in another give d = -1 and 1, a weighted sum of 4, and h =
    // 4 * 12 / 20 = 2.4.
    const double d = sums[j] / counts[j] - (big + 1) / 2;
    h += counts[j] * d * d;
  }
  h *= 12 / (big * (big + 1));
  if (x.printLevel <= kX11PrintNone) return;
  const double p = (IsMissing(h) || h < 0 || n - 1 <= 0) ? missing : chisqr(h, double(n - 1));
  KeepTest(x, kX11KruskalWallis, {h, double(n - 1), p});
}

// Two-way analysis of variance, by period and by year, on the size of each value's departure from
// neutral. F compares the variation between years with the error left after both effects.
void X11DoMSTest(X11INFO& x, const double* values, long first, long last) {
  const long n = x.periodsPerYear;
  long f = first;
  while (f <= last && x.Period(f) != 1) ++f;
  long e = last;
  while (e >= first && x.Period(e) != n) --e;
  // Only whole calendar years enter, so that each period occurs k times. Monthly data starting in
  // March at entry 0 and ending in July at entry 40 give f = 10, e = 33 and k = 23 / 12 + 1 = 2.
  const long k = e >= f ? (e - f) / n + 1 : 0;
  // The neutral value is 0 in additive-like modes and 1 otherwise, where a ratio of 0.97 counts as
  // 0.03.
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
  // The subtraction splits the total exactly because the layout is balanced, one value for each
  // year and period.
  const double ssError = ssTotal - ssPeriods - ssYears;
  const double dfYears = double(k - 1), dfError = double((k - 1) * (n - 1));
  const double fRatio = (ssYears / dfYears) / (ssError / dfError);
  const double p = ftest(fRatio, dfYears, dfError);
  if (x.printLevel <= kX11PrintNone) return;
  KeepTest(x, kX11MovingTest, {ssYears, dfYears, ssYears / dfYears, ssError, dfError, ssError / dfError, fRatio, p});
}

}  // namespace zota
