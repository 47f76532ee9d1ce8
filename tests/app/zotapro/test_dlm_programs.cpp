// DLM through "zotapro RUN": an estimation stopped by its iteration limit says so even
// under NOPRINT, a bad model ends the run with its numbered message, and a model evaluated
// once prints no report; the state series it writes behave as arrays of their own; small
// models give the same digits as ever.
#include <gtest/gtest.h>

#include "batch_run_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using Case = testing::BatchCase;

constexpr char kData[] = "ALLOCATE 60\nSET L = 10+0.3*T\nSET Y = L+SIN(2.7*T)\n";

TEST(DlmPrograms, ReportsAndRefusals) {
  const Case cases[] = {
      {"no convergence within the limit, under NOPRINT",
       std::string(kData) + "NONLIN SV SW\nCOMPUTE SV=10.0, SW=10.0\n"
                            "DLM(A=1.0,C=1.0,SV=SV,SW=SW,Y=Y,EXACT,METHOD=BFGS,ITERS=1,NOPRINT) 1 60\n"
                            "DISPLAY \"converged\" %CONVERGED\n",
       0, {"NO CONVERGENCE IN 1 ITERATIONS", "converged 0"}},
      {"the estimation report",
       std::string(kData) + "NONLIN SW\nCOMPUTE SW=0.1\n"
                            "DLM(A=1.0,C=1.0,SV=1.0,SW=SW,Y=Y,EXACT,VARIANCE=CON,METHOD=BFGS) 1 60\n",
       0, {"DLM - Zezorotion by BFGS", "Usable Observations", "Rank of Observables", "Concentrated Variance"}},
      {"one evaluation, no report",
       std::string(kData) + "DLM(A=1.0,C=1.0,SV=1.0,SW=0.1,Y=Y,EXACT,TYPE=SMOOTH) 1 60 XS\n"
                            "DISPLAY \"level\" XS(60)(1)>20\n",
       0, {"level 1"}},
      {"user functions see the state and change it",
       std::string(kData) +
           "COMPUTE NPRE=0, NPOST=0, NSM=0, V30=0.0\n"
           "FUNCTION PRE X\nTYPE VECTOR X\nCOMPUTE NPRE=NPRE+1\nEND\n"
           "FUNCTION POST X V\nTYPE VECTOR X\nTYPE SYMMETRIC V\nCOMPUTE NPOST=NPOST+1\nEND\n"
           "FUNCTION SM X V\nTYPE VECTOR X\nTYPE SYMMETRIC V\n"
           "COMPUTE NSM=NSM+1, V30=%IF(T==30,V(1,1),V30)\nEND\n"
           "FUNCTION PIN X\nTYPE VECTOR X\nIF T==30\n   COMPUTE X(1)=0.0\nEND\n"
           "DLM(A=1.0,C=1.0,SV=1.0,SW=0.1,Y=Y,EXACT,FPRE=PRE,FPOST=POST,FSPOST=SM,TYPE=SMOOTH) 1 60 XS VS\n"
           "DISPLAY \"calls\" NPRE NPOST NSM V30==VS(30)(1,1)\n"
           "COMPUTE FREE=%LOGL\n"
           "DLM(A=1.0,C=1.0,SV=1.0,SW=0.1,Y=Y,EXACT,FMISSING=PIN) 1 60\n"
           "DISPLAY \"pinned\" %LOGL<FREE-10\n",
       0, {"calls 60 60 60 1", "pinned 1"}},
      {"a state the data never reach stays diffuse: a warning",
       std::string(kData) + "DLM(A=%IDENTITY(2),C=||1.0|0.0||,SV=1.0,SW=%IDENTITY(2),Y=Y,EXACT) 1 60\n"
                            "DISPLAY \"after\" %NOBS\n",
       0, {"Diffuse initial states were found", "after 60"}},
      {"Y without C", std::string(kData) + "DLM(A=1.0,SV=1.0,SW=1.0,Y=Y) 1 60\n", 1,
       {"DLM requires C when you use the Y option"}},
      // No variance at all: the update of entry 2 divides by zero. The states the filter
      // left from there on (1120 and 0 once) are NA; the smoother's rest on every entry.
      {"a filter that fails at entry 2",
       std::string(kData) + "DLM(A=1.0,C=1.0,SV=0.0,SW=0.0,Y=Y,X0=1120.0,SX0=50.0) 1 60 XF VF\n"
                            "DISPLAY \"F\" ABS(XF(1)(1)-Y(1))<1.0E-10 XF(2)(1) XF(60)(1) VF(60)(1,1)\n",
       0, {"The model could not be evaluated", "F 1.00000 NA NA NA"}},
      {"and its smoother",
       std::string(kData) + "DLM(A=1.0,C=1.0,SV=0.0,SW=0.0,Y=Y,X0=1120.0,SX0=50.0,TYPE=SMOOTH) 1 60 XS VS\n"
                            "DISPLAY \"S\" XS(1)(1) XS(60)(1) VS(30)(1,1)\n",
       0, {"The model could not be evaluated", "S NA NA NA"}},
      {"no observation at all",
       "ALLOCATE 60\nSET Y = %NA\nDLM(A=1.0,C=1.0,SV=1.0,SW=1.0,Y=Y,X0=1120.0,SX0=50.0) 1 60 XF VF\n"
       "DISPLAY \"N\" XF(1)(1) XF(60)(1) VF(60)(1,1)\n",
       0, {"The model could not be evaluated", "N NA NA NA"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

// The states and variances DLM leaves in series of arrays, used afterwards as a user does:
// read, copied, assigned, re-dimensioned, released, written to a file and read back, and
// written again by runs over other spans and with another number of states (entries the
// new run leaves alone keep their values) and by a run that fails part way. The listing is the one the program gave before
// the filter wrote the entries' values into one block per series.
TEST(DlmPrograms, StateSeriesAsArrays) {
  const std::string dir = zota::TestSourceDir() + "/tests/app/zotapro/data/";
  const testing::BatchOutcome o =
      testing::RunBatchProgram(testing::ReadWholeFile(dir + "dlm_state_series.zpf"));
  EXPECT_EQ(o.status, 1);  // it ends reading an entry it released
  EXPECT_EQ(o.listing, testing::ReadWholeFile(dir + "dlm_state_series_listing.txt"));
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

// State series whose entries are left unmade by the filter: every road that reads or writes
// them (DISPLAY, an entry in a SET formula, a matrix function, assignment into an entry and
// of another shape, another filter over more entries, WRITE to a file, RELEASE, an element
// read in a procedure) gives the listing of the series whose entries were all made.
TEST(DlmPrograms, PendingStateEntriesReadAsMadeOnes) {
  const std::string dir = zota::TestSourceDir() + "/tests/app/zotapro/data/";
  const testing::BatchOutcome o =
      testing::RunBatchProgram(testing::ReadWholeFile(dir + "dlm_pending_entries.zpf"));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.listing, testing::ReadWholeFile(dir + "dlm_pending_entries_listing.txt"));
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

// Models of one observable and up to four states (levels, a trend, an AR(2), a loading that
// moves with the entry, gaps, diffuse and X1 starts, means, a variance limit, the prior on
// the variance, estimation, the smoother with its stores, a filter that fails): every result
// printed to 17 decimals, each listing the one these programs gave before such models took a
// filter step of their own.
TEST(DlmPrograms, SmallModelsKeepEveryDigit) {
  const std::string dir = zota::TestSourceDir() + "/tests/app/zotapro/data/dlm_small/";
  const char* const cases[] = {"level",    "level_exact", "trend",    "ar2",    "varying_c",  "missing",
                               "seasonal", "means_limit", "estimate", "smooth", "smooth_fail"};
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    const testing::BatchOutcome o = testing::RunBatchProgram(testing::ReadWholeFile(dir + c + ".zpf"));
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.listing, testing::ReadWholeFile(dir + c + "_listing.txt"));
    EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
  }
}

}  // namespace
}  // namespace zota
