// BOXJENK as a user runs it: the airline model read from a file, and a fit that does not
// converge saying so in the listing even without its report.
#include "batch_run_support.h"

namespace zota::testing {
namespace {

const std::string kAirline =
    "CALENDAR(M) 1949:1\nALLOCATE 1960:12\n"
    "OPEN DATA '" ZOTA_SOURCE_DIR "/tests/instructions/timeseries/data/airpassengers.csv'\n"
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

}  // namespace
}  // namespace zota::testing
