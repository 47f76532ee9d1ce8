// The trading-day, holiday and additive-outlier regression of the B and C passes: the
// regressors, the dependent variable from the irregular, the robust fit (an outlier search with
// holidays, the exclusion of extreme irregulars with trading days only) and the factors of the
// fitted effect. The regression on the irregular follows Ladiray and Quenneville (2001).
#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "base/fmt.h"
#include "base/user_interface.h"
#include "estimators/filters/x11/x11_engine.h"
#include "numerics/distributions/normal.h"
#include "numerics/linalg/lu.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/cross_products.h"
#include "numerics/statistics/rank.h"

namespace zota {

namespace {

// Long-run shares of an Easter window of 1..25 days in February, March and April.
constexpr double kEasterShares[25][3] = {
    {0.0000, 0.2350, 0.7650}, {0.0000, 0.2538, 0.7462}, {0.0000, 0.2717, 0.7283},
    {0.0000, 0.2869, 0.7131}, {0.0000, 0.3015, 0.6985}, {0.0000, 0.3183, 0.6817},
    {0.0000, 0.3364, 0.6636}, {0.0000, 0.3534, 0.6466}, {0.0000, 0.3700, 0.6300},
    {0.0000, 0.3855, 0.6145}, {0.0000, 0.4018, 0.5982}, {0.0000, 0.4190, 0.5810},
    {0.0000, 0.4360, 0.5640}, {0.0000, 0.4527, 0.5473}, {0.0000, 0.4695, 0.5305},
    {0.0000, 0.4861, 0.5139}, {0.0000, 0.5032, 0.4968}, {0.0000, 0.5206, 0.4794},
    {0.0000, 0.5379, 0.4621}, {0.0000, 0.5550, 0.4450}, {0.0000, 0.5717, 0.4283},
    {0.0000, 0.5884, 0.4116}, {0.0004, 0.6046, 0.3950}, {0.0014, 0.6192, 0.3794},
    {0.0026, 0.6328, 0.3646}};

// The order matches the columns X11TradeDayReg fills: six weekday contrasts, then the length
// column, which exists only in the additive mode.
const char* const kTradingDayLabels[7] = {"Monday",  "Tuesday",  "Wednesday", "Thursday",
                                          "Friday",  "Saturday", "Length"};

// Each nonzero window gives one column, so this count has to agree with the holiday blocks in
// RegressorColumns; X11RegressionSetup sizes the storage from it.
long HolidayCount(const X11INFO& x) {
  return (x.holiday.thanksgiving != 0) + (x.holiday.laborDay != 0) + (x.holiday.easter != 0);
}

// Outliers need no stored column: their 0/1 value is worked out here from the date. That is why
// the record holds column pointers for the base regressors only, while the regressor and label
// tables have room for the outliers too.
double Extract(long entry, long k, double**, void* data) {
  const auto& x = *static_cast<const X11INFO*>(data);
  const X11REGRESSOR& r = x.regressors[k];
  return r.kind == 0 ? x.columns[k][entry] : (entry == r.date ? 1.0 : 0.0);
}

// Days of the entry's period and h = 28.25 for periods shorter than 30 days.
double Days(const X11INFO& x, long t) { return x.days[t]; }
// The difference f - h is therefore nonzero only in February: 28 - 28.25 = -0.25 in a common year
// and 29 - 28.25 = 0.75 in a leap year, which cancel over four years.
double LengthBase(double f) { return f < 30 ? 28.25 : f; }

// With every entry in the sample, yy - bxy is the residual sum of squares of the fit, so sigma can
// be had without another pass over the residuals.
struct Fit {
  double yy = 0;
  double bxy = 0;
};

// Least squares with the current regressors over the sample: beta, and (X'X)^-1 in place.
Fit FitRegression(X11INFO& x) {
  const long k = x.regressorCount;
  EXTRACTFUNC extract;
  extract.count = k;
  extract.extractFunc = Extract;
  extract.extractData = &x;
  // Only mode 3 restricts the sample, through the flags X11TradeDayExtremes sets; in mode 1
  // outliers get regressors of their own instead of being dropped.
  if (x.regressionMode == 3) {
    extract.smplFunc = StdSMPLFunc;
    extract.smplData = x.included;
  }
  RANGEINFO range;
  range.start = x.dataStart;
  range.end = x.dataEnd;
  // On a refit the array still holds the last inverse, and the number of regressors may have
  // changed, so the whole packed triangle in use is cleared first.
  std::fill(x.crossProducts, x.crossProducts + k * (k + 1) / 2, 0.0);
  std::fill(x.xy, x.xy + k, 0.0);
  ComputeXX(x.crossProducts, nullptr, extract, k, x.row, range, 0);
  ComputeXY(x.xy, extract, k, x.row, range, x.dependent);
  symalg(x.crossProducts, k, SYMALG_INVERSE, nullptr, nullptr);
  Fit fit;
  for (long i = 0; i < k; ++i) {
    double b = 0;
    for (long j = 0; j < k; ++j) {
      const long a = std::max(i, j), c = std::min(i, j);
      // The symmetric matrix is stored as a packed lower triangle: element (a, c) with a >= c lies
      // at a(a+1)/2 + c, so (2, 1) and (1, 2) both read index 4.
      b += x.crossProducts[a * (a + 1) / 2 + c] * x.xy[j];
    }
    x.beta[i] = b;
    fit.bxy += b * x.xy[i];
  }
  for (long t = x.dataStart; t <= x.dataEnd; ++t) fit.yy += x.dependent[t] * x.dependent[t];
  return fit;
}

double InverseAt(const X11INFO& x, long i, long j) {
  const long a = std::max(i, j), c = std::min(i, j);
  return x.crossProducts[a * (a + 1) / 2 + c];
}

// One forward step of the outlier search: adds an outlier and returns true when the largest
// standardised residual passes the critical value and room is left.
bool ForwardStep(X11INFO& x) {
  // The coefficients and the inverse must come from a fit with exactly these k regressors, so the
  // caller has to refit after each true return before stepping again.
  const long k = x.regressorCount;
  for (long t = x.dataStart; t <= x.dataEnd; ++t) {
    double fitted = 0;
    for (long i = 0; i < k; ++i) fitted += x.beta[i] * Extract(t, i, nullptr, &x);
    x.residuals[t] = x.dependent[t] - fitted;
    x.scratch[t] = std::fabs(x.residuals[t]);
  }
  RANGEINFO range;
  range.start = x.dataStart;
  range.end = x.dataEnd;
  // The median absolute residual over 0.6745 estimates the standard deviation of normal errors and
  // is hardly moved by the outliers being sought: a median of 1.349 gives a sigma of 2.
  const double sigma = QuickFractile(x.scratch, nullptr, range, 0.5) / 0.6745;
  long best = 0;
  double bestZ = -1;
  for (long t = x.dataStart; t <= x.dataEnd; ++t) {
    for (long i = 0; i < k; ++i) x.row[i] = Extract(t, i, nullptr, &x);
    double leverage = 0;
    for (long i = 0; i < k; ++i) {
      for (long j = 0; j < k; ++j) leverage += x.row[i] * InverseAt(x, i, j) * x.row[j];
    }
    // An entry that already has its own outlier regressor is fitted exactly and has leverage 1.
    // Skipping it avoids a division by zero and keeps the same date from being added twice; the
    // negated test also skips a NaN.
    if (!(std::fabs(1 - leverage) > precision)) continue;
    // The residual is scaled by its own standard error: a residual of 3 with leverage 0.19 and
    // sigma 1 gives 3 / 0.9 = 3.33.
    const double z = std::sqrt(x.residuals[t] * x.residuals[t] / (1 - leverage)) / sigma;
    // The strict comparison keeps the earliest entry when two tie.
    if (z > bestZ) bestZ = z, best = t;
  }
  // The tables hold 50 outliers beyond the base regressors: the search stops there.
  if (!(bestZ > x.criticalValue) || k >= x.baseRegressors + kX11MaxOutliers) return false;
  // New outliers go after the base regressors, so indices below baseRegressors keep meaning stored
  // columns and the backward deletion can start at that index.
  X11REGRESSOR& r = x.regressors[k];
  r.kind = 1;
  r.date = best;
  char date[kDateTextSize];
  const char* text = x.baseDate.dateField(best, date, TRUE);
  fmtStringN(x.labels[k], kX11LabelSize, "%s[%s]", "AO", text);
  x.regressorCount = k + 1;
  return true;
}

}  // namespace

double X11CriticalValue(long n) {
  // The terms below take the logarithm of log(m), which is not finite at m = 1, so tiny samples
  // use the two-sided 5% normal value, about 1.96.
  if (n <= 1) return invnormal(0.975);
  // The critical value is a linear combination of a constant and two functions of log m, the shape
  // of the normalising terms for the maximum of m normal variables.
  auto terms = [](double m, double* row) {
    const double l = std::log(m);
    row[0] = 1;
    row[1] = (std::log(l) + std::log(4 * std::numbers::pi)) / (2 * std::sqrt(2 * l));
    row[2] = std::sqrt(2 * l);
  };
  // The three coefficients are solved once, on the first call, so that the curve passes through
  // the given values at m = 2, 100 and 200; n = 100 thus returns 3.81 and n = 200 returns 3.956.
  // The pointer stays valid because the solution array is static as well.
  static const double* abc = [terms] {
    static double solution[3];
    double a[9], b[3] = {invnormal(0.9873397172404481), 3.810087572005488, 3.9564582926503977};
    const double points[3] = {2, 100, 200};
    for (int r = 0; r < 3; ++r) {
      double row[3];
      terms(points[r], row);
      for (int c = 0; c < 3; ++c) a[r + 3 * c] = row[c];  // column-major
    }
    GaussSolver(a, b, solution, 3);
    return solution;
  }();
  double row[3];
  terms(double(n), row);
  return abc[0] * row[0] + abc[1] * row[1] + abc[2] * row[2];
}

// Finds the paschal full moon d as a day of March, then moves on to the following Sunday. For
// 2024: k = 94, d = 25, the weekday term is 2556 % 7 = 1, and 25 - 1 + 7 = 31, so 31 March. For
// 2023: d = 36 and the result is 40, so 9 April. The plain year / 4 leap count suits years from
// 1901 to 2099.
int X11EasterDay(long year) {
  const long k = 204 - 11 * (year % 19);
  const long d = (k % 30) + ((k % 30) < 28 ? 21 : 20);
  return int(d - ((year + year / 4 + d + 1) % 7) + 7);
}

bool X11RegressionSetup(X11INFO& x) {
  x.baseRegressors = 0;
  x.regressorCount = 0;
  // X11EasterReg indexes its 25-row table of shares by the window without a check of its own, so
  // the range has to be enforced here.
  if (x.holiday.easter != 0 && (x.holiday.easter < 1 || x.holiday.easter > 25)) return false;
  const long holidays = HolidayCount(x);
  long k = holidays;
  // Only the additive mode estimates the length of February as a seventh coefficient; the other
  // modes build month length into the dependent variable and the factors.
  if (x.td.compute) k += 6 + (x.mode == kX11Additive ? 1 : 0);
  // No regressors is a valid setup: baseRegressors stays 0 and X11Regression then returns false.
  if (k == 0) return true;
  // A single holiday is enough to choose the outlier search, even when trading days are estimated
  // too; mode 3 therefore implies trading days without holidays.
  x.regressionMode = holidays > 0 ? 1 : 3;
  const long room = k + kX11MaxOutliers;
  const long ext = x.ExtendedEnd() - x.dataStart + 1;
  // k columns plus residuals, days and dependent over the extended range, then the packed triangle
  // and three vectors sized for the base regressors and the outliers. With k = 6 there is room for
  // 56 regressors and a triangle of 56 * 57 / 2 = 1596. The pointer steps below must add up to
  // this total.
  const size_t doubles = size_t(k + 3) * size_t(ext) + size_t(room * (room + 1) / 2) + 3 * size_t(room);
  try {
    x.regressionStore.assign(doubles, 0.0);
    x.columnStore.assign(size_t(k), nullptr);
    x.regressorStore.assign(size_t(room), X11REGRESSOR());
    x.labelStore.assign(size_t(room) * kX11LabelSize, 0);
    x.includedStore.assign(size_t(ext), 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  double* p = x.regressionStore.data();
  // Subtracting dataStart lets the series be indexed by entry number, like the work series of the
  // engine.
  for (long i = 0; i < k; ++i, p += ext) x.columnStore[size_t(i)] = p - x.dataStart;
  x.columns = x.columnStore.data();
  x.residuals = p - x.dataStart, p += ext;
  x.days = p - x.dataStart, p += ext;
  x.dependent = p - x.dataStart, p += ext;
  x.crossProducts = p, p += room * (room + 1) / 2;
  x.xy = p, p += room;
  x.beta = p, p += room;
  x.row = p;
  x.regressors = x.regressorStore.data();
  x.labels = reinterpret_cast<char(*)[kX11LabelSize]>(x.labelStore.data());
  x.included = x.includedStore.data() - x.dataStart;
  // Set last, so that a failed allocation leaves the count at 0.
  x.baseRegressors = k;
  return true;
}

void X11FloatingHolidayReg(X11INFO& x, double* column, long first, long last, int month,
                           int weekday, int nth, long window, int otherMonth, int endDay) {
  auto share = [&](long year) {
    const int32_t monthStart = DATEINFO::YMDToJulian(int16_t(year), int16_t(month), 1);
    const int32_t firstWeekday =
        monthStart + int32_t(((weekday - 1) - DATEINFO::Weekday(monthStart) + 7) % 7);
    const int32_t holiday = firstWeekday + 7 * (nth - 1);
    const int32_t s = holiday - int32_t(window);
    const int32_t e = endDay != 0 ? DATEINFO::YMDToJulian(int16_t(year), int16_t(otherMonth),
                                                          int16_t(endDay))
                                  : holiday - 1;
    if (e >= s) {
      const int32_t otherStart = DATEINFO::YMDToJulian(int16_t(year), int16_t(otherMonth), 1);
      return double(otherStart - s) / double(e - s + 1);
    }
    return double(s - monthStart + 1) / double(s - e + 1);
  };
  double sum = 0;
  // The years 2008 to 2035 cover one full 28-year cycle of weekdays and leap years, so the mean is
  // the long-run share; it is rounded to four decimals.
  for (long y = 2008; y <= 2035; ++y) sum += share(y);
  const double mean = std::floor(sum / 28 * 10000 + 0.50000000001) / 10000;
  for (long t = first; t <= last; ++t) {
    const int p = x.Period(t);
    if (x.periodsPerYear != 12 || (p != month && p != otherMonth)) {
      column[t] = 0;
      continue;
    }
    const double q = share(x.Year(t));
    // The two months get opposite values, so the regressor only moves activity between them and
    // sums to zero within a year.
    column[t] = p == month ? q - mean : mean - q;
  }
}

void X11EasterReg(X11INFO& x, double* column, long first, long last, long window) {
  const double* shares = kEasterShares[window - 1];
  for (long t = first; t <= last; ++t) {
    const int p = x.Period(t);
    if (p < 2 || p > 4) {
      column[t] = 0;
      continue;
    }
    const long e = X11EasterDay(x.Year(t));
    // Days are counted from 1 March, so 0 or less is February and 32 or more April. The window is
    // the days a to e - 1, Easter itself excluded. With a window of 10 and Easter on day 40, a =
    // 30: March holds 32 - 30 = 2 days and April 40 - 32 = 8.
    const long a = e - window;
    double days = 0;
    if (p == 2) {
      days = a <= 0 ? double(1 - a) : 0;
    } else if (p == 3) {
      days = a > 31 ? 0 : double(std::min(e, 32L) - std::max(a, 1L));
    } else {
      days = a >= 32 ? double(window) : e >= 33 ? double(e - 32) : 0;
    }
    // Taking off the long-run share leaves only the departure from an average year, as the average
    // is seasonal. In the example above March gets 0.2 - 0.3855 = -0.1855 and April 0.8 - 0.6145 =
    // 0.1855.
    column[t] = days / double(window) - shares[p - 2];
  }
}

void X11TradeDayReg(X11INFO& x, double** columns, long first, long last, double* days) {
  for (long t = first; t <= last; ++t) {
    // Sunday is the reference day: a 30-day month with five Mondays and Tuesdays and four of each
    // other day gives 1, 1, 0, 0, 0, 0. The Sunday effect is implied as minus the sum of the six
    // coefficients.
    const double sundays = x.baseDate.TradingDayCount(int32_t(t), 7);
    for (int j = 0; j < 6; ++j) {
      columns[j][t] = x.baseDate.TradingDayCount(int32_t(t), j + 1) - sundays;
    }
    YMDINFO date;
    x.baseDate.EntryToDate(x.baseDate.SplitEntry(t), &date);
    double from = 0, to = 0;
    x.baseDate.DateToJulianRange(&date, &from, &to);
    days[t] = to - from;
    // The seventh column exists only if the setup ran in the additive mode, so the mode must not
    // change between the two.
    if (x.mode == kX11Additive) columns[6][t] = days[t] < 30 ? days[t] - 28.25 : 0;
  }
}

void X11TradeDayExtremes(X11INFO& x, const double* irregular, long first, long last, int pass) {
  const double limit = x.td.sigmaLimit;
  const double neutral = x.Neutral();
  int16_t* type = x.td.monthType;
  // Months are grouped by what determines their trading days: 0-6 for 30 days by first weekday,
  // 7-13 for 31 days, 14 for a 28-day February and 15-21 for a 29-day one. Adding 22 marks a month
  // as excluded. The types are rebuilt on each call, so marks from an earlier pass do not linger.
  for (long t = first; t <= last; ++t) {
    YMDINFO date;
    x.baseDate.EntryToDate(x.baseDate.SplitEntry(t), &date);
    const long year = x.Year(t);
    const int month = x.Period(t);
    const int weekday = DATEINFO::Weekday(DATEINFO::YMDToJulian(int16_t(year), int16_t(month), 1));
    const int length = DATEINFO::MonthLength(int(year), month);
    if (month == 2) {
      type[t] = int16_t(year % 4 != 0 ? 14 : 15 + weekday);
    } else {
      type[t] = int16_t(length == 30 ? weekday : 7 + weekday);
    }
    x.scratch[t] = missing;
  }
  if (pass == 1) {
    // The second sweep recomputes the means and the deviation without the months the first one
    // excluded, whose types are now 22 or more, and so can find extremes they had masked.
    for (int sweep = 0; sweep < 2; ++sweep) {
      double sum[22] = {}, count[22] = {};
      for (long t = first; t <= last; ++t) {
        if (type[t] < 15) sum[type[t]] += irregular[t], count[type[t]] += 1;
      }
      double mean[22];
      // Leap-year Februaries are too few for a mean of their own: they are compared with the
      // neutral value and stay out of the deviation, but can still be excluded. An empty group
      // gets the neutral value as well.
      for (int k = 0; k < 22; ++k) mean[k] = k < 15 && count[k] > 0 ? sum[k] / count[k] : neutral;
      double squares = 0, n = 0;
      for (long t = first; t <= last; ++t) {
        if (type[t] >= 15) continue;
        squares += (irregular[t] - mean[type[t]]) * (irregular[t] - mean[type[t]]);
        n += 1;
      }
      const double s = std::sqrt(squares / n);
      for (long t = first; t <= last; ++t) {
        if (type[t] >= 22) continue;
        // With a limit of 1.5 and s = 0.01, an irregular of 1.020 against a group mean of 1.004 is
        // excluded, since 0.016 exceeds 0.015.
        if (std::fabs(irregular[t] - mean[type[t]]) > limit * s) {
          type[t] = int16_t(type[t] + 22);
          x.scratch[t] = irregular[t];
        }
      }
    }
  } else {
    // The C pass measures deviations from the factors RegressionFactors left in the B pass, so it
    // depends on that pass having run.
    const double* fitted = x.td.fitted;
    auto sigma = [&](bool skipExcluded) {
      double squares = 0, n = 0;
      for (long t = first; t <= last; ++t) {
        if (skipExcluded && type[t] >= 22) continue;
        squares += (irregular[t] - fitted[t]) * (irregular[t] - fitted[t]);
        n += 1;
      }
      return std::sqrt(squares / n);
    };
    double s = sigma(false);
    for (long t = first; t <= last; ++t) {
      if (std::fabs(irregular[t] - fitted[t]) >= limit * s) type[t] = int16_t(type[t] + 22);
    }
    // The deviation is taken again without the entries just marked, and every entry is then judged
    // afresh against this tighter limit.
    s = sigma(true);
    for (long t = first; t <= last; ++t) {
      x.scratch[t] = std::fabs(irregular[t] - fitted[t]) >= limit * s ? irregular[t] : missing;
    }
  }
  // The scratch series holds a value only where an entry is excluded; what is missing there stays
  // in the regression sample.
  for (long t = first; t <= last; ++t) x.included[t] = IsMissing(x.scratch[t]) ? 1 : 0;
  TheUserInterface().AlterProgress(14);
  X11Keep(x, pass, 14, x.scratch, first, last);
}

namespace {

// The holiday and trading-day columns with their labels (the days of each month when
// trading days are not estimated).
void RegressorColumns(X11INFO& x, long k) {
  // Columns are filled over the whole span, though the fit uses the data range only, so that
  // factors also exist for entries beyond the data.
  const long s = x.spanStart, e = x.spanEnd;
  long col = 0;
  auto label = [&](const char* name, long window) {
    // Labels hold 16 characters: a long window is cut rather than written past the field.
    fmtStringN(x.labels[col], kX11LabelSize, "%s[%ld]", name, window);
  };
  if (x.holiday.thanksgiving != 0) {
    X11FloatingHolidayReg(x, x.columns[col], s, e, 11, 4, 4, x.holiday.thanksgiving, 12, 24);
    label("Thanksgiving", x.holiday.thanksgiving);
    ++col;
  }
  if (x.holiday.laborDay != 0) {
    X11FloatingHolidayReg(x, x.columns[col], s, e, 9, 1, 1, x.holiday.laborDay, 8, 0);
    label("Labor Day", x.holiday.laborDay);
    ++col;
  }
  if (x.holiday.easter != 0) {
    X11EasterReg(x, x.columns[col], s, e, x.holiday.easter);
    label("Easter", x.holiday.easter);
    ++col;
  }
  if (x.td.compute) {
    X11TradeDayReg(x, x.columns + col, s, e, x.days);
    for (long j = col; j < k; ++j) fmtStringN(x.labels[j], kX11LabelSize, "%s", kTradingDayLabels[j - col]);
  } else {
    for (long t = s; t <= e; ++t) x.days[t] = 30;
  }
}

// The combined holiday and trading-day factors from the k base regressors' estimates.
void RegressionFactors(X11INFO& x, long k) {
  const long s = x.spanStart, e = x.spanEnd;
  const double neutral = x.Neutral();
  for (long t = s; t <= e; ++t) {
    double v = 0;
    // Only the base regressors enter the factor. An outlier's effect is left in the irregular,
    // where X11LocateExtremes can still weigh it.
    for (long i = 0; i < k; ++i) v += x.beta[i] * x.columns[i][t];
    if (!x.td.compute) {
      x.regressionFactors[t] = v + neutral;
      continue;
    }
    const double f = Days(x, t), h = LengthBase(f);
    double r = v;
    // Each case inverts the transformation X11Regression applied to the irregular, so the two
    // switches must change together. In the multiplicative mode a 31-day month with v = 0.31 gives
    // 31.31 / 31 = 1.01, and a leap February with v = 0 gives 29 / 28.25 = 1.027.
    switch (x.mode) {
      case kX11Multiplicative: r = (v + f) / h; break;
      case kX11Additive: r = v; break;
      case kX11PseudoAdditive: r = (v + (f - h)) / 30.4375 + 1; break;
      default: r = v / h + (f - h) / h; break;
    }
    x.regressionFactors[t] = r;
    x.td.fitted[t] = r;
  }
}

}  // namespace

bool X11Regression(X11INFO& x, int pass) {
  const long s = x.spanStart, e = x.spanEnd, ds = x.dataStart, de = x.dataEnd;
  const double neutral = x.Neutral();
  // The factors are reset even when there is nothing to estimate, because ModifyForExtremes
  // divides by them or subtracts them in every case.
  for (long t = s; t <= e; ++t) x.regressionFactors[t] = neutral;
  const long k = x.baseRegressors;
  if (k == 0) return false;
  RegressorColumns(x, k);
  // Outliers from the previous pass are forgotten: each pass searches its own irregular from the
  // base regressors alone.
  for (long i = 0; i < k + kX11MaxOutliers; ++i) x.regressors[i] = X11REGRESSOR();
  x.regressorCount = k;

  for (long t = s; t <= e; ++t) {
    const double i = x.irregular[t], f = Days(x, t), h = LengthBase(f);
    if (!x.td.compute) {
      x.dependent[t] = i - neutral;
      continue;
    }
    switch (x.mode) {
      case kX11Multiplicative: x.dependent[t] = i * h - f; break;
      case kX11Additive: x.dependent[t] = i; break;
      case kX11PseudoAdditive: x.dependent[t] = (i - 1) * 30.4375 - (f - h); break;
      default: x.dependent[t] = i * h + (h - f); break;
    }
  }
  const long n = de - ds + 1;
  if (x.regressionMode == 3) {
    X11TradeDayExtremes(x, x.irregular, ds, de, pass);
  } else {
    for (long t = ds; t <= de; ++t) x.included[t] = 1;
    // A value given by the caller is kept; a derived one is stored in the record and reused by the
    // next pass, which has the same number of entries.
    if (IsMissing(x.criticalValue)) x.criticalValue = X11CriticalValue(n);
  }
  Fit fit = FitRegression(x);
  if (x.regressionMode == 1) {
    while (ForwardStep(x)) fit = FitRegression(x);
  }
  double sigma = std::sqrt((fit.yy - fit.bxy) / double(n));
  // Backward deletion removes one outlier at a time, as each refit changes the other statistics.
  // It judges them by the regression's own sigma rather than the median-based one, so an outlier
  // accepted on the way in may fail here. Base regressors are never dropped.
  while (x.regressionMode == 1 && x.regressorCount > k) {
    long weakest = -1;
    double smallest = 0;
    for (long i = k; i < x.regressorCount; ++i) {
      const double stat = std::fabs(x.beta[i]) / (std::sqrt(InverseAt(x, i, i)) * sigma);
      if (weakest < 0 || stat < smallest) weakest = i, smallest = stat;
    }
    if (!(smallest < x.criticalValue)) break;
    // Dates and labels are matched to coefficients by position, so both shift down together; the
    // refit then renews the coefficients and the inverse.
    for (long i = weakest; i + 1 < x.regressorCount; ++i) {
      x.regressors[i] = x.regressors[i + 1];
      std::copy(x.labels[i + 1], x.labels[i + 1] + kX11LabelSize, x.labels[i]);
    }
    --x.regressorCount;
    fit = FitRegression(x);
    sigma = std::sqrt((fit.yy - fit.bxy) / double(n));
  }
  if (x.printLevel >= kX11PrintStandard) {
    X11PRINTED kept;
    kept.kind = kX11Coefficients;
    kept.marker = k;
    for (long i = 0; i < x.regressorCount; ++i) {
      kept.labels.emplace_back(x.labels[i]);
      kept.values.push_back(x.beta[i]);
      kept.values.push_back(std::sqrt(InverseAt(x, i, i)) * sigma);
    }
    x.printed.push_back(std::move(kept));
  }
  // This has to follow the last refit, since it reads the coefficients that deleting outliers
  // changes.
  RegressionFactors(x, k);
  return true;
}

}  // namespace zota
