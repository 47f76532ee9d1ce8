// Simulated annealing by coordinate moves with Metropolis acceptance at a falling
// temperature, step sizes adapted towards an acceptance rate between 40% and 60% (after
// A. Corana, M. Marchesi, C. Martini and S. Ridella, ACM TOMS 13, 1987), and moves along the
// average improving direction at the start of each temperature. Draws come from the shared
// stream in a fixed order, so a seeded run repeats exactly.
#pragma once

#include "numerics/optimisers/optimiser_record.h"

namespace zota {

// What the objective is; chooses the default start temperature.
enum AnnealKind : int { kAnnealSumOfSquares = 1, kAnnealGeneral = 2, kAnnealNetwork = 3 };

// max(5, sqrt n): the start temperature when none is given and the kind's own rule gives no
// positive valid value.
double DefaultTemperature(long n);

struct SAINFO {
  long dim = 0;
  double* block = nullptr;  // 7n doubles: steps, accepts, point, best, bestSteps, downMoves,
                            // otherMoves
  double* best = nullptr;
  double* steps = nullptr;
  double* accepts = nullptr;
  double* point = nullptr;  // the caller fills it with the start point
  double* bestSteps = nullptr;
  double* downMoves = nullptr;
  double* otherMoves = nullptr;
  double value = 0;
  double bestValue = 0;
  double temperature = 0;  // the caller may preset it
  double cooling = 0;
  double adjust = 0;
  long cycles = 0;
  long sweeps = 0;
  ObjectiveFn fn = nullptr;
  void* user = nullptr;
  NONLININFO* info = nullptr;

  // Points the vectors into a caller's block of 7n doubles.
  void Layout(long n, double* work);
  void Minimize(NONLININFO* info, ObjectiveFn fn, int kind, void* user);
  // Evaluates x: 2 accepted downhill, 1 accepted uphill, 0 rejected.
  int Test(double* x);
};

}  // namespace zota
