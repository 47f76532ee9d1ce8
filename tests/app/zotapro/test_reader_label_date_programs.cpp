// DATA on files whose label rows name columns with words that are values elsewhere (INF,
// NA, NAN), as R, pandas and a spreadsheet program write them; and date columns with a
// date that does not read, repeats or goes back. The fixtures and the script that made
// them are in tests/data/datafiles.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data_program_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using testing::CheckAll;
using testing::DataCase;
using testing::ScratchFolder;

TEST(ReaderLabelPrograms, ColumnsNamedByWordsReadWithTheirNames) {
  ScratchFolder folder;
  const char* files[][2] = {{"r_label_words.csv", "CSV"},
                            {"pandas_label_words.csv", "CSV"},
                            {"pandas_label_words.xlsx", "XLSX"},
                            {"label_words_calc.xls", "XLS"}};
  std::vector<DataCase> cases;
  for (const auto& file : files) {
    std::filesystem::copy_file(zota::TestDataDir() + "/datafiles/" + file[0], folder.File(file[0]));
    // pandas and the spreadsheet leave the missing value blank.
    cases.push_back({std::string("CALENDAR(M) 2010 1\nOPEN DATA ") + file[0] + "\nDATA(FORMAT=" + file[1] +
                         ",ORG=COL,BLA=MIS)\nPRINT / INF NA NAN GDP\n",
                     0,
                     " ENTRY          INF             NA              NAN             GDP\n"
                     " 2010:01        1.5              10               7              100\n"
                     " 2010:02        2.5              20               8              101\n"
                     " 2010:03        NA               30               9              102\n"});
  }
  CheckAll(folder, cases.data(), cases.size());
}

// A date column with one date that does not read, repeats or goes back: an error naming its
// line and its text, and no series read (read by position, the values would have moved to
// the dates before them). Without the bad line the dates place the values (2010:02 NA).
TEST(ReaderDatePrograms, ADateThatDoesNotReadOrGoesBackIsAnError) {
  ScratchFolder folder;
  const std::string good = "DATE,X\n2010-01-01,1\n2010-03-01,3\n2010-04-01,4\n2010-05-01,5\n";
  const std::string read = "CALENDAR(M) 2010 1\nOPEN DATA d.csv\nDATA(FORMAT=CSV,ORG=COL) / X\nPRINT / X\n";
  struct Case {
    const char* last;
    const char* message;
  };
  const Case cases[] = {
      {"2010-06-1x", "## Expected a date, found 2010-06-1x on line 6\n"},
      {"2010-13-01", "## Expected a date, found 2010-13-01 on line 6\n"},
      {"99999-01-01", "## Expected a date, found 99999-01-01 on line 6\n"},
      {"", "## Expected a date, found a blank on line 6\n"},
      {"2010-05-01", "## Expected a date later than 2010-05-01 on line 5, found 2010-05-01 on line 6\n"},
      {"2010-04-01", "## Expected a date later than 2010-05-01 on line 5, found 2010-04-01 on line 6\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    folder.Write("d.csv", good + c.last + ",6\n");
    const testing::DataRun run = testing::RunDataProgram(folder, read);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.listing.find(c.message), std::string::npos) << run.listing;
    EXPECT_EQ(run.listing.find("ENTRY"), std::string::npos) << run.listing;
  }
  // The first date out of order is named, not the file's first.
  folder.Write("d.csv", "DATE,X\n2010-01-01,1\n2010-02-01,2\n2010-04-01,4\n2010-03-01,3\n2010-05-01,5\n");
  const testing::DataRun back = testing::RunDataProgram(folder, read);
  EXPECT_NE(back.listing.find("## Expected a date later than 2010-04-01 on line 4, found 2010-03-01 on line 5\n"),
            std::string::npos)
      << back.listing;
  folder.Write("d.csv", good);
  const DataCase cases2[] = {
      {read, 0, " 2010:01          1\n 2010:02        NA\n 2010:03          3\n 2010:04          4\n"},
      // A calendar given (CAL) places the rows by position: the bad date is said and read past.
      {"CALENDAR(M) 2010 1\nCOMPUTE C=||52719,1,0,0,2,12,2010,1,1||\nOPEN DATA e.csv\n"
       "DATA(FORMAT=CSV,ORG=COL,CAL=C) 2010:1 2010:5 X\nPRINT / X\n",
       0, "## Expected a date, found 2010-13-01 on line 6\nPRINT / X\n"},
  };
  folder.Write("e.csv", good + "2010-13-01,6\n");
  CheckAll(folder, cases2, std::size(cases2));
}

}  // namespace
}  // namespace zota
