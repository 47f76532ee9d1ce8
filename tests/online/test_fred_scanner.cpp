// The FRED reply scanner and conversions: element and attribute finding as the service's
// replies need it (any case, the first " name=" of the line, quoted or to the line's end,
// entities), the frequency table, dates and values, the line reader of the reply buffer,
// and the addresses with every value encoded and the key shown as ****.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/types.h"
#include "online/fred_request.h"
#include "platform/internet.h"

namespace zota {
namespace {

TEST(FREDScanner, AttributesAsTheRepliesWriteThem) {
  struct Case {
    const char* line;
    const char* element;
    bool holds;
    const char* attribute;
    size_t kept;
    const char* value;
  };
  const Case cases[] = {
      // The element's attributes continue on the next line: that line is not read.
      {"  <series id=\"GDP\"\n", "series", true, "observation_start", 15, ""},
      // Names in capitals are found.
      {"<SERIES ID=\"CAPS\" TITLE=\"x\">\n", "series", true, "id", 32, "CAPS"},
      // Without quotes the value runs to the end of the line, line feed included, cut.
      {"<series id=ABC title=x\n", "series", true, "id", 32, "ABC title=x\n"},
      {"<series id=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n", "series", true, "id", 32,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
      // The first " id=" of the line counts, even inside another attribute's value.
      {"<series title=\"a id=Z b\" id=\"REAL\"/>\n", "series", true, "id", 32, "Z b\" id=\"REAL\"/>\n"},
      // Entities: the five named ones become characters, any other a blank.
      {"<series title=\"x &lt;y&gt; &amp; &#65;z\"/>\n", "series", true, "title", 80, "x <y> &  z"},
      {"<series title='single &quot;quoted&quot;'/>\n", "series", true, "title", 80, "single \"quoted\""},
      // "<seriess " is another element; an element needs its blank.
      {"<seriess count=\"1\">\n", "series", false, "count", 9, "1"},
      {"<observation date=\"1990-01-01\" value=\".\"/>\n", "observation", true, "value", 29, "."},
      {"<observations count=\"1\">\n", "observation", false, "value", 29, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FREDElementLine(c.line, c.element), c.holds) << c.line;
    char out[128];
    FREDAttribute(c.line, c.attribute, out, c.kept);
    EXPECT_STREQ(out, c.value) << c.line;
  }
}

TEST(FREDScanner, FrequencyDatesAndValues) {
  struct Frequency {
    const char* code;
    bool known;
    uint16_t dateClass;
    int32_t periods;
  };
  const Frequency frequencies[] = {
      {"A", true, kCalendarPerYear, 1},  {"Q", true, kCalendarPerYear, 4},
      {"M", true, kCalendarPerYear, 12}, {"W", true, kCalendarPerWeek, 1},
      {"D", true, kCalendarPerWeek, 5},  {"BW", true, kCalendarDaysPer, 14},
      {"SA", true, kCalendarPerYear, 2}, {"X", false, kCalendarMapped, 99},
      {"", false, kCalendarMapped, 99},
  };
  for (const Frequency& f : frequencies) {
    DATEINFO dates;
    dates.dateClass = kCalendarMapped;  // what an unknown code must leave alone
    dates.periods = 99;
    dates.panelForm = kPanelIndividuals;
    EXPECT_EQ(FREDFrequency(f.code, dates), f.known) << f.code;
    EXPECT_EQ(dates.dateClass, f.dateClass) << f.code;
    EXPECT_EQ(dates.periods, f.periods) << f.code;
    EXPECT_EQ(dates.panelForm, kPanelNone) << f.code;
  }

  // A monthly series from 1990-01-01 to 1990-12-01 has 12 observations.
  DATEINFO monthly;
  ASSERT_TRUE(FREDFrequency("M", monthly));
  YMDINFO start, end;
  ASSERT_TRUE(FREDDate("1990-01-01", start));
  ASSERT_TRUE(FREDDate("1990-12-01", end));
  monthly.FromYMD(start);
  EXPECT_EQ(monthly.Cal3Function(end.year, end.period, end.day), 12);
  EXPECT_EQ(monthly.Cal3Function(1989, 12, 1), 0);  // before the start: dropped by the reader

  for (const char* bad : {"", "1990-13-01", "1990-01", "0-01-01", "10000-01-01", "x"}) {
    YMDINFO date;
    EXPECT_FALSE(FREDDate(bad, date)) << bad;
  }
  EXPECT_EQ(FREDValue("2.5"), 2.5);
  EXPECT_EQ(FREDValue("-1e3"), -1000);
  for (const char* none : {".", "", "n/a", "1.2.3"}) EXPECT_TRUE(IsMissing(FREDValue(none))) << none;
}

TEST(FREDScanner, ReplyLinesDropCarriageReturnsAndAnUnfinishedLastLine) {
  EInternet reply;
  const std::string body = "one\r\ntwo\n" + std::string(600, 'x') + "\nlast";
  reply.page.assign(body.begin(), body.end());
  reply.pageLength = long(body.size());
  char line[512];
  std::vector<std::string> lines;
  while (reply.GetLine(line, sizeof line) != nullptr) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "one\n");
  EXPECT_EQ(lines[1], "two\n");
  EXPECT_EQ(lines[2], std::string(511, 'x'));  // a long line arrives in pieces
  EXPECT_EQ(lines[3], std::string(89, 'x') + "\n");
}

TEST(FREDScanner, AddressesEncodeEveryValueAndNeverShowTheKey) {
  EInternet internet;
  const std::string base = "https://fred.example";
  EXPECT_EQ(FREDAddress(internet, base + "/", FREDRequest::kSeries, "X&api_key=1", "k/y"),
            base + "/fred/series?series_id=X%26api_key%3D1&api_key=k%2Fy");
  EXPECT_EQ(FREDAddress(internet, base, FREDRequest::kSeriesOf, "release", "#1 2", "k"),
            base + "/fred/release/series?release_id=%231%202&api_key=k");
  EXPECT_EQ(FREDAddress(internet, base, FREDRequest::kSources, {}, "k"), base + "/fred/sources?api_key=k");
  EXPECT_EQ(FREDAddress(internet, base, FREDRequest::kObservations, "A", "k"),
            base + "/fred/series/observations?series_id=A&api_key=k");
  EXPECT_EQ(FREDAddress(internet, base, FREDRequest::kChildCategories, "0", "k"),
            base + "/fred/category/children?category_id=0&api_key=k");
  EXPECT_EQ(FREDAddress(internet, base, FREDRequest::kSourceReleases, "7", "k"),
            base + "/fred/source/releases?source_id=7&api_key=k");

  EXPECT_EQ(RedactedAddress("https://h/fred/series?series_id=A&api_key=SECRET"),
            "https://h/fred/series?series_id=A&api_key=****");
  EXPECT_EQ(RedactedAddress("https://h/x?api_key=SECRET&b=1#f"), "https://h/x?api_key=****&b=1#f");
  EXPECT_EQ(RedactedAddress("https://h/x?my_api_key=kept"), "https://h/x?my_api_key=kept");
}

}  // namespace
}  // namespace zota
