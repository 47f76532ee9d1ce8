// The table of Brent's normal generator, shared by the generator and its test.
#pragma once

#include <bit>
#include <cstdint>

namespace zota {

// D_i = a_i - a_(i-1) with a_0 = 0 and a_i = Phi^-1(1 - 2^-(i+1)), rounded to 9 decimals.
// Derived once from the inverse normal distribution in 50-digit arithmetic (Newton steps on
// the upper tail from a double start) and committed; D1, D3 and D60 are checked in the tests.
inline constexpr double kBrentD[60] = {
    0.674489750, 0.475859630, 0.383771164, 0.328611323, 0.291142827, 0.263684322, 0.242508452,
    0.225567444, 0.211634166, 0.199924267, 0.189910758, 0.181225181, 0.173601400, 0.166841909,
    0.160796729, 0.155349717, 0.150409384, 0.145902577, 0.141770033, 0.137963174, 0.134441762,
    0.131172150, 0.128125965, 0.125279090, 0.122610883, 0.120103560, 0.117741707, 0.115511892,
    0.113402349, 0.111402720, 0.109503852, 0.107697617, 0.105976772, 0.104334841, 0.102766012,
    0.101265052, 0.099827234, 0.098448282, 0.097124309, 0.095851778, 0.094627461, 0.093448407,
    0.092311909, 0.091215482, 0.090156838, 0.089133867, 0.088144619, 0.087187293, 0.086260215,
    0.085361834, 0.084490706, 0.083645487, 0.082824924, 0.082027847, 0.081253162, 0.080499844,
    0.079766932, 0.079053527, 0.078358781, 0.077681899,
};

// a after the loop "while (2u >= 1) { u = 2u - 1; a -= D[i++]; }" has run i times: the same
// sums in the same order, so the same doubles.
struct BrentSums {
  double a[61] = {};
  constexpr BrentSums() {
    for (int i = 0; i < 60; ++i) a[i + 1] = a[i] - kBrentD[i];
  }
};
inline constexpr BrentSums kBrentSums;

// The times that loop runs on u in [0, 1): the leading run of ones of u's binary fraction. For
// u >= 1/2, 1 - u is exact; it is 2^-i when the run is all of u, and else lies strictly
// between 2^-(i+1) and 2^-i. Bits rather than the loop's branches, which the processor can
// not foresee.
inline int LeadingOnes(double u) {
  const uint64_t bits = std::bit_cast<uint64_t>(1 - u);
  const int exponent = int((bits >> 52) & 0x7ff) - 1023;
  const int power = (bits & ((uint64_t(1) << 52) - 1)) == 0;
  return (-exponent - 1 + power) & -int(u >= 0.5);
}

}  // namespace zota
