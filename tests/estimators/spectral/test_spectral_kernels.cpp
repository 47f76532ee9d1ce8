// Window smoothing of ordinates: the road for ordinates whose window is all usable must give
// the sums of the entry-by-entry road to the bit; a mask that leaves out only ordinate 0
// takes that road over every ordinate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "estimators/spectral/spectral_kernels.h"

namespace zota {
namespace {

TEST(SpectralKernels, WindowSmoothInteriorEqualsMaskedRoad) {
  struct Case {
    long n, m;
    WindowShape shape;
  } cases[] = {{1000, 10, WindowShape::kFlat},     {1000, 10, WindowShape::kQuadratic},
               {300, 149, WindowShape::kTent},      {300, 150, WindowShape::kTriangle},
               {7, 20, WindowShape::kFlat},        {5001, 3, WindowShape::kTriangle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.m);
    std::vector<COMPLEX> x(size_t(c.n)), mask(size_t(c.n), COMPLEX{1.0, 0.0});
    for (long t = 0; t < c.n; ++t) x[size_t(t)] = {std::sin(0.3 * double(t)) + 1e-3 * double(t), std::cos(0.7 * double(t))};
    mask[0] = {0.0, 0.0};
    std::vector<double> weights(size_t(2 * c.m + 1));
    WindowWeights(c.shape, c.m, weights.data());
    std::vector<COMPLEX> plain(size_t(c.n)), masked(size_t(c.n));
    WindowSmooth(x.data(), c.n, weights.data(), c.m, nullptr, plain.data());
    WindowSmooth(x.data(), c.n, weights.data(), c.m, mask.data(), masked.data());
    for (long l = 0; l < c.n; ++l) {
      ASSERT_EQ(plain[size_t(l)].re, masked[size_t(l)].re) << l;
      ASSERT_EQ(plain[size_t(l)].im, masked[size_t(l)].im) << l;
    }
  }
}

}  // namespace
}  // namespace zota
