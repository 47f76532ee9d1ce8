// The state of the shared uniform stream and the SEED arithmetic that sets it.
#include "numerics/random/stream.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace zota {

namespace {

// Set from the clock at start-up; its first values are only what a program sees before that.
constinit RandomState ownState;
RandomState& OwnState() { return ownState; }
using StateAccessor = RandomState& (*)();
constinit StateAccessor currentState = OwnState;

// v mod m computed in doubles as v - trunc(v/m)*m; a negative v stays negative on purpose.
double ModKeepSign(double v, double m) { return v - std::trunc(v / m) * m; }

// A seed for "from the clock": nanoseconds, so two clock seeds in one second differ, kept
// below the first modulus (the seed arithmetic is exact there) and never equal to the last.
int64_t ClockSeed() {
  int64_t& last = CurrentRandomState().lastClockSeed;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  int64_t seed = ns % (int64_t(kRandomM1) - 1) + 1;
  if (seed < 0) seed = -seed;
  if (seed == last) seed = seed % (int64_t(kRandomM1) - 2) + 1;
  last = seed;
  return seed;
}

// The three values of one component from seed s; a component that would be all zero
// never leaves zero again, so a seed that is a multiple of its modulus takes the multiple.
void SeedComponent(double s, double a, double b, double m, double& x0, double& x1, double& x2) {
  if (ModKeepSign(s, m) == 0) {
    s = std::trunc(s / m);
    if (ModKeepSign(s, m) == 0) s = 1;
  }
  x0 = ModKeepSign(s * a, m);
  x1 = ModKeepSign(x0 * b, m);
  x2 = ModKeepSign(x1 * a, m);
  if (x0 == 0 && x1 == 0 && x2 == 0) x2 = 1;  // a product rounded to a multiple of m
}

}  // namespace

RandomState& CurrentRandomState() { return currentState(); }

void InstallRandomState(RandomState& (*current)()) { currentState = current != nullptr ? current : OwnState; }

void RandomSeed(int64_t seed) {
  if (seed == 0) seed = ClockSeed();
  const double s = static_cast<double>(seed);
  RandomState& state = CurrentRandomState();
  SeedComponent(s, 810728.0, 1403580.0, kRandomM1, state.s10, state.s11, state.s12);
  SeedComponent(s, 1370589.0, 527612.0, kRandomM2, state.s20, state.s21, state.s22);
}

}  // namespace zota
