// Simulated annealing, differential evolution and genetic annealing: seeded runs against a
// plain transcription of the searches over the same stream (global_searches_reference.py),
// invalid values ranked worst, and the global minimum the local methods miss.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numerics/random/stream.h"
#include "tests/numerics/optimisers/optimiser_runs.h"

using namespace zota;
using namespace zota::mgh;

namespace {

std::vector<double> State() { return {CurrentRandomState().s10, CurrentRandomState().s11, CurrentRandomState().s12, CurrentRandomState().s20, CurrentRandomState().s21, CurrentRandomState().s22}; }

const Problem& Named(const char* name) {
  for (const Problem& p : Problems())
    if (std::string(p.name) == name) return p;
  throw 0;
}

TEST(GlobalSearches, SeededRunsMatchTheTranscription) {
  const Problem& rosenbrock = Named("Rosenbrock");
  RandomSeed(1);
  const Outcome sa = Solve(rosenbrock, Method::kAnnealing, [](NONLININFO& info) {
    info.iterLimit = 2;
    info.ainner = 5;
  });
  EXPECT_EQ(sa.x, std::vector<double>({0x1.dfcba5f0a9e32p-2, 0x1.a5c42610deb00p-3}));
  EXPECT_EQ(Value(rosenbrock, sa.x.data()), 0x1.34276d9028ca7p-2);
  EXPECT_EQ(sa.calls, 506);
  EXPECT_EQ(State(), std::vector<double>({0x1.b689937200000p+31, 0x1.d007c9ec00000p+31,
                                          0x1.9af9666c00000p+30, 0x1.d975280000000p+24,
                                          0x1.cad8a12800000p+31, 0x1.cc508af000000p+29}));

  RandomSeed(1);
  const Outcome de = Solve(rosenbrock, Method::kGenetic, [](NONLININFO& info) {
    info.iterLimit = 5;
  });
  EXPECT_EQ(de.x, std::vector<double>({0x1.4e15b035b73f4p-4, 0x1.93c2c1480f000p-11}));
  EXPECT_EQ(de.f, 0x1.b1a81ceb53c04p-1);
  EXPECT_EQ(de.calls, 120);
  EXPECT_EQ(de.iterations, 5);
  EXPECT_EQ(de.status, 0);
  EXPECT_EQ(State(), std::vector<double>({0x1.c7769bc400000p+31, 0x1.369d35f000000p+28,
                                          0x1.aaa504ee00000p+31, 0x1.24b0da2000000p+29,
                                          0x1.77b500b000000p+30, 0x1.da4930c600000p+31}));
}

TEST(GlobalSearches, DifferentialEvolutionFindsTheGlobalMinimum) {
  RandomSeed(1);
  const Outcome o = Solve(Named("FreudensteinRoth"), Method::kGenetic, [](NONLININFO& info) {
    info.iterLimit = 3000;
    info.cvcrit = 1e-9;
  });
  // The population itself may stay split between the two basins: the spread criterion then
  // rightly says no convergence, while the best member holds the global minimum.
  EXPECT_LT(o.f, 1e-12);
  EXPECT_NEAR(o.x[0], 5, 1e-6);
  EXPECT_NEAR(o.x[1], 4, 1e-6);
}

// NA where x0 < 0, minus infinity where x0 > 0.5, else a bowl at (0.2, 1).
double Guarded(double* b, void*) {
  if (b[0] < 0) return missing;
  if (b[0] > 0.5) return -std::numeric_limits<double>::infinity();
  return (b[0] - 0.2) * (b[0] - 0.2) + (b[1] - 1) * (b[1] - 1);
}

struct GuardedRun {
  TempScope scope;
  NONLININFO info;
  std::vector<double> coeffs{-0.5, 0.5};

  GuardedRun() {
    info.CopySettings(NONLINSETTINGS{});
    info.n = 2;
    info.coeffs = coeffs.data();
    info.StartEstimation();
  }
};

TEST(GlobalSearches, InvalidValuesRankWorst) {
  {
    // Annealing leaves an invalid start.
    RandomSeed(3);
    GuardedRun run;
    run.info.iterLimit = 3;
    SAINFO sa;
    std::vector<double> block(14);
    sa.Layout(2, block.data());
    sa.point[0] = -0.01, sa.point[1] = 0.5;
    sa.steps[0] = sa.steps[1] = 0.5;
    sa.Minimize(&run.info, Guarded, kAnnealGeneral, nullptr);
    EXPECT_TRUE(IsValidNumber(sa.bestValue));
    EXPECT_LT(sa.bestValue, 1);
  }
  for (bool ga : {false, true}) {
    // The evolution searches replace NA members and never take -inf as a minimum.
    SCOPED_TRACE(ga ? "genetic annealing" : "differential evolution");
    RandomSeed(5);
    GuardedRun run;
    run.info.iterLimit = 30;
    run.info.mutate = 3;
    DEINFO de;
    std::vector<double> block(DEINFO::BlockSize(2, 20));
    de.Layout(2, 20, block.data());
    de.scale = 0.7, de.crossProb = 0.5, de.annealing = 1, de.crossType = 1, de.cooling = 0.85;
    std::vector<double> start{0.05, 0.5};
    if (ga) {
      de.MinimizeGA(&run.info, start.data(), Guarded, kAnnealSumOfSquares, nullptr);
      EXPECT_EQ(run.info.mutate, 2);
    } else {
      de.Minimize(&run.info, start.data(), Guarded, nullptr);
    }
    EXPECT_TRUE(IsValidNumber(de.bestValue));
    EXPECT_LT(de.bestValue, 1);
    EXPECT_EQ(Guarded(run.coeffs.data(), nullptr), de.bestValue);
    for (long m = 0; m < de.members; ++m) EXPECT_TRUE(IsValidNumber(de.fitness[m]));
  }
}

TEST(GlobalSearches, DefaultTemperatures) {
  EXPECT_EQ(DefaultTemperature(4), 5);
  EXPECT_EQ(DefaultTemperature(100), 10);
  // A sum of squares that is 0 at the start gives no temperature of its own.
  RandomSeed(2);
  GuardedRun run;
  run.info.iterLimit = 1;
  SAINFO sa;
  std::vector<double> block(14);
  sa.Layout(2, block.data());
  sa.point[0] = 0.2, sa.point[1] = 1;
  sa.steps[0] = sa.steps[1] = 0.1;
  sa.Minimize(&run.info, Guarded, kAnnealSumOfSquares, nullptr);
  EXPECT_DOUBLE_EQ(sa.temperature, 5 * 0.85);  // 0.2 x 0 would be no temperature
  EXPECT_EQ(sa.cycles, 25);
}

// An objective that throws (a stop request, an error in the program) leaves no level pushed.
double Throws(double* b, void*) {
  if (b[0] < 0.3) throw 7;
  return b[0] * b[0];
}

TEST(GlobalSearches, AnAbandonedSearchLeavesThePoolLevel) {
  const int level = EMemoryManager::CurrentLevel();
  GuardedRun run;
  run.coeffs = {0.4, 0};
  SXINFO sx;
  sx.Setup(2, run.coeffs.data(), FALSE);
  std::vector<double> change(2);
  run.info.change = change.data();
  EXPECT_THROW(sx.Minimize(&run.info, Throws, nullptr, nullptr), int);
  EXPECT_EQ(EMemoryManager::CurrentLevel(), level + 1);  // the fixture's own scope
}

}  // namespace
