// Uniforms made in blocks against the one-step generator: the same values and the same
// state after them, for block lengths around the lane group and states that start out of
// range (negative seeds, seeds past the moduli) or hand-set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/random/stream.h"
#include "numerics/random/normal_table.h"

namespace zota {
namespace {

std::vector<double> OneByOne(long n) {
  std::vector<double> u(static_cast<size_t>(n));
  for (double& v : u) v = RandomUniform();
  return u;
}

struct Start {
  const char* what;
  int64_t seed;  // 0: the six values below
  double values[6];
};

const Start kStarts[] = {
    {"seed 1", 1, {}},
    {"a negative seed", -7, {}},
    {"a seed past both moduli", 987654321987654321, {}},
    {"a hand-set state", 0, {12345, 12345, 12345, 12345, 12345, 12345}},
    {"one component at zero", 0, {0, 0, 0, 5, 6, 7}},
};

void Begin(const Start& s) {
  if (s.seed != 0) {
    RandomSeed(s.seed);
    return;
  }
  RandomState& r = CurrentRandomState();
  r.s10 = s.values[0], r.s11 = s.values[1], r.s12 = s.values[2];
  r.s20 = s.values[3], r.s21 = s.values[4], r.s22 = s.values[5];
}

// What draw gives from start s against what reference gives from it, and the stream after.
template <class Reference, class Draw>
void ExpectSameDraws(const Start& s, Reference reference, Draw draw) {
  Begin(s);
  const std::vector<double> expect = reference();
  const std::vector<double> next = OneByOne(3);
  Begin(s);
  EXPECT_EQ(draw(), expect);
  EXPECT_EQ(OneByOne(3), next);
}

TEST(RandomBlocks, FillGivesTheStepsValuesAndState) {
  for (bool on : {false, VectorStepsAvailable()}) {
    for (const Start& s : kStarts) {
      for (long n : {0L, 1L, 2L, 3L, 5L, 255L, 256L, 257L, 511L, 512L, 769L, 1023L, 1024L, 1025L, 5000L}) {
        SCOPED_TRACE(std::string(s.what) + ", n = " + std::to_string(n) + (on ? ", vectors" : ""));
        ExpectSameDraws(s, [&] { return OneByOne(n); }, [&] {
          std::vector<double> got(static_cast<size_t>(n));
          RandomStream rng;
          FillUniforms(rng, got.data(), n, on);
          rng.Store();
          return got;
        });
      }
    }
  }
}

// Reads that stop anywhere in a block leave the stream just after the last value read.
TEST(RandomBlocks, ReadsLeaveTheStreamAfterTheLastValueRead) {
  for (const Start& s : kStarts) {
    for (long expected : {1L, 300L, 5000L}) {
      for (long n : {0L, 1L, 2L, 4L, 256L, 300L, 1024L, 1027L, 3000L}) {
        SCOPED_TRACE(std::string(s.what) + ", " + std::to_string(expected) + ", n = " + std::to_string(n));
        ExpectSameDraws(s, [&] { return OneByOne(n); }, [&] {
          std::vector<double> got(static_cast<size_t>(n));
          UniformBlocks rng(expected);
          for (double& v : got) v = rng.Next();
          rng.Store();
          return got;
        });
      }
    }
  }
}

// Brent's method as written down, one step of the stream a uniform: the draws made from
// blocks, with the leading ones of the carried uniform taken off at once, must be these.
// Its first loop: the carried uniform's leading ones off one at a time; returns their count.
int LoopOnes(double& u, double& a) {
  a = 0;
  int i = 0;
  while (2 * u >= 1) {
    u = 2 * u - 1;
    a -= kBrentD[i++];
  }
  return i;
}

// Forsythe's comparisons as runs: from x0 = w (w/2 - a), uniforms are drawn while each is
// below the one before; a run ended at an odd place accepts w, one ended at an even place
// starts again from the uniform it leaves.
double ReferenceNormal(RandomStream& rng, double& u) {
  double a;
  const int i = LoopOnes(u, a);
  u = 2 * u;
  for (;;) {
    const double w = kBrentD[i] * u;
    double before = w * (w / 2 - a), x = rng.Next();
    long place = 1;
    while (x < before) {
      before = x;
      x = rng.Next();
      ++place;
    }
    if (place % 2 == 0) {
      u = (x - before) / (1 - before);
      continue;
    }
    u = 2 * (x - before) / (1 - before);
    if (u >= 1) {
      u -= 1;
      return w - a;
    }
    return a - w;
  }
}

TEST(RandomBlocks, NormalsAreBrentsMethodOnTheStream) {
  const long n = 200000;
  for (const Start& s : kStarts) {
    SCOPED_TRACE(s.what);
    ExpectSameDraws(s, [&] {
      std::vector<double> expect(static_cast<size_t>(n));
      RandomStream rng;
      double u = rng.Next();
      for (double& z : expect) z = ReferenceNormal(rng, u);
      rng.Store();
      return expect;
    }, [&] {
      std::vector<double> got(static_cast<size_t>(n));
      randomNormals(got.data(), n);
      return got;
    });
  }
}

// One at a time, each normal starts from a uniform of its own; the log kernel is the last
// draw's. Pinned draws of a seeded stream, and the reference over every start.
TEST(RandomBlocks, NormalsOneByOneStartEachFromItsOwnUniform) {
  RandomSeed(20240531);
  double pinned[6];
  randomNormalsOneByOne(pinned, 6);
  const double expect[6] = {-0.044462371788761536, -0.67132239881295586, 0.85765509410067819,
                            1.714561056040586,     -0.085235084569157238, 0.61902533777918378};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pinned[i], expect[i]) << i;
  EXPECT_EQ(CurrentRandomState().randomLogKernel, 0.0 - expect[5] * expect[5] / 2);
  EXPECT_EQ(RandomUniform(), 0.60231055279276224);
  for (long n : {1L, 7L, 200000L}) {
    for (const Start& s : kStarts) {
      SCOPED_TRACE(std::string(s.what) + ", n = " + std::to_string(n));
      ExpectSameDraws(s, [&] {
        std::vector<double> expect(static_cast<size_t>(n));
        RandomStream rng;
        for (double& z : expect) {
          double u = rng.Next();
          z = ReferenceNormal(rng, u);
        }
        rng.Store();
        return expect;
      }, [&] {
        std::vector<double> got(static_cast<size_t>(n));
        randomNormalsOneByOne(got.data(), n);
        return got;
      });
    }
  }
  // In stretches, as a column of entries draws them, with a uniform drawn between two of
  // them or the stream seeded anew: the values one call gives, then those of the seed.
  for (const Start& s : kStarts) {
    SCOPED_TRACE(s.what);
    Begin(s);
    std::vector<double> whole(3000);
    randomNormalsOneByOne(whole.data(), 1500);
    const double between = RandomUniform();
    randomNormalsOneByOne(whole.data() + 1500, 1500);
    const std::vector<double> next = OneByOne(3);
    Begin(s);
    std::vector<double> got(3000);
    for (long at = 0; at < 1500; at += 256) randomNormalsOneByOne(got.data() + at, std::min(256L, 1500 - at));
    EXPECT_EQ(RandomUniform(), between);
    for (long at = 1500; at < 3000; at += 7) randomNormalsOneByOne(got.data() + at, std::min(7L, 3000 - at));
    EXPECT_EQ(got, whole);
    EXPECT_EQ(OneByOne(3), next);
    Begin(s);
    randomNormalsOneByOne(got.data(), 1500);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 1500, whole.begin()));
  }
}

// The leading ones taken off at once against the loop, at the values where a run of ones
// ends exactly (1 - 2^-k), just below 1/2, at 0 and across the range.
TEST(RandomBlocks, LeadingOnesAreTheLoopsSteps) {
  std::vector<double> values = {0.0, 0.25, 0.5, std::nextafter(0.5, 0.0), 0.75, std::nextafter(1.0, 0.0)};
  for (int k = 1; k <= 53; ++k) {
    values.push_back(1 - std::ldexp(1.0, -k));
    values.push_back(1 - 3 * std::ldexp(1.0, -k - 2));
    if (k < 53) values.push_back(std::nextafter(1 - std::ldexp(1.0, -k), 1.0));
  }
  RandomSeed(5);
  for (double& v : OneByOne(2000)) values.push_back(v);
  for (double u : values) {
    double loopU = u, a;
    const int i = LoopOnes(loopU, a);
    const int ones = LeadingOnes(u);
    const double scale = std::ldexp(1.0, ones);
    EXPECT_EQ(ones, i) << u;
    EXPECT_EQ(u * scale - (scale - 1), loopU) << u;
    EXPECT_EQ(kBrentSums.a[ones], a) << u;
  }
}

}  // namespace
}  // namespace zota
