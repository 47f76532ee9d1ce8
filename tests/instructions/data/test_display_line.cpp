// The DISPLAY line builder: scalars of each type, delimiters, pictures, positions and
// justifications, the line width, arrays, series and hashes, and the 256-character limit.
#include <cstring>
#include <functional>
#include <string>

#include "base/dateinfo.h"
#include "base/fmt.h"
#include "display_test_support.h"
#include "language/workspace/hash_object.h"
#include "language/workspace/list_object.h"
#include "language/workspace/matrix.h"
#include "language/workspace/string_object.h"
#include "language/workspace/variable_factory.h"

namespace zota::test {
namespace {

// Reals without a picture are "%13.5lg" as the output engine writes it (fixed form with
// five decimals for ordinary magnitudes), trimmed.
TEST_F(DisplayTest, ThreeScalarsShareOneLineSeparatedByBlanks) {
  PutInteger(1);
  PutReal(2.5);
  display_.PutData("abc", kTypeString);
  EXPECT_EQ(Line(), "1 2.50000 abc");
  Finish();
  EXPECT_EQ(Lines(), std::vector<std::string>{"1 2.50000 abc"});
}

// The delimiter follows each field; the last one is not part of the finished line.
TEST_F(DisplayTest, DelimitersSeparateFields) {
  const struct {
    char delimiter;
    const char* line;
  } cases[] = {{',', "1,2,3"}, {';', "1;2;3"}, {'\t', "1\t2\t3"}};
  for (const auto& c : cases) {
    display_.Reset();
    display_.delimiter = c.delimiter;
    for (int64_t i = 1; i <= 3; ++i) PutInteger(i);
    EXPECT_EQ(Line(), c.line);
  }
}

TEST_F(DisplayTest, ScalarTextsByType) {
  const COMPLEX z{1.5, -2};
  char label[16];
  std::memset(label, ' ', sizeof label);
  std::memcpy(label, "ABC", 3);
  char complexText[64];
  fmtString(complexText, "%11.5Zg", 1.5, -2.0);
  std::string trimmed = complexText;
  trimmed.erase(0, trimmed.find_first_not_of(' '));
  display_.PutData(&z, kTypeComplex);
  display_.PutData(label, kTypeLabel);
  display_.PutData(nullptr, 0);
  PutReal(1e-7);
  PutReal(missing);
  EXPECT_EQ(Line(), trimmed + " ABC ##undefined## 1.00000e-07 NA");
}

TEST_F(DisplayTest, PictureAppliesToTheFollowingNumbers) {
  display_.SetPicture("###.##");
  PutReal(3.14159);
  PutReal(-2);
  PutInteger(7);
  EXPECT_EQ(Line(), "  3.14  -2.00      7");
  display_.SetPicture("*.##");
  PutReal(12345.678);
  EXPECT_EQ(Line(), "  3.14  -2.00      7 12345.68");
  display_.SetPicture("*");  // back to the default form
  PutReal(0.5);
  EXPECT_EQ(Line(), "  3.14  -2.00      7 12345.68 0.50000");
}

// Fourteen decimals as the output engine writes them with a free integer part.
TEST_F(DisplayTest, FreeWidthPictureShowsAllItsDecimals) {
  display_.SetPicture("*.##############");
  PutReal(1.0 / 3.0);
  PutReal(-1234.5);
  char expected[128];
  fmtString(expected, "%.14lf %.14lf", 1.0 / 3.0, -1234.5);
  EXPECT_EQ(Line(), expected);
  EXPECT_STREQ(expected, "0.33333333333333 -1234.50000000000000");
}

// The message text of an action, with messages that show their argument.
std::string MessageOf(const std::function<void()>& action) {
  testing::MessageFile file("601.%s\n1204.%s\n");
  testing::CaptureOutput capture;
  try {
    action();
  } catch (int) {
  }
  return capture.Text();
}

TEST_F(DisplayTest, BadPictureIs1204WithItsText) {
  for (const char* picture : {"#.#.#", "##x", "*#"}) {
    EXPECT_EQ(testing::RaisedError([&] { display_.SetPicture(picture); }), 1204) << picture;
    EXPECT_EQ(MessageOf([&] { display_.SetPicture(picture); }),
              std::string("## ") + picture + "\n");
  }
}

// Absolute positions with each justification: "<" starts one column before the position,
// ">" ends just before it, "^" centres on it and "." puts the point on it.
TEST_F(DisplayTest, PositionsAndJustifications) {
  const struct {
    int16_t justify;
    const char* text;
    int start;  // column of the text's first character
  } cases[] = {{DISPLAY::kNone, "ab", 10},   {DISPLAY::kLeft, "ab", 9},
               {DISPLAY::kRight, "abc", 7},  {DISPLAY::kCentre, "abc", 8},
               {DISPLAY::kPoint, "12.5", 8}, {DISPLAY::kPoint, "125", 7}};
  for (const auto& c : cases) {
    display_.Reset();
    display_.relative = 0;
    display_.position = 10;
    display_.justify = c.justify;
    display_.PutString(c.text);
    const std::string expected = std::string(size_t(c.start - 1), ' ') + c.text;
    EXPECT_EQ(Line(), expected) << c.text << " " << c.justify;
  }
}

TEST_F(DisplayTest, RelativeAndStickyPositions) {
  display_.PutString("a");
  display_.relative = 1;
  display_.position = 3;  // three columns past the cursor
  display_.PutString("b");
  display_.PutString("c");  // back to the next column after the delimiter
  EXPECT_EQ(Line(), "a   b c");
  display_.Reset();
  display_.sticky = 1;
  display_.relative = 1;
  display_.position = 4;
  for (const char* text : {"x", "y", "z"}) display_.PutString(text);
  EXPECT_EQ(Line(), "    x   y   z");
}

TEST_F(DisplayTest, FieldReachingTheWidthStartsANewLine) {
  display_.width = 10;
  display_.PutString("abcdef");
  display_.PutString("gh");  // would end in column 9, its delimiter in column 10
  display_.PutString("ij");
  Finish();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abcdef", "gh ij"}));
}

TEST_F(DisplayTest, NothingIsWrittenPastTheLine) {
  const std::string longText(400, 'x');
  display_.PutString(longText.c_str());
  EXPECT_EQ(Line(), std::string(256, 'x'));
  display_.Reset();
  display_.width = 255;
  display_.relative = 0;
  display_.position = 1000000;
  display_.PutString("far");
  EXPECT_EQ(Line(), "far");
  display_.relative = 1;
  display_.position = -1000000;
  display_.PutString("back");
  EXPECT_EQ(Line(), "back");
}

MATRIX* NewArray(ETYPECODE type, const char* name, long rows, long columns,
                 std::initializer_list<double> values) {
  auto* array = static_cast<MATRIX*>(Datum(type, kPermanent));
  LabelTransfer(array, type, name);
  if (rows > 0) {
    auto* data = static_cast<double*>(array->Write(rows, columns));
    long i = 0;
    for (double v : values) data[i++] = v;
  }
  return array;
}

TEST_F(DisplayTest, RectangularArrayWritesOneLinePerRowAfterTheText) {
  MATRIX* m = NewArray(kTypeRectangularReal, "M", 2, 2, {1, 3, 2, 4});  // by columns
  display_.PutString("Matrix");
  display_.PutData(m, kTypeRectangularReal);
  Finish();  // the rows were written; nothing further
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Matrix", "1.00000 2.00000", "3.00000 4.00000"}));
}

// Text after an array goes out on its own line, also when a second array follows; a hash
// of arrays shows each key before its rows.
TEST_F(DisplayTest, TextAfterArraysIsNotLost) {
  MATRIX* m = NewArray(kTypeRectangularReal, "M", 1, 2, {1, 2});
  display_.PutData(m, kTypeRectangularReal);
  display_.PutString("after");
  display_.PutData(m, kTypeRectangularReal);
  display_.PutString("end");
  Finish();
  const ETYPECODE type = ttypes->Install(kKindHash, kTypeRectangularReal, 0);
  auto* hash = static_cast<HASH*>(Datum(type, kPermanent));
  static_cast<MATRIX*>(hash->Reference("k"))->Write(1, 1);
  *static_cast<double*>(static_cast<MATRIX*>(hash->Reference("k"))->data) = 3;
  display_.PutData(hash, type);
  Finish();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1.00000 2.00000", "after", "1.00000 2.00000",
                                               "end", "\"k\" =>", "3.00000"}));
}

