// BOOT run as programs: the draw schemes, the refusals before any draw, reproducibility,
// and the draws after SEED 1 against the published generator (reference/mrg32k3a_boot.py).
#include <algorithm>
#include <set>

#include "instructions/transforms/transform_test_support.h"

namespace zota::test {
namespace {

// Runs BOOT programs and checks the drawn entry numbers by their structure, and in one case by
// exact values. Programs go through Run, and Index then copies the integer series out for
// comparison. B and the state of the generator carry over from one Run to the next within a test,
// so the order of the calls matters and later programs need no DECLARE.
class Boot : public TransformProgram {
 protected:
  // Reads entries as int64_t, since B is declared INTEGER and the inherited Values would read the
  // same bytes as doubles. An absent series or entry gives -1, which no draw here can produce
  // because the draw ranges start at 1 or above.
  std::vector<int64_t> Index(const char* name, int64_t from, int64_t to) {
    std::vector<int64_t> out;
    auto* series = static_cast<SERIES*>(Global(name));
    for (int64_t t = from; t <= to; ++t) {
      const void* p = series != nullptr ? series->Reference(long(t)) : nullptr;
      out.push_back(p != nullptr ? *static_cast<const int64_t*>(p) : -1);
    }
    return out;
  }
  static constexpr const char* kDeclare = "DECLARE SERIES[INTEGER] B\n";
};

TEST_F(Boot, SingleDrawsAndReproducibility) {
  Run(std::string(kDeclare) + "SEED 1\nBOOT B 1 10 1 100\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(Index("B", 1, 10), (std::vector<int64_t>{44, 100, 43, 66, 6, 17, 72, 38, 8, 49}));
  Run(std::string(kDeclare) + "SEED 7\nBOOT B 1 100\n");
  const auto first = Index("B", 1, 100);
  Run("SEED 7\nBOOT B 1 100\n");
  EXPECT_EQ(Index("B", 1, 100), first);
  Run("BOOT(NOREP) B 1 100\n");
  auto perm = Index("B", 1, 100);
  // Without replacement, 100 draws from 100 entries must be a permutation. Sorted, a repeated 5
  // with no 6 would leave 5 where 6 is due.
  std::sort(perm.begin(), perm.end());
  for (int64_t i = 0; i < 100; ++i) EXPECT_EQ(perm[size_t(i)], i + 1);
  Run("BOOT B 1 50 101 200\n");
  for (int64_t v : Index("B", 1, 50)) EXPECT_TRUE(v >= 101 && v <= 200) << v;
}

TEST_F(Boot, BlockSchemes) {
  Run(std::string(kDeclare) + "SEED 3\nBOOT(BLO=5) B 1 12\n");
  EXPECT_EQ(ErrorCode, 0);
  const auto b = Index("B", 1, 12);
  for (int c = 0; c < 12; ++c) {
    // The offsets 0, 5 and 10 start blocks and have no predecessor to follow; skipping them also
    // keeps c - 1 from reaching -1. The last block is cut to two entries by the range of 12.
    if (c % 5 != 0) EXPECT_EQ(b[size_t(c)], b[size_t(c - 1)] + 1) << c;
    // For c = 7 the block starts at offset 5. A start of at most 8 lets five entries run to 8 + 4
    // = 12, the end of the range; the shortened last block is held to the same limit.
    EXPECT_LE(b[size_t(c - c % 5)], 8);  // a block start leaves room for the block
  }
  Run("BOOT(BLO=5,MET=NOO) B 1 20\n");
  const auto noo = Index("B", 1, 20);
  for (int c = 0; c < 20; c += 5) {
    EXPECT_TRUE(noo[size_t(c)] == 1 || noo[size_t(c)] == 6 || noo[size_t(c)] == 11 ||
                noo[size_t(c)] == 16)
        << noo[size_t(c)];
  }
  // Circular blocks wrap from the end of the draw range to its start.
  bool wrapped = false;
  // Whether a block wraps depends on the draws, so the run is repeated, without a new SEED, until
  // one starts at 9 and gives 9, 10, 1, 2. Starts at 8 or 10 wrap too and are checked below, but
  // do not end the loop.
  for (int run = 0; run < 50 && !wrapped; ++run) {
    Run("BOOT(BLO=4,MET=CIR) B 1 8 1 10\n");
    const auto cir = Index("B", 1, 8);
    for (int c = 0; c < 8; c += 4) {
      for (int i = 1; i < 4; ++i) {
        const int64_t want = cir[size_t(c + i - 1)] == 10 ? 1 : cir[size_t(c + i - 1)] + 1;
        EXPECT_EQ(cir[size_t(c + i)], want);
      }
      wrapped = wrapped || (cir[size_t(c)] == 9);
    }
  }
  EXPECT_TRUE(wrapped);
  // Stationary blocks: mean length near b.
  Run("BOOT(BLO=4,MET=STA) B 1 100000\n");
  const auto sta = Index("B", 1, 100000);
  int64_t blocks = 1;
  // A block is counted wherever an entry is not its predecessor plus one. The tolerance of 0.15
  // admits about 24,100 to 25,970 blocks.
  for (size_t i = 1; i < sta.size(); ++i) blocks += sta[i] != sta[i - 1] + 1;
  EXPECT_NEAR(100000.0 / double(blocks), 4.0, 0.15);
}

TEST_F(Boot, PanelIndividuals) {
  Run(std::string("CALENDAR(PANELOBS=4) 2000\n") + kDeclare + "SEED 5\nBOOT(PAN) B 1 12\n");
  EXPECT_EQ(ErrorCode, 0);
  const auto p = Index("B", 1, 12);
  for (int t = 0; t < 12; ++t) {
    // With four periods per individual, entry v has period (v - 1) % 4 and individual (v - 1) / 4,
    // both from 0: entry 7 is period 2 of individual 1.
    EXPECT_EQ((p[size_t(t)] - 1) % 4, t % 4) << t;  // the same period
    EXPECT_EQ((p[size_t(t)] - 1) / 4, (p[size_t(t - t % 4)] - 1) / 4) << t;  // one individual
  }
  Run("CALENDAR(PANELOBS=4) 2000\nBOOT(PAN,NOREP) B 1 12\n");
  std::set<int64_t> individuals;
  for (int64_t v : Index("B", 1, 12)) individuals.insert((v - 1) / 4);
  EXPECT_EQ(individuals.size(), 3u);
}

TEST_F(Boot, RefusedBeforeAnyDraw) {
  const struct {
    const char* program;
    int code;
  } cases[] = {
      {"BOOT(NOREP) B 1 20 1 10\n", 1502},
      {"BOOT(BLO=0.5) B 1 10\n", 1502},
      {"BOOT(BLO=0.5,MET=CIR) B 1 10\n", 1502},
      {"BOOT(BLO=-2) B 1 10\n", 1502},
      {"BOOT(BLO=5,MET=NOO) B 1 10 1 3\n", 1502},
      {"BOOT(BLO=5) B 1 10 1 3\n", 1502},
      {"BOOT(PAN) B 1 10\n", 210},
      {"BOOT B 1 10 5 4\n", 1502},
      {"BOOT\n", 403},
  };
  Run(kDeclare);
  for (const auto& c : cases) {
    // A draw range of the single entry 7 fills B with 7s whatever the generator returns, which
    // gives known contents to compare after the refusal.
    Run("SEED 11\nBOOT B 1 3 7 7\n");
    Run(c.program);
    EXPECT_EQ(ErrorCode, c.code) << c.program;
    // The index series is as it was.
    EXPECT_EQ(Index("B", 1, 3), (std::vector<int64_t>{7, 7, 7})) << c.program;
    auto* b = static_cast<SERIES*>(Global("B"));
    ASSERT_NE(b, nullptr);
    // Most refused programs ask for entries up to 10 or 20, so an end still at 3 shows that the
    // series was not extended.
    EXPECT_EQ(b->definedEnd, 3) << c.program;
    // Nothing was drawn: the next draw is the first after the seed.
    Run("BOOT B 1 1 1 1000000\n");
    const int64_t next = Index("B", 1, 1)[0];
    // The same seed and first BOOT, without the refused program between them, must lead to the
    // same next draw. The range of a million makes a chance match after a shifted stream very
    // unlikely.
    Run("SEED 11\nBOOT B 1 3 7 7\nBOOT B 1 1 1 1000000\n");
    EXPECT_EQ(Index("B", 1, 1)[0], next) << c.program;
  }
}

}  // namespace
}  // namespace zota::test
