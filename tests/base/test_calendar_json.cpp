// The stored forms of a calendar: JSON (graph files) and the 48-byte block of a data
// file's directory; both are read from files, so bad values must be refused, not used.
#include <gtest/gtest.h>

#include <json/json.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "base/memory.h"
#include "calendar_test_util.h"

namespace zota {
namespace {

using test::DayBased;
using test::PerYear;
using test::RaisedError;
using test::WithPanel;

void ExpectSameCalendar(const DATEINFO& a, const DATEINFO& b) {
  EXPECT_EQ(a.baseDay, b.baseDay);
  EXPECT_EQ(a.panelForm, b.panelForm);
  EXPECT_EQ(a.block, b.block);
  EXPECT_EQ(a.dateClass, b.dateClass);
  EXPECT_EQ(a.periods, b.periods);
  EXPECT_EQ(a.digits, b.digits);
  EXPECT_EQ(a.startYear, b.startYear);
  EXPECT_EQ(a.startPeriod, b.startPeriod);
  EXPECT_EQ(a.startDay, b.startDay);
  ASSERT_EQ(a.mapCount, b.mapCount);
  for (int64_t k = 1; k <= a.mapCount && a.map && b.map; ++k) EXPECT_EQ(a.map[k], b.map[k]);
}

Json::Value Parse(const char* text) {
  Json::Value value;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  EXPECT_TRUE(reader->parse(text, text + std::strlen(text), &value, &errors)) << text;
  return value;
}

TEST(CalendarJson, QuarterlyKeys) {
  Json::Value object;
  const Json::Value copy = PerYear(4, 1990, 1).ToJSON(object);
  EXPECT_EQ(copy, object);
  const std::vector<std::string> keys = {"class", "digits", "extra", "info", "period", "special", "year"};
  EXPECT_EQ(object.getMemberNames(), keys);
  EXPECT_EQ(object["class"].asString(), "PerYear");
  EXPECT_EQ(object["extra"].asInt(), 4);
  EXPECT_EQ(object["info"].asInt(), 4);
  EXPECT_EQ(object["year"].asInt(), 1990);
  EXPECT_EQ(object["period"].asInt(), 1);
  EXPECT_EQ(object["digits"].asInt(), 0);
}

TEST(CalendarJson, RoundTripThroughText) {
  TempScope scope;
  double days[3] = {730120, 730122, 730125.5};
  DATEINFO mapped;
  mapped.dateClass = kCalendarMapped;
  mapped.map = days - 1;
  mapped.mapCount = 3;
  DATEINFO years, irregular;
  years.dateClass = kCalendarYearsPer;
  years.periods = 5;
  years.startYear = 1950;
  irregular.dateClass = kCalendarIrregular;
  irregular.baseDay = 7;
  const DATEINFO calendars[] = {PerYear(4, 1990, 1), PerYear(12, 95, 7),
                                DayBased(kCalendarPerWeek, 5, 2000, 1, 1),
                                DayBased(kCalendarDaysPer, 14, 1999, 12, 31), years, irregular,
                                mapped, DATEINFO()};
  for (const DATEINFO& c : calendars) {
    SCOPED_TRACE(c.dateClass);
    Json::Value object;
    c.ToJSON(object);
    const std::string text = Json::writeString(Json::StreamWriterBuilder(), object);
    DATEINFO back;
    back.FromJSON(Parse(text.c_str()));
    ExpectSameCalendar(back, c);
    EXPECT_EQ(back.setMark, 0);
    EXPECT_EQ(back.reversed, 0);
  }
}

TEST(CalendarJson, PanelAndIntradayFormsSurviveARoundTrip) {
  const DATEINFO calendars[] = {
      WithPanel(PerYear(1, 1990, 1), kPanelIndividuals, 20, 2),
      WithPanel(DayBased(kCalendarDaysPer, 7, 2000, 1, 7), kPanelIntraday, 24, 2),
  };
  for (const DATEINFO& calendar : calendars) {
    Json::Value object;
    calendar.ToJSON(object);
    DATEINFO back;
    back.FromJSON(object);
    ExpectSameCalendar(back, calendar);
  }
  Json::Value object;
  calendars[0].ToJSON(object);
  EXPECT_EQ(object["pclass"].asString(), "Panel");
  EXPECT_EQ(object["precord"].asInt(), 20);
  // A panel split into zero entries per individual is refused, not read.
  object["precord"] = 0;
  DATEINFO refused;
  EXPECT_NE(RaisedError([&] { refused.FromJSON(object); }), 0);
}

TEST(CalendarJson, MissingKeysReadAsZeroAndUnknownClassAsUndated) {
  DATEINFO c;
  c.FromJSON(Parse(R"({"class": "Fortnightly", "special": 12})"));
  EXPECT_EQ(c.dateClass, kCalendarUndated);
  EXPECT_EQ(c.baseDay, 12);
  EXPECT_EQ(c.periods, 0);
  c.FromJSON(Json::Value());
  EXPECT_EQ(c.baseDay, 0);
  EXPECT_EQ(c.startYear, 2000);
}

TEST(CalendarJson, MapLivesInTheStorageAsked) {
  Json::Value object = Parse(R"({"class": "Mapped", "mapping": [730120, 730121]})");
  DATEINFO c;
  c.FromJSON(object, kPermanent);
  ASSERT_EQ(c.mapCount, 2);
  EXPECT_EQ(c.map[2], 730121);
  EMemoryManager::FreePerm(c.map + 1);
}

TEST(CalendarJson, BadValuesAreRefusedAndLeaveTheCalendar) {
  const char* bad[] = {
      R"({"class": 5})",
      R"({"class": "PerYear", "info": 0})",
      R"({"class": "PerYear", "info": "4"})",
      R"({"class": "PerYear", "info": 4.5})",
      R"({"class": "PerWeek", "info": 9})",
      R"({"class": "DaysPer", "info": -1})",
      R"({"class": "YearsPer"})",
      R"({"class": "PerYear", "info": 4, "year": 40000})",
      R"({"class": "DaysPer", "info": 1, "julian": 1e20})",
      R"({"extra": 3000000000})",
      R"({"special": true})",
      R"({"digits": 99})",
      R"({"class": "Mapped", "mapping": {"a": 1}})",
      R"({"class": "Mapped", "mapping": 730120})",
      R"({"class": "Mapped", "mapping": [730122, 730120]})",
      R"({"class": "Mapped", "mapping": ["x"]})",
      R"({"class": "Mapped", "mapping": [1e300]})",
      R"([1, 2])",
      R"("PerYear")",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    DATEINFO c = PerYear(12, 1980, 3);
    EXPECT_EQ(RaisedError([&] { c.FromJSON(Parse(text)); }), 1503);
    ExpectSameCalendar(c, PerYear(12, 1980, 3));
  }
}

TEST(CalendarBlock, LittleEndianLayoutAndRoundTrip) {
  DATEINFO c = WithPanel(DayBased(kCalendarDaysPer, 7, 2000, 1, 7), kPanelIntraday, 24, 2);
  c.baseDay = 0x01020304;
  c.setMark = 1;
  c.reversed = 1;
  double day = 5;
  c.map = &day;  // not stored
  c.mapCount = 3;
  unsigned char block[kDateBlockSize];
  c.ToBlock48(block);
  const unsigned char baseDay[4] = {0x04, 0x03, 0x02, 0x01};
  EXPECT_EQ(std::memcmp(block, baseDay, 4), 0);
  EXPECT_EQ(block[4], kPanelIntraday);
  EXPECT_EQ(block[8], 24);
  EXPECT_EQ(block[12], kCalendarDaysPer);
  EXPECT_EQ(block[16], 7);
  EXPECT_EQ(block[22] | block[23] << 8, 2000);
  EXPECT_EQ(block[28], 1);
  EXPECT_EQ(block[30], 1);
  for (int i = 32; i < 40; ++i) EXPECT_EQ(block[i], 0) << i;
  EXPECT_EQ(block[40], 3);
  DATEINFO back;
  ASSERT_TRUE(back.FromBlock48(block));
  EXPECT_EQ(back.map, nullptr);
  c.map = nullptr;
  ExpectSameCalendar(back, c);
  EXPECT_EQ(back.setMark, 1);
  EXPECT_EQ(back.reversed, 1);
}

TEST(CalendarBlock, OutOfRangeBlockIsRefused) {
  const struct { int offset; unsigned char value; } damage[] = {
      {12, 9},     // class beyond 6
      {16, 0},     // days per period 0
      {8, 0},      // intraday block 0
      {20, 99},    // digits
      {47, 0x80},  // negative map count
  };
  for (const auto& d : damage) {
    unsigned char block[kDateBlockSize];
    WithPanel(DayBased(kCalendarDaysPer, 7, 2000, 1, 7), kPanelIntraday, 24, 2).ToBlock48(block);
    block[d.offset] = d.value;
    DATEINFO c = PerYear(4, 1990, 1);
    EXPECT_FALSE(c.FromBlock48(block)) << d.offset;
    ExpectSameCalendar(c, PerYear(4, 1990, 1));
  }
}

}  // namespace
}  // namespace zota
