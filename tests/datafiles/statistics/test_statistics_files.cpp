// Statistics data sets and numerical-computing data files written by other programs (the
// fixtures' script names them): the same values, missing values, labels and dates; damaged
// files give numbered messages.
#include <gtest/gtest.h>

#include <string>

#include "../data_test_support.h"
#include "base/devices_memory.h"
#include "datafiles/statistics/matlab_reader.h"
#include "datafiles/statistics/stata_reader.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using testing::CollectTarget;
using testing::RaisedError;
using testing::ReadFile;
using testing::ScratchFolder;

// Checks the Stata and MATLAB readers against stored fixtures by two routes. Import opens a unit
// and asks a reader for its sheet dimensions, after which the test looks at the reader's table
// cell by cell. ReadFile instead runs a read into a collecting target, which shows the series and
// the calendars they arrive with. The damaged inputs are cut from the good fixtures in memory and
// written to a scratch folder, so the fixtures themselves stay untouched.
std::string Fixture(const char* name) { return zota::TestDataDir() + "/datafiles/" + name; }

// Imports a file's table through a unit, as DATA would open it.
template <typename Reader, typename Setup>
void Import(Reader& reader, const std::string& path, Setup setup) {
  // The unit lives only for this call, so callers afterwards look only at what the reader itself
  // holds, such as table and sheetNames.
  UNIT unit("IN");
  // A failed ASSERT here returns from Import alone, not from the test; the callers' own checks of
  // the table then stop it.
  ASSERT_TRUE(unit.ResourceOpen("in", path.c_str(), kAccessBinary, 0));
  reader.SetUnit(&unit);
  // Options must be set before SheetDims, because they decide what the table holds: labels or
  // codes, or which array is read.
  setup(reader);
  long rows, columns;
  reader.SheetDims(rows, columns);
  unit.UnitClose();
}

std::string Text(const DataTable& t, long r, long c) {
  const double x = t.Cell(r, c);
  // A number gives a marker instead of reaching TextOf, so a cell of the wrong kind shows up as a
  // failed comparison.
  return DataTable::IsText(x) ? t.TextOf(x) : "(not text)";
}

// Takes only the named series.
class PickTarget : public CollectTarget {
 public:
  std::vector<std::string> wanted;
  LOGICAL SeriesCheck(VARIABLEINFO* info, const char* name) override {
    // A refused name never reaches the base class, so it is not collected. The match is exact, and
    // an empty list refuses everything.
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()) return FALSE;
    return CollectTarget::SeriesCheck(info, name);
  }
};

