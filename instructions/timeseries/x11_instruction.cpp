// X11(options) series start end adjusted factors. Checks the calendar and the data, turns
// the options into the engine's settings, runs the engine and copies the final seasonally
// adjusted series, seasonal factors (leads included) and trend-cycle out. Nothing is written
// unless the engine ran.
#include "instructions/timeseries/x11_instruction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/cformat.h"
#include "base/dateinfo.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "estimators/filters/x11/x11_engine.h"
#include "instructions/transforms/transform_support.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/series.h"
#include "reports/x11_report.h"

namespace zota {

namespace {

// The options that fill the settings of the record (and the defaults of those not given).
void ReadSettings(X11INFO& x) {
  // When given, kX11OptMul decides the mode alone, with 0 meaning additive; otherwise kX11OptMod
  // does, raised to at least 1.
  x.mode = OptionGiven(kX11OptMul) ? (OptionInteger(kX11OptMul) != 0 ? kX11Multiplicative
                                                                     : kX11Additive)
                                   : int32_t(std::max<int64_t>(1, OptionInteger(kX11OptMod)));
  x.printLevel = int32_t(std::max<int64_t>(1, OptionInteger(kX11OptPri)));
  x.graduate = OptionInteger(kX11OptGra) != 0 ? 1 : 0;
  x.lowerSigma = OptionReal(kX11OptLow, kX11DefaultLowerSigma);
  x.upperSigma = OptionReal(kX11OptUpp, kX11DefaultUpperSigma);
  x.criticalValue = OptionReal(kX11OptCri, missing);
  x.holiday.easter = long(OptionInteger(kX11OptEas));
  x.holiday.laborDay = long(OptionInteger(kX11OptLab));
  x.holiday.thanksgiving = long(OptionInteger(kX11OptTha));
  x.td.sigmaLimit = OptionReal(kX11OptTds, 2.5);
  // Equal limits would divide by zero in the graduation; no limit excludes every irregular.
  if (!(x.lowerSigma >= 0 && x.lowerSigma < x.upperSigma)) {
    // The condition is written as a negated acceptance, so a NaN limit is refused as well.
    ArgumentOutOfRange("LOWER", x.lowerSigma, ">=0 and <UPPER");
  }
  if (!(x.td.sigmaLimit > 0)) ArgumentOutOfRange("TDS", x.td.sigmaLimit, ">0");
  // The choices count from 1 in the order listed: 2, 3 and 4 all compute the trading-day
  // regression and differ in when it is used, while 5 sets the prior flag without computing one.
  const int64_t tradeDay = OptionInteger(kX11OptTra);  // NON COM APPLY SIG PRI
  x.td.compute = tradeDay == 2 || tradeDay == 3 || tradeDay == 4;
  x.td.apply = tradeDay == 3;
  x.td.significant = tradeDay == 4;
  x.td.prior = tradeDay == 5;
  x.seasonalFilter = 0;
  x.periodFilter[12] = 0;
  x.hendersonLength = 0;
  x.sevenTermEnds = 0;
}

// Chooses the print formats. A decimals option of zero or more fixes the precision, capped at
// width - 2: a monthly run asking for 10 decimals gets "%8.6lf". A negative one lets the data
// decide.
void ReadFormats(X11INFO& x, const double* data, long first, long last) {
  const short width = x.periodsPerYear == 12 ? 8 : 11;
  const int64_t decimals = OptionInteger(kX11OptDec);
  if (decimals >= 0) {
    fmtStringN(x.valueFormat.text, CFORMAT::kSize, "%%%d.%dlf", int(width),
               int(std::min<int64_t>(decimals, width - 2)));
  } else {
    // The search starts from data[first], so the span must hold at least one entry. The negated
    // extremes are passed too, so the chosen format also has room for a minus sign.
    double low = data[first], high = data[first];
    for (long t = first; t <= last; ++t) low = std::min(low, data[t]), high = std::max(high, data[t]);
    BestRepList(width, x.valueFormat, 4, low, high, -low, -high);
  }
  // Totals are 14 wide and take their precision from valueFormat, which must therefore be settled
  // first.
  std::strcpy(x.totalFormat.text, "%14lf");
  x.totalFormat.MergePrecision(x.valueFormat);
}

// Both arrays are indexed by entry number, not from zero. A null pointer from PrepareWriting drops
// this output without an error.
void CopyOut(SERIES* target, const double* values, long first, long last) {
  double* y = PrepareWriting(target, first, last);
  if (y == nullptr) return;
  for (long t = first; t <= last; ++t) y[t] = values[t];
}

// The calendar: monthly or quarterly, per year; holidays and trading days are defined by
// month.
void CalendarSettings(X11INFO& x) {
  const DATEINFO& calendar = BaseDate();
  if (calendar.panelForm == kPanelIntraday || !calendar.IsPerYear() ||
      (calendar.periods != 4 && calendar.periods != 12)) {
    error(msg::kX11NeedsMonthly);
  }
  x.baseDate = calendar;
  x.periodsPerYear = int16_t(calendar.periods);
  // Years after 1900 are held as an offset, so 1960 becomes 60 and 2005 becomes 105; earlier ones
  // are kept whole.
  x.baseYear = calendar.startYear > 1900 ? calendar.startYear - 1900 : calendar.startYear;
  x.basePeriod = calendar.startPeriod;
  const long n = x.periodsPerYear;
  if (n == 4) {
    // These tests look at the holiday and trading-day settings, so ReadSettings has to run before
    // this function.
    if (x.holiday.easter != 0) error(msg::kCannotBeTogether, "EASTER", "a quarterly calendar");
    if (x.holiday.laborDay != 0) error(msg::kCannotBeTogether, "LABORDAY", "a quarterly calendar");
    if (x.holiday.thanksgiving != 0) {
      error(msg::kCannotBeTogether, "THANKSGIVING", "a quarterly calendar");
    }
    if (x.td.compute) error(msg::kCannotBeTogether, "TRADEDAY", "a quarterly calendar");
  }
}

// PREFACTORS over the span; a missing one would leave every later step missing without a
// word.
void ReadPriorFactors(X11INFO& x, SERIES* prior, long start, long last) {
  RANGEINFO priorRange;
  priorRange.start = start;
  priorRange.end = last;
  const double* p = PrepareReading(prior, priorRange);
  // Subtracting start lets the array be indexed by entry number, in step with x.data.
  x.priorFactors = ScratchValues(last - start + 1) - start;
  for (long t = start; t <= last; ++t) {
    // The check runs to last, so with leads the prior factors must cover the lead entries too.
    if (IsMissing(p[t])) error(msg::kX11MissingValue);
    x.priorFactors[t] = p[t];
  }
}

}  // namespace

// Works on a scratch copy from validation to output. The steps after each refusal count on control
// not coming back, as source, for example, is used without a second test.
void X11Instruction() {
  SERIES* source = ParamSeries(1);
  if (source == nullptr) ArgumentMissing("X11", "series");
  SERIES* adjustedOut = OptionObject<SERIES>(kX11OptAdj);
  // The option wins over the positional parameter, here and for the factors; the trend-cycle has
  // only its option.
  if (adjustedOut == nullptr) adjustedOut = ParamSeries(4);
  SERIES* factorsOut = OptionObject<SERIES>(kX11OptFac);
  if (factorsOut == nullptr) factorsOut = ParamSeries(5);
  SERIES* trendOut = OptionObject<SERIES>(kX11OptTc);

  const RANGE range = ReadingRange(source, 2, nullptr);
  X11INFO x;
  ReadSettings(x);
  SERIES* prior = OptionObject<SERIES>(kX11OptPre);
  // This tests the mode as requested, before non-positive data can turn it into additive further
  // down.
  if (x.mode == kX11PseudoAdditive && prior != nullptr) {
    error(msg::kCannotBeTogether, "MODE=PSEUDOADD", "PREFACTORS");
  }

  const DATEINFO& calendar = BaseDate();
  CalendarSettings(x);
  const long n = x.periodsPerYear;

  const long start = long(range.start), end = long(range.end);
  const long leads = long(std::max<int64_t>(0, OptionInteger(kX11OptLea)));
  const long last = end + leads;
  SERIES* extension = OptionObject<SERIES>(kX11OptExt);
  if (leads > 0 && extension == nullptr) error(msg::kRequires, "X11 with LEADS", "EXTENSION");
  // In a panel the whole stretch, leads included, must stay within one individual. With a block of
  // 120, entries 1 to 120 give 0 and 121 gives 1, so a run from 100 to 125 is refused.
  if (calendar.panelForm == kPanelIndividuals && calendar.block > 0 &&
      (start - 1) / calendar.block != (last - 1) / calendar.block) {
    error(msg::kX11NeedsMonthly);
  }
  // The passes need three years for their first centred averages and trend-cycles.
  if (end - start + 1 < 3 * n) {
    // Only observed entries count towards the minimum; leads do not help to reach it.
    ArgumentOutOfRange("observations", double(end - start + 1), n == 12 ? ">=36" : ">=12");
  }
  // The data range ends at the last observation, while the span runs on through the leads.
  x.dataStart = x.spanStart = start;
  x.dataEnd = end;
  x.spanEnd = last;

  // The copy is indexed by entry number and is what the log step overwrites, so the source series
  // keeps its values.
  double* data = ScratchValues(last - start + 1) - start;
  const double* values = PrepareReading(source, range);
  for (long t = start; t <= end; ++t) data[t] = values[t];
  if (leads > 0) {
    // Leads are taken from the extension series at the same entry numbers, end + 1 to last, not
    // from its beginning.
    RANGEINFO leadRange;
    leadRange.start = end + 1;
    leadRange.end = last;
    const double* more = PrepareReading(extension, leadRange);
    for (long t = end + 1; t <= last; ++t) data[t] = more[t];
  }
  bool warned = false;
  for (long t = start; t <= last; ++t) {
    if (IsMissing(data[t])) error(msg::kX11MissingValue);
    // One value at or below zero, a lead included, moves any other mode to additive with a single
    // warning. The later log step therefore meets only positive data.
    if (data[t] <= 0) {
      x.nonPositive = 1;
      if (x.mode != kX11Additive && !warned) {
        warn(msg::kDataNotPositiveAdditive);
        x.mode = kX11Additive;
        warned = true;
      }
    }
  }
  // The formats are chosen after missing values are refused, so none can distort the extremes, and
  // before logs are taken, so they fit the data in its own units.
  ReadFormats(x, data, start, last);
  x.data = data;
  if (prior != nullptr) ReadPriorFactors(x, prior, start, last);

  if (!X11SetBlocks(x)) {
    // X11SetBlocks reports only success or failure, so an Easter setting out of range is told
    // apart here from a lack of memory. Zero passes, as it means no Easter adjustment.
    if (x.holiday.easter < 0 || x.holiday.easter > 25) {
      ArgumentOutOfRange("EASTER", double(x.holiday.easter), ">=1 and <=25");
    }
    error(msg::kNoMemory, double(last - start + 1) * 20.0 * double(sizeof(double)));
  }
  // Data and prior factors go to logs together so that both stay on the same scale.
  if (x.mode == kX11LogAdditive) {
    for (long t = start; t <= last; ++t) {
      x.data[t] = std::log(x.data[t]);
      if (x.priorFactors != nullptr) x.priorFactors[t] = std::log(x.priorFactors[t]);
    }
  }
  X11Engine(x);
  // The settings are stored only after the engine returns, so a run refused earlier leaves those
  // of the previous run in place.
  X11SETTINGS& kept = Held(x11Settings);
  kept.graduate = x.graduate;
  kept.lowerSigma = x.lowerSigma;
  kept.upperSigma = x.upperSigma;
  kept.applyTradeDay = x.td.apply;
  kept.easter = x.holiday.easter;
  kept.laborDay = x.holiday.laborDay;
  kept.thanksgiving = x.holiday.thanksgiving;
  ShowX11Report(x);
  // Results are written last and the inputs were copied, so an output may be the source series
  // itself.
  CopyOut(adjustedOut, x.adjusted, start, end);
  CopyOut(factorsOut, x.seasonal, start, last);
  CopyOut(trendOut, x.trendCycle, start, end);
}

}  // namespace zota
