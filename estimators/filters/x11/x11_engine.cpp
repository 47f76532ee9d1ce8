// The X11 passes: B (preliminary), C (after the first extreme-value and regression corrections)
// and D (final factors, trend-cycle and tests). Every step goes through the component
// arithmetic, so one path serves the four modes. The passes follow Ladiray and Quenneville
// (2001).
#include <algorithm>
#include <cmath>
#include <new>

#include "base/thread.h"
#include "base/user_interface.h"
#include "estimators/filters/x11/x11_engine.h"

namespace zota {

bool X11SetBlocks(X11INFO& x) {
  const long extEnd = x.ExtendedEnd();
  const long extLen = extEnd - x.dataStart + 1;
  const long spanLen = x.spanEnd - x.spanStart + 1;
  if (extLen <= 0 || spanLen <= 0 || x.spanStart != x.dataStart) return false;
  double** extended[] = {&x.priorAdjusted, &x.working,   &x.adjusted, &x.trendCycle,
                         &x.siRatios,      &x.irregular, &x.finalSI,  &x.weights,
                         &x.sigmas,        &x.factorCentre, &x.seasonal, &x.combined,
                         &x.scratch,       &x.regressionFactors, &x.td.fitted};
  double** yearly[] = {&x.yearValues, &x.yearSmooth, &x.yearWork};
  const size_t nExt = std::size(extended), nYear = std::size(yearly);
  try {
    x.store.assign(nExt * size_t(extLen) + nYear * size_t(spanLen + 2), 0.0);
    x.shortStore.assign(size_t(extLen), 0);
  } catch (const std::bad_alloc&) {
    x.store.clear();
    return false;
  }
  // Entry-indexed views: element t of a series lives at offset t - dataStart.
  double* base = x.store.data();
  for (size_t i = 0; i < nExt; ++i) *extended[i] = base + i * size_t(extLen) - x.dataStart;
  double* yearBase = base + nExt * size_t(extLen);
  for (size_t i = 0; i < nYear; ++i) *yearly[i] = yearBase + i * size_t(spanLen + 2);
  x.td.monthType = x.shortStore.data() - x.dataStart;
  const double neutral = x.Neutral();
  for (long t = x.dataStart; t <= extEnd; ++t) x.td.fitted[t] = neutral;
  x.regressorCount = 0;
  return X11RegressionSetup(x);
}

void X11PositiveTrend(X11INFO& x) {
  const long s = x.spanStart, e = x.spanEnd;
  const long length = e - s + 1;
  double* tc = x.trendCycle;
  for (long t = s; t <= e; ++t) {
    if (tc[t] > 0) continue;
    if (length < 3) {
      tc[t] = 0;
      continue;
    }
    double left = 0, right = 0;
    bool haveLeft = false, haveRight = false;
    for (long step = 1; step <= length - 2 && !(haveLeft && haveRight); ++step) {
      if (!haveLeft && t - step >= s && tc[t - step] > 0) haveLeft = true, left = tc[t - step];
      if (!haveRight && t + step <= e && tc[t + step] > 0) haveRight = true, right = tc[t + step];
    }
    tc[t] = haveLeft && haveRight ? (left + right) / 2 : haveLeft ? left : haveRight ? right : 0;
  }
}

namespace {

// The moving seasonality ratio of the D pass over whole calendar years, dropping the last
// year while the ratio is in the doubtful bands and five years remain, then once over the
// whole span; it fills the per-period statistics.
void MovingSeasonalityRatio(X11INFO& x) {
  const long n = x.periodsPerYear;
  long end = x.spanEnd;
  while (end >= x.spanStart && x.Period(end) != n) --end;
  while (end - x.spanStart + 1 >= 5 * n) {
    const double r = X11SeasonalFactorStats(x, x.siRatios, x.spanStart, end);
    const bool doubtful = r > 2.5 && r < 6.5 && (r < 3.5 || r > 5.5);
    if (!doubtful || end - n - x.spanStart + 1 < 5 * n) break;
    end -= n;
  }
  X11SeasonalFactorStats(x, x.siRatios, x.spanStart, x.spanEnd);
}

void BeginPass(int pass) {
  static char message[] = "Part x";
  message[sizeof message - 2] = "BCD"[pass - 1];
  TheUserInterface().AlterProgress(pass);
  TheUserInterface().BeginWorking("Pass");
  TheUserInterface().BeginProgress(1, 20);
  TheUserInterface().AlterWorking(message);
  YieldCheck(0);
}

// The working series of the next pass: the data modified for the extremes the pass found,
// the irregular pulled towards its expected value by each entry's weight.
void ModifyForExtremes(X11INFO& x, int pass) {
  const long s = x.spanStart, e = x.spanEnd, ds = x.dataStart, de = x.dataEnd;
  for (long t = ds; t <= de; ++t) {
    const double r = x.regressionFactors[t];
    switch (x.mode) {
      case kX11Multiplicative: x.working[t] = x.priorAdjusted[t] / r; break;
      case kX11PseudoAdditive:
        x.working[t] = (x.irregular[t] / r + x.seasonal[t] - 1) * x.trendCycle[t];
        break;
      default: x.working[t] = x.priorAdjusted[t] - r; break;
    }
  }
  X11Keep(x, pass, 19, x.working, ds, de);
  for (long t = s; t <= e; ++t) {
    const double w = x.weights[t], i = x.irregular[t];
    switch (x.mode) {
      case kX11Multiplicative:
        x.working[t] = w * x.working[t] + (1 - w) * x.working[t] / i;
        break;
      case kX11PseudoAdditive:
        // The irregular is pulled towards 1 by its weight, as in the other modes (the
        // product (I - 1) I / (1 + w (I - 1)) would grow an extreme of weight 0).
        x.working[t] = (x.seasonal[t] + w * (i - 1)) * x.trendCycle[t];
        break;
      default:
        x.working[t] = w * x.working[t] + (1 - w) * (x.working[t] - i);
        break;
    }
  }
}

// The final pass: the tests on the final SI ratios, the final seasonal factors (a year
// ahead when the span ends with the data), the final trend-cycle, irregular and combined
// factors.
void FinalPass(X11INFO& x, long& length) {
  const long n = x.periodsPerYear;
  const long s = x.spanStart, e = x.spanEnd, ds = x.dataStart, de = x.dataEnd;
  const bool prior = x.priorFactors != nullptr;
  X11ExtractComponent(x, x.priorAdjusted, x.trendCycle, x.finalSI, nullptr, s, e, kX11SIRatio);
  X11Keep(x, 3, 8, x.finalSI, ds, de);
  X11DoFTest(x, x.finalSI, ds, de, 0);
  X11DoKWTest(x, x.finalSI, ds, de);
  X11DoMSTest(x, x.finalSI, ds, de);
  X11ExtractComponent(x, x.working, x.trendCycle, x.siRatios, nullptr, s, e, kX11SIRatio);
  MovingSeasonalityRatio(x);
  X11SeasonalFactors(x, x.siRatios, x.seasonal, s, e, 2);
  if (e == de) {
    for (long t = e + 1; t <= e + n; ++t) {
      x.seasonal[t] = 1.5 * x.seasonal[t - n] - 0.5 * x.seasonal[t - 2 * n];
    }
  }
  X11ExtractComponent(x, x.working, x.seasonal, x.adjusted, x.trendCycle, s, e, kX11Adjusted);
  X11VariableTrendCycle(x, x.adjusted, x.trendCycle, x.irregular, s, e, &length, 3);
  X11ExtractComponent(x, x.data, x.seasonal, x.adjusted, x.trendCycle, s, e, kX11Adjusted);
  for (long t = s; t <= e; ++t) {
    x.scratch[t] = x.siRatios[t] != x.finalSI[t] ? x.siRatios[t] : missing;
  }
  X11Keep(x, 3, 9, x.scratch, ds, de);
  X11Keep(x, 3, 10, x.seasonal, ds, de);
  X11Keep(x, 3, 11, x.adjusted, ds, de);
  X11DoFTest(x, x.adjusted, ds, de, 1);
  if (x.mode == kX11LogAdditive) {
    X11TCBiasCorrect(x, x.trendCycle, x.seasonal, x.irregular, x.adjusted, x.data,
                     x.priorFactors, s, e);
    if (e == de) {
      for (long t = e + 1; t <= e + n; ++t) x.seasonal[t] = std::exp(x.seasonal[t]);
    }
    x.mode = kX11Multiplicative;
  }
  if (prior) {
    for (long t = ds; t <= de; ++t) {
      if (x.mode == kX11Multiplicative) {
        x.trendCycle[t] *= x.priorFactors[t];
      } else if (x.mode != kX11PseudoAdditive) {
        x.trendCycle[t] += x.priorFactors[t];
      }
    }
  }
  X11Keep(x, 3, 12, x.trendCycle, ds, de);
  X11ExtractComponent(x, x.adjusted, x.trendCycle, x.irregular, nullptr, ds, de, kX11Irregular);
  X11Keep(x, 3, 13, x.irregular, ds, de);
  X11ExtractComponent(x, x.data, x.adjusted, x.combined, x.trendCycle, s, e,
                      kX11FactorFromDifference);
  X11Keep(x, 3, 16, x.combined, ds, de);
  TheUserInterface().EndWorking();
}

}  // namespace

// One sequence on purpose: the passes' steps in the method's order, each table kept where
// the step makes it, so the report's order is the code's.
void X11Engine(X11INFO& x) {
  const long n = x.periodsPerYear, h = n / 2;
  const long s = x.spanStart, e = x.spanEnd, ds = x.dataStart, de = x.dataEnd;
  const bool prior = x.priorFactors != nullptr;
  X11ExtractComponent(x, x.data, x.priorFactors, x.priorAdjusted, nullptr, s, e,
                      prior ? kX11PriorAdjust : kX11Copy);
  X11ExtractComponent(x, x.priorAdjusted, nullptr, x.working, nullptr, s, e, kX11Copy);
  long length = 0;
  for (int pass = 1; pass <= 3; ++pass) {
    BeginPass(pass);
    X11Keep(x, pass, 1, x.working, ds, de);
    X11CentredAverage(x, x.working, x.trendCycle, s, e);
    X11ExtractComponent(x, x.working, x.trendCycle, x.siRatios, nullptr, s + h, e - h,
                        kX11SIRatio);
    const long pf = std::max(ds, s + h), pl = std::min(de, e - h);
    if (pass == 1) {
      X11DoFTest(x, x.siRatios, pf, pl, 0);
      X11Keep(x, 1, 2, x.trendCycle, pf, pl);
      X11Keep(x, 1, 3, x.siRatios, pf, pl);
      X11SIRatios(x, x.siRatios, s + h, e - h, x.scratch, 1);
      X11Keep(x, 1, 4, x.scratch, pf, pl);
    } else {
      X11Keep(x, pass, 2, x.trendCycle, pf, pl);
      X11Keep(x, pass, 4, x.siRatios, pf, pl);
    }
    X11SeasonalFactors(x, x.siRatios, x.seasonal, s + h, e - h, 1);
    for (long t = s + h - 1; t >= s; --t) x.seasonal[t] = x.seasonal[t + n];
    for (long t = e - h + 1; t <= e; ++t) x.seasonal[t] = x.seasonal[t - n];
    X11Keep(x, pass, 5, x.seasonal, ds, de);
    X11ExtractComponent(x, x.working, x.seasonal, x.adjusted, x.trendCycle, s, e,
                        kX11PreliminaryAdjusted);
    X11Keep(x, pass, 6, x.adjusted, ds, de);
    X11VariableTrendCycle(x, x.adjusted, x.trendCycle, x.irregular, s, e, &length, short(pass));
    if (x.mode == kX11Multiplicative) X11PositiveTrend(x);
    X11Keep(x, pass, 7, x.trendCycle, ds, de);
    if (pass == 3) break;

    X11ExtractComponent(x, x.working, x.trendCycle, x.siRatios, nullptr, s, e, kX11SIRatio);
    X11Keep(x, pass, 8, x.siRatios, ds, de);
    if (pass == 1) {
      X11SIRatios(x, x.siRatios, s, e, x.scratch, 2);
      X11Keep(x, 1, 9, x.scratch, ds, de);
    }
    X11SeasonalFactors(x, x.siRatios, x.seasonal, s, e, 2);
    X11Keep(x, pass, 10, x.seasonal, ds, de);
    X11ExtractComponent(x, x.priorAdjusted, x.seasonal, x.adjusted, x.trendCycle, s, e,
                        kX11Adjusted);
    X11Keep(x, pass, 11, x.adjusted, ds, de);
    X11ExtractComponent(x, x.adjusted, x.trendCycle, x.irregular, nullptr, s, e, kX11Irregular);
    X11Keep(x, pass, 13, x.irregular, ds, de);
    if (X11Regression(x, pass)) {
      // The pseudo-additive factor of a difference needs a trend-cycle: the pass's current one.
      X11ExtractComponent(x, x.irregular, x.regressionFactors, x.irregular, x.trendCycle, s, e,
                          kX11FactorFromDifference);
      X11Keep(x, pass, 16, x.regressionFactors, ds, de);
    }
    X11LocateExtremes(x, x.irregular, s, e, x.weights);
    X11Keep(x, pass, 17, x.weights, ds, de);
    ModifyForExtremes(x, pass);
    X11ExtractComponent(x, x.priorAdjusted, x.working, x.weights, x.trendCycle, s, e,
                        kX11FactorFromDifference);
    X11Keep(x, pass, 20, x.weights, s, e);
    TheUserInterface().EndWorking();
  }

  FinalPass(x, length);
}

}  // namespace zota
