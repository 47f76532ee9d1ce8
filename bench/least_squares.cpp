// Least squares on 10^6 observations of 10 regressors (a constant and nine uniform series):
// the packed X'X and X'y through the extraction protocol, the normal-equations fit (both
// cross products and the symmetric solve), LINREG's Householder fit and its residual pass,
// and one sweep over the data for scale. bench/least_squares_vs_peers.sh puts the same work
// beside numpy and R, one thread each; bench/linreg_vs_gretl.sh times whole LINREG runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/support/bench_runner.h"
#include "bench/support/bench_uniform.h"
#include "base/memory.h"
#include "estimators/least_squares/householder_fit.h"
#include "estimators/least_squares/regression_residuals.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/cross_products.h"

namespace {

using namespace zota;

constexpr long kRows = 1000000;
constexpr long kColumns = 10;

// Series by entry (element 0 unused), filled by a fixed linear congruential stream.
struct Design {
  std::vector<std::vector<double>> series;
  std::vector<double*> data;
  std::vector<double> y;
  EXTRACTFUNC x;
  RANGEINFO range;
  Design() : series(kColumns - 1, std::vector<double>(kRows + 1)), y(kRows + 1) {
    BenchUniform uniform;
    data.push_back(nullptr);  // the constant
    for (auto& s : series) {
      for (long t = 1; t <= kRows; ++t) s[size_t(t)] = uniform();
      data.push_back(s.data());
    }
    for (long t = 1; t <= kRows; ++t) {
      double v = 1 + uniform() - 0.5;
      for (long c = 0; c < kColumns - 1; ++c) v += 0.1 * double(c + 1) * series[size_t(c)][size_t(t)];
      y[size_t(t)] = v;
    }
    x.count = kColumns, x.data = data.data(), x.extractFunc = LinearExtract;
    range.start = 1, range.end = kRows;
  }
};

Design& TheDesign() {
  static Design d;
  return d;
}

void CrossProductXX(benchmark::State& state) {
  Design& d = TheDesign();
  double xx[kColumns * (kColumns + 1) / 2], values[kColumns];
  for (auto _ : state) {
    ComputeXX(xx, nullptr, d.x, kColumns, values, d.range, 0);
    benchmark::DoNotOptimize(xx);
  }
}

void CrossProductXY(benchmark::State& state) {
  Design& d = TheDesign();
  double xy[kColumns], values[kColumns];
  for (auto _ : state) {
    ComputeXY(xy, d.x, kColumns, values, d.range, d.y.data());
    benchmark::DoNotOptimize(xy);
  }
}

void LeastSquaresFit(benchmark::State& state) {
  Design& d = TheDesign();
  double xx[kColumns * (kColumns + 1) / 2], xy[kColumns], values[kColumns], beta[kColumns];
  for (auto _ : state) {
    ComputeXX(xx, nullptr, d.x, kColumns, values, d.range, 0);
    ComputeXY(xy, d.x, kColumns, values, d.range, d.y.data());
    symalg(xx, kColumns, SYMALG_INVERSE, nullptr, nullptr);
    for (long i = 0; i < kColumns; ++i) {
      beta[i] = 0;
      for (long j = 0; j < kColumns; ++j)
        beta[i] += xx[i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i] * xy[j];
    }
    benchmark::DoNotOptimize(beta);
  }
  state.counters["b1"] = benchmark::Counter(beta[1]);
}

// LINREG's fit: the blocked Householder reduction of [X | y] and its triangle's solve.
void HouseholderLeastSquares(benchmark::State& state) {
  Design& d = TheDesign();
  double beta[kColumns], inverse[kColumns * (kColumns + 1) / 2];
  long dropped = 0;
  for (auto _ : state) {
    TempScope scope;
    HouseholderFit(d.x, kColumns, d.y.data(), d.range, beta, inverse, &dropped);
    benchmark::DoNotOptimize(beta);
  }
  state.counters["b1"] = benchmark::Counter(beta[1]);
}

// LINREG's residual pass over the fitted coefficients.
void LeastSquaresResiduals(benchmark::State& state) {
  Design& d = TheDesign();
  std::vector<double> residuals(size_t(kRows + 1));
  double beta[kColumns], row[kColumns + 1];
  for (long i = 0; i < kColumns; ++i) beta[i] = 0.1 * double(i);
  for (auto _ : state) {
    RegressionComputeResiduals(residuals.data(), d.y.data(), d.x, beta, kColumns, row, d.range);
    benchmark::DoNotOptimize(residuals.data());
  }
}

// The floor: one read of the 88 MB of regressors and dependent variable.
void OnePass(benchmark::State& state) {
  Design& d = TheDesign();
  for (auto _ : state) {
    double s = 0;
    for (long t = 1; t <= kRows; ++t) {
      double v = d.y[size_t(t)];
      for (const auto& c : d.series) v += c[size_t(t)];
      s += v;
    }
    benchmark::DoNotOptimize(s);
  }
}

BENCHMARK(CrossProductXX)->Unit(benchmark::kMillisecond);
BENCHMARK(CrossProductXY)->Unit(benchmark::kMillisecond);
BENCHMARK(LeastSquaresFit)->Unit(benchmark::kMillisecond);
BENCHMARK(HouseholderLeastSquares)->Unit(benchmark::kMillisecond);
BENCHMARK(LeastSquaresResiduals)->Unit(benchmark::kMillisecond);
BENCHMARK(OnePass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
