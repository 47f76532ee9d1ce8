// EDIT and %SELSERIES as a batch run meets them through "zotapro RUN": there is no editor
// window and no series list, so EDIT says so, changes nothing and the run goes on; with no
// data file being edited EDIT is an error like the rest of its family.
#include <gtest/gtest.h>

#include <string>

#include "../../app/zotapro/batch_run_support.h"

namespace zota {
namespace {

bool Holds(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TEST(EditPrograms, BatchEditLeavesTheFileAndGoesOn) {
  // Every form of EDIT, the wait switch too, then values printed from the workspace and read
  // back from the saved file: nothing was opened, asked or changed.
  const testing::BatchOutcome o = testing::RunBatchProgram(
      "CALENDAR(Q) 2000 1\nALLOCATE 2001:4\nSET X = T\nDEDIT(NEW) f.zot\nSTORE X\n"
      "EDIT X\nEDIT(MOD) X NOTONFILE\nEDIT\nSAVE\nQUIT\nDEDIT f.zot\nCATALOG(FUL)\n"
      "DISPLAY \"went on\" X(3) X(8)\n");
  EXPECT_EQ(o.status, 0) << o.listing << o.err;
  size_t lines = 0;
  for (size_t at = o.listing.find("EDIT needs the graphical interface"); at != std::string::npos;
       at = o.listing.find("EDIT needs the graphical interface", at + 1))
    ++lines;
  EXPECT_EQ(lines, 3u) << o.listing;
  EXPECT_TRUE(Holds(o.listing, "went on 3.00000 8.00000")) << o.listing;
  EXPECT_EQ(o.listing.find("NOTONFILE", o.listing.find("CATALOG")), std::string::npos) << o.listing;
  EXPECT_FALSE(Holds(o.listing, "not available")) << o.listing;
  EXPECT_FALSE(Holds(o.err, "not on File")) << o.err;
}

TEST(EditPrograms, BatchEditRefusals) {
  // No file being edited: message 1829, the run fails. A bad name is named in an alert
  // and never reaches a window; the good names still do.
  const testing::BatchOutcome none = testing::RunBatchProgram("EDIT X\n");
  EXPECT_NE(none.status, 0);
  EXPECT_TRUE(Holds(none.listing + none.err, "No data file is being edited")) << none.listing << none.err;
  const testing::BatchOutcome bad = testing::RunBatchProgram(
      "DEDIT(NEW) f.zot\nEDIT 1BAD GOOD\nEDIT 2BAD\nDISPLAY \"after\"\n");
  EXPECT_EQ(bad.status, 0) << bad.listing << bad.err;
  EXPECT_TRUE(Holds(bad.err + bad.listing, "1BAD is not a valid name")) << bad.err;
  EXPECT_TRUE(Holds(bad.err + bad.listing, "2BAD is not a valid name")) << bad.err;
  // Only the instruction with a good name asks for a window.
  const size_t first = bad.listing.find("EDIT needs the graphical interface");
  EXPECT_NE(first, std::string::npos) << bad.listing;
  EXPECT_EQ(bad.listing.find("EDIT needs the graphical interface", first + 1), std::string::npos)
      << bad.listing;
  EXPECT_TRUE(Holds(bad.listing, "after")) << bad.listing;
}

TEST(EditPrograms, SelectedSeriesWithoutAListIsEmpty) {
  const testing::BatchOutcome o = testing::RunBatchProgram(
      "DECLARE VECTOR[INTEGER] S\nCOMPUTE S = %SELSERIES()\nDISPLAY \"dims\" %ROWS(S) %COLS(S)\n");
  EXPECT_EQ(o.status, 0) << o.listing << o.err;
  EXPECT_TRUE(Holds(o.listing, "dims 0 0")) << o.listing;
}

}  // namespace
}  // namespace zota
