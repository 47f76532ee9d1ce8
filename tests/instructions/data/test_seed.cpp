// SEED as the instruction reader runs it: the state its seeding rule gives, draws that
// repeat after the same seed, and the clock when the seed is 0 or absent.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <vector>

#include "instructions/data/seed_instruction.h"
#include "language/code/instruction_slots.h"
#include "numerics/random/stream.h"

namespace zota::test {
namespace {

class SeedTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CurrentParms = nullptr;
    numberParms = 0;
  }
  // Runs SEED with an INTEGER parameter, or with none.
  void Seed(const int64_t* value) {
    parms_.assign(2, PARMSLOT{});
    numberParms = 1;
    if (value != nullptr) {
      parms_[1].type = 1;
      parms_[1].integer = *value;
    }
    CurrentParms = parms_.data();
    SeedInstruction();
  }
  static std::vector<double> Draws(int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(RandomUniform());
    return out;
  }
  std::vector<PARMSLOT> parms_;
};

// The state of SEED 1 follows from the seeding rule by hand: s10 = 810728,
// s11 = 810728 * 1403580 mod (2^32 - 209), s20 = 1370589, and so on.
TEST_F(SeedTest, SeedOneGivesTheRuleState) {
  const int64_t one = 1;
  Seed(&one);
  EXPECT_EQ(CurrentRandomState().s10, 810728.0);
  EXPECT_EQ(CurrentRandomState().s11, 4050295272.0);
  EXPECT_EQ(CurrentRandomState().s12, 763681775.0);
  EXPECT_EQ(CurrentRandomState().s20, 1370589.0);
  EXPECT_EQ(CurrentRandomState().s21, 1588537044.0);
  EXPECT_EQ(CurrentRandomState().s22, 3801997812.0);
}

TEST_F(SeedTest, SameSeedRepeatsTheDraws) {
  const int64_t seeds[] = {1, 12345, -7};
  for (int64_t seed : seeds) {
    Seed(&seed);
    const std::vector<double> first = Draws(20);
    Draws(5);
    Seed(&seed);
    EXPECT_EQ(Draws(20), first) << seed;
  }
  const int64_t one = 1, two = 2;
  Seed(&one);
  const std::vector<double> a = Draws(5);
  Seed(&two);
  EXPECT_NE(Draws(5), a);
}

// Zero and an absent parameter both seed from a clock fine enough that two seeds within
// one second give two streams.
TEST_F(SeedTest, ZeroOrNothingSeedsFromTheClock) {
  const int64_t zero = 0;
  const int64_t* cases[] = {&zero, nullptr, &zero};
  std::vector<std::vector<double>> streams;
  for (const int64_t* value : cases) {
    Seed(value);
    streams.push_back(Draws(5));
  }
  EXPECT_NE(streams[0], streams[1]);
  EXPECT_NE(streams[1], streams[2]);
  EXPECT_NE(streams[0], streams[2]);
}

}  // namespace
}  // namespace zota::test
