// Population searches sharing one generation step: differential evolution (R. Storn and
// K. Price, J. Global Optimization 11, 1997) with four mutation strategies and binomial or
// exponential crossover, and genetic annealing, which accepts worse trials by the Metropolis
// rule at a falling temperature and adapts F and CR. Draws come from the shared stream in a
// fixed order, so a seeded run repeats exactly.
#pragma once

#include "numerics/optimisers/optimiser_record.h"

namespace zota {

struct DEINFO {
  long dim = 0;
  long members = 0;
  double scale = 0;
  double crossProb = 0;
  int16_t annealing = 0;
  double* block = nullptr;  // 2 n NP + 3n + NP doubles
  double* currentPopulation = nullptr;
  double* nextPopulation = nullptr;
  double* trial = nullptr;
  double* bestPoint = nullptr;
  double* generationBest = nullptr;
  double* fitness = nullptr;
  int32_t crossType = 1;  // 0 exponential, 1 binomial, other: none
  double temperature = 0;
  double cooling = 0;
  ObjectiveFn fn = nullptr;
  NONLININFO* info = nullptr;
  void* user = nullptr;
  double prevBest = 0;
  double bestValue = 0;
  long accepted = 0;
  long tried = 0;
  long improved = 0;

  // Doubles a work block for n parameters and NP members needs.
  static uint64_t BlockSize(long n, long np);
  // Points the arrays into the caller's block.
  void Layout(long n, long np, double* work);
  void InitializePopulation(double* start);
  void DoMutations();
  void Minimize(NONLININFO* info, double* start, ObjectiveFn fn, void* user);
  void MinimizeGA(NONLININFO* info, double* start, ObjectiveFn fn, int kind, void* user);
  // How far the population still lies from its best member.
  double SpreadCriterion() const;
};

}  // namespace zota
