// The report of an X11 run: its lettered tables, the tests for seasonality and the
// regression's coefficients, in the order the passes produced them, to the unit the run
// names (else the current unit).
#include "reports/x11_report.h"

#include <algorithm>
#include <cmath>

#include "base/fmt.h"
#include "estimators/filters/x11/x11_engine.h"

namespace zota {

namespace {

// Sends the text to the unit the run names, or to the current unit when output is null, so the
// table and test printers need not know which applies.
template <typename... A>
void X11Print(const X11INFO& x, const char* format, A... a) {
  if (x.output != nullptr) {
    fmtOutputUnit(x.output, format, a...);
  } else {
    fmtOutput(format, a...);
  }
}

// A name fills nine characters with the spaces of the heading format, as "%8.3lf " does; a
// quarter's six fill twelve, as "%11.4lf " does.
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kQuarters[4] = {"  Q1  ", "  Q2  ", "  Q3  ", "  Q4  "};

const char* const kColumnHeadings =
    "                        Sum of        Degrees of          Mean\n"
    "                       Squares          Freedom          Square\n";

// One lettered table: a row per calendar year, a column per month or quarter.
void ShowTable(const X11INFO& x, const X11PRINTED& t) {
  int flags = 0;
  const char* title = X11TableTitle(t.pass, t.table, nullptr, &flags);
  const long first = t.first, last = t.last;
  const long n = x.periodsPerYear;
  // Whatever is not monthly is laid out as quarterly, so periodsPerYear must be 4 or 12: kQuarters
  // has four names and the column sums have room for twelve.
  const bool monthly = n == 12;
  const bool weight = (flags & kX11WeightTable) != 0;
  // Factors are shown as percentages unless the mode is additive, where they are amounts in the
  // units of the series; weights are shown so in each mode.
  const bool percent = ((flags & kX11FactorTable) != 0 && x.mode != kX11Additive) || weight;
  // A log-additive run keeps logarithms: a stored factor of 0 becomes exp(0) = 1 and prints as
  // 100. Weights are not logarithms and skip this step.
  const bool exponentiate = x.mode == kX11LogAdditive && !weight;
  const double scale = percent ? 100.0 : 1.0;
  auto value = [&](double v) {
    // The missing marker must pass through unscaled, or the IsMissing test in the row loop would
    // no longer know it.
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
  // Gives, for monthly factors, "%115t%8.3lf\n". The fixed column keeps the average or total in
  // place when the last year stops early.
  fmtStringN(fmtTail, sizeof fmtTail, "%%%dt%s\n", tab, format);

  out("%s\n", title);
  out(" Year");
  for (long p = 0; p < n; ++p) out("    %s  ", monthly ? kMonths[p] : kQuarters[p]);
  if (flags & kX11AverageColumn) {
    out("     Avge\n");
  } else if (flags & kX11TotalColumn) {
    out("    Total\n");
  } else {
    out("\n");
  }
  double columnSum[12] = {}, columnCount[12] = {};
  double total = 0, squares = 0, minimum = 0, maximum = 0;
  long count = 0;
  // Rows start at the first period of a calendar year, which may lie before the table's first
  // entry. Monthly data from March has its first row start two entries early, and those two cells
  // are left blank.
  for (long rowStart = x.YearStart(first); rowStart <= last; rowStart += n) {
    out(" %4d  ", int(x.Year(rowStart)));
    double rowSum = 0;
    long rowCount = 0;
    for (long k = 0; k < n && rowStart + k <= last; ++k) {
      const long e = rowStart + k;
      if (e < first) {
        out("%*s ", blanks, "");
        continue;
      }
      const double v = value(t.values[size_t(e - first)]);
      out(fmtValue, v);
      // A missing value is printed but enters no sum, count or extreme.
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
    if (flags & kX11AverageColumn) {
      // Divides by the values present, so a part year is averaged over its own months only.
      out(fmtTail, rowCount > 0 ? rowSum / double(rowCount) : missing);
    } else if (flags & kX11TotalColumn) {
      out(fmtTail, rowSum);
    } else {
      out("\n");
    }
  }
  if (flags & kX11AverageRow) {
    out("\n Avge  ");
    for (long p = 0; p < n; ++p) {
      out(fmtValue, columnCount[p] > 0 ? columnSum[p] / columnCount[p] : missing);
    }
    out("\n");
  }
  if (flags & kX11Summary) {
    const double mean = total / double(count);
    // The neutral value of the printed numbers: a factor of 1 prints as 100.
    const double neutral = percent ? 100.0 : 0.0;
    // The first two terms under the root give the variance about the mean; adding d moves it to
    // the neutral value. For 98 and 104 the mean is 101, the variance 9 and d is 1, so the
    // deviation is the root of 10, as from -2 and 4 about 100.
    const double d = (flags & kX11AboutMean) ? 0.0 : (mean - neutral) * (mean - neutral);
    const double sd = std::sqrt(squares / double(count) - mean * mean + d);
    out("\n     Table Total %Y", x.totalFormat.c_str(), total);
    out("%35tMean%50t%Y", format, mean);
    out("%65tStd. Deviation%80t%Y\n", format, sd);
    out("%35tMinimum%50t%Y", format, minimum);
    out("%65tMaximum%80t%Y\n", format, maximum);
  }
  out("\f");
}

// Reads ten values: sum of squares, degrees of freedom and mean square for periods, the same for
// the residual, two for the total, then F and its significance. Counts are kept as doubles and
// converted for the integer formats.
void ShowStableTest(const X11INFO& x, const double* v) {
  X11Print(x, "                             Stable Seasonality Test\n");
  X11Print(x, kColumnHeadings);
  X11Print(x, "Between Periods %16.6lf %15u %18.6lf\n", v[0], unsigned(v[1]), v[2]);
  X11Print(x, "Residual %23.6lf %15u %18.6lf\n", v[3], unsigned(v[4]), v[5]);
  X11Print(x, "Total%27.6lf %15u\n", v[6], unsigned(v[7]));
  X11Print(x, "\nF-Ratio %15.5lf    Significance Level (P) %10.7lf\n\f", v[8], v[9]);
}

void ShowKruskalWallis(const X11INFO& x, const double* v) {
  X11Print(x, "\nNonparametric Test for the Presence of Seasonality Assuming Stability\n");
  X11Print(x, "KW Statistic %lf DOF %ld P-level %lf\n", v[0], long(v[1]), v[2]);
}

// Reads eight values, laid out as in the stable test but without a total, so F is at 6 and its
// significance at 7.
void ShowMovingTest(const X11INFO& x, const double* v) {
  X11Print(x, "                             Moving Seasonality Test\n");
  X11Print(x, kColumnHeadings);
  X11Print(x, "Between Years %16.6lf %15u %18.6lf\n", v[0], unsigned(v[1]), v[2]);
  X11Print(x, "Error         %16.6lf %15u %18.6lf\n", v[3], unsigned(v[4]), v[5]);
  X11Print(x, "\nF-Ratio %15.5lf    Significance Level (P) %10.7lf\n\f", v[6], v[7]);
}

// The coefficients and standard errors; a line of stars before the outliers found.
void ShowCoefficients(const X11INFO& x, const X11PRINTED& c) {
  for (size_t i = 0; i < c.labels.size(); ++i) {
    // The marker is the index of the first outlier's label; one that matches no index prints no
    // stars.
    if (long(i) == c.marker) X11Print(x, "******************************************\n");
    // Values come in pairs, coefficient then standard error, so there must be twice as many as
    // labels.
    X11Print(x, "%s%20t%10.6lf%35t%10.6lf\n", c.labels[i].c_str(), c.values[2 * i], c.values[2 * i + 1]);
  }
}

}  // namespace

void ShowX11Report(const X11INFO& x) {
  for (const X11PRINTED& item : x.printed) {
    switch (item.kind) {
      case kX11Table: ShowTable(x, item); break;
      case kX11StableTest: ShowStableTest(x, item.values.data()); break;
      case kX11KruskalWallis: ShowKruskalWallis(x, item.values.data()); break;
      case kX11MovingTest: ShowMovingTest(x, item.values.data()); break;
      case kX11Coefficients: ShowCoefficients(x, item); break;
    }
  }
}

}  // namespace zota
