// The state-space engines on one long series: the exact diffuse likelihood and the smoothed
// states of the local level and local linear trend models (Nile variances), and the
// Hodrick-Prescott trend. The series is read from ZOTA_KALMAN_FILE (one value a line, as
// kalman_vs_peers.sh writes it for every program), else made here: a random walk plus
// noise of 10^6 points.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "base/memory.h"
#include "bench/support/bench_runner.h"
#include "bench/support/bench_uniform.h"
#include "estimators/state_space/dynamic_info.h"
#include "numerics/timeseries/hp_filter.h"

namespace {

// The series indexed by entry (entry 1 first).
const std::vector<double>& Series() {
  static std::vector<double> y = [] {
    std::vector<double> v(1, 0.0);
    if (const char* file = std::getenv("ZOTA_KALMAN_FILE")) {
      std::ifstream in(file);
      for (double x; in >> x;) v.push_back(x);
      return v;
    }
    zota::BenchUniform u;
    double level = 1000;
    for (long t = 0; t < 1000000; ++t) {
      const double a = std::sqrt(-2 * std::log(1 - u())), b = 6.283185307179586 * u();
      level += std::sqrt(1469.1) * a * std::cos(b);
      v.push_back(level + std::sqrt(15099.0) * a * std::sin(b));
    }
    return v;
  }();
  return y;
}

// The observable as the program's DLM hands it over: each entry's value in place, a missing
// one kept as a missing value, the whole column read without a call once a pass settles it.
struct Column {
  double* values;  // entry t at values[t]
  long last;
};
double* ColumnAt(long t, void* data) { return static_cast<Column*>(data)->values + t; }
bool SettleColumn(void* data, zota::DPACCESS* access) {
  const auto& c = *static_cast<const Column*>(data);
  access->base = c.values + 1;
  access->first = 1, access->last = c.last, access->stride = 1;
  return true;
}

void Run(benchmark::State& state, long n, bool smooth) {
  std::vector<double>& y = const_cast<std::vector<double>&>(Series());
  const long count = long(y.size()) - 1;
  double a[4] = {1, 0, 1, 1}, c[2] = {1, 0}, sw1[1] = {1469.1}, sw2[3] = {1400, 0, 5};
  double sv = n == 1 ? 15099 : 15000;
  std::vector<double> states(smooth ? size_t(n * count) : 0);
  zota::DPARRAYBLOCK sb{1, n, states.data()};
  Column column{y.data(), count};
  // Every entry observed: the variance recursion may freeze once steady, as the program's
  // DLM lets it for such a column.
  const bool complete = std::none_of(y.begin() + 1, y.end(), [](double v) { return zota::IsMissing(v); });
  zota::RANGEINFO range;
  range.start = 1;
  range.end = count;
  double logL = 0;
  for (auto _ : state) {
    zota::TempScope scope;
    zota::DYNAMICInfo d;
    d.Setup(n, 0, 1, n);
    if (n == 2) d.A = zota::SingleArray(a);
    d.C = zota::SingleArray(c);
    d.SW = zota::SingleArray(n == 1 ? sw1 : sw2);
    d.SV = zota::SingleArray(&sv);
    d.Y = {ColumnAt, &column, SettleColumn};
    d.presampleMode = 4;
    d.firstEntry = 1;
    d.autoLimit = complete;
    if (smooth) {
      d.states = {zota::DPVectorOfArrays, &sb};
      d.KalmanSmoother(&range);
    } else {
      d.KalmanFilter(&range);
    }
    logL = d.logL;
    benchmark::DoNotOptimize(states.data());
  }
  state.counters["logL"] = logL;
}

void BM_LevelLikelihood(benchmark::State& s) { Run(s, 1, false); }
void BM_LevelSmoother(benchmark::State& s) { Run(s, 1, true); }
void BM_TrendLikelihood(benchmark::State& s) { Run(s, 2, false); }
void BM_TrendSmoother(benchmark::State& s) { Run(s, 2, true); }
BENCHMARK(BM_LevelLikelihood)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSmoother)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrendLikelihood)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrendSmoother)->Unit(benchmark::kMillisecond);

void BM_HodrickPrescott(benchmark::State& state) {
  const std::vector<double>& y = Series();
  std::vector<double> trend(y.size());
  zota::RANGEINFO range;
  range.start = 1;
  range.end = long(y.size()) - 1;
  for (auto _ : state) {
    zota::FilterSeriesHP(y.data(), trend.data(), range, 1600);
    benchmark::DoNotOptimize(trend.data());
  }
  state.counters["trend1"] = trend[1];
}
BENCHMARK(BM_HodrickPrescott)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
