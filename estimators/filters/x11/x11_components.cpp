// The arithmetic of the four decomposition modes, the centred and weight-table moving averages
// and the seasonal filters, the seasonal factors, the graduation of extreme irregulars and the
// replacement of extreme SI ratios. The method is the X-11 decomposition as Ladiray and
// Quenneville (Seasonal Adjustment with the X-11 Method, Springer 2001) describe it.
#include <algorithm>
#include <cmath>

#include "estimators/filters/x11/x11_engine.h"

namespace zota {

// The inner remainder can be negative in C++, so n is added and the remainder taken again, which
// keeps the result in 1..n for entries before the base date too. With n = 12, k = -2 gives -2,
// then 10, hence period 11.
int X11INFO::Period(long entry) const {
  const long t = baseDate.SplitEntry(entry);
  const long n = periodsPerYear;
  const long k = t + basePeriod - 2;
  return int(((k % n) + n) % n) + 1;
}

long X11INFO::Year(long entry) const {
  const long t = baseDate.SplitEntry(entry);
  const long n = periodsPerYear;
  const long k = t + basePeriod - 2;
  // Integer division truncates toward zero, so a negative k takes its own branch to round down.
  // With n = 12, k = -1 and k = -12 both give -1, and k = -13 gives -2. Plain division would put
  // the eleven entries before the base year into that year.
  const long q = k >= 0 ? k / n : -((-k + n - 1) / n);
  // baseYear is counted from 1900.
  return baseYear + q + 1900;
}

long X11INFO::ExtendedEnd() const { return std::max(spanEnd, dataEnd + long(periodsPerYear)); }

// The value that leaves a series unchanged when its component is removed: 0 under subtraction, 1
// under division.
double X11INFO::Neutral() const { return IsAdditiveLike() ? 0.0 : 1.0; }

// The mode decides before the kind does: apart from a plain copy, kind and d matter only when the
// mode is neither multiplicative nor additive-like. Each output uses inputs of the same index
// alone, so out may be the same array as a, b or d.
void X11ExtractComponent(const X11INFO& x, const double* a, const double* b, double* out,
                         const double* d, long first, long last, X11XTYPE kind) {
  if (kind == kX11Copy) {
    for (long t = first; t <= last; ++t) out[t] = a[t];
    return;
  }
  if (x.mode == kX11Multiplicative) {
    for (long t = first; t <= last; ++t) out[t] = a[t] / b[t];
    return;
  }
  if (x.IsAdditiveLike()) {
    for (long t = first; t <= last; ++t) out[t] = a[t] - b[t];
    return;
  }
  const long h = x.periodsPerYear / 2;
  for (long t = first; t <= last; ++t) {
    switch (kind) {
      case kX11Kind0:
      case kX11Kind1:
        // Adding 1 keeps the difference centred on 1, the neutral value of this mode.
        out[t] = a[t] - b[t] + 1;
        break;
      case kX11Adjusted:
        out[t] = a[t] - (b[t] - 1) * d[t];
        break;
      case kX11PreliminaryAdjusted:
        // The first and last half year fall back to the plain quotient. With n = 12 and entries
        // 1..120, h is 6, so 1..6 and 115..120 are divided and 7..114 use the difference.
        out[t] = (t < first + h || t > last - h) ? a[t] / b[t] : a[t] - (b[t] - 1) * d[t];
        break;
      case kX11FactorFromDifference:
        out[t] = (a[t] - b[t]) / d[t];
        break;
      default:
        out[t] = a[t] / b[t];
        break;
    }
  }
}

// A centred average over n + 1 entries in which the two outermost count half. For n = 12 they
// weigh 1/24 and the eleven between them 1/12, so each calendar period has the same total weight.
// The loop still reads entries behind t, so out must not overlap in.
void X11CentredAverage(const X11INFO& x, const double* in, double* out, long first, long last) {
  const long n = x.periodsPerYear, h = n / 2;
  if (last - first < n) {
    // Too short for one centred year: nothing can be computed.
    for (long t = first; t <= last; ++t) out[t] = missing;
    return;
  }
  for (long t = first + h; t <= last - h; ++t) {
    double sum = in[t - h] + in[t + h];
    for (long j = t - h + 1; j <= t + h - 1; ++j) sum += 2 * in[j];
    out[t] = sum / double(2 * n);
  }
  // The half year at each end has no full window and repeats the nearest computed average. This
  // must follow the main loop, which produces the two values copied.
  for (long t = first; t < first + h; ++t) out[t] = out[first + h];
  for (long t = last - h + 1; t <= last; ++t) out[t] = out[last - h];
}

// Applies a table stored row after row, each row length wide: row k serves the k-th value from
// either end, and row endRows serves the interior. The two parts meet without a gap when endRows
// equals length / 2 and the series has at least length values. In and out must be separate arrays.
void X11MovingAverage(const X11INFO& x, const double* in, double* out, const double* table,
                      long first, long last, long length, long endRows) {
  const bool quarterly = x.periodsPerYear == 4;
  const long count = last - first + 1;
  auto weight = [&](long row, long j, double scale) { return table[row * length + j] / scale; };
  // Quarterly series have each row divided by its own sum, so that rounded weights add to exactly
  // one up to floating point; other frequencies use the table as it stands.
  auto rowScale = [&](long row) {
    if (!quarterly) return 1.0;
    double s = 0;
    for (long j = 0; j < length; ++j) s += table[row * length + j];
    return s;
  };
  for (long k = 0; k < endRows && k < count; ++k) {
    const double scale = rowScale(k);
    double lo = 0, hi = 0;
    for (long j = 0; j < length && j < count; ++j) {
      const double w = weight(k, j, scale);
      // An entry of weight zero is skipped, not multiplied, so a missing or infinite value outside
      // the filter's reach cannot spoil the sum.
      if (w == 0) continue;
      lo += w * in[first + j];
      // The same row is read mirrored from the far end, so a table needs end weights for one side
      // only.
      hi += w * in[last - j];
    }
    out[first + k] = lo;
    out[last - k] = hi;
  }
  const double scale = rowScale(endRows);
  for (long i = 0; i <= count - length; ++i) {
    double sum = 0;
    for (long j = 0; j < length; ++j) sum += weight(endRows, j, scale) * in[first + i + j];
    // The result belongs to the middle of the window. A series shorter than length never enters
    // this loop and gets values from the end rows alone.
    out[first + length / 2 + i] = sum;
  }
}

namespace {

// The seasonal filter tables: end rows from the end value inwards, then the central row.
struct SeasonalTable {
  long length;
  long endRows;
  const double* weights;  // (endRows + 1) x length
};

constexpr double k27 = 1.0 / 27, k60 = 1.0 / 60, k15 = 1.0 / 15, k45 = 1.0 / 45;
constexpr double w3x1[] = {0.61, 0.39, 0, 1.0 / 3, 1.0 / 3, 1.0 / 3};
// Each row adds to one: 11 + 11 + 5 and 7 + 10 + 7 + 3 are both 27. The trailing zeros pad every
// row to the common width that the row indexing relies on.
constexpr double w3x3[] = {11 * k27, 11 * k27, 5 * k27, 0,       0,
                           7 * k27,  10 * k27, 7 * k27, 3 * k27, 0,
                           1.0 / 9,  2.0 / 9,  3.0 / 9, 2.0 / 9, 1.0 / 9};
constexpr double w3x5[] = {
    17 * k60, 17 * k60, 17 * k60, 9 * k60,  0,       0,       0,
    15 * k60, 15 * k60, 15 * k60, 11 * k60, 4 * k60, 0,       0,
    9 * k60,  13 * k60, 13 * k60, 13 * k60, 8 * k60, 4 * k60, 0,
    k15,      2 * k15,  3 * k15,  3 * k15,  3 * k15, 2 * k15, k15};
// The end rows are those of w3x5 cut to five columns, where only zeros are lost; the central row
// is a plain five-term mean.
constexpr double w3b5[] = {17 * k60, 17 * k60, 17 * k60, 9 * k60,  0,
                           15 * k60, 15 * k60, 15 * k60, 11 * k60, 4 * k60,
                           0.2,      0.2,      0.2,      0.2,      0.2};
constexpr double w3x9[] = {
    0.246, 0.221, 0.197, 0.173, 0.112, 0.051, 0,     0,     0,     0,     0,
    0.208, 0.192, 0.176, 0.160, 0.144, 0.092, 0.028, 0,     0,     0,     0,
    0.173, 0.163, 0.154, 0.143, 0.133, 0.123, 0.079, 0.032, 0,     0,     0,
    0.141, 0.137, 0.132, 0.128, 0.123, 0.117, 0.113, 0.075, 0.034, 0,     0,
    0.084, 0.120, 0.118, 0.117, 0.116, 0.114, 0.113, 0.111, 0.073, 0.034, 0,
    k27,   2 * k27, 3 * k27, 3 * k27, 3 * k27, 3 * k27, 3 * k27, 3 * k27, 3 * k27, 2 * k27, k27};

// w3x15 is regular enough to be built: row k (k = 0..6) has five copies of its first
// weight, k + 2 copies of 0.06667, 0.04444 and a final weight; row 7 is irregular.
struct W3x15 {
  double w[9 * 17] = {};
  constexpr W3x15() {
    const double lead[7] = {0.16, 0.14667, 0.13333, 0.12, 0.10667, 0.09333, 0.08};
    const double tail[7] = {0.02222, 0.0222, 0.02223, 0.02221, 0.02219, 0.02222, 0.0222};
    for (int k = 0; k < 7; ++k) {
      // Rows are 17 wide. Row k fills k + 9 places, the value itself, k on the end side and 8 on
      // the other, and leaves the rest zero. Row 0 adds up as 5 x 0.16 + 2 x 0.06667 + 0.04444 +
      // 0.02222 = 1.
      double* r = w + k * 17;
      int j = 0;
      for (int i = 0; i < 5; ++i) r[j++] = lead[k];
      for (int i = 0; i < k + 2; ++i) r[j++] = 0.06667;
      r[j++] = 0.04444;
      r[j++] = tail[k];
    }
    double* r = w + 7 * 17;
    int j = 0;
    r[j++] = 0.04889;
    for (int i = 0; i < 4; ++i) r[j++] = 0.07111;
    for (int i = 0; i < 9; ++i) r[j++] = 0.06667;
    r[j++] = 0.04444;
    r[j++] = 0.0222;
    double* c = w + 8 * 17;
    c[0] = c[16] = k45;
    c[1] = c[15] = 2 * k45;
    for (int i = 2; i <= 14; ++i) c[i] = 3 * k45;
  }
};
constexpr W3x15 w3x15;

// The table for a filter code and number of years; null for the period mean. A filter
// longer than the years available steps down to the longest one that fits.
const SeasonalTable* TableFor(int code, long years) {
  static const SeasonalTable t3x1{3, 1, w3x1}, t3x3{5, 2, w3x3}, t3x5{7, 3, w3x5},
      t3b5{5, 2, w3b5}, t3x9{11, 5, w3x9}, t3x15{17, 8, w3x15.w};
  switch (code) {
    case 15:
      if (years >= 17) return &t3x15;
      [[fallthrough]];
    case 9:
      if (years >= 11) return &t3x9;
      [[fallthrough]];
    case 5:
      // Six years suffice although the table is seven wide: the three end rows, used from both
      // ends, cover all six values, and none of them has a weight in the seventh column.
      if (years > 5) return &t3x5;
      if (years == 5) return &t3b5;
      [[fallthrough]];
    case 3:
      if (years >= 5) return &t3x3;
      [[fallthrough]];
    case 1:
      if (years >= 3) return &t3x1;
      return nullptr;
    default:
      return nullptr;
  }
}

// Turns the user's setting into the code TableFor expects. Settings 0 and 7 depend on the stage,
// and 999 matches no table, which selects the period mean.
int FilterCode(int setting, short stage) {
  switch (setting) {
    case 0:
    case 7:
      return stage == 1 ? 3 : 5;
    case 1: return 1;
    case 2: return 3;
    case 3: return 5;
    case 4: return 9;
    case 5: return 15;
    case 6: return 999;
    default: return 1;
  }
}

}  // namespace

// Splits si into one series per calendar period, smooths each across the years, writes the results
// back interleaved, then removes their centred yearly average so that the factors leave the level
// alone. It overwrites the scratch arrays yearValues, yearSmooth and factorCentre of x.
void X11SeasonalFactors(X11INFO& x, const double* si, double* factors, long first, long last,
                        short stage) {
  const long n = x.periodsPerYear;
  int code = FilterCode(x.seasonalFilter, stage);
  if (last - first + 1 < 5 * n) code = 999;
  for (long k = 0; k < n && first + k <= last; ++k) {
    long m = 0;
    // The scratch arrays are filled from index 1, which is why X11MovingAverage receives them
    // offset by one.
    for (long t = first + k; t <= last; t += n) x.yearValues[++m] = si[t];
    int periodCode = code;
    // Setting 7 lets a period carry its own filter code, with 0 meaning the stage's default. A
    // span under five years keeps the mean for every period.
    if (x.seasonalFilter == 7 && code != 999) {
      const int p = x.Period(first + k);
      if (x.periodFilter[p - 1] != 0) periodCode = x.periodFilter[p - 1];
    }
    const SeasonalTable* table = TableFor(periodCode, m);
    if (table != nullptr) {
      X11MovingAverage(x, x.yearValues + 1, x.yearSmooth + 1, table->weights, 0, m - 1,
                       table->length, table->endRows);
    } else {
      double sum = 0;
      long count = 0;
      for (long i = 1; i <= m; ++i) {
        if (!IsMissing(x.yearValues[i])) {
          sum += x.yearValues[i];
          ++count;
        }
      }
      const double mean = count > 0 ? sum / double(count) : missing;
      for (long i = 1; i <= m; ++i) x.yearSmooth[i] = mean;
    }
    long i = 0;
    for (long t = first + k; t <= last; t += n) factors[t] = x.yearSmooth[++i];
  }
  // Centring needs the factors of all periods, so it can only run once the loop over periods is
  // done.
  X11CentredAverage(x, factors, x.factorCentre, first, last);
  for (long t = first; t <= last; ++t) {
    factors[t] = x.IsAdditiveLike() ? factors[t] - x.factorCentre[t]
                                    : factors[t] / x.factorCentre[t];
  }
}

// Estimates factors, derives the irregular, grades its extremes and replaces them, in that order,
// as each step reads what the one before left in x. The extremes are replaced inside si itself.
void X11SIRatios(X11INFO& x, double* si, long first, long last, double* replacement,
                 short stage) {
  X11SeasonalFactors(x, si, x.seasonal, first, last, stage);
  for (long t = first; t <= last; ++t) {
    switch (x.mode) {
      case kX11Multiplicative: x.irregular[t] = si[t] / x.seasonal[t]; break;
      // The added 1 gives the irregular the centre that X11LocateExtremes measures from in this
      // mode.
      case kX11PseudoAdditive: x.irregular[t] = si[t] - x.seasonal[t] + 1; break;
      default: x.irregular[t] = si[t] - x.seasonal[t]; break;
    }
  }
  X11LocateExtremes(x, x.irregular, first, last, x.weights);
  X11Replace(x, si, replacement, x.weights, first, last);
}

namespace {

// Root mean square of I - c over lo..hi, optionally only where the weight is not 0.
double Sigma(const double* irregular, const double* weights, long lo, long hi, double c,
             bool nonZeroOnly) {
  double sum = 0;
  long count = 0;
  for (long t = lo; t <= hi; ++t) {
    if (IsMissing(irregular[t]) || (nonZeroOnly && weights[t] == 0)) continue;
    sum += (irregular[t] - c) * (irregular[t] - c);
    ++count;
  }
  return count > 0 ? std::sqrt(sum / double(count)) : missing;
}

}  // namespace

// Works in two passes over windows that step by a year. The first gives weight 0 to values beyond
// upperSigma; the second recomputes each sigma without them and grades the weights. Sigmas span
// about five years, but each is assigned only to the middle year, or to three years at either end.
void X11LocateExtremes(X11INFO& x, const double* irregular, long first, long last,
                       double* weights) {
  const long n = x.periodsPerYear;
  const double c = x.IsAdditiveLike() ? 0.0 : 1.0;
  for (long t = first; t <= last; ++t) weights[t] = 1;
  const long y0 = x.YearStart(first);
  const long lastYear = x.YearStart(last);
  const long cStart = lastYear - 4 * n;
  // With fewer than five calendar years touched, all weights stay 1 and x.sigmas is left as it
  // was.
  if (cStart < y0) return;
  struct Window {
    long sigmaFirst, sigmaLast, assignFirst, assignLast;
  };
  // The assigned ranges join without gap or overlap. For 96 months starting in January at entry 1,
  // windows start at 1, 13, 25 and 37 and are assigned 1..36, 37..48, 49..60 and 61..96.
  auto windowAt = [&](long e) {
    Window w{};
    if (y0 == cStart) {
      w = {first, last, first, last};
    } else if (e == y0) {
      w.sigmaFirst = first;
      // A partial first year is added to five full years rather than counted as one of them.
      w.sigmaLast = first == y0 ? first + 5 * n - 1 : y0 + 6 * n - 1;
      w.assignFirst = first;
      w.assignLast = y0 + 3 * n - 1;
    } else if (e < cStart) {
      w = {e, e + 5 * n - 1, e + 2 * n, e + 3 * n - 1};
    } else {
      // A partial last year is likewise added to five full ones: ending in month 3 of 12, the
      // range holds 63 entries. Ending in month 12, the remainder is 0 and it holds 60.
      w.sigmaFirst = last - 5 * n - (x.Period(last) % n) + 1;
      w.sigmaLast = last;
      w.assignFirst = cStart + 2 * n;
      w.assignLast = last;
    }
    w.sigmaFirst = std::max(w.sigmaFirst, first);
    w.sigmaLast = std::min(w.sigmaLast, last);
    w.assignFirst = std::max(w.assignFirst, first);
    w.assignLast = std::min(w.assignLast, last);
    return w;
  };
  for (long e = y0; e <= cStart; e += n) {
    const Window w = windowAt(e);
    const double sigma = Sigma(irregular, weights, w.sigmaFirst, w.sigmaLast, c, false);
    for (long t = w.assignFirst; t <= w.assignLast; ++t) {
      x.sigmas[t] = sigma;
      if (x.graduate && std::fabs(irregular[t] - c) / sigma > x.upperSigma) weights[t] = 0;
    }
  }
  for (long e = y0; e <= cStart; e += n) {
    const Window w = windowAt(e);
    const double sigma = Sigma(irregular, weights, w.sigmaFirst, w.sigmaLast, c, true);
    for (long t = w.assignFirst; t <= w.assignLast; ++t) {
      x.sigmas[t] = sigma;
      if (!x.graduate) {
        weights[t] = 1;
        continue;
      }
      const double z = std::fabs(irregular[t] - c) / sigma;
      if (z <= x.upperSigma && z >= x.lowerSigma) {
        // Falls linearly from 1 at lowerSigma to 0 at upperSigma: with limits 1.5 and 2.5, z = 2
        // gives 0.5.
        weights[t] = (x.upperSigma - z) / (x.upperSigma - x.lowerSigma);
      } else if (z > x.upperSigma && weights[t] > 0) {
        // -1 rather than 0 so that later windows still count it in their sigma.
        weights[t] = -1;
      }
    }
  }
  // The -1 marks become 0 only after the last window, when no sigma needs them any more.
  for (long t = first; t <= last; ++t) {
    if (weights[t] < 0) weights[t] = 0;
  }
}

// Replaces each value whose weight is not 1 by an average of itself, at its weight, and four
// full-weight values of the same period in nearby years. Entries left alone stay missing in
// replacement.
void X11Replace(X11INFO& x, double* si, double* replacement, const double* weights, long first,
                long last) {
  const long n = x.periodsPerYear;
  for (long t = first; t <= last; ++t) replacement[t] = missing;
  for (long k = 0; k < n && first + k <= last; ++k) {
    double sum = 0;
    long count = 0;
    for (long t = first + k; t <= last; t += n) {
      if (!IsMissing(si[t])) {
        sum += si[t];
        ++count;
      }
    }
    // Taken before any replacement, so the fallback rests on the period's original values,
    // extremes included.
    const double mean = count > 0 ? sum / double(count) : missing;
    for (long t = first + k; t <= last; t += n) {
      const double w = weights[t];
      if (w == 1) continue;
      double slot[4] = {0, 0, 0, 0};
      long back = 0, forward = 0;
      // Earlier years fill the slots from 0 upwards, nearest first, and later years then fill from
      // 3 downwards.
      for (long u = t - n; u >= first && back < 4; u -= n) {
        if (weights[u] == 1) slot[back++] = si[u];
      }
      long s = 3;
      for (long u = t + n; u <= last && s >= 0; u += n) {
        if (weights[u] != 1) continue;
        slot[s] = si[u];
        ++forward;
        // Later values may overwrite the farthest earlier ones until the sides balance. With four
        // earlier values, two later ones take slots 3 and 2, leaving two from each side; with one
        // earlier value, three later ones are taken.
        if (s <= back && s < 3) break;
        --s;
      }
      // With w = 0.5, a value of 120 and four neighbours of 100, the result is 460 / 4.5, about
      // 102.2. Fewer than four neighbours give the period mean.
      const double value = back + forward >= 4
                               ? (w * si[t] + slot[0] + slot[1] + slot[2] + slot[3]) / (w + 4)
                               : mean;
      // Writing in place is harmless to later steps of the loop, since only entries of weight 1
      // serve as neighbours and those are never changed.
      si[t] = value;
      replacement[t] = value;
    }
  }
}

// Compares the year-to-year movement of the irregular with that of the seasonal, per period in
// periodStats and overall as the returned ratio. It reuses the yearly scratch arrays of x.
double X11SeasonalFactorStats(X11INFO& x, const double* si, long first, long last) {
  const long n = x.periodsPerYear;
  const bool relative = !x.IsAdditiveLike();
  double sumDI = 0, sumDS = 0;
  double* v = x.yearValues;  // 1-based
  double* s = x.yearSmooth;
  double* irr = x.yearWork;
  for (long k = 0; k < n && first + k <= last; ++k) {
    long m = 0;
    for (long t = first + k; t <= last; t += n) v[++m] = si[t];
    // Six is the least for which the three formulas at each end stay within the data; at m = 6
    // they fill all six places and the central loop does not run.
    if (m >= 6) {
      s[1] = (2 * v[1] + 2 * v[2] + 2 * v[3] + v[4]) / 7;
      s[2] = (5 * v[1] + 5 * v[2] + 5 * v[3] + 3 * v[4] + 3 * v[5]) / 21;
      s[3] = (4 * v[1] + 4 * v[2] + 4 * v[3] + 3 * v[4] + 3 * v[5] + 3 * v[6]) / 21;
      s[m] = (2 * v[m] + 2 * v[m - 1] + 2 * v[m - 2] + v[m - 3]) / 7;
      s[m - 1] = (5 * v[m] + 5 * v[m - 1] + 5 * v[m - 2] + 3 * v[m - 3] + 3 * v[m - 4]) / 21;
      s[m - 2] = (4 * v[m] + 4 * v[m - 1] + 4 * v[m - 2] + 3 * v[m - 3] + 3 * v[m - 4] +
                  3 * v[m - 5]) / 21;
      for (long i = 4; i <= m - 3; ++i) {
        double sum = 0;
        for (long j = i - 3; j <= i + 3; ++j) sum += v[j];
        s[i] = sum / 7;
      }
    } else {
      // Too few years for the seven-term average: the period mean stands in.
      double sum = 0;
      for (long i = 1; i <= m; ++i) sum += v[i];
      for (long i = 1; i <= m; ++i) s[i] = sum / double(m);
    }
    for (long i = 1; i <= m; ++i) {
      switch (x.mode) {
        case kX11Multiplicative: irr[i] = v[i] / s[i]; break;
        case kX11PseudoAdditive: irr[i] = v[i] - s[i] + 1; break;
        default: irr[i] = v[i] - s[i]; break;
      }
    }
    double di = 0, ds = 0;
    for (long i = 1; i < m; ++i) {
      di += relative ? std::fabs(irr[i + 1] - irr[i]) / irr[i] : std::fabs(irr[i + 1] - irr[i]);
      ds += relative ? std::fabs(s[i + 1] - s[i]) / s[i] : std::fabs(s[i + 1] - s[i]);
    }
    double fi = 1, fs = 1;
    if (m > 6) {
      // The factors scale the sums according to the number of years. For m = 13, fi is about 1.002
      // and fs about 1.101.
      fi = double(m - 1) * 12.247449 / (double(m - 7) * 12.247449 + 73.239334);
      fs = double(m - 1) * 1.732051 / (double(m - 7) * 1.732051 + 8.485281);
    } else if (m == 4) {
      fi = 1.02584, fs = 3.0;
    } else if (m == 5) {
      fi = 1.01779, fs = 1.55291;
    } else if (m == 6) {
      fi = 1.01383, fs = 1.30095;
    }
    di *= fi;
    ds *= fs;
    X11PERIODSTATS& st = x.periodStats[x.Period(first + k) - 1];
    const double years = m > 1 ? double(m - 1) : 1.0;
    st.irregular = di / years;
    st.seasonal = ds / years;
    // Also covers the period mean used below six years: s is then constant, ds is 0 and the ratio
    // is 999.99.
    st.ratio = (ds == 0 || di > 999 * ds) ? 999.99 : di / ds;
    sumDI += di;
    sumDS += ds;
  }
  if (relative) {
    // Percentages are formed after the ratios, which the scaling would not alter.
    for (long p = 0; p < n; ++p) {
      x.periodStats[p].irregular *= 100;
      x.periodStats[p].seasonal *= 100;
    }
  }
  if (sumDS == 0 || sumDI > 999 * sumDS) return 999;
  // A ratio of totals, so periods with larger movements weigh more than in a mean of the period
  // ratios.
  return sumDI / sumDS;
}

}  // namespace zota
