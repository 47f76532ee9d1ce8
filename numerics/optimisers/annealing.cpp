// Simulated annealing.
#include "numerics/optimisers/annealing.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "numerics/random/stream.h"

namespace zota {

// Minimises a function by random moves that may also go uphill, less readily as the temperature
// falls. SAINFO::Layout splits the work block first, then the caller fills the start point and
// step sizes, which Minimize reads. From the second temperature on, Minimize opens with joint
// moves, then runs cycles of single-coordinate moves. Test judges every trial and keeps the
// current and best values; Minimize undoes rejected moves and starts each new temperature from the
// best point.
double DefaultTemperature(long n) { return std::max(5.0, std::sqrt(double(n))); }

void SAINFO::Layout(long n, double* work) {
  dim = n;
  block = work;
  steps = work;
  accepts = work + n;
  point = work + 2 * n;
  best = work + 3 * n;
  bestSteps = work + 4 * n;
  downMoves = work + 5 * n;
  otherMoves = work + 6 * n;
}

// An f no lower than value is accepted with probability exp((value - f) / temperature): from 10 to
// 12 at temperature 2 that is about 0.37. Only this case draws a random number, so reordering the
// tests changes a seeded run. A rejected x is left as it stands for the caller to restore.
int SAINFO::Test(double* x) {
  const double f = fn(x, user);
  ++info->functionCalls;
  int result;
  if (!IsValidNumber(f))
    result = 0;
  else if (f < value || !IsValidNumber(value))  // any valid value beats an invalid start
    result = 2;
  else
    result = RandomUniform() < std::exp((value - f) / temperature) ? 1 : 0;
  if (activeDebug)
    info->Printf("%ld at %lf gives us %lf so we %d\n", long(info->functionCalls), temperature, f,
                 result);
  if (result == 0) return 0;
  if (f < bestValue || !IsValidNumber(bestValue)) {
    const double old = bestValue;
    std::copy(x, x + dim, best);
    std::copy(steps, steps + dim, bestSteps);
    bestValue = f;
    if (info->trace) {
      std::copy(x, x + dim, info->coeffs);
      info->Printf("\nAnnealing Optimization, Temperature %lf. Function Calls: %ld\n", temperature,
                   long(info->functionCalls));
      info->PrintValuesAndCoefficients(old, f, info->coeffs);
    }
  }
  value = f;
  return result;
}

void SAINFO::Minimize(NONLININFO* rec, ObjectiveFn objective, int kind, void* userWord) {
  fn = objective, user = userWord, info = rec;
  const long n = dim;
  std::copy(point, point + n, best);
  std::copy(steps, steps + n, bestSteps);
  value = bestValue = fn(point, user);
  if (!IsValidNumber(temperature) || temperature <= 0) {
    temperature = kind == kAnnealNetwork ? 0.05
                  : kind == kAnnealSumOfSquares ? 0.2 * value
                                                : DefaultTemperature(n);
    // 0.2 x an invalid or zero sum of squares is no temperature.
    if (!IsValidNumber(temperature) || temperature <= 0) temperature = DefaultTemperature(n);
  }
  cooling = info->ascale;
  // With aouter 4, 10 coordinates give 40 cycles, and 5 give 25 rather than 20.
  cycles = std::max(25L, long(double(n) * info->aouter));
  sweeps = long(info->ainner);
  adjust = info->avadjust;
  info->functionCalls = 1;
  for (int64_t stage = 0; stage < info->iterLimit; ++stage) {
    OptimiserYield();
    if (stage > 0) {
      // otherMoves is free until the first cycle clears it: it keeps the point to go back to.
      long accepted = 0;
      for (long k = 0; k < sweeps; ++k) {
        // One draw scales the whole vector, so the point slides along the direction that the
        // previous temperature's last cycle left in downMoves.
        const double u = RandomUniform();
        std::copy(point, point + n, otherMoves);
        for (long j = 0; j < n; ++j) point[j] += u * downMoves[j];
        if (Test(point) != 0)
          ++accepted;
        else
          std::copy(otherMoves, otherMoves + n, point);
      }
      if (activeDebug) info->Printf("Had %ld acceptances\n", accepted);
    }
    for (long c = 0; c < cycles; ++c) {
      std::fill(accepts, accepts + n, 0.0);
      std::fill(downMoves, downMoves + n, 0.0);
      std::fill(otherMoves, otherMoves + n, 0.0);
      for (long k = 0; k < sweeps; ++k)
        for (long j = 0; j < n; ++j) {
          const double z = (2 * RandomUniform() - 1) * steps[j];
          const double saved = point[j];
          point[j] += z;
          const int result = Test(point);
          if (result != 0) {
            accepts[j] += 1;
            (result == 2 ? downMoves : otherMoves)[j] += z;
          } else {
            point[j] = saved;
            otherMoves[j] += z;
          }
        }
      for (long j = 0; j < n; ++j) {
        // With adjust 2, an acceptance rate of 0.8 doubles the step and 0.2 halves it.
        const double r = accepts[j] / double(sweeps);
        if (r > 0.6)
          steps[j] *= 1 + adjust * (r - 0.6) / 0.4;
        else if (r < 0.4)
          steps[j] /= 1 + adjust * (0.4 - r) / 0.4;
        steps[j] = std::min(steps[j], 10000.0);
        if (activeDebug)
          info->Printf("%ld got %ld now %lf %lf %lf\n", j, long(accepts[j]), steps[j],
                       downMoves[j] / double(sweeps), otherMoves[j] / double(sweeps));
        // Uphill and rejected displacements count against the direction, so failed negative moves
        // push it positive.
        downMoves[j] = (downMoves[j] - otherMoves[j]) / double(sweeps);
      }
    }
    info->iterations = stage;
    temperature *= cooling;
    std::copy(best, best + n, point);
    for (long j = 0; j < n; ++j) steps[j] = std::sqrt(steps[j] * bestSteps[j]);
    // Test compares with value, so it must go back together with point.
    value = bestValue;
  }
  if (info->coeffs) std::copy(best, best + n, info->coeffs);
}

}  // namespace zota
