// The state of the shared uniform stream and the SEED arithmetic that sets it.
#include "numerics/random/stream.h"

#include <cmath>
#include <ctime>

namespace zota {

// Set from the clock at start-up; the values here are only what a program sees before that.
double s10 = 12345, s11 = 12345, s12 = 12345, s20 = 12345, s21 = 12345, s22 = 12345;
double randomLogKernel = 0;

namespace {
// v mod m computed in doubles as v - trunc(v/m)*m; a negative v stays negative on purpose.
double ModKeepSign(double v, double m) { return v - std::trunc(v / m) * m; }
}  // namespace

void RandomSeed(int64_t seed) {
  if (seed == 0) seed = static_cast<int64_t>(std::time(nullptr));
  const double s = static_cast<double>(seed);
  s10 = ModKeepSign(s * 810728.0, kRandomM1);
  s11 = ModKeepSign(s10 * 1403580.0, kRandomM1);
  s12 = ModKeepSign(s11 * 810728.0, kRandomM1);
  s20 = ModKeepSign(s * 1370589.0, kRandomM2);
  s21 = ModKeepSign(s20 * 527612.0, kRandomM2);
  s22 = ModKeepSign(s21 * 1370589.0, kRandomM2);
}

}  // namespace zota
