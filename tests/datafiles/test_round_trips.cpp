// Series written by every writer that has a reader and read back: the same values bit for
// bit (missing values, extremes, denormals, negative zero, 17-digit values) at the same
// entries, for every kind of calendar.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "data_test_support.h"
#include "datafiles/data_drop.h"

namespace zota {
namespace {

using testing::CollectTarget;
using testing::MemorySeries;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::VectorSource;
using testing::WriteFile;

DATEINFO PerYear(int periods, int year, int period) {
  DATEINFO c;
  c.dateClass = kCalendarPerYear;
  c.periods = periods;
  c.FromYMD(YMDINFO{int16_t(year), int16_t(period), 1});
  return c;
}

DATEINFO DayBased(uint16_t dateClass, int periods, int year, int month, int day) {
  DATEINFO c;
  c.dateClass = dateClass;
  c.periods = periods;
  c.FromYMD(YMDINFO{int16_t(year), int16_t(month), int16_t(day)});
  return c;
}

DATEINFO Panel(DATEINFO c, int16_t form, int32_t block) {
  c.panelForm = form;
  c.block = block;
  c.digits = 2;
  return c;
}

struct CalendarCase {
  const char* name;
  DATEINFO dates;
};

std::vector<CalendarCase> Calendars() {
  DATEINFO undated;
  DATEINFO irregular;
  irregular.dateClass = kCalendarIrregular;
  return {
      {"annual", PerYear(1, 1950, 1)},
      {"quarterly", PerYear(4, 1990, 2)},
      {"monthly", PerYear(12, 2000, 1)},
      {"weekly", DayBased(kCalendarDaysPer, 7, 2001, 1, 1)},
      {"daily5", DayBased(kCalendarPerWeek, 5, 2003, 3, 3)},
      {"daily7", DayBased(kCalendarPerWeek, 7, 2003, 3, 1)},
      {"irregular", irregular},
      {"panel", Panel(PerYear(1, 1990, 1), kPanelIndividuals, 4)},
      {"intraday", Panel(DayBased(kCalendarPerWeek, 5, 2010, 6, 1), kPanelIntraday, 3)},
      {"undated", undated},
  };
}

// Values that lose digits or identity under careless number text.
std::vector<double> HardValues(int shift) {
  std::vector<double> v = {1.5,
                           missing,
                           1e-300,
                           1e300,
                           std::numeric_limits<double>::denorm_min(),
                           -0.0,
                           0.1 + 0.2,
                           -123456789.12345678,
                           std::nextafter(1.0, 2.0),
                           2.2250738585072014e-308,
                           -1.7976931348623157e308,
                           12.0};
  std::rotate(v.begin(), v.begin() + shift, v.end());
  return v;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (IsMissing(a[k]) && IsMissing(b[k])) continue;
    if (std::bit_cast<uint64_t>(a[k]) != std::bit_cast<uint64_t>(b[k])) return false;
  }
  return true;
}

struct FormatCase {
  int code;
  bool named;       // the file carries names
  bool dated;       // the file carries dates
  int organisation;  // how the reader is told to read
  bool byRows = false;  // the writer lays series out in rows
};

TEST(RoundTrips, EveryWriterBackThroughItsReader) {
  const FormatCase formats[] = {
      {122, true, true, 0}, {123, true, true, 0}, {121, true, true, 0}, {102, true, true, 0},
      {101, true, true, 0}, {141, false, false, 0}, {142, false, false, 0},
      {142, false, false, 1, true},
      {122, true, true, 1, true}, {123, true, true, 1, true},
  };
  ScratchFolder folder;
  for (const CalendarCase& calendar : Calendars()) {
    for (const FormatCase& format : formats) {
      SCOPED_TRACE(std::string(calendar.name) + " format " + std::to_string(format.code));
      VectorSource source;
      const bool labels = !calendar.dates.IsUndatedLike() || calendar.dates.panelForm != kPanelNone;
      source.withDates = labels && format.dated ? 1 : 0;
      source.organisation = format.byRows ? 1 : 0;
      source.series = {{"GDP", calendar.dates, HardValues(0), {"first comment", "second"}},
                       {"RATE_2", calendar.dates, HardValues(5), {}}};
      const std::string path =
          folder.File("out." + std::to_string(format.code) + (format.byRows ? "r" : ""));
      WriteFile(path, format.code, source);

      CollectTarget target;
      if (!format.named) target.requested = {"GDP", "RATE_2"};
      if (format.organisation == 1) target.observationCount = 12;
      ReadFile(path, format.code, target, [&](EBaseRead& reader) {
        reader.organisation = format.organisation;
        reader.blankMissing = TRUE;
        reader.targetDates = calendar.dates;
        reader.targetDatesSet = TRUE;
        reader.targetDatesConfirmed = TRUE;
      });
      ASSERT_EQ(target.order, (std::vector<std::string>{"GDP", "RATE_2"}));
      EXPECT_TRUE(SameBits(target.Values("GDP", 12), HardValues(0)));
      EXPECT_TRUE(SameBits(target.Values("RATE_2", 12), HardValues(5)));
      EXPECT_EQ(target.series["GDP"].begin()->first, 1);  // the same dates: entry 1 first
      EXPECT_EQ(target.series["GDP"].size(), 12u);
      if (format.dated && labels) {  // the file's own calendar, as its dates give it
        const DATEINFO& read = target.sourceDates["GDP"];
        EXPECT_EQ(read.dateClass, calendar.dates.dateClass);
        EXPECT_EQ(read.periods, calendar.dates.periods);
        EXPECT_EQ(read.panelForm, calendar.dates.panelForm);
        EXPECT_EQ(read.startYear, calendar.dates.startYear);
        EXPECT_EQ(read.startPeriod, calendar.dates.startPeriod);
      }
      if (format.code == 101 || format.code == 102) {
        EXPECT_STREQ(target.variables["GDP"].comments[1], "second");
        EXPECT_EQ(target.variables["RATE_2"].commentCount, 0);
      }
    }
  }
}

// A range that starts after the first entry is written with its own start date, so the
// values come back at the entries they were written from.
TEST(RoundTrips, ALaterStartKeepsItsDates) {
  ScratchFolder folder;
  for (const CalendarCase& calendar : Calendars()) {
    if (calendar.dates.IsUndatedLike() && calendar.dates.panelForm == kPanelNone) continue;
    for (int code : {101, 102, 122}) {
      SCOPED_TRACE(std::string(calendar.name) + " " + std::to_string(code));
      VectorSource source;
      source.series = {{"X", calendar.dates, {1, 2, 3, 4, 5, 6, 7, 8}, {}}};
      source.start = 5;
      const std::string path = folder.File("late." + std::to_string(code));
      WriteFile(path, code, source);
      CollectTarget target;
      ReadFile(path, code, target, [&](EBaseRead& reader) {
        reader.targetDates = calendar.dates;
        reader.targetDatesSet = TRUE;
        reader.targetDatesConfirmed = TRUE;
      });
      // Panel and intraday calendars start at their first entry: the series file stores
      // the entries before the range as missing.
      for (auto [entry, value] : target.series["X"]) {
        if (entry < 5) EXPECT_TRUE(IsMissing(value)) << entry;
        else EXPECT_EQ(value, double(entry)) << entry;
      }
      EXPECT_EQ(target.series["X"].rbegin()->first, 8);
      EXPECT_EQ(target.series["X"].size(), calendar.dates.panelForm != kPanelNone && code != 122 ? 8u : 4u);
    }
  }
}

// A file's own dates say where its values belong when the program's calendar starts
// elsewhere.
TEST(RoundTrips, DatesPlaceValuesOnTheProgramsCalendar) {
  ScratchFolder folder;
  const std::string path = folder.Write("q.csv", "Date,X\n2000:3,1\n2000:4,2\n2001:1,3\n");
  CollectTarget target;
  ReadFile(path, 122, target, [](EBaseRead& reader) {
    reader.targetDates = PerYear(4, 1999, 1);
    reader.targetDatesSet = TRUE;
    reader.targetDatesConfirmed = TRUE;
  });
  EXPECT_EQ(target.series["X"], (std::map<long, double>{{7, 1}, {8, 2}, {9, 3}}));

  // Gaps in daily dates leave missing values at the entries without a row.
  const std::string days = folder.Write("d.csv", "Date,Y\n2024-01-01,1\n2024-01-02,2\n2024-01-05,5\n");
  CollectTarget daily;
  ReadFile(days, 122, daily, [](EBaseRead& reader) { reader.datePicture.SetPicture("yyyy-mm-dd"); });
  ASSERT_EQ(daily.series["Y"].size(), 5u);  // Monday to Friday of a five-day week
  EXPECT_TRUE(IsMissing(daily.series["Y"][3]));
  EXPECT_TRUE(IsMissing(daily.series["Y"][4]));
  EXPECT_EQ(daily.series["Y"][5], 5.0);
}

// Series readers follow the target's requests: a refused series is skipped, reading stops
// at the requested count, and values move onto the program's calendar.
TEST(RoundTrips, DroppedSeriesFollowTheProtocol) {
  class Picky : public CollectTarget {
   public:
    long NumberRequested() override { return 1; }
    LOGICAL SeriesCheck(VARIABLEINFO* info, const char* name) override {
      return std::string(name) == "B" ? CollectTarget::SeriesCheck(info, name) : FALSE;
    }
  };
  DataDrop drop;
  drop.elements = {{"A", {}, PerYear(1, 2000, 1), {1, 2}},
                   {"B", {"note"}, PerYear(1, 2001, 1), {3, 4}},
                   {"C", {}, PerYear(1, 2000, 1), {5}}};
  drop.targetDates = PerYear(1, 1999, 1);
  drop.targetDatesSet = TRUE;
  Picky target;
  drop.Process(&target);
  EXPECT_EQ(target.order, (std::vector<std::string>{"B"}));
  EXPECT_EQ(target.series["B"], (std::map<long, double>{{3, 3}, {4, 4}}));
  EXPECT_STREQ(target.variables["B"].comments[0], "note");
}

// A file whose dates run backwards (newest first) is read in date order when the program's
// calendar says so; each entry's date is shown to the target.
TEST(RoundTrips, ReversedDatesAndDatesPerEntry) {
  class Dated : public CollectTarget {
   public:
    std::vector<int> years;
    void SpecialDateProcessing(const YMDINFO& date, long entry) override { years.push_back(date.year); }
  };
  ScratchFolder folder;
  const std::string path = folder.Write("r.csv", "Year,V\n2003,3\n2002,2\n2001,1\n");
  Dated target;
  ReadFile(path, 122, target, [](EBaseRead& reader) {
    reader.targetDates = PerYear(1, 2001, 1);
    reader.targetDates.reversed = 1;
    reader.targetDatesSet = TRUE;
    reader.targetDatesConfirmed = TRUE;
  });
  EXPECT_EQ(target.Values("V", 3), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(target.years, (std::vector<int>{2001, 2002, 2003}));
}

// Dates read as a map of days: each row the next entry, whatever the gaps between their
// dates, and each entry shown with its own date; dates out of order are refused as before.
TEST(RoundTrips, MappedDatesTakeTheRowsOneEntryEach) {
  class Dated : public CollectTarget {
   public:
    std::vector<int32_t> days;
    void SpecialDateProcessing(const YMDINFO& date, long entry) override {
      days.push_back(DATEINFO::YMDToJulian(date.year, date.period, date.day < 1 ? 1 : date.day));
    }
  };
  auto day = [](int y, int m, int d) { return DATEINFO::YMDToJulian(int16_t(y), int16_t(m), int16_t(d)); };
  const struct {
    const char* what;
    const char* file;
    bool monthlyTarget;  // the labels are the program's own monthly ones
    std::vector<int32_t> days;
  } cases[] = {
      {"days months apart", "Date,V\n2001-01-03,1\n2001-01-17,2\n2001-07-30,3\n", false,
       {day(2001, 1, 3), day(2001, 1, 17), day(2001, 7, 30)}},
      {"months of the program's calendar", "Date,V\n2001:01,1\n2001:05,2\n2002:09,3\n", true,
       {day(2001, 1, 1), day(2001, 5, 1), day(2002, 9, 1)}},
  };
  ScratchFolder folder;
  for (const auto& c : cases) {
    Dated target;
    ReadFile(folder.Write("m.csv", c.file), 122, target, [&](EBaseRead& reader) {
      reader.mappedDates = TRUE;
      reader.targetDatesConfirmed = TRUE;
      if (c.monthlyTarget) {
        reader.targetDates = PerYear(12, 2001, 1);
        reader.targetDatesSet = TRUE;
      }
    });
    EXPECT_EQ(target.series["V"], (std::map<long, double>{{1, 1}, {2, 2}, {3, 3}})) << c.what;
    EXPECT_EQ(target.days, c.days) << c.what;
  }
  CollectTarget unordered;
  EXPECT_NE(testing::RaisedError([&] {
              ReadFile(folder.Write("u.csv", "Date,V\n2001-03-01,1\n2001-01-01,2\n"), 122, unordered,
                       [](EBaseRead& reader) { reader.mappedDates = TRUE; });
            }),
            0);
  EXPECT_TRUE(unordered.series["V"].empty());
}

}  // namespace
}  // namespace zota
