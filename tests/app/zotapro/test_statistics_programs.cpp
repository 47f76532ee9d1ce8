// The statistics and decomposition instructions run as a user runs them, through
// "zotapro RUN": one program reaching each of them ends cleanly with their output in the
// listing, and a failed decomposition ends the run with its message and status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_run_support.h"

namespace zota {
namespace {

TEST(StatisticsPrograms, EveryInstructionFromOneRun) {
  const testing::BatchOutcome o = testing::RunBatchProgram(
      "allocate 60\nset x = sin(t/5.0)+0.01*t\nset z = cos(t/7.0)\n"
      "statistics(fractiles) x\nsstats 1 60 x>>s\ndisplay \"sum\" s\n"
      "extremum x\nmvstats(width=5,means=m) x\ncorrelate(number=6,qstats) x\n"
      "cross(from=-2,to=2) x z\ndensity(maxgrid=20) x / g d\ndisplay \"ebw\" %ebw\n"
      "pstats(block=10,test) x\n"
      "declare symmetric a\ncompute a = ||2.0|1.0,2.0||\neigen a l\ndisplay \"eig\" l\n"
      "declare rect r\ncompute r = ||0.5,1.0|0.0,2.0||\nqz(blo=bel,siz=n) r\ndisplay \"inside\" n\n"
      "declare vect mem\nnnlearn(sav=mem,iters=5) 1 50\n# x\n# z\nnntest 51 60 mem\n# x\n# zhat\n"
      "display \"done\"\n");
  EXPECT_EQ(o.status, 0) << o.listing << o.err;
  for (const char* part : {"Statistics on Series X", "Median ", "Extreme Values of Series X",
                           "Ljung-Box Q-Statistics", "Cross Correlations of Series X and Z",
                           "Analysis of Variance for Series X", "eig 3.00000 1.00000",
                           "inside 1", "Neural Network", "done"})
    EXPECT_NE(o.listing.find(part), std::string::npos) << part << "\n" << o.listing;
  EXPECT_EQ(o.listing.find("##"), std::string::npos) << o.listing;
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

// Each lag stands over its own value: its last character in the value's last column,
// whatever width the value's column takes (the lags sat centred, off by up to five).
TEST(StatisticsPrograms, LagHeadingsStandOverTheirValues) {
  const testing::BatchOutcome o = testing::RunBatchProgram(
      "allocate 60\nset x = sin(t/5.0)+0.01*t\nset z = cos(t/7.0)\n"
      "correlate(number=6,qstats) x\ncross(from=-3,to=3) x z\n");
  EXPECT_EQ(o.status, 0) << o.listing;
  auto ends = [](const std::string& line) {
    std::vector<size_t> at;
    for (size_t i = 0; i < line.size(); ++i)
      if (line[i] != ' ' && (i + 1 == line.size() || line[i + 1] == ' ')) at.push_back(i);
    return at;
  };
  int checked = 0;
  for (const char* heading : {"       1 ", "      -3 "}) {
    const size_t top = o.listing.find(std::string("\n") + heading);
    ASSERT_NE(top, std::string::npos) << heading << "\n" << o.listing;
    const size_t lagsEnd = o.listing.find('\n', top + 1);
    const size_t valuesEnd = o.listing.find('\n', lagsEnd + 1);
    const std::string lags = o.listing.substr(top + 1, lagsEnd - top - 1);
    const std::string values = o.listing.substr(lagsEnd + 1, valuesEnd - lagsEnd - 1);
    EXPECT_EQ(ends(lags), ends(values)) << lags << "\n" << values;
    EXPECT_EQ(ends(lags).size(), 6u + checked) << lags;
    ++checked;
  }
}

TEST(StatisticsPrograms, FailedDecompositionEndsTheRun) {
  const testing::BatchOutcome o = testing::RunBatchProgram(
      "declare rect a\ncompute a = ||1.0,%na|0.0,1.0||\nqz a\ndisplay \"not reached\"\n");
  EXPECT_EQ(o.status, 1) << o.listing;
  EXPECT_NE(o.listing.find("## The solution failed"), std::string::npos) << o.listing;
  EXPECT_EQ(o.listing.find("not reached\n"), std::string::npos) << o.listing;
}

}  // namespace
}  // namespace zota
