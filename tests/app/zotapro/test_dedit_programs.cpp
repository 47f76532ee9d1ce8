// Data-file editing as a user runs it through "zotapro RUN": the questions a batch run
// answers by their defaults, and changes left unsaved at the end of the run, which are not
// written and are named in the listing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "batch_run_support.h"

namespace zota {
namespace {

using testing::BatchOutcome;

BatchOutcome RunBatch(const testing::ScratchFolder& folder, const std::string& program) {
  return testing::RunBatchProgram(folder, program);
}

TEST(DeditPrograms, UnsavedChangesAreNamedAndNotWritten) {
  testing::ScratchFolder folder;
  const BatchOutcome o = RunBatch(folder,
                        "ALLOCATE 5\nSET X = T\nSET Y = 2\n"
                        "DEDIT keep.zot\nSTORE X\nSAVE\nSTORE Y\nDELETE X\n");
  EXPECT_EQ(o.status, 0) << o.listing << o.err;
  // The missing file was created on the default answer, which the run reports.
  EXPECT_NE(o.err.find("File Does Not Exist. Create? [assumed Yes]"), std::string::npos) << o.err;
  EXPECT_NE(o.listing.find("## Changes to 2 series of the data file keep.zot were not saved"),
            std::string::npos)
      << o.listing;
  // The file holds what SAVE wrote: X alone.
  const BatchOutcome again = RunBatch(folder, "DEDIT keep.zot\nCATALOG\n");
  EXPECT_NE(again.listing.find("keep.zot\", 1 series"), std::string::npos) << again.listing;
  EXPECT_EQ(again.listing.find("not saved"), std::string::npos) << again.listing;
}

TEST(DeditPrograms, EnvironmentOpensAFileToEdit) {
  testing::ScratchFolder folder;
  const BatchOutcome o = RunBatch(folder, "ALLOCATE 3\nSET X = T\nENVIRONMENT ZOT=env.zot\nSTORE X\nSAVE\n"
                                     "DEDIT env.zot\n");
  EXPECT_EQ(o.status, 0) << o.listing << o.err;
  EXPECT_NE(o.listing.find("env.zot\", 1 series"), std::string::npos) << o.listing;
}

TEST(DeditPrograms, ASecondFileAsksToSaveTheFirst) {
  testing::ScratchFolder folder;
  const BatchOutcome o = RunBatch(folder,
                        "ALLOCATE 5\nSET X = T\nDEDIT(NEW) a.zot\nSTORE X\n"
                        "DEDIT(NEW) b.zot\nDEDIT a.zot\n");
  EXPECT_EQ(o.status, 0) << o.listing << o.err;
  EXPECT_NE(o.err.find("Save current DEDIT file? [assumed Yes]"), std::string::npos) << o.err;
  EXPECT_NE(o.listing.find("a.zot\", 1 series"), std::string::npos) << o.listing;
}

}  // namespace
}  // namespace zota
