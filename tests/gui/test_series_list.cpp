// The series list: the Contents dialog's filter and sort, the row lines, type-ahead over a
// name-sorted list, the value search, and what a copy or a drag of rows carries.
#include <gtest/gtest.h>

#include <QMimeData>
#include <string>
#include <vector>

#include "base/types.h"
#include "gui/data_windows/series_list.h"
#include "gui/data_windows/series_list_model.h"

namespace zota::testing {
namespace {

DATEINFO Calendar(uint16_t dateClass, int periods, int year) {
  DATEINFO d;
  d.dateClass = dateClass;
  d.periods = periods;
  d.startYear = int16_t(year);
  // Day-based calendars count from the day of entry 1.
  if (dateClass == kCalendarPerWeek) d.baseDay = DATEINFO::YMDToJulian(int16_t(year), 1, 3);
  return d;
}

// The count is set without any values, so the filter, sort and row tests work from the directory's
// description alone. A null comment sets no comment at all, which is how UNDATED gets an empty
// Comments column.
DATALISTELEMENT Entry(const char* name, DATEINFO dates, long count, const char* comment) {
  DATALISTELEMENT e;
  e.SetName(name);
  e.dates = dates;
  e.count = count;
  if (comment != nullptr) {
    e.commentCount = 1;
    e.SetComment(0, comment);
  }
  return e;
}

// The order of the Add calls matters: the tests use positions such as entries[3] for UNDATED and
// entries[5] for AB.
DataDirectory Sample() {
  DataDirectory d;
  d.Add(Entry("GDPQ", Calendar(kCalendarPerYear, 4, 1991), 20, "Real GDP, quarterly"));
  d.Add(Entry("a1", Calendar(kCalendarPerYear, 1, 1980), 10, "gdp REAL annual"));
  d.Add(Entry("CPI", Calendar(kCalendarPerYear, 12, 1985), 24, "Consumer prices"));
  d.Add(Entry("UNDATED", DATEINFO(), 5, nullptr));
  d.Add(Entry("GONE", Calendar(kCalendarPerYear, 1, 1980), 3, "real gdp"));
  // A deleted entry keeps its slot, so AB still lands at index 5. GONE is annual, starts in 1980
  // and carries the words "real gdp", so it would turn up in several cases below if deletion were
  // ignored.
  d.entries.back().Delete();
  d.Add(Entry("AB", Calendar(kCalendarPerWeek, 5, 2000), 0, "Daily real gdp"));
  return d;
}

// DirectoryUpdate yields indices into d.entries, already filtered and sorted, so the names come
// out in display order.
std::vector<std::string> Shown(const DataDirectory& d, const DATAINDEXINFO& s) {
  std::vector<std::string> out;
  for (long i : DirectoryUpdate(d, s)) out.push_back(d.entries[size_t(i)].name);
  return out;
}

TEST(SeriesList, FilterAndSort) {
  const DataDirectory d = Sample();
  struct Case {
    const char* what;
    void (*set)(DATAINDEXINFO&);
    std::vector<std::string> shown;
  };
  // In the end-year case, 20 quarters from 1991 reach 1995 and stay, while 10 years from 1980 stop
  // in 1989 and drop out. UNDATED passes both year limits. Sorting by comments compares bytes: the
  // empty comment comes first and "gdp REAL annual" follows the capitalised ones.
  const Case cases[] = {
      {"none", [](DATAINDEXINFO&) {}, {"GDPQ", "a1", "CPI", "UNDATED", "AB"}},
      {"pattern ignores case", [](DATAINDEXINFO& s) { s.nameRestriction = true; s.namePattern = "A*"; }, {"a1", "AB"}},
      {"? and #", [](DATAINDEXINFO& s) { s.nameRestriction = true; s.namePattern = "?#"; }, {"a1"}},
      {"comment words", [](DATAINDEXINFO& s) { s.commentRestriction = true; s.commentText = "GDP real"; },
       {"GDPQ", "a1", "AB"}},
      {"quoted word", [](DATAINDEXINFO& s) { s.commentRestriction = true; s.commentText = "'real gdp'"; },
       {"GDPQ", "AB"}},
      {"no words lists nothing", [](DATAINDEXINFO& s) { s.commentRestriction = true; }, {}},
      {"annual only", [](DATAINDEXINFO& s) { s.frequencyRestriction = true; s.classWanted = 2; s.periodsWanted = 1; },
       {"a1"}},
      {"start by 1990", [](DATAINDEXINFO& s) { s.startRestriction = true; s.startYearLimit = 1990; },
       {"a1", "CPI", "UNDATED"}},
      {"end from 1995", [](DATAINDEXINFO& s) { s.endRestriction = true; s.endYearLimit = 1995; },
       {"GDPQ", "UNDATED", "AB"}},
      {"by name, bytes", [](DATAINDEXINFO& s) { s.sortKey = 1; }, {"AB", "CPI", "GDPQ", "UNDATED", "a1"}},
      {"by comments", [](DATAINDEXINFO& s) { s.sortKey = 3; }, {"UNDATED", "CPI", "AB", "GDPQ", "a1"}},
  };
  for (const Case& c : cases) {
    // Fresh settings for each case keep one restriction from leaking into the next.
    DATAINDEXINFO s;
    c.set(s);
    EXPECT_EQ(Shown(d, s), c.shown) << c.what;
  }
  // By frequency: equal frequencies in name order.
  DataDirectory same;
  // Z is stored before B, so directory order alone would give the wrong answer.
  same.Add(Entry("Z", Calendar(kCalendarPerYear, 4, 1990), 1, nullptr));
  same.Add(Entry("B", Calendar(kCalendarPerYear, 4, 1990), 1, nullptr));
  DATAINDEXINFO s;
  s.sortKey = 2;
  EXPECT_EQ(Shown(same, s), (std::vector<std::string>{"B", "Z"}));
  EXPECT_EQ(CommentWords("  \"two words\" one 'x'"), (std::vector<std::string>{"two words", "one", "x"}));
}

TEST(SeriesList, RowsTypeAheadAndValues) {
  const DataDirectory d = Sample();
  const std::vector<std::string> row = RowFields(d.entries[0]);
  EXPECT_EQ(row[0], "GDPQ");
  EXPECT_EQ(row[1], "20");
  EXPECT_EQ(row[4], "Real GDP, quarterly");
  EXPECT_NE(row[3].find("1991"), std::string::npos) << row[3];
  EXPECT_NE(row[3].find("1995"), std::string::npos) << row[3];
  // AB has a calendar but a count of zero, and the count decides.
  EXPECT_EQ(RowFields(d.entries[5])[3], "No Data");
  EXPECT_EQ(RowFields(d.entries[3])[4], "");

  DATAINDEXINFO s;
  s.sortKey = 1;
  const std::vector<long> rows = DirectoryUpdate(d, s);  // AB CPI GDPQ UNDATED a1
  TypeAhead keys;
  // Both refused keys return 2 and leave the typed text alone, as the later "GD" shows.
  EXPECT_EQ(keys.Keystroke('g', false), 2);
  EXPECT_EQ(keys.Keystroke(' ', true), 2);
  EXPECT_EQ(keys.Search(d, {}), 0);
  ASSERT_EQ(keys.Keystroke('g', true), 0);
  // The result is a position in rows, not a directory index: rows holds 5, 2, 0, 3, 1, and GDPQ,
  // directory entry 0, is at position 2.
  EXPECT_EQ(keys.Search(d, rows), 2);
  keys.Keystroke('E', true);  // GE: past GDPQ
  EXPECT_EQ(keys.Search(d, rows), 3);
  // Code 8 is backspace: it turns GE back into G before the D.
  keys.Keystroke(8, true);
  keys.Keystroke('D', true);
  EXPECT_EQ(keys.Typed(), "GD");
  EXPECT_EQ(keys.Search(d, rows), 2);
  keys.Clear();
  for (int k = 0; k < 31; ++k) keys.Keystroke('Z', true);
  EXPECT_EQ(keys.Typed().size(), 30u);
  EXPECT_EQ(keys.Search(d, rows), 4);  // every name below: the last row

  const std::vector<std::vector<double>> values = {{1e-300, 2}, {missing, 0, 5}};
  long entry = -1;
  // The tolerance is relative: 1e-300 lies within 2^-51 of zero but must not match it, so the
  // search goes on to the second series. The entry reported counts from 0.
  EXPECT_EQ(FindValue(values, 0, 0x1p-51, &entry), 1);
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(FindValue(values, missing, 0x1p-51, &entry), 1);
  EXPECT_EQ(entry, 0);
  // The product rounds to 5 + 2^-50, which differs from 5 by 0.4 of the tolerance in relative
  // terms. An exact or an absolute comparison would miss it.
  EXPECT_EQ(FindValue(values, 5 * (1 + 0x1p-52), 0x1p-51, &entry), 1);
  EXPECT_EQ(FindValue(values, 7, 0x1p-51, &entry), -1);
}

TEST(SeriesList, CopiesAndDragsRowsInListOrder) {
  const DataDirectory d = Sample();
  const std::vector<long> rows = {2, 0};
  EXPECT_EQ(CopyNames(d, rows), "CPI\nGDPQ\n");
  SeriesListModel model(d, rows);
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Dates");
  EXPECT_EQ(model.data(model.index(1, 0)).toString(), "GDPQ");
  // Three cells from two rows, given out of order: each row must be carried once, in list order,
  // whichever columns were picked. The caller owns the returned object.
  std::unique_ptr<QMimeData> mime(model.mimeData({model.index(1, 0), model.index(0, 2), model.index(1, 3)}));
  EXPECT_EQ(mime->data(kSeriesMimeType), "CPI\nGDPQ\n");
  const QStringList lines = mime->text().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], "Name\tObs\tF\tDates\tComments");
  EXPECT_EQ(lines[1].split('\t').size(), 5);
  EXPECT_TRUE(lines[2].startsWith("GDPQ\t20\t"));
}

}  // namespace
}  // namespace zota::testing
