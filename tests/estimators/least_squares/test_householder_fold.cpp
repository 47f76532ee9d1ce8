// The block fold of the Householder least squares against the fold it replaced (kept here
// as it was): the same bits in the triangle and the block over a table of block shapes,
// including short tails, columns of zeros and a column that depends on earlier ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "estimators/least_squares/householder_fold.h"

using namespace zota;

namespace {

double PlainDot(const double* a, const double* b, long m) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  long i = 0;
  for (; i + 4 <= m; i += 4) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
    s2 += a[i + 2] * b[i + 2];
    s3 += a[i + 3] * b[i + 3];
  }
  for (; i < m; ++i) s0 += a[i] * b[i];
  return (s0 + s1) + (s2 + s3);
}

// The fold as it was before the fused kernel.
void PreviousFold(double* r, double* block, long m, long p) {
  for (long j = 0; j < p; ++j) {
    double* cj = block + j * kFoldBlockRows;
    const double sigma = PlainDot(cj, cj, m);
    if (sigma == 0) continue;
    const double alpha = r[j * p + j];
    const double norm = std::sqrt(alpha * alpha + sigma);
    const double beta = alpha >= 0 ? -norm : norm;
    const double v0 = alpha - beta;
    const double vv = v0 * v0 + sigma;
    r[j * p + j] = beta;
    for (long l = j + 1; l < p; ++l) {
      double* cl = block + l * kFoldBlockRows;
      const double d = v0 * r[j * p + l] + PlainDot(cj, cl, m);
      const double f = 2 * d / vv;
      r[j * p + l] -= f * v0;
      for (long i = 0; i < m; ++i) cl[i] -= f * cj[i];
    }
  }
}

struct FoldCase {
  long p, m;
  long zeroColumn;       // a column of zeros in the block, -1 for none
  long dependentColumn;  // a column equal to the sum of the two before it, -1 for none
  double scale;          // magnitude of the values
};

TEST(HouseholderFold, SameBitsAsThePreviousFold) {
  const FoldCase cases[] = {
      {1, 1, -1, -1, 1},     {1, 256, -1, -1, 1},   {2, 3, -1, -1, 1},     {3, 4, 1, -1, 1},
      {4, 5, -1, 3, 1},      {5, 7, 0, -1, 1e-150}, {6, 8, -1, -1, 1e150}, {9, 100, 4, 7, 1},
      {11, 255, -1, -1, 1},  {11, 256, -1, 5, 1},   {12, 129, 11, -1, 1},  {17, 256, 3, 10, 1},
      {129, 40, -1, -1, 1},
  };
  std::mt19937_64 generator(7);
  std::uniform_real_distribution<double> uniform(-1, 1);
  for (const FoldCase& c : cases) {
    // Two blocks in a row, so the second meets a triangle the first has filled.
    std::vector<double> r1(size_t(c.p * c.p), 0.0), r2;
    for (int round = 0; round < 2; ++round) {
      std::vector<double> b1(size_t(kFoldBlockRows * c.p), 0.0);
      for (long j = 0; j < c.p; ++j)
        for (long i = 0; i < c.m; ++i) {
          double& v = b1[size_t(j * kFoldBlockRows + i)];
          if (j == c.zeroColumn) {
            v = 0;
          } else if (j == c.dependentColumn && j >= 2) {
            v = b1[size_t((j - 1) * kFoldBlockRows + i)] + b1[size_t((j - 2) * kFoldBlockRows + i)];
          } else {
            v = c.scale * uniform(generator);
          }
        }
      if (round == 0) r2 = r1;
      std::vector<double> b2 = b1;
      PreviousFold(r1.data(), b1.data(), c.m, c.p);
      FoldBlock(r2.data(), b2.data(), c.m, c.p);
      EXPECT_EQ(std::memcmp(r1.data(), r2.data(), r1.size() * sizeof(double)), 0)
          << "p " << c.p << " m " << c.m << " round " << round;
      for (long j = 0; j < c.p; ++j)
        EXPECT_EQ(std::memcmp(&b1[size_t(j * kFoldBlockRows)], &b2[size_t(j * kFoldBlockRows)],
                              size_t(c.m) * sizeof(double)),
                  0)
            << "p " << c.p << " m " << c.m << " column " << j;
    }
  }
}

}  // namespace
