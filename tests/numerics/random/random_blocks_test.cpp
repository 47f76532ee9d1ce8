// Uniforms made in blocks against the one-step generator: the same values and the same
// state after them, for block lengths around the lane group and states that start out of
// range (negative seeds, seeds past the moduli) or hand-set.
#include <gtest/gtest.h>

#include <vector>

#include "numerics/random/stream.h"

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

TEST(RandomBlocks, FillGivesTheStepsValuesAndState) {
  for (const Start& s : kStarts) {
    for (long n : {0L, 1L, 2L, 3L, 5L, 255L, 256L, 257L, 1023L, 1024L, 1025L, 5000L}) {
      SCOPED_TRACE(std::string(s.what) + ", n = " + std::to_string(n));
      Begin(s);
      const std::vector<double> expect = OneByOne(n);
      const std::vector<double> next = OneByOne(3);
      Begin(s);
      std::vector<double> got(static_cast<size_t>(n));
      RandomStream rng;
      FillUniforms(rng, got.data(), n);
      rng.Store();
      EXPECT_EQ(got, expect);
      EXPECT_EQ(OneByOne(3), next);
    }
  }
}

// Reads that stop anywhere in a block leave the stream just after the last value read.
TEST(RandomBlocks, ReadsLeaveTheStreamAfterTheLastValueRead) {
  for (const Start& s : kStarts) {
    for (long expected : {1L, 300L, 5000L}) {
      for (long n : {0L, 1L, 2L, 4L, 256L, 300L, 1024L, 1027L, 3000L}) {
        SCOPED_TRACE(std::string(s.what) + ", " + std::to_string(expected) + ", n = " + std::to_string(n));
        Begin(s);
        const std::vector<double> expect = OneByOne(n);
        const std::vector<double> next = OneByOne(3);
        Begin(s);
        std::vector<double> got(static_cast<size_t>(n));
        UniformBlocks rng(expected);
        for (double& v : got) v = rng.Next();
        rng.Store();
        EXPECT_EQ(got, expect);
        EXPECT_EQ(OneByOne(3), next);
      }
    }
  }
}

}  // namespace
}  // namespace zota
