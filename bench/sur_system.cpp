// A system of five equations on 10^5 observations (a constant and three regressors each,
// eight distinct regressors among them, so series are shared): the one read of the data into
// the variables' cross products, and the estimate from there, two passes and twenty. Each
// pass reads the data only for the residuals; the normal equations come from the cross
// products alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/memory.h"
#include "bench/support/bench_runner.h"
#include "bench/support/bench_uniform.h"
#include "bench/support/system_estimate.h"
#include "estimators/systems/linear_system_loop.h"
#include "estimators/systems/sur_system.h"
#include "estimators/work_arrays.h"
#include "numerics/optimisers/cross_products.h"

namespace {

using namespace zota;

constexpr long kRows = 100000;
constexpr long kEquations = 5;
constexpr long kPerEquation = 4;  // the constant and three regressors
constexpr long kRegressors = 8;   // distinct regressor series

struct System {
  std::vector<std::vector<double>> x, y, residuals;
  std::vector<double*> variableData, slotData, residualData, coefficientData;
  std::vector<long> slotVariable, slotCoefficient;
  std::vector<double> zeros, coefficients;
  std::vector<SUREQINFO> equations;
  RANGEINFO range;
  System()
      : x(kRegressors, std::vector<double>(kRows + 1)),
        y(kEquations, std::vector<double>(kRows + 1)),
        residuals(kEquations, std::vector<double>(kRows + 1)),
        zeros(kRows + 1),
        coefficients(kEquations * kPerEquation),
        equations(kEquations) {
    BenchUniform uniform;
    for (auto& s : x)
      for (long t = 1; t <= kRows; ++t) s[size_t(t)] = uniform();
    // Variables: the dependents 0..4, the constant 5, the regressors 6..13.
    for (auto& s : y) variableData.push_back(s.data());
    variableData.push_back(nullptr);
    for (auto& s : x) variableData.push_back(s.data());
    double common = 0;
    for (long t = 1; t <= kRows; ++t) {
      common = 0.5 * common + uniform() - 0.5;  // errors correlated across equations
      for (long e = 0; e < kEquations; ++e) {
        double v = 1 + common + 0.3 * (uniform() - 0.5);
        for (long j = 0; j < 3; ++j) v += 0.2 * double(j + 1) * x[size_t(e + j)][size_t(t)];
        y[size_t(e)][size_t(t)] = v;
      }
    }
    for (long e = 0; e < kEquations; ++e) {
      slotVariable.push_back(kEquations);
      for (long j = 0; j < 3; ++j) slotVariable.push_back(kEquations + 1 + e + j);
    }
    for (long s = 0; s < kEquations * kPerEquation; ++s) {
      slotCoefficient.push_back(s);
      slotData.push_back(variableData[size_t(slotVariable[size_t(s)])]);
    }
    for (auto& r : residuals) residualData.push_back(r.data());
    coefficientData.assign(size_t(kEquations * kPerEquation * kEquations), zeros.data());
    for (long e = 0; e < kEquations; ++e)
      for (long j = 0; j < kPerEquation; ++j) {
        const long s = e * kPerEquation + j;
        coefficientData[size_t(s * kEquations + e)] = slotData[size_t(s)];
      }
    for (long e = 0; e < kEquations; ++e) {
      SUREQINFO& q = equations[size_t(e)];
      q.regressorData = slotData.data() + e * kPerEquation;
      q.coefficients = coefficients.data() + e * kPerEquation;
      q.nRegressors = kPerEquation;
      q.dependentVariable = e;
      q.dependentData = y[size_t(e)].data();
      q.residuals = residuals[size_t(e)].data();
    }
    range.start = 1, range.end = kRows;
  }
  // The record over this system, its blocks in the temporary pool of the caller's scope.
  void Setup(SURINFO& sys) {
    sys.nEquations = kEquations;
    sys.nCoefficients = kEquations * kPerEquation;
    sys.kronecker = TRUE;
    sys.SetupBlocks();
    sys.equations = equations.data();
    sys.nVariables = long(variableData.size());
    sys.variableCross = TempDoubles(PackedSize(sys.nVariables));
    sys.variableData = variableData.data();
    sys.workRow = TempDoubles(sys.nVariables);
    sys.nSlots = kEquations * kPerEquation;
    sys.slotVariable = slotVariable.data();
    sys.slotCoefficient = slotCoefficient.data();
    sys.residualExtract.count = kEquations;
    sys.residualExtract.data = residualData.data();
    sys.residualExtract.extractFunc = LinearExtract;
    sys.derivativeExtract.count = kEquations * sys.nCoefficients;
    sys.derivativeExtract.data = coefficientData.data();
    sys.derivativeExtract.extractFunc = LinearExtract;
  }
  void CrossProducts(SURINFO& sys) {
    EXTRACTFUNC v;
    v.count = sys.nVariables;
    v.data = variableData.data();
    v.extractFunc = LinearExtract;
    ComputeXX(sys.variableCross, nullptr, v, sys.nVariables, sys.workRow, range, 0);
  }
};

System& TheSystem() {
  static System s;
  return s;
}

void SystemCrossProducts(benchmark::State& state) {
  System& s = TheSystem();
  TempScope scope;
  SURINFO sys;
  s.Setup(sys);
  for (auto _ : state) {
    s.CrossProducts(sys);
    benchmark::DoNotOptimize(sys.variableCross);
  }
}

// The whole estimate after the cross products: passes as the argument says (1 is the
// default two-pass run), convergence switched off so every pass runs.
void SystemPasses(benchmark::State& state) {
  System& s = TheSystem();
  TempScope scope;
  SURINFO sys;
  s.Setup(sys);
  s.CrossProducts(sys);
  SystemEstimate estimate(sys.nCoefficients, kPerEquation);
  LINSYSSETTINGS settings;
  settings.lastPass = long(state.range(0));
  settings.cvcrit = 0;
  LINSYSRESULT result;
  for (auto _ : state) {
    result = estimate.Run(sys, settings, s.range);
    benchmark::DoNotOptimize(estimate.b);
  }
  state.counters["passes"] = benchmark::Counter(double(result.passes));
  state.counters["b1"] = benchmark::Counter(estimate.b[1]);
}

BENCHMARK(SystemCrossProducts)->Unit(benchmark::kMillisecond);
BENCHMARK(SystemPasses)->Arg(1)->Arg(19)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
