// NPREG and SWEEP in programs run through "zotapro RUN": a kernel fit and a grouped sweep end
// cleanly with their results, and the refusals end on their messages.
#include <gtest/gtest.h>

#include <string>

#include "batch_run_support.h"

namespace zota {
namespace {

using testing::BatchOutcome;

TEST(NPRegSweepPrograms, FitsEndWithTheirResults) {
  const BatchOutcome o = testing::RunBatchProgram(
      "allocate 8\nset x = t\nset y = 2*t+1\nset g = 1+(t>4)\n"
      "npreg(typ=gau,max=5,smo=0) y x / grid fit\n"
      "display %ebw grid(1) grid(5)\n"
      "declare vector[rectangular] bg\n"
      "sweep(gro=g,ibe=bg,coe=b)\n# y\n# constant x\n"
      "display %ngroup %nobs b(1,1) b(2,1)\n");
  EXPECT_EQ(o.status, 0) << o.listing << o.err;
  for (const char* part : {"## SMOOTHING must be >0, not 0", "display %ngroup %nobs b(1,1) b(2,1)\n2 8 1"})
    EXPECT_NE(o.listing.find(part), std::string::npos) << part << "\n" << o.listing;
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

TEST(NPRegSweepPrograms, RefusalsEndOnTheirMessages) {
  const struct {
    const char* program;
    const char* message;
  } cases[] = {
      {"allocate 5\nset x = t\nnpreg x x / grid\n", "## NPREG: missing fit"},
      {"allocate 5\nset x = t\nsweep(ins)\n# x\n", "## No instruments have been given"},
  };
  for (const auto& c : cases) {
    const BatchOutcome o = testing::RunBatchProgram(c.program);
    EXPECT_EQ(o.status, 1) << o.listing << o.err;
    EXPECT_NE(o.listing.find(c.message), std::string::npos) << o.listing;
    EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
  }
}

}  // namespace
}  // namespace zota
