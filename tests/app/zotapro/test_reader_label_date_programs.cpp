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

}  // namespace
}  // namespace zota
