// The text form of reports, byte for byte: listings users read in every batch run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/io_test_support.h"
#include "base/memory.h"
#include "reports/report_store.h"
#include "reports/report_text.h"
#include "reports/spread_report.h"

namespace zota {
namespace {

std::string Text(const SPREADREPORT& report) {
  std::string out;
  ReportToText(report, out);
  return out;
}

class ReportTextTest : public ::testing::Test {
 protected:
  TempScope scope_;
  SPREADREPORT* report_ = SPREADREPORT::Create(EMemoryManager::CurrentLevel(), TRUE);
};

// An equation listing: a title spanning the table (its "no span" end read as the last
// column), a ruled header, and a 20-character label that widens its column.
TEST_F(ReportTextTest, EquationListing) {
  SPREADREPORT& r = *report_;
  r.ReplaceCell(0, {0, kNoSpan}, 0x24, "Dependent Variable Y");
  r.ReplaceCell(SPRDCELL::Text(1, 1, "Variable", 0x4004));
  r.ReplaceCell(SPRDCELL::Text(1, 2, "Coeff", 0x4008));
  r.ReplaceCell(SPRDCELL::Text(1, 3, "Lag", 0x4008));
  const char* labels[] = {"Constant", "A_TWENTY_CHAR_LABEL_"};
  const double coefficients[] = {1.5, -0.25};
  for (long i = 0; i < 2; ++i) {
    r.ReplaceCellF(2 + i, {0, 0}, kModRight, "%ld.", i + 1);
    r.ReplaceCell(SPRDCELL::Text(2 + i, 1, labels[i]));
    r.ReplaceCell(SPRDCELL::Real(2 + i, 2, coefficients[i]));
    r.ReplaceCell(SPRDCELL::Integer(2 + i, 3, i));
  }
  r.FloatingFormatRectFigure(2, 3, 2, 2, 12);
  EXPECT_EQ(Text(r),
            "Dependent Variable Y\n"
            "   Variable             Coeff Lag\n"
            "   ******************** ***** ***\n"
            "1. Constant              1.50   0\n"
            "2. A_TWENTY_CHAR_LABEL_ -0.25   1\n");
}

// Decorations, NA, decimal alignment, column titles, a centred span to the last column,
// and a spanning text too long for its field, which pushes the next cell one blank past it.
TEST_F(ReportTextTest, DecoratedTable) {
  SPREADREPORT& r = *report_;
  r.SetBorder(0, 0, 'N', "Name", kModLeft);
  r.SetBorder(1, 0, '0', "Value", 0);
  r.SetBorder(2, 9, '0', "Aligned", kModRight);
  r.ReplaceCell(SPRDCELL::Text(0, 0, "alpha"));
  r.ReplaceCell(SPRDCELL::Real(0, 1, 1.25, kModParens));
  r.ReplaceCell(SPRDCELL::Real(0, 2, 12.5, kModDecimal));
  r.ReplaceCell(SPRDCELL::Text(1, 0, "beta"));
  r.ReplaceCell(SPRDCELL::Real(1, 1, missing, kModBrackets));
  r.ReplaceCell(SPRDCELL::Real(1, 2, 3.125, kModDecimal));
  SPRDCELL starred = SPRDCELL::Real(2, 1, 0.5, kModThreeStars | kModPrefix | kModSuffix);
  starred.prefix = "p=";
  starred.suffix = "%";
  r.ReplaceCell(starred);
  r.ReplaceCell(SPRDCELL::Text(2, 0, "gamma"));
  r.ReplaceCell(SPRDCELL::Integer(2, 2, 100, kModDecimal | kModTwoStars));
  r.ReplaceCell(3, {0, kLastRowCol}, kModSpan | kModCentre, "centred");
  r.ReplaceCell(4, {0, 1}, kModSpan, "a text longer than two columns");
  r.ReplaceCell(SPRDCELL::Integer(4, 2, 7));
  CFORMAT picture;
  std::strcpy(picture.text, "%5.2lf");
  r.FloatingFormatRectSet(0, 2, 1, 1, picture);
  EXPECT_EQ(Text(r),
            "Name    Value      Aligned\n"
            "alpha     (1.25)    12.500\n"
            "beta        [NA]     3.125\n"
            "gamma p=0.50***%   100**\n"
            "         centred\n"
            "a text longer than two columns 7\n");
}

// The listing on a unit is the text form line by line, however long a line grows.
TEST_F(ReportTextTest, TextToUnitWritesEveryLineWhole) {
  SPREADREPORT& r = *report_;
  for (long c = 0; c < 150; ++c) r.ReplaceCell(SPRDCELL::Real(0, c, 1000.0 + double(c) / 8));
  r.ReplaceCell(SPRDCELL::Text(1, 0, "100% of %s and %d stay as written"));
  testing::CaptureOutput capture;
  r.TextToUnit(&capture.Unit());
  EXPECT_EQ(capture.Text(), Text(r));
  EXPECT_GT(Text(r).find('\n'), size_t(1200));
}

TEST(ReportCellTest, AsCStringWritesTheCallersBuffer) {
  SPRDCELL::NumberText first, second;
  const char* real = SPRDCELL::Real(0, 0, 2.5).asCString(first);
  const char* integer = SPRDCELL::Integer(0, 0, 42).asCString(second);
  EXPECT_EQ(real, first);
  EXPECT_STREQ(real, "2.500000");  // the second call left the first text alone
  EXPECT_STREQ(integer, "42");
  EXPECT_STREQ(SPRDCELL::Text(0, 0, "x").asCString(first), "x");
  EXPECT_STREQ(SPRDCELL().asCString(first), "");
}

// A column's default picture: the fixed form its numbers need, or the general form when
// that form would show one of them as zero, wherever that number stands in the column.
TEST_F(ReportTextTest, DefaultPictureOfAColumn) {
  struct Case {
    std::vector<double> values;
    const char* picture;
  };
  const Case cases[] = {
      {{12345678.5, 0.5, 3}, "%10.1lf"},
      {{0.000001, 12345678.5, 3}, "%12lg"},
      {{12345678.5, 0.000001, 3}, "%12lg"},
      {{12345678.5, 3, -0.000001}, "%12lg"},
      {{-12345678.5, 7, 0.004}, "%12lg"}, {{-12345678.5, 0.04, 7}, "%12.2lf"},
      {{1.25, -2.5, 0.125}, "%6.3lf"},
      {{0, 0}, "%2.0lf"},
  };
  for (const Case& c : cases) {
    SPREADREPORT* r = SPREADREPORT::Create(EMemoryManager::CurrentLevel(), TRUE);
    for (size_t i = 0; i < c.values.size(); ++i) r->ReplaceCell(SPRDCELL::Real(long(i), 0, c.values[i]));
    EXPECT_STREQ(ReportAccess::DefaultFormat(*r, 0), c.picture) << c.values[0] << ", " << c.values[1];
  }
}

}  // namespace
}  // namespace zota
