// PREGRESS run through "zotapro RUN": a fixed-effects fit whose effects absorb the firms'
// levels exactly, its report and results; a fit without a panel layout ends the run with
// its numbered message; every method refuses fewer usable entries than it has coefficients.
#include <gtest/gtest.h>

#include <string>

#include "batch_run_support.h"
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

// Each method one entry short of its coefficients ends the run with the message LINREG
// gives (exit 1), and on exactly as many it fits. Fixed effects count the effects they
// absorb and, like first differences, not the constant they take out; between counts its
// groups; cross-individual SUR the values of its common window.
TEST(PregressPrograms, FewerEntriesThanCoefficientsAreRefused) {
  const std::string data =
      "ALLOCATE 12\nSET X = SIN(T)+T/5\nSET Z = COS(T*T)\n"
      "SET Y = 2*X+Z+%IDIV(T-1,2)+0.1*SIN(7*T)\n";
  const std::string cxz = "\n# CONSTANT X Z\nDISPLAY \"FIT\" %NOBS %NDF\n";
  const BatchCase cases[] = {
      // Two individuals' effects, X and Z on three entries: once a fit of 0 degrees of
      // freedom that the generalised inverse made by dropping Z.
      {"fixed effects, 3 for 4", data + "PREGRESS(BLOCK=2) Y 1 3" + cxz, 1,
       {"## 3 usable entries for 4 free parameters"}},
      {"fixed effects, 4 for 4", data + "PREGRESS(BLOCK=2,NOPRINT) Y 1 4" + cxz, 0, {"FIT 4 0\n"}},
      {"fixed effects of both kinds, 5 for 3+1+2",
       data + "PREGRESS(BLOCK=2,EFFECTS=BOTH) Y 1 5" + cxz, 1, {"## 5 usable entries for 6 free parameters"}},
      {"fixed effects of both kinds, 6 for 6",
       data + "PREGRESS(BLOCK=2,EFFECTS=BOTH,NOPRINT) Y 1 6" + cxz, 0, {"FIT 6 0\n"}},
      {"period effects", data + "PREGRESS(BLOCK=2,EFFECTS=TIME) Y 1 3" + cxz, 1,
       {"## 3 usable entries for 4 free parameters"}},
      {"fixed effects with instruments",
       data + "INSTRUMENTS CONSTANT X Z\nPREGRESS(BLOCK=2,INSTRUMENTS) Y 1 3" + cxz, 1,
       {"## 3 usable entries for 4 free parameters"}},
      {"first differences, 1 for 2", data + "PREGRESS(BLOCK=2,METHOD=FD) Y 1 3" + cxz, 1,
       {"## 1 usable entries for 2 free parameters"}},
      {"first differences, 2 for 2", data + "PREGRESS(BLOCK=2,METHOD=FD,NOPRINT) Y 1 4" + cxz, 0,
       {"FIT 2 0\n"}},
      {"pooled, 2 for 3", data + "PREGRESS(BLOCK=2,METHOD=POOLED) Y 1 2" + cxz, 1,
       {"## 2 usable entries for 3 free parameters"}},
      {"pooled, 3 for 3", data + "PREGRESS(BLOCK=2,METHOD=POOLED,NOPRINT) Y 1 3" + cxz, 0,
       {"FIT 3 0\n"}},
      {"between, 2 groups for 3", data + "PREGRESS(BLOCK=2,METHOD=BETWEEN) Y 1 4" + cxz, 1,
       {"## 2 usable entries for 3 free parameters"}},
      {"between, 3 groups for 3", data + "PREGRESS(BLOCK=2,METHOD=BETWEEN,NOPRINT) Y 1 6" + cxz, 0,
       {"FIT 6 0\n"}},
      {"between periods, 3 for 4",
       data + "PREGRESS(BLOCK=3,METHOD=BETWEEN,EFFECTS=TIME) Y 1 12\n# CONSTANT X Z X{1}\n", 1,
       {"## 3 usable entries for 4 free parameters"}},
      // Refused before the variance components, which failed with another message.
      {"random effects, 2 for 3", data + "PREGRESS(BLOCK=2,METHOD=RANDOM) Y 1 2" + cxz, 1,
       {"## 2 usable entries for 3 free parameters"}},
      {"cross-individual SUR, 2 for 3", data + "PREGRESS(BLOCK=2,METHOD=SUR) Y 1 2" + cxz, 1,
       {"## 2 usable entries for 3 free parameters"}},
      {"cross-individual SUR, 3 for 3", data + "PREGRESS(BLOCK=3,METHOD=SUR,NOPRINT) Y 1 3" + cxz, 0,
       {"FIT 3 0\n"}},
      // A regressor the effects absorb, on enough entries: the generalised inverse stays.
      {"an individual-constant regressor on enough entries",
       data + "SET W = %IDIV(T-1,4)\nPREGRESS(BLOCK=4,NOPRINT) Y\n# CONSTANT X W\nDISPLAY \"FIT\" %NOBS %NDF\n",
       0, {"FIT 12 8\n"}},
  };
  for (const BatchCase& c : cases) CheckBatchCase(c);
}

}  // namespace
}  // namespace zota::testing
