// Henderson trend-cycles: the symmetric weights, Musgrave's end weights, the choice of the
// filter length from the I/C ratio, and the bias-corrected trend of a log-additive run.
// Henderson's filters (Henderson 1916, Trans. Actuarial Soc. of America 17, 43-48) with the end
// weights Ladiray and Quenneville (2001) give.
#include <cmath>
#include <numbers>

#include "estimators/filters/x11/x11_engine.h"
#include "numerics/timeseries/filter.h"

namespace zota {

namespace {

// Symmetric Henderson weights w(-c..c) into w[0..2c], from the shared filter builder.
void HendersonWeights(long length, double* w) {
  FILTERRECORD f;
  FilterSetHenderson(short(length), &f);
  for (long k = 0; k < f.count; ++k) w[k] = f.weights[k];
}

// Musgrave end rows l = 0..rows-1 of a filter of half-length c (weights w[-c..c], indexed
// from w[0]) into a table of rows of `length`; row l holds u(l - k) at position k.
void MusgraveRows(const double* w, long c, long rows, double endParameter, long length,
                  double* table) {
  const double d = 4 / (std::numbers::pi * endParameter * endParameter);
  for (long l = 0; l < rows; ++l) {
    const long m = c + l + 1;
    const double centre = double(l - c) / 2;
    double missingSum = 0, moment = 0;
    for (long j = l + 1; j <= c; ++j) {
      missingSum += w[j + c];
      moment += (double(j) - centre) * w[j + c];
    }
    const double f = 1 + d * double(m) * (double(m) * double(m) - 1) / 12;
    double* row = table + l * length;
    for (long k = 0; k < length; ++k) row[k] = 0;
    for (long j = -c; j <= l; ++j) {
      row[l - j] = w[j + c] + missingSum / double(m) + (double(j) - centre) * (d / f) * moment;
    }
  }
}

}  // namespace

void X11HendersonTable(long length, double endParameter, bool sevenTermEnds, double* table) {
  const long c = length / 2;
  double w[64];
  HendersonWeights(length, w);
  if (length == 7 && !sevenTermEnds) {
    // Seven-term filters take the five-term filter's end rows, and its plain average as
    // the row of the third value from an end.
    double five[5];
    HendersonWeights(5, five);
    MusgraveRows(five, 2, 2, 0.001, length, table);
    double* row = table + 2 * length;
    for (long k = 0; k < length; ++k) row[k] = k < 5 ? five[k] : 0;
  } else {
    MusgraveRows(w, c, c, endParameter, length, table);
  }
  double* central = table + c * length;
  for (long k = 0; k < length; ++k) central[k] = w[k];
}

void X11HendersonTrend(X11INFO& x, const double* in, double* out, long first, long last,
                       long length, int mode, double endParameter) {
  const long c = length / 2;
  if (last - first + 1 < length) return;  // the caller keeps runs longer than the filter
  if (mode == 0) {
    double w[64];
    HendersonWeights(length, w);
    double scale = 1;
    if (x.periodsPerYear == 4) {
      scale = 0;
      for (long k = 0; k < length; ++k) scale += w[k];
    }
    for (long t = first + c; t <= last - c; ++t) {
      double sum = 0;
      for (long j = -c; j <= c; ++j) sum += w[j + c] * in[t + j];
      out[t] = sum / scale;
    }
    return;
  }
  x.weightTable.resize(size_t((c + 1) * length));
  X11HendersonTable(length, endParameter, x.sevenTermEnds != 0, x.weightTable.data());
  X11MovingAverage(x, in, out, x.weightTable.data(), first, last, length, c);
}

void X11VariableTrendCycle(X11INFO& x, const double* adjusted, double* trend, double* work,
                           long first, long last, long* length, short pass) {
  const long n = x.periodsPerYear, h = n / 2;
  const bool relative = !x.IsAdditiveLike();
  X11HendersonTrend(x, adjusted, trend, first, last, n + 1, 0, 0);
  const long lo = first + h, hi = last - h;
  for (long t = lo; t <= hi; ++t) {
    work[t] = relative ? adjusted[t] / trend[t] : adjusted[t] - trend[t];
  }
  double dc = 0, di = 0;
  for (long t = lo; t < hi; ++t) {
    dc += relative ? std::fabs(trend[t + 1] - trend[t]) / trend[t] : std::fabs(trend[t + 1] - trend[t]);
    di += relative ? std::fabs(work[t + 1] - work[t]) / work[t] : std::fabs(work[t + 1] - work[t]);
  }
  const double ratio = (dc == 0 || hi - lo < 1) ? 999 : di / dc;
  x.icRatio = ratio;
  const double a = 12 * ratio / double(n);
  long chosen = 0;
  double endParameter = 4.5;
  if (x.hendersonLength != 0) {
    chosen = x.hendersonLength;
    if (n == 4 && chosen < 6) {
      endParameter = 0.001;
    } else if (n == 12 && (chosen == 11 || chosen == 13)) {
      endParameter = 3.5;
    } else if (n == 12 && chosen < 10) {
      endParameter = 1.0;
    }
  } else if (n == 12) {
    if (a < 1) {
      chosen = 9, endParameter = 1.0;
    } else if (a < 3.5 || pass == 1) {
      chosen = 13, endParameter = 3.5;
    } else {
      chosen = 23, endParameter = 4.5;
    }
  } else if (a >= 3.5 && pass != 1) {
    chosen = 7, endParameter = 4.5;
  } else {
    chosen = 5, endParameter = 0.001;
  }
  *length = chosen;
  X11HendersonTrend(x, adjusted, trend, first, last, chosen, 1, endParameter);
}

void X11TCBiasCorrect(X11INFO& x, double* trend, double* seasonal, const double* irregular,
                      double* adjusted, double* data, double* prior, long first, long last) {
  double squares = 0;
  for (long t = first; t <= last; ++t) {
    squares += irregular[t] * irregular[t];
    seasonal[t] = std::exp(seasonal[t]);
    adjusted[t] = std::exp(adjusted[t]);
    data[t] = std::exp(data[t]);
    if (prior != nullptr) prior[t] = std::exp(prior[t]);
  }
  const double bias = std::exp(0.5 * squares / double(last - first + 1));
  // The level of the seasonal factors over a year: a centred 2 x n average, which takes the
  // seasonal cycle out (a Henderson average of 2n - 1 terms keeps a third of it and would
  // put the seasonal pattern back into the trend-cycle).
  X11CentredAverage(x, seasonal, x.scratch, first, last);
  for (long t = first; t <= last; ++t) {
    x.scratch[t] *= bias;
    trend[t] = x.scratch[t] * std::exp(trend[t]);
  }
}

}  // namespace zota
