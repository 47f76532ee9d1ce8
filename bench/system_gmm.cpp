// System GMM on five equations, 10^5 observations and ten instruments (a constant and three
// regressors per equation, two of them endogenous): the set-up, which reads the data once
// into the variables' cross products with the instruments, and the passes of three-stage
// least squares (weights built from Sigma^-1 and W_z, no data read for them) and of the
// dependent-moment weighting (a moment covariance read from the data in every pass).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/memory.h"
#include "bench/support/bench_runner.h"
#include "bench/support/bench_uniform.h"
#include "bench/support/system_estimate.h"
#include "estimators/systems/linear_system_loop.h"
#include "estimators/systems/sur_system.h"
#include "estimators/systems/system_gmm_setup.h"
#include "estimators/work_arrays.h"

namespace {

using namespace zota;

constexpr long kRows = 100000;
constexpr long kEquations = 5;
constexpr long kPerEquation = 4;  // the constant and three regressors
constexpr long kExogenous = 9;    // exogenous series; with the constant, the instruments

struct System {
  // Variables: dependents 0..4, the constant 5, the exogenous series 6..14.
  std::vector<std::vector<double>> data, residuals;
  std::vector<double*> variableData, instrumentData, slotData, residualData;
  std::vector<long> slotVariable, slotCoefficient, slotCounts, dependent;
  std::vector<double> coefficients;
  std::vector<SUREQINFO> equations;
  EXTRACTFUNC variables;
  RANGEINFO range;
  System() : residuals(kEquations, std::vector<double>(kRows + 1)), coefficients(kEquations * kPerEquation),
             equations(kEquations) {
    BenchUniform uniform;
    data.assign(kEquations + kExogenous, std::vector<double>(kRows + 1));
    for (long v = 0; v < kExogenous; ++v)
      for (long t = 1; t <= kRows; ++t) data[size_t(kEquations + v)][size_t(t)] = uniform();
    // Equation e: y_e = 1 + 0.3 y_{e+1} + x_e + x_{e+1} + u_e, the last equation exogenous.
    for (long t = 1; t <= kRows; ++t) {
      const double common = uniform() - 0.5;
      for (long e = kEquations - 1; e >= 0; --e) {
        double v = 1 + common + 0.3 * (uniform() - 0.5) + data[size_t(kEquations + e)][size_t(t)] +
                   data[size_t(kEquations + e + 1)][size_t(t)];
        if (e + 1 < kEquations) v += 0.3 * data[size_t(e + 1)][size_t(t)];
        data[size_t(e)][size_t(t)] = v;
      }
    }
    for (long e = 0; e < kEquations; ++e) variableData.push_back(data[size_t(e)].data());
    variableData.push_back(nullptr);
    for (long v = 0; v < kExogenous; ++v) variableData.push_back(data[size_t(kEquations + v)].data());
    instrumentData.push_back(nullptr);
    for (long v = 0; v < kExogenous; ++v) instrumentData.push_back(data[size_t(kEquations + v)].data());
    for (long e = 0; e < kEquations; ++e) {
      const long regressors[kPerEquation] = {kEquations, e + 1 < kEquations ? e + 1 : kEquations + 8,
                                             kEquations + 1 + e, kEquations + 2 + e};
      for (long r : regressors) slotVariable.push_back(r);
      slotCounts.push_back(kPerEquation);
      dependent.push_back(e);
    }
    for (long s = 0; s < kEquations * kPerEquation; ++s) {
      slotCoefficient.push_back(s);
      slotData.push_back(variableData[size_t(slotVariable[size_t(s)])]);
    }
    for (auto& r : residuals) residualData.push_back(r.data());
    for (long e = 0; e < kEquations; ++e) {
      SUREQINFO& q = equations[size_t(e)];
      q.regressorData = slotData.data() + e * kPerEquation;
      q.coefficients = coefficients.data() + e * kPerEquation;
      q.nRegressors = kPerEquation;
      q.dependentVariable = e;
      q.dependentData = data[size_t(e)].data();
      q.residuals = residuals[size_t(e)].data();
    }
    variables.count = long(variableData.size());
    variables.data = variableData.data();
    variables.extractFunc = LinearExtract;
    range.start = 1, range.end = kRows;
  }
  void Setup(SURINFO& sys) {
    sys.nEquations = kEquations;
    sys.nCoefficients = kEquations * kPerEquation;
    sys.SetupBlocks();
    sys.equations = equations.data();
    sys.nVariables = long(variableData.size());
    sys.variableData = variableData.data();
    sys.nSlots = kEquations * kPerEquation;
    sys.slotVariable = slotVariable.data();
    sys.slotCoefficient = slotCoefficient.data();
    sys.residualExtract.count = kEquations;
    sys.residualExtract.data = residualData.data();
    sys.residualExtract.extractFunc = LinearExtract;
  }
  SYSGMMLAYOUT Layout() {
    return {kEquations, variables.count, &variables, slotCounts.data(), slotVariable.data(),
            slotCoefficient.data(), dependent.data(), kEquations * kPerEquation,
            kEquations * kPerEquation, instrumentData.data(), kExogenous + 1};
  }
};

System& TheSystem() {
  static System s;
  return s;
}

class Weighting : public SYSTEMWEIGHTING {
 public:
  SYSGMM* setup = nullptr;
  void NormalEquations(long pass, const RANGEINFO& range, double* h, double* rhs) override {
    if (setup->Recomputes(pass)) setup->RecomputeWeights(range, pass);
    setup->NormalEquations(h, rhs);
  }
};

void SystemGMMSetup(benchmark::State& state) {
  System& s = TheSystem();
  const SYSGMMLAYOUT layout = s.Layout();
  for (auto _ : state) {
    TempScope scope;
    SURINFO sys;
    s.Setup(sys);
    GMMINFO gmm;
    MCOVINFO mcov;
    mcov.flags = kMCovDependent;
    SYSGMM setup;
    setup.Setup(&sys, &gmm, &mcov, layout, {}, s.range);
    benchmark::DoNotOptimize(gmm.zx);
  }
}

// The passes after the set-up: argument 0 three-stage least squares, 1 dependent moments;
// two passes each (the default).
void SystemGMMPasses(benchmark::State& state) {
  System& s = TheSystem();
  TempScope scope;
  SURINFO sys;
  s.Setup(sys);
  GMMINFO gmm;
  MCOVINFO mcov;
  SYSGMMOPTIONS options;
  options.dependent = state.range(0) == 1;
  SYSGMM setup;
  setup.Setup(&sys, &gmm, &mcov, s.Layout(), options, s.range);
  Weighting weighting;
  weighting.setup = &setup;
  SystemEstimate estimate(sys.nCoefficients, kPerEquation);
  LINSYSSETTINGS settings;
  settings.lastPass = 1;
  settings.weighting = &weighting;
  settings.gmm = &gmm;
  for (auto _ : state) {
    TempScope pass;  // the kernels' work arrays of this run
    setup.weightsFormed = false;
    estimate.Run(sys, settings, s.range);
    benchmark::DoNotOptimize(estimate.b);
  }
  state.counters["b1"] = benchmark::Counter(estimate.b[1]);
}

BENCHMARK(SystemGMMSetup)->Unit(benchmark::kMillisecond);
BENCHMARK(SystemGMMPasses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
