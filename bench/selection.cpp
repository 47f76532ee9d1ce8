// Regressor selection and penalised least squares on their moments: stepwise selection over
// 60 candidates (the cross products built once, the selection run from a fresh copy each
// iteration) and the lasso on 200 regressors. Neither allocates inside the timed loop.
#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include <algorithm>
#include <random>
#include <vector>

#include "estimators/least_squares/penalized_fit.h"
#include "estimators/least_squares/stepwise.h"

namespace {

using Vec = std::vector<double>;

// Cross products of y and k candidates over n rows, y depending on every third candidate.
Vec Moments(long k, long n) {
  std::mt19937_64 gen(11);
  std::normal_distribution<double> z(0.0, 1.0);
  Vec rows(size_t(n * (k + 1)));
  for (long t = 0; t < n; ++t) {
    double* r = rows.data() + t * (k + 1);
    r[0] = z(gen);
    for (long i = 1; i <= k; ++i) {
      r[i] = z(gen);
      if (i % 3 == 0) r[0] += 0.3 * r[i];
    }
  }
  const long size = k + 1;
  Vec m(size_t(size * size), 0.0);
  for (long t = 0; t < n; ++t) {
    const double* r = rows.data() + t * size;
    for (long i = 0; i < size; ++i)
      for (long j = 0; j < size; ++j) m[size_t(i * size + j)] += r[i] * r[j];
  }
  return m;
}

void StepwiseSixtyCandidates(benchmark::State& state) {
  const long k = 60, size = k + 1;
  const Vec moments = Moments(k, 2000);
  Vec m(moments.size());
  std::vector<int16_t> in(static_cast<size_t>(size));
  zota::STEPWISESELECTION s;
  long chosen = 0;
  for (auto _ : state) {
    std::copy(moments.begin(), moments.end(), m.begin());
    s.m = m.data(), s.in = in.data();
    s.k = k, s.n = 2000, s.enter = 0.05, s.stay = 0.05;
    zota::StepwiseSelect(&s);
    chosen = s.included;
    benchmark::DoNotOptimize(m.data());
  }
  state.counters["chosen"] = benchmark::Counter(double(chosen));
}

void LassoTwoHundredRegressors(benchmark::State& state) {
  const long k = 200, size = k + 1;
  const Vec moments = Moments(k, 2000);
  Vec xx0(static_cast<size_t>(k * (k + 1) / 2)), xy0(static_cast<size_t>(k));
  for (long i = 0; i < k; ++i) {
    xy0[size_t(i)] = moments[size_t((i + 1) * size)];
    for (long j = 0; j <= i; ++j) xx0[size_t(i * (i + 1) / 2 + j)] = moments[size_t((i + 1) * size + j + 1)];
  }
  Vec xx(xx0.size()), xy(xy0.size()), b(static_cast<size_t>(k + 1)), w(static_cast<size_t>(k), 1.0);
  long cycles = 0;
  for (auto _ : state) {
    std::copy(xx0.begin(), xx0.end(), xx.begin());
    std::copy(xy0.begin(), xy0.end(), xy.begin());
    std::fill(b.begin(), b.end(), 0.0);
    zota::PENALIZEDFIT f;
    f.k = k, f.xx = xx.data(), f.xy = xy.data(), f.lambda = 200, f.weights = w.data();
    f.coefficients = b.data(), f.tolerance = 1e-10;
    zota::PenalizedFit(&f);
    cycles = f.cycles;
    benchmark::DoNotOptimize(b.data());
  }
  state.counters["cycles"] = benchmark::Counter(double(cycles));
}

BENCHMARK(StepwiseSixtyCandidates)->Unit(benchmark::kMicrosecond);
BENCHMARK(LassoTwoHundredRegressors)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
