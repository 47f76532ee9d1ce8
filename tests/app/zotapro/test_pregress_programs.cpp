// PREGRESS run through "zotapro RUN": a fixed-effects fit whose effects absorb the firms'
// levels exactly, its report and results; a fit without a panel layout ends the run with
// its numbered message.
#include <gtest/gtest.h>

#include <string>

#include "data_program_support.h"

namespace zota::testing {
namespace {

TEST(PregressPrograms, FixedEffectsReportAndRefusal) {
  ScratchFolder folder;
  const DataRun run = RunDataProgram(
      folder,
      "allocate 12\nset x = sin(t)+t/5\nset y = 2*x+10*%idiv(t-1,4)\n"
      "pregress(blo=4,ind=fe) y\n# constant x\n"
      "display %beta(1) %beta(2) %nobs %ndf fe(5) fe(12)\n"
      "pregress(met=poo) y\n# constant x\ndisplay \"not reached\"\n");
  EXPECT_EQ(run.status, 1) << run.listing;
  const char* holds[] = {
      "Fixed Effects",
      "0.00000 2.00000 12 8 10.00000 20.00000\n",
      "PREGRESS requires BLOCK or GROUP or panel CALENDAR",
  };
  for (const char* part : holds)
    EXPECT_NE(run.listing.find(part), std::string::npos) << part << "\n" << run.listing;
  EXPECT_EQ(run.listing.find("not reached\n"), std::string::npos) << run.listing;
}

}  // namespace
}  // namespace zota::testing
