// Shared by the state-space engine tests: the Nile flows (R's datasets::Nile, 1871-1970)
// as a series indexed by entry (entry 1 = 1871), and a record set up with time-invariant
// matrices in a temporary level of its own.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "base/memory.h"
#include "estimators/state_space/dynamic_info.h"

namespace zota {

inline std::vector<double> NileSeries() {
  static const double flows[100] = {
      1120, 1160, 963,  1210, 1160, 1160, 813,  1230, 1370, 1140, 995,  935,  1110, 994,  1020,
      960,  1180, 799,  958,  1140, 1100, 1210, 1150, 1250, 1260, 1220, 1030, 1100, 774,  840,
      874,  694,  940,  833,  701,  916,  692,  1020, 1050, 969,  831,  726,  456,  824,  702,
      1120, 1100, 832,  764,  821,  768,  845,  864,  862,  698,  845,  744,  796,  1040, 759,
      781,  865,  845,  944,  984,  897,  822,  1010, 771,  676,  649,  846,  812,  742,  801,
      1040, 860,  874,  848,  890,  744,  749,  838,  1050, 918,  986,  797,  923,  975,  815,
      1020, 906,  901,  1170, 912,  746,  919,  718,  714,  740};
  std::vector<double> y(101, missing);
  for (int i = 0; i < 100; ++i) y[size_t(i) + 1] = flows[i];
  return y;
}

class StateSpaceTest : public ::testing::Test {
 protected:
  TempScope scope_;
  RANGEINFO Range(long first, long last) {
    RANGEINFO r;
    r.start = first;
    r.end = last;
    return r;
  }
};

// Local level (n = 1) or local linear trend (n = 2) on a scalar series, exact diffuse start.
struct TrendModel {
  double a[4] = {1, 0, 1, 1};  // [[1, 1], [0, 1]] by columns
  double c[2] = {1, 0};
  double sw[3] = {0, 0, 0};
  double sv = 0;
  DYNAMICInfo d;
  TrendModel(long n, const double* swPacked, double svValue, double* y) {
    d.Setup(n, 0, 1, n);
    for (long i = 0; i < n * (n + 1) / 2; ++i) sw[i] = swPacked[i];
    sv = svValue;
    if (n == 2) d.A = SingleArray(a);
    d.C = SingleArray(c);
    d.SW = SingleArray(sw);
    d.SV = SingleArray(&sv);
    d.Y = DPACCESS{DPVectorOfScalars, y};
    d.presampleMode = 4;
    d.varianceMode = 1;
    d.firstEntry = 1;
  }
};

}  // namespace zota
