// BOXJENK as a user runs it: the airline model read from a file, and a fit that does not
// converge saying so in the listing even without its report.
#include "batch_run_support.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

const std::string kAirline =
    "CALENDAR(M) 1949:1\nALLOCATE 1960:12\n"
    "OPEN DATA '" + zota::TestSourceDir() + "/tests/instructions/timeseries/data/airpassengers.csv'\n"
    "DATA(FORMAT=CSV,ORG=COLUMNS) / PASS\nSET LG = LOG(PASS)\n";

TEST(BoxJenkPrograms, ReportsAndClosingMessages) {
  const BatchCase cases[] = {
      {"airline model", kAirline + "BOXJENK(MAXL,DIFFS=1,SDIFFS=1,MA=1,SMA=1) LG\nDISPLAY %LOGL\n", 0,
       {"Box-Jenkins - Zezorotion by ML Gauss-Newton", "Convergence in", "Log Likelihood", "244.69649"}},
      {"no convergence under NOPRINT",
       kAirline + "BOXJENK(AR=2,MA=1,SMA=1,DIFFS=1,SDIFFS=1,ITERS=3,NOPRINT) LG\nDISPLAY %CONVERGED\n", 0,
       {"NO CONVERGENCE IN 3 ITERATIONS"}},
  };
  for (const BatchCase& c : cases) CheckBatchCase(c);
}

// The closing message of a fit whose report is not shown comes before the next instruction's
// line, and its lines end where they end.
TEST(BoxJenkPrograms, ClosingMessageComesBeforeTheNextInstruction) {
  const BatchOutcome o = RunBatchProgram(
      kAirline + "BOXJENK(AR=2,MA=1,SMA=1,DIFFS=1,SDIFFS=1,ITERS=3,NOPRINT) LG\nDISPLAY %CONVERGED\n");
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  const size_t message = o.listing.find("NO CONVERGENCE IN 3 ITERATIONS");
  const size_t next = o.listing.find("DISPLAY %CONVERGED");
  ASSERT_NE(message, std::string::npos) << o.listing;
  ASSERT_NE(next, std::string::npos) << o.listing;
  EXPECT_LT(message, next) << o.listing;
  EXPECT_EQ(o.listing.find(" \n", message), std::string::npos) << o.listing;
}

}  // namespace
}  // namespace zota::testing