TEST_F(DisplayTest, SymmetricArrayRowsAndVectorInLine) {
  MATRIX* s = NewArray(kTypeSymmetricReal, "S", 2, 2, {1, 2, 3});
  display_.PutData(s, kTypeSymmetricReal);
  MATRIX* v = NewArray(kTypeVectorReal, "V", 3, 1, {7, 8, 9});
  display_.PutString("v:");
  display_.PutData(v, kTypeVectorReal);
  Finish();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1.00000", "2.00000 3.00000",
                                               "v: 7.00000 8.00000 9.00000"}));
}

TEST_F(DisplayTest, ArrayWithoutDataIs601WithItsName) {
  MATRIX* m = NewArray(kTypeRectangularReal, "EMPTYM", 0, 0, {});
  EXPECT_EQ(testing::RaisedError([&] { display_.PutData(m, kTypeRectangularReal); }), 601);
  EXPECT_EQ(MessageOf([&] { display_.PutData(m, kTypeRectangularReal); }), "## EMPTYM\n");
  // A view of storage that its owner released counts as having no data.
  MATRIX* owner = NewArray(kTypeVectorReal, "OWNER", 3, 1, {1, 2, 3});
  MATRIX* view = NewArray(kTypeVectorReal, "VIEW", 0, 0, {});
  view->SetView(2, 1, owner->data, owner->StorageKey());
  owner->Write(50, 1);
  EXPECT_EQ(testing::RaisedError([&] { display_.PutData(view, kTypeVectorReal); }), 601);
}

