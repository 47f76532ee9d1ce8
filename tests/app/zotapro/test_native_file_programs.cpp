// The native data file in batch runs: COPY writes the same bytes as the committed file,
// which native_shapes.zpf (beside it in tests/data) wrote when each record was still laid
// out in an image of the file; DATA reads it back into series.
#include <gtest/gtest.h>

#include <string>

#include "data_program_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using testing::DataRun;
using testing::RunDataProgram;
using testing::ScratchFolder;

TEST(NativeFilePrograms, CopyWritesTheCommittedBytesAndDataReadsThem) {
  ScratchFolder folder;
  const std::string fixtures = zota::TestDataDir() + "/datafiles/";
  const std::string expected = ScratchFolder::Read(fixtures + "native_shapes.zot");
  ASSERT_EQ(expected.size(), 13 * 256u);
  const DataRun written = RunDataProgram(folder, ScratchFolder::Read(fixtures + "native_shapes.zpf"));
  ASSERT_EQ(written.status, 0) << written.listing;
  EXPECT_TRUE(ScratchFolder::Read(folder.File("native_shapes.zot")) == expected);
  const DataRun read = RunDataProgram(
      folder, "CALENDAR(M) 2000 1\nALLOCATE 2005:12\nSET A = -1\nOPEN DATA native_shapes.zot\n"
              "DATA(FORMAT=ZOTA) 2000:2 2005:4\nDISPLAY A(1) A(2) B(64) C(9) C(64) A(65) B(1) B(65)\n");
  EXPECT_EQ(read.status, 0) << read.listing;
  // Entry 1 lies before the range DATA read and 65 after it: A keeps its values there (its
  // storage is written into), the new B has none (the values read become its storage).
  EXPECT_NE(read.listing.find("\n-1.00000 2.00000 -21.00000 NA 4096.00000 -1.00000 NA NA\n"), std::string::npos)
      << read.listing;
}

}  // namespace
}  // namespace zota