TEST(StataFiles, ValuesMissingValuesLabelsAndDates) {
  for (bool tableText : {false, true}) {
    DataDTA reader;
    Import(reader, Fixture("pandas.dta"), [&](DataDTA& r) { r.tableText = tableText ? TRUE : FALSE; });
    const DataTable& t = reader.table;
    // Row 0 holds the column names, so five rows are four observations.
    ASSERT_EQ(t.rows, 5);
    ASSERT_EQ(t.columns, 5);
    EXPECT_EQ(Text(t, 0, 0), "day");
    EXPECT_EQ(Text(t, 0, 4), "count");
    EXPECT_EQ(Text(t, 1, 0), "2001-01-01");
    EXPECT_EQ(Text(t, 4, 0), "2001-01-04");
    EXPECT_EQ(Text(t, 2, 1), "2001M02");
    EXPECT_EQ(t.Cell(1, 2), 1.5);
    EXPECT_TRUE(IsMissing(t.Cell(2, 2)));
    EXPECT_EQ(t.Cell(3, 2), 1e-300);
    EXPECT_EQ(t.Cell(4, 4), 4);
    // Category codes, or their labels where the table is read as text.
    if (tableText) {
      EXPECT_EQ(Text(t, 1, 3), "north");
      EXPECT_EQ(Text(t, 4, 3), "east");
    } else {
      // Codes count from 0: "north" is 1 and "east" is 0.
      EXPECT_EQ(t.Cell(1, 3), 1);
      EXPECT_EQ(t.Cell(4, 3), 0);
    }
  }
  // Series on the calendar: by the day column, and by the month column.
  PickTarget daily;
  daily.wanted = {"gdp", "count"};
  ReadFile(Fixture("pandas.dta"), 134, daily, [](EBaseRead& r) { r.blankMissing = TRUE; });
  EXPECT_EQ(daily.sourceDates["gdp"].dateClass, kCalendarPerWeek);
  EXPECT_EQ(daily.series["count"], (std::map<long, double>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
  PickTarget monthly;
  monthly.wanted = {"gdp"};
  // Leaving out one column on the left drops "day", so the dates come from the month column and
  // the calendar has 12 periods a year.
  ReadFile(Fixture("pandas.dta"), 134, monthly, [](EBaseRead& r) { r.left = 1; });
  EXPECT_EQ(monthly.sourceDates["gdp"].periods, 12);
  EXPECT_EQ(monthly.sourceDates["gdp"].startYear, 2001);
  EXPECT_EQ(monthly.series["gdp"][4], 0.125);

  // Stata counts dates from the start of 1960 in the format's own unit: quarter 4 is one year on,
  // 1961Q1, and month -1 is December 1959. A plain number format is no date and gives empty text.
  EXPECT_EQ(StataDateText("%tq", 4), "1961Q1");
  EXPECT_EQ(StataDateText("%tm", -1), "1959M12");
  EXPECT_EQ(StataDateText("%td", 0), "1960-01-01");
  EXPECT_EQ(StataDateText("%9.0g", 0), "");
}

TEST(MatlabFiles, ArraysOfBothVersionsByName) {
  for (const char* file : {"scipy_v5.mat", "matio_v73.mat"}) {
    SCOPED_TRACE(file);
    DataMAT reader;
    Import(reader, Fixture(file), [](DataMAT& r) {
      r.sheetFlag = TRUE;
      r.sheetName = "X";
    });
    const DataTable& t = reader.table;
    ASSERT_EQ(t.rows, 3);
    ASSERT_EQ(t.columns, 2);
    EXPECT_EQ(t.Cell(0, 0), 1.5);
    EXPECT_EQ(t.Cell(0, 1), 2.0);
    EXPECT_TRUE(IsMissing(t.Cell(1, 0)));
    EXPECT_EQ(t.Cell(2, 0), 1e-300);
    EXPECT_EQ(t.Cell(2, 1), 6.25);
  }
  DataMAT integers;
  Import(integers, Fixture("scipy_v5.mat"), [](DataMAT& r) {
    r.sheetFlag = TRUE;
    r.sheetName = "K";
  });
  EXPECT_EQ(integers.sheetNames.size(), 3u);
  ASSERT_EQ(integers.table.columns, 3);
  EXPECT_EQ(integers.table.Cell(0, 1), -2);

  const auto named = [](const char* name) {
    // The inner lambda is used after named returns, so it captures the pointer by value; the
    // string literals passed in outlive it.
    return [name](EBaseRead& r) {
      r.sheetFlag = TRUE;
      r.sheetName = name;
    };
  };
  CollectTarget target;
  EXPECT_EQ(RaisedError([&] { ReadFile(Fixture("scipy_v5.mat"), 144, target, named("Absent")); }), 1851);
  // A name that isn't found gives 1851; asking for "name" gives 1892 instead.
  EXPECT_EQ(RaisedError([&] { ReadFile(Fixture("scipy_v5.mat"), 144, target, named("name")); }), 1892);
}

TEST(StatisticsFiles, DamagedFilesGiveNumberedMessages) {
  ScratchFolder folder;
  const std::string dta = ScratchFolder::Read(Fixture("pandas.dta"));
  const std::string mat = ScratchFolder::Read(Fixture("scipy_v5.mat"));
  struct Case {
    const char* name;
    int code;
    std::string bytes;
  };
  // A version 5 array file opens with a 128-byte header, so 170 bytes leave 42 of the first array.
  // The 300 letters are longer than that header, so their content, not their length, has to cause
  // the refusal.
  const Case cases[] = {
      {"empty data set", 134, ""},
      {"data set cut short", 134, dta.substr(0, dta.size() / 2)},
      {"not a data set", 134, "<html>no</html>"},
      {"empty array file", 144, ""},
      {"array file cut in its first array", 144, mat.substr(0, 170)},
      {"not an array file", 144, std::string(300, 'z')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write("bad", c.bytes);
    CollectTarget target;
    const int raised = RaisedError([&] { ReadFile(path, c.code, target); });
    EXPECT_TRUE(raised == 1890 || raised == 1892) << raised;
    // Even the half-length data set must hand over no series before the error is raised.
    EXPECT_TRUE(target.series.empty());
  }
}

}  // namespace
}  // namespace zota