// Without an open unit the line is built and goes nowhere.
TEST_F(DisplayTest, NoUnitWritesNothing) {
  display_.unit = nullptr;
  display_.PutString("lost");
  Finish();
  EXPECT_TRUE(Lines().empty());
}

TEST_F(DisplayTest, SeriesShowsOneDatedLinePerEntry) {
  auto* series = static_cast<SERIES*>(Datum(kTypeSeriesReal, kPermanent));
  const RANGE range(2, 3);
  auto* data = reinterpret_cast<double*>(SERIES::WriteCheck(series, range));
  data[2] = 1.5;
  data[3] = missing;
  display_.PutString("before");
  display_.PutData(series, kTypeSeriesReal);
  Finish();
  // Undated: the entry number right-aligned in seven columns, a blank, the value.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"before", "      2 1.50000", "      3 NA"}));
}

// A quarterly calendar: the label is as wide as the date of entry 999 plus one.
TEST_F(DisplayTest, SeriesLabelsFollowTheCalendar) {
  DATEINFO quarterly;
  quarterly.dateClass = kCalendarPerYear;
  quarterly.periods = 4;
  quarterly.startYear = 1950;
  quarterly.startPeriod = 1;
  BaseDate() = quarterly;
  auto* series = static_cast<SERIES*>(Datum(kTypeSeriesReal, kPermanent));
  auto* data = reinterpret_cast<double*>(SERIES::WriteCheck(series, RANGE(1, 2)));
  data[1] = 1;
  data[2] = 2;
  display_.PutData(series, kTypeSeriesReal);
  BaseDate() = DATEINFO();
  EXPECT_EQ(Lines(), (std::vector<std::string>{" 1950:01 1.00000", " 1950:02 2.00000"}));
}

TEST_F(DisplayTest, HashShowsKeyAndValuePerLine) {
  const ETYPECODE type = ttypes->Install(kKindHash, kTypeReal, 0);
  auto* hash = static_cast<HASH*>(Datum(type, kPermanent));
  *static_cast<double*>(hash->Reference("one")) = 1;
  *static_cast<double*>(hash->Reference("two")) = 2;
  display_.PutData(hash, type);
  Finish();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\"one\" => 1.00000", "\"two\" => 2.00000"}));
}

TEST_F(DisplayTest, ListShowsEachElementAndOthersCannotBeShown) {
  const ETYPECODE type = ttypes->Install(kKindList, kTypeInteger, 0);
  auto* list = static_cast<LIST*>(Datum(type, kPermanent));
  for (int64_t i : {4, 5}) list->elements->AddOneStruct(&i);
  display_.PutData(list, type);
  // A parameter set shows as its report now; a regression handle still cannot be shown.
  char handle[8] = {};
  display_.PutData(handle, kTypeRegression);
  char description[ETypeTable::kDescriptorSize];
  ttypes->TypeDescriptor(kTypeRegression, description);
  EXPECT_EQ(Line(), std::string("4 5 DISPLAY cannot show ") + description);
}

}  // namespace
}  // namespace zota::test
