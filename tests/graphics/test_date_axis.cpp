// Date axes, shading and grid lines of time-series graphs: recorded in both forms, decoded,
// and laid out at playback on the fixed-metric device (every byte 0.01 wide, every line
// 0.03 high, ticks 0.015 long), where the usable width is 0.9 from 0.05.
#include <gtest/gtest.h>

#include <cstring>

#include "base/dateinfo.h"
#include "graphics/json_recorder.h"
#include "graphics/json_source.h"
#include "graphics/logging_device.h"
#include "graphics/zgf_recorder.h"

namespace zota {
namespace {

using testing::LoggingDevice;
using testing::PlayLogged;

DATEINFO PerYear(int periods, int year, int period = 1) {
  DATEINFO c;
  c.dateClass = kCalendarPerYear;
  c.periods = periods;
  c.startYear = int16_t(year);
  c.startPeriod = int16_t(period);
  return c;
}

DATEINFO Daily(int year, int month, int day) {
  DATEINFO c;
  c.dateClass = kCalendarDaysPer;
  c.periods = 1;
  c.FromYMD(YMDINFO{int16_t(year), int16_t(month), int16_t(day), 0});
  return c;
}

// The axis played alone on a fresh device.
LoggingDevice Axis(const DATEINFO& calendar, long first, long last, bool ticks = true) {
  LoggingDevice d;
  d.DoTimeSeriesAxisLabeling(ticks, first, last, calendar);
  return d;
}

// The texts drawn, with their x positions.
std::vector<std::pair<std::string, double>> Labels(const LoggingDevice& d, double y) {
  std::vector<std::pair<std::string, double>> out;
  for (const std::string& c : d.Only("DrawString")) {
    char text[64];
    double x, at;
    int h, v, b;
    if (std::sscanf(c.c_str(), "DrawString \"%63[^\"]\" %d %d %d %lf %lf", text, &h, &v, &b, &x, &at) == 6 &&
        std::abs(at - y) < 1e-9) {
      out.emplace_back(text, x);
    }
  }
  return out;
}

TEST(DateAxis, MonthlyDataLabelsYearsWithATickAtEachYearAndHalfTicksAtEachMonth) {
  // 48 months from January 2000: months do not fit (even "J" needs 0.02 of 0.01875), so
  // the years are labelled every year at the centre of their twelve entries.
  LoggingDevice d = Axis(PerYear(12, 2000), 1, 48);
  const auto years = Labels(d, 0);
  ASSERT_EQ(years.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(years[size_t(i)].first, std::to_string(2000 + i));
    EXPECT_NEAR(years[size_t(i)].second, 0.05 + (12 * i + 6) * 0.9 / 48, 1e-4);
  }
  // The axis takes the ticks and one row of labels; 48 ticks, the four at years full.
  EXPECT_NEAR(d.work.bottom, 0.015 + 0.03, 1e-12);
  const auto lines = d.Only("LineTo");
  ASSERT_EQ(lines.size(), 48u);
  EXPECT_EQ(lines[0], "LineTo 0.0594 0.0300");
  EXPECT_EQ(lines[1], "LineTo 0.0781 0.0375");
  EXPECT_EQ(lines[12], "LineTo 0.2844 0.0300");
  // The layout the highlights use.
  EXPECT_NEAR(d.tsLayout.usableWidth, 0.9, 1e-12);
  EXPECT_EQ(d.tsLayout.entries, 48);
}

TEST(DateAxis, LongSpansLabelEveryFewYearsAndQuartersHaveNoMonths) {
  // 40 years of months: n = trunc(480 x 0.05 / (12 x 0.9)) + 1 = 3, the first fitting
  // year among 1950..1953.
  LoggingDevice d = Axis(PerYear(12, 1950), 1, 480);
  const auto years = Labels(d, 0);
  ASSERT_FALSE(years.empty());
  EXPECT_EQ(years[0].first, "1950");
  EXPECT_EQ(years[1].first, "1953");
  // 200 years: n = 19 becomes 20, from the first multiple of 20.
  d = Axis(PerYear(12, 1901), 1, 2400);
  const auto sparse = Labels(d, 0);
  ASSERT_FALSE(sparse.empty());
  EXPECT_EQ(sparse[0].first, "1920");
  EXPECT_EQ(sparse[1].first, "1940");
  // Quarterly data: no month row (entries per month 0), only years.
  d = Axis(PerYear(4, 2000), 1, 12);
  for (const auto& [text, x] : Labels(d, 0)) EXPECT_EQ(text.size(), 4u) << text;
  EXPECT_EQ(Labels(d, 0.03).size(), 0u);
}

TEST(DateAxis, MonthsFitWhenEntriesAreWide) {
  // 12 months: "January" + gap is 0.0875 > 0.075, "Jan" + 0.01 fits.
  LoggingDevice d = Axis(PerYear(12, 2000), 1, 12);
  const auto months = Labels(d, 0.03);
  ASSERT_EQ(months.size(), 12u);
  EXPECT_EQ(months[0].first, "Jan");
  EXPECT_EQ(months[11].first, "Dec");
  EXPECT_NEAR(months[0].second, 0.05 + 0.5 * 0.075, 1e-4);
  ASSERT_EQ(Labels(d, 0).size(), 1u);
  EXPECT_EQ(Labels(d, 0)[0].first, "2000");
  EXPECT_NEAR(d.work.bottom, 0.015 + 0.03 + 0.03, 1e-12);
}

TEST(DateAxis, DailyDataGetsDayNumbersFromTheFirstMondayAndMonthsAndTheYearBelow) {
  // 62 days from Saturday 1 January 2000: "_11" (0.03) does not fit one entry (0.0145) but
  // fits seven, so every seventh day is numbered from Monday the 3rd; the long month
  // names fit a month; under them the year, once, as no change of year falls in the axis.
  LoggingDevice d = Axis(Daily(2000, 1, 1), 1, 62);
  const auto days = Labels(d, 0.06);
  ASSERT_GE(days.size(), 8u);
  EXPECT_EQ(days[0].first, "3");
  EXPECT_EQ(days[1].first, "10");
  EXPECT_NEAR(days[0].second, 0.05 + 2.5 * 0.9 / 62, 1e-4);
  const auto months = Labels(d, 0.03);
  ASSERT_EQ(months.size(), 2u);
  EXPECT_EQ(months[0].first, "January");
  EXPECT_EQ(months[1].first, "February");
  const auto years = Labels(d, 0);
  ASSERT_EQ(years.size(), 1u);
  EXPECT_EQ(years[0].first, "2000");
  EXPECT_NEAR(years[0].second, 0.5, 1e-9);
  // 45 days from 20 December 1999: each year stands under its own part of the axis.
  const auto turn = Labels(Axis(Daily(1999, 12, 20), 1, 45), 0);
  ASSERT_EQ(turn.size(), 2u);
  EXPECT_EQ(turn[0].first, "1999");
  EXPECT_EQ(turn[1].first, "2000");
  EXPECT_LT(turn[0].second, 0.05 + 12.0 / 45 * 0.9);
  EXPECT_GT(turn[1].second, 0.05 + 12.0 / 45 * 0.9);
}

TEST(DateAxis, APartYearAtEitherEndIsLabelledWhereTheAxisShowsIt) {
  // 20 months from November 2019 (a year is 0.54 wide): 2019 over its two months, 2020 at
  // its middle, 2021 over its first half.
  const auto years = Labels(Axis(PerYear(12, 2019, 11), 1, 20), 0);
  ASSERT_EQ(years.size(), 3u);
  EXPECT_EQ(years[0].first, "2019");
  EXPECT_EQ(years[1].first, "2020");
  EXPECT_EQ(years[2].first, "2021");
  EXPECT_NEAR(years[0].second, 0.05 + 1.0 / 20 * 0.9, 1e-9);
  EXPECT_NEAR(years[1].second, 0.05 + 8.0 / 20 * 0.9, 1e-9);
  EXPECT_NEAR(years[2].second, 0.05 + 17.0 / 20 * 0.9, 1e-9);
}

TEST(DateAxis, UndatedDataIsNumberedWithAFullTickUnderEachLabel) {
  DATEINFO undated;
  undated.baseDay = 1;
  LoggingDevice d = Axis(undated, 1, 10);
  const auto numbers = Labels(d, 0);
  ASSERT_FALSE(numbers.empty());
  for (const auto& [text, x] : numbers) {
    const long value = std::stol(text);
    EXPECT_GE(value, 1);
    EXPECT_LE(value, 10);
    EXPECT_NEAR(x, 0.05 + (value - 0.5) * 0.09, 1e-4);
    char full[64];
    std::snprintf(full, sizeof full, "LineTo %.4f %.4f", x, d.work.bottom - 0.015);
    EXPECT_EQ(std::count(d.calls.begin(), d.calls.end(), std::string(full)), 1) << text;
  }
}

TEST(DateAxis, NoTicksPanelsAndShortMaps) {
  // TIC off: nothing drawn, the work rectangle still reset.
  LoggingDevice off;
  off.work.top = 0.5;
  off.work.bottom = 0.2;
  off.DoTimeSeriesAxisLabeling(FALSE, 1, 48, PerYear(12, 2000));
  EXPECT_TRUE(off.calls.empty());
  EXPECT_EQ(off.work.top, 1);
  EXPECT_EQ(off.work.bottom, 0);
  // Panel data: no ticks; each of three individuals of ten years is labelled within its
  // own 2000-2009, and a line marks each boundary between two of them.
  DATEINFO panel = PerYear(1, 2000);
  panel.panelForm = kPanelIndividuals;
  panel.block = 10;
  LoggingDevice p = Axis(panel, 1, 30);
  const auto years = Labels(p, 0);
  ASSERT_GE(years.size(), 3u);
  for (const auto& [text, x] : years) {
    const int year = std::stoi(text);
    EXPECT_GE(year, 2000);
    EXPECT_LE(year, 2009);
    const int individual = int((x - 0.05) / 0.3);
    EXPECT_NEAR(x, 0.05 + (individual * 10 + year - 2000 + 0.5) * 0.03, 1e-9) << text;
  }
  EXPECT_EQ(p.Only("LineTo"), (std::vector<std::string>{"LineTo 0.3500 0.0000", "LineTo 0.6500 0.0000"}));
  // A map of fewer than 31 entries: no labels, a half tick at every (wide) entry.
  DATEINFO mapped;
  mapped.dateClass = kCalendarMapped;
  double days[21];
  for (int k = 1; k <= 20; ++k) days[k] = 730000 + k;
  mapped.map = days;
  mapped.mapCount = 20;
  LoggingDevice m = Axis(mapped, 1, 20);
  EXPECT_TRUE(m.Only("DrawString").empty());
  EXPECT_EQ(m.Only("LineTo").size(), 20u);
  EXPECT_EQ(m.Only("LineTo")[0], "LineTo 0.0725 0.0075");
}

TEST(DateAxis, ARangeOfBillionsOfEntriesFromADamagedFileDrawsNoAxis) {
  // A recorded range is read from the file; visiting 2^31 entries would hang the player.
  EXPECT_TRUE(Axis(PerYear(12, 2000), 1, 2147483647L).calls.empty());
  EXPECT_TRUE(Axis(PerYear(1, 2000), -2147483647L, 2147483647L).calls.empty());
}

TEST(DateAxis, HighlightsRecordRunsAndGridLinesAndPlayOverTheAxisLayout) {
  // Shade non-zero at 3..5 and at the last index, a missing value ends a run like 0.
  const double shade[] = {0, 0, 0, 1, 2, 3, missing, 0, 0, 1};
  const double grid[] = {0, 1, 0, 0, missing, 0, 0, 0, 1, 0};
  ZGFGraph binary;
  JSONGraph json;
  std::vector<std::string> played[2];
  GraphRecorder* recorders[] = {&binary, &json};
  for (int form = 0; form < 2; ++form) {
    GraphRecorder& g = *recorders[form];
    g.Initialize(6, 4);
    g.DoTSLabeling(PerYear(12, 2000), 5, 14, TRUE);
    g.DoTSHighlights(grid, shade, 5, 14);
    g.DoTSHighlights(nullptr, nullptr, 5, 14);
    played[form] = PlayLogged(*g.Convert());
  }
  EXPECT_EQ(played[0], played[1]);
  std::vector<std::string> boxes, grids;
  for (const std::string& c : played[0]) {
    if (c.rfind("PaintBox", 0) == 0) boxes.push_back(c);
  }
  ASSERT_EQ(boxes.size(), 2u);
  // Runs (3, 6) and (9, 10) between the boundaries of a 10-entry axis, from the top of the
  // plot to the raised bottom.
  EXPECT_EQ(boxes[0], "PaintBox 0.3200 1.0000 0.5900 0.0750 0");
  EXPECT_EQ(boxes[1], "PaintBox 0.8600 1.0000 0.9500 0.0750 0");
  // Grid lines at the centres of entries 1 and 8.
  EXPECT_NE(std::find(played[0].begin(), played[0].end(), "MoveTo 0.1850 1.0000"), played[0].end());
  EXPECT_NE(std::find(played[0].begin(), played[0].end(), "MoveTo 0.8150 1.0000"), played[0].end());

  // The JSON form holds only what was recorded.
  const Json::Value& ops = json.operations;
  const Json::Value& first = ops[ops.size() - 2]["TSHighlights"];
  EXPECT_EQ(first["shading"].size(), 2u);
  EXPECT_EQ(first["shading"][1]["start"].asInt(), 9);
  EXPECT_EQ(first["shading"][1]["end"].asInt(), 10);
  EXPECT_EQ(first["grid"].size(), 2u);
  EXPECT_FALSE(ops[ops.size() - 1]["TSHighlights"].isMember("shading"));
}

TEST(DateAxis, BinaryRecordsHoldTheCalendarAndCutRecordsEndTheStream) {
  ZGFGraph g;
  g.Initialize(6, 4);
  g.DoTSLabeling(PerYear(12, 2000), 3, 50, TRUE);
  const size_t start = kZGFHeaderSize + 0;
  // After the header: the opcode, then the font record; the calendar's class is the last
  // int16 before "special".
  std::vector<uint8_t> bytes = g.bytes;
  ASSERT_GT(bytes.size(), start);
  size_t op = 0;
  for (size_t i = kZGFHeaderSize; i < bytes.size(); ++i) {
    if (bytes[i] == gop::kTSAxis) {
      op = i;
      break;
    }
  }
  ASSERT_NE(op, 0u);
  // The tail: class 2, special 1, pclass 0, precord 0, info 12, digits 0, 2000, 1, 1.
  const uint8_t tail[] = {2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0xD0, 0x07, 1, 0, 1, 0};
  ASSERT_GE(bytes.size(), sizeof tail);
  EXPECT_EQ(0, std::memcmp(bytes.data() + bytes.size() - sizeof tail, tail, sizeof tail));
  // Every cut of the record plays without reading past its end.
  for (size_t cut = op; cut < bytes.size(); ++cut) {
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
    ZGFSource source(std::make_unique<ZGFPictureMem>(part));
    PlayLogged(source);
  }
  // A mapped calendar whose count is beyond the bytes left ends the stream.
  std::vector<uint8_t> hostile(bytes.begin(), bytes.begin() + long(op));
  ZGFGraph mapped;
  DATEINFO c;
  c.dateClass = kCalendarMapped;
  double days[3] = {0, 1, 2};
  c.map = days;
  c.mapCount = 2;
  mapped.DoTSLabeling(c, 1, 2, TRUE);
  hostile.insert(hostile.end(), mapped.bytes.begin(), mapped.bytes.end());
  const size_t count = hostile.size() - 12;  // the int32 count before the two days
  hostile[count] = 0xFF;
  hostile[count + 1] = 0xFF;
  hostile[count + 2] = 0xFF;
  hostile[count + 3] = 0x7F;
  ZGFSource source(std::make_unique<ZGFPictureMem>(hostile));
  const auto calls = PlayLogged(source);
  EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("LineTo", 0) == 0; }));
}

TEST(DateAxis, AJsonCalendarOfTheWrongKindPlaysAsNumbers) {
  Json::Value op(Json::objectValue);
  op["start"] = 1;
  op["end"] = 5;
  op["ticks"] = 1;
  op["basedate"]["class"] = "Nonsense";
  op["basedate"]["extra"] = "x";
  Json::Value ops(Json::arrayValue);
  Json::Value wrapped(Json::objectValue);
  wrapped["TSAxis"] = op;
  ops.append(wrapped);
  JSONSource source(ops);
  const auto calls = PlayLogged(source);
  bool numbered = false;
  for (const std::string& c : calls) numbered = numbered || c.rfind("DrawString \"1\"", 0) == 0;
  EXPECT_TRUE(numbered);
}

}  // namespace
}  // namespace zota
