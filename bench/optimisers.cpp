// The More-Garbow-Hillstrom problems from their standard starts with analytic gradients:
// BFGS, conjugate gradients and the simplex, each run timed whole. Counters: objective and
// gradient evaluations, the final value and whether the known minimum was reached.
// bench/optimisers_vs_r.sh puts the same runs beside R's optim and nlminb.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/support/bench_runner.h"
#include "tests/numerics/optimisers/optimiser_runs.h"

namespace {

using namespace zota;
using namespace zota::mgh;

void RunOne(benchmark::State& state, const Problem* p, Method method) {
  Outcome o;
  for (auto _ : state) {
    o = Solve(*p, method, [](NONLININFO& info) { info.iterLimit = 1000; });
    benchmark::DoNotOptimize(o.x.data());
  }
  state.counters["fcalls"] = double(o.calls);
  state.counters["grads"] = double(o.gradients);
  state.counters["value"] = benchmark::Counter(o.f);
  const bool solved = std::fabs(o.f - p->fstar) <= 1e-6 * (1 + p->fstar) ||
                      std::fabs(o.f - p->fglobal) <= 1e-6 * (1 + p->fglobal);
  state.counters["solved"] = solved ? 1 : 0;
  state.counters["converged"] = o.status == 1 ? 1 : 0;
}

bool Register() {
  for (const Problem& p : Problems())
    for (Method m : {Method::kBFGS, Method::kCG, Method::kSimplex}) {
      const std::string name = std::string(MethodName(m)) + "/" + p.name;
      benchmark::RegisterBenchmark(name.c_str(), RunOne, &p, m)->Unit(benchmark::kMicrosecond);
    }
  return true;
}

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv, Register); }
