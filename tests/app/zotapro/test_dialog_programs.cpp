// The dialog instructions as a user runs them through "zotapro RUN": nobody can answer, so
// each says it needs the graphical interface, leaves its variables, and the run goes on to
// its end with status 0.
#include <gtest/gtest.h>

#include <string>

#include "batch_run_support.h"

namespace zota {
namespace {

TEST(DialogPrograms, BatchRunsSayWhatTheyCannotShowAndGoOn) {
  const testing::BatchOutcome o = testing::RunBatchProgram(
      "DECLARE RECTANGULAR[REAL] M(2,2)\nCOMPUTE M = ||1,2|3,4||\nDECLARE INTEGER N K\n"
      "COMPUTE N = 7\nDECLARE REAL R\nCOMPUTE R = 2.5\nDECLARE VECTOR[INTEGER] L(3)\n"
      "COMPUTE L = ||10,20,30||\nCOMPUTE K = 9\n"
      "MEDIT(MOD) M\nSELECT(LIS=L,STA=K) N\nDISPLAY \"select\" K\nCOMPUTE K = 9\n"
      "QUERY(STA=K) R\nDISPLAY \"query\" K\nCOMPUTE K = 9\nDBOX(ACT=RUN,STA=K)\n"
      "DISPLAY \"dbox\" K N R M\n");
  EXPECT_EQ(o.status, 0) << o.listing << o.err;
  for (const char* text : {"MEDIT needs the graphical interface", "SELECT needs the graphical interface",
                           "QUERY needs the graphical interface", "DBOX needs the graphical interface",
                           "select 0", "query 0", "dbox 0 7 2.5", "1.00000 2.00000"}) {
    EXPECT_NE(o.listing.find(text), std::string::npos) << text << "\n" << o.listing;
  }
  EXPECT_EQ(o.listing.find("not available"), std::string::npos) << o.listing;
}

}  // namespace
}  // namespace zota
