// The GARCH likelihoods' logs in blocks against std::log, bit for bit: draws over the whole
// positive range and over the ranges variances keep to (about 1, where the C library's log
// takes another road), the edges of the reduction's intervals, the values that must be left
// to std::log (1, powers of two, subnormals, the largest double), and lengths that leave a
// tail after the blocks.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "estimators/garch/garch_logs.h"

namespace zota {
namespace {

uint64_t LogTestBits(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

double LogTestValue(uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// The entries of x whose block log differs from std::log in any bit (the first few reported).
long LogMismatches(const std::vector<double>& x, const char* what) {
  std::vector<double> out(x.size());
  GarchLogs(x.data(), out.data(), int64_t(x.size()), true);
  long bad = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    if (LogTestBits(out[i]) == LogTestBits(std::log(x[i]))) continue;
    if (++bad <= 3) ADD_FAILURE() << what << std::hexfloat << ": log(" << x[i] << ") " << out[i] << ", std::log " << std::log(x[i]);
  }
  return bad;
}

TEST(GarchLogs, EveryBitOfStdLog) {
  std::mt19937_64 draw(20261229);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<double> x(size_t(1) << 20);
  const char* what[] = {"positive normal bit patterns", "exp of [-30, 30]", "1 +- 0.07", "1 +- 1e-9", "[1e-4, 10]"};
  for (int c = 0; c < 5; ++c) {
    for (double& v : x) {
      const double w = unit(draw);
      switch (c) {
        case 0: v = LogTestValue(0x0010000000000000ULL + draw() % 0x7fdfffffffffffffULL); break;
        case 1: v = std::exp(60 * w - 30); break;
        case 2: v = 1 + 0.14 * (w - 0.5); break;
        case 3: v = 1 + 2e-9 * (w - 0.5); break;
        default: v = 1e-4 + 10 * w; break;
      }
    }
    EXPECT_EQ(LogMismatches(x, what[c]), 0) << what[c];
  }
  // Each interval of the reduction at its edges and a few units inside them, at several
  // exponents; and what the vectors must leave to std::log.
  std::vector<double> edges;
  for (int i = 0; i <= 128; ++i) {
    const double edge = LogTestValue(0x3fe6000000000000ULL + (uint64_t(i) << 45));
    for (int k : {-1022, -40, -1, 0, 1, 40, 1023})
      for (int ulps = -3; ulps <= 3; ++ulps) {
        const double v = std::ldexp(LogTestValue(LogTestBits(edge) + uint64_t(int64_t(ulps))), k);
        if (v > 0 && std::isfinite(v)) edges.push_back(v);
      }
  }
  for (double v : {1.0, 2.0, 0.5, 4.0, DBL_MIN, DBL_MIN / 3, DBL_TRUE_MIN, DBL_MAX, 1 + DBL_EPSILON, 1 - DBL_EPSILON / 2})
    edges.push_back(v);
  EXPECT_EQ(LogMismatches(edges, "edges"), 0);
  for (size_t length : {size_t(0), size_t(1), size_t(63), size_t(65), size_t(130)}) {
    std::vector<double> part(edges.begin(), edges.begin() + long(length));
    EXPECT_EQ(LogMismatches(part, "tail"), 0) << length;
  }
}

}  // namespace
}  // namespace zota
