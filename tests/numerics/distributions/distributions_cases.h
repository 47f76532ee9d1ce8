// A table row for the distribution tests: a closure computing one value, the value
// expected (NA when `missing`) and an absolute tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "base/types.h"

namespace zota {

struct ValueCase {
  const char* what;
  double (*compute)();
  double expected;
  double tolerance;
};

inline void CheckCases(const ValueCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const ValueCase& c = cases[i];
    const double got = c.compute();
    if (IsMissing(c.expected)) {
      EXPECT_TRUE(IsMissing(got)) << c.what << " gave " << got << ", expected NA";
    } else {
      EXPECT_NEAR(got, c.expected, c.tolerance) << c.what;
    }
  }
}

template <size_t N>
void CheckCases(const ValueCase (&cases)[N]) {
  CheckCases(cases, N);
}

}  // namespace zota
