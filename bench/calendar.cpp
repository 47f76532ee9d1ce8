// Date conversions run once per entry in listings, graphs and data-file reads; these
// benchmarks time them per entry for the common schemes and a large mapped calendar.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/dateinfo.h"

namespace {

using zota::DATEINFO;
using zota::YMDINFO;

// Only the year of the start date is set; its period and day stay as YMDINFO constructs them.
DATEINFO DayBased(uint16_t dateClass, int periods) {
  DATEINFO c;
  c.dateClass = dateClass;
  c.periods = periods;
  YMDINFO start;
  start.year = 1990;
  c.FromYMD(start);
  return c;
}

void BM_EntryToDateFiveDay(benchmark::State& state) {
  const DATEINFO c = DayBased(zota::kCalendarPerWeek, 5);
  int32_t k = 0;
  for (auto _ : state) {
    YMDINFO date;
    // The mask cycles through entries 1 to 8192 without a division: k = 8191 gives 8192, and k =
    // 8192 gives 1 again.
    c.EntryToDate(1 + (k++ & 8191), &date);
    benchmark::DoNotOptimize(date);
  }
}
BENCHMARK(BM_EntryToDateFiveDay);

void BM_DateToEntryDaily(benchmark::State& state) {
  const DATEINFO c = DayBased(zota::kCalendarDaysPer, 1);
  YMDINFO date;
  date.year = 2001;
  int k = 0;
  for (auto _ : state) {
    date.period = int16_t(1 + (k % 12));
    // k advances only here, so period and day come from the same count: k = 13 gives period 2, day
    // 14. Stopping at 28 keeps the day valid in every month.
    date.day = int16_t(1 + (k++ % 28));
    benchmark::DoNotOptimize(c.DateToEntry(date));
  }
}
BENCHMARK(BM_DateToEntryDaily);

// Interpolation search over a map of irregular trading days.
void BM_DateToEntryMapped(benchmark::State& state) {
  std::vector<double> days;
  for (int i = 0; i < state.range(0); ++i) days.push_back(726000.0 + i + i / 5 * 2 + (i % 7 == 3));
  DATEINFO c;
  c.dateClass = zota::kCalendarMapped;
  // Shifted back by one so that map[1] is the first day and map[mapCount] the last. It points into
  // days, which must not grow afterwards.
  c.map = days.data() - 1;
  c.mapCount = int64_t(days.size());
  YMDINFO date;
  int32_t k = 0;
  for (auto _ : state) {
    // The dates come from the map itself, in order and wrapping at its end. This conversion is
    // part of the measured time.
    DATEINFO::JulianToYMD(int32_t(days[size_t(k++ % state.range(0))]) - 1, &date);
    benchmark::DoNotOptimize(c.DateToEntry(date));
  }
}
BENCHMARK(BM_DateToEntryMapped)->Arg(1000)->Arg(100000);

void BM_DateFieldMonthly(benchmark::State& state) {
  DATEINFO c;
  c.dateClass = zota::kCalendarPerYear;
  c.periods = 12;
  char buffer[zota::kDateTextSize];
  long k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(c.dateField(1 + (k++ & 1023), buffer, TRUE));
}
BENCHMARK(BM_DateFieldMonthly);

void BM_EntryToEntryDailyToMonthly(benchmark::State& state) {
  const DATEINFO daily = DayBased(zota::kCalendarDaysPer, 1);
  DATEINFO monthly;
  monthly.dateClass = zota::kCalendarPerYear;
  monthly.periods = 12;
  // The same start year as the daily calendar, so the 8,192 daily entries, about 22 years, run
  // from the monthly calendar's first year onwards.
  monthly.startYear = 1990;
  int32_t k = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(DATEINFO::EntryToEntry(1 + (k++ & 8191), &daily, &monthly, TRUE));
}
BENCHMARK(BM_EntryToEntryDailyToMonthly);

}  // namespace

BENCHMARK_MAIN();
