// Date pictures: what the parser records, what it refuses, and labels read and written
// with the result.
#include <gtest/gtest.h>

#include <string>

#include "base/raised_error.h"
#include "datafiles/date_picture.h"

namespace zota {
namespace {

using testing::RaisedError;

// Follows a date picture from parsing to use: ParseFormatString fills the token with a state and
// either field ranks or a number format, and TokenYMDValue and YMDToString then read and write
// labels by them. Pictures with separators give state 1 and ranks, run-together ones state 2, and
// year.period ones state 3. Bad pictures raise 1852, while a label that doesn't fit its picture
// only returns false.
TEST(DatePicture, ParsesRunsRanksAndNumberFormats) {
  struct Case {
    const char* picture;
    int state;
    int yearRank, periodRank, dayRank;
    const char* numberFormat;
  };
  const Case cases[] = {
      {"yyyy-mm-dd", 1, 0, 1, 2, ""},
      {"mm/dd/yyyy", 1, 2, 0, 1, ""},
      {"yyyy:q", 1, 0, 1, 2, ""},
      {"yyyyq", 2, 2, 2, 2, "%05.0lf"},
      {"yyyymmdd", 2, 2, 2, 2, "%08.0lf"},
      {"yyyy.mm", 3, 2, 2, 2, "%07.02lf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    DATETOKEN token(c.picture);
    token.ParseFormatString();
    EXPECT_EQ(token.state, c.state);
    if (c.state == 1) {
      EXPECT_EQ(token.year.rank, c.yearRank);
      EXPECT_EQ(token.period.rank, c.periodRank);
      EXPECT_EQ(token.day.rank, c.dayRank);
    } else {
      EXPECT_STREQ(token.numberFormat, c.numberFormat);
    }
  }
}

TEST(DatePicture, BadPicturesAreRefused) {
  for (const char* bad : {"yyyy-mm/dd", "yy-mm-yy", "mm-dd", "", "yyyy-mq", "dd.yyyy"}) {
    SCOPED_TRACE(bad);
    DATETOKEN token(bad);
    EXPECT_EQ(RaisedError([&] { token.ParseFormatString(); }), 1852);
  }
  // This one is refused for its length by the constructor itself, before any parsing.
  EXPECT_EQ(RaisedError([] { DATETOKEN token(std::string(300, 'y').c_str()); }), 1852);
}

TEST(DatePicture, AParsedPictureIsNotParsedAgain) {
  DATETOKEN token("yyyy:q");
  token.ParseFormatString();
  // The new text is shorter than "yyyy:q", so it fits where the old picture was.
  std::strcpy(token.picture, "mm-dd");  // would be refused if parsed
  EXPECT_EQ(RaisedError([&] { token.ParseFormatString(); }), 0);
  EXPECT_EQ(token.state, DATETOKEN::kSeparated);
}

TEST(DatePicture, LabelsReadAndWrittenBack) {
  struct Case {
    const char* picture;
    const char* label;
    bool isDate;
    // A day of 0 marks a picture without days, and the day is then not compared.
    int year, period, day;
    // The written form can differ from the label: "1999.1" is read as the number 1999.10, so it
    // means period 10, not 1, and is written with both decimals.
    const char* written;
  };
  const Case cases[] = {
      {"yyyy-mm-dd", "2024-02-29", true, 2024, 2, 29, "2024-02-29"},
      {"yyyy-mm-dd", "2023-02-29", false, 0, 0, 0, ""},  // no such day
      {"mm/dd/yy", "12/31/99", true, 1999, 12, 31, "12/31/99"},
      {"yyyy:q", "1999:4", true, 1999, 4, 0, "1999:4"},
      {"yyyy:q", "1999:5", false, 0, 0, 0, ""},
      {"yyyyq", "19993", true, 1999, 3, 0, "19993"},
      {"yyyy.mm", "1999.1", true, 1999, 10, 0, "1999.10"},
      {"yyyymmdd", "20010704", true, 2001, 7, 4, "20010704"},
      {"yyyymmdd", "2001074", false, 0, 0, 0, ""},
      {"", "2001:07", true, 2001, 7, 0, "2001:07"},  // no picture: year:period
      {"", "2001M07", true, 2001, 7, 0, "2001:07"},
      {"", "17", false, 0, 0, 0, ""},  // a small number is not a year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + c.label);
    DATETOKEN token(c.picture);
    // Parsing an empty picture would raise 1852, so the token is left unparsed and falls back to
    // its default year:period form.
    if (*c.picture != '\0') token.ParseFormatString();
    YMDINFO date;
    ASSERT_EQ(token.TokenYMDValue(c.label, &date), c.isDate);
    // After a refusal the date holds nothing to compare.
    if (!c.isDate) continue;
    EXPECT_EQ(date.year, c.year);
    EXPECT_EQ(date.period, c.period);
    if (c.day > 0) EXPECT_EQ(date.day, c.day);
    char text[kDateTextSize];
    token.YMDToString(date, text);
    EXPECT_STREQ(text, c.written);
  }
}

}  // namespace
}  // namespace zota
