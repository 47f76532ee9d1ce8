// The series editor: typed text, the number format of its cells, the calendar row layout,
// the labels and title of its window, and its cells and edit checks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <algorithm>
#include <memory>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/types.h"
#include "base/unit_manager.h"
#include "gui/data_windows/data_edit_document.h"
#include "gui/data_windows/native_data_document.h"
#include "gui/data_windows/series_edit_document.h"
#include "gui/data_windows/series_edit_model.h"
#include "gui/data_windows/data_edit_dialog.h"
#include "gui/dialogs/stepper.h"
#include "gui/framework/key_codes.h"
#include "gui/framework/menus.h"
#include "gui/framework/printing/appl_printer.h"
#include "gui/framework/printing/print_device.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

// For a weekly calendar the period is the month, and the three numbers give the Julian day the
// weeks count from. For the other classes the period is the quarter or month number and baseDay
// keeps its default.
DATEINFO Calendar(uint16_t dateClass, int32_t periods, int year, int period, int day = 1) {
  DATEINFO d;
  d.dateClass = dateClass;
  d.periods = periods;
  d.startYear = int16_t(year);
  d.startPeriod = int16_t(period);
  d.startDay = int16_t(day);
  if (dateClass == kCalendarPerWeek)
    d.baseDay = DATEINFO::YMDToJulian(int16_t(year), int16_t(period), int16_t(day));
  return d;
}

TEST(SeriesEditText, AcceptsNumbersMissingAndRefusesTheRest) {
  struct Case {
    const char* text;
    TypedText kind;
    double value;
  };
  // A number is digits with at most one point and one leading sign; blanks around it are dropped,
  // blanks inside refuse it. Empty text and a lone sign count as 0, but a lone point is missing.
  // Exponents and thousands separators are refused.
  const Case cases[] = {
      {"", TypedText::kNumber, 0},          {"12", TypedText::kNumber, 12},
      {"-.5", TypedText::kNumber, -0.5},    {"  3.25  ", TypedText::kNumber, 3.25},
      {"+", TypedText::kNumber, 0},         {"+7.", TypedText::kNumber, 7},
      {"NA", TypedText::kMissing, 0},       {"n/a", TypedText::kMissing, 0},
      {".", TypedText::kMissing, 0},        {"1,000", TypedText::kRefused, 0},
      {"1e5", TypedText::kRefused, 0},      {"- 5", TypedText::kRefused, 0},
      {"5 5", TypedText::kRefused, 0},      {"1.2.3", TypedText::kRefused, 0},
      {"--1", TypedText::kRefused, 0},      {"abc", TypedText::kRefused, 0},
      {"N5", TypedText::kRefused, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a call that leaves the output unwritten is caught. For
    // refused text the value is not checked.
    double value = -1;
    EXPECT_EQ(CheckTypedText(c.text, &value), c.kind) << '"' << c.text << '"';
    if (c.kind == TypedText::kNumber) EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    if (c.kind == TypedText::kMissing) EXPECT_TRUE(IsMissing(value)) << c.text;
  }
}

TEST(SeriesEditFormat, AutomaticWidthAndGeneralForm) {
  SeriesEditModel m;
  const double small[] = {1.5, -20.25, 300};
  m.Load("X", DATEINFO(), small, 3);
  // The width is made of 3 integer digits for 300, a sign, the point and 2 decimals, 7 in all, so
  // -20.25 is padded with one blank.
  EXPECT_STREQ(m.format.c_str(), "%7.2lf");
  EXPECT_EQ(m.CellText(-20.25), " -20.25");
  EXPECT_EQ(m.cellChars, 15);

  const double big[] = {123456789012345.0, 1};
  m.Load("Y", DATEINFO(), big, 2);
  // The first value has 15 integer digits, which switches the format from fixed decimals to the
  // general form.
  EXPECT_STREQ(m.format.c_str(), "%15lg");

  // A typed value that needs more room widens the format at once.
  m.Load("Z", DATEINFO(), small, 3);
  m.NoteValue(-1234.125);
  // One sign, four integer digits, the point and three decimals make 9.
  EXPECT_STREQ(m.format.c_str(), "%9.3lf");

  // No observations: one missing entry, NA centred in the cell.
  m.Load("E", DATEINFO(), nullptr, 0);
  EXPECT_EQ(m.Count(), 1);
  EXPECT_TRUE(IsMissing(m.At(0)));
  const std::string na = m.CellText(m.At(0));
  EXPECT_NE(na.find("NA"), std::string::npos) << na;
}

TEST(SeriesEditLayout, WeekdayMatchesTheGregorianCalendar) {
  // References from /usr/bin/python3: date(y, m, d).weekday().
  struct Case {
    // Weekdays count from 0 for Monday. The year 65 gives the weekday of 1 March 1965, so
    // two-digit years count in the 1900s, and month 13 runs on into 1 January 2027, a Friday.
    int y, m, d, weekday;
  } const cases[] = {{2026, 12, 16, 2}, {2026, 12, 19, 5}, {1999, 12, 31, 4},
                     {2000, 2, 29, 1},  {65, 3, 1, 0},     {2026, 13, 1, 4}};
  for (const Case& c : cases)
    EXPECT_EQ(SeriesEditWeekday(c.y, c.m, c.d), c.weekday) << c.y << '-' << c.m << '-' << c.d;
}

// A natural row length of -1 means the calendar suggests none. The offset is the column of the
// first entry: Q3 gives 2, and June with four months a row gives (6 - 1) mod 4 = 1. A Saturday is
// not part of a five-day week, so that series starts in column 0. Three and six a year keep offset
// 0 whatever the start period.
TEST(SeriesEditLayout, RowsFollowTheCalendar) {
  struct Case {
    const char* what;
    DATEINFO dates;
    long perRow, offset;
  };
  DATEINFO panel;
  panel.panelForm = kPanelIndividuals;
  panel.block = 6;
  const Case cases[] = {
      {"five-day from a Wednesday", Calendar(kCalendarPerWeek, 5, 2026, 12, 16), 5, 2},
      {"five-day from a Saturday", Calendar(kCalendarPerWeek, 5, 2026, 12, 19), 5, 0},
      {"seven-day from a Saturday", Calendar(kCalendarPerWeek, 7, 2026, 12, 19), 7, 5},
      {"quarterly from Q3", Calendar(kCalendarPerYear, 4, 1990, 3), 4, 2},
      {"monthly from June", Calendar(kCalendarPerYear, 12, 1990, 6), 4, 1},
      {"three a year", Calendar(kCalendarPerYear, 3, 1990, 2), 3, 0},
      {"six a year", Calendar(kCalendarPerYear, 6, 1990, 5), 6, 0},
      {"annual", Calendar(kCalendarPerYear, 1, 1990, 1), -1, 0},
      {"undated", DATEINFO(), -1, 0},
      {"panel", panel, 6, 0},
  };
  for (const Case& c : cases) {
    const SeriesRowLayout layout = SeriesEditRowLayout(c.dates);
    EXPECT_EQ(layout.naturalPerRow, c.perRow) << c.what;
    EXPECT_EQ(layout.rowOffset, c.offset) << c.what;
  }
}

TEST(SeriesEditLayout, EntriesRowsAndLabels) {
  SeriesEditModel m;
  std::vector<double> v(10, 1.0);
  m.Load("GDP", Calendar(kCalendarPerYear, 4, 1990, 3), v.data(), 10);
  long row = 0, column = 0;
  // The column comes from entry plus offset: entry 0 lands in column 2 because the series starts
  // in Q3, and entry 2 gives 2 + 2 = 4, the first cell of row 1.
  m.RowColumn(0, &row, &column);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 2);
  m.RowColumn(2, &row, &column);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 0);
  // Entries before the first fall into rows above, columns still 0 to perRow - 1.
  m.RowColumn(-3, &row, &column);
  // -3 + 2 = -1 has to round down to row -1, column 3. Plain integer division would give row 0 and
  // a negative column.
  EXPECT_EQ(row, -1);
  EXPECT_EQ(column, 3);
  EXPECT_EQ(m.ColumnTitle(0), "1");
  // Row 0 covers 1990 although its first two cells are empty, so row 1 begins with the first
  // quarter of 1991.
  EXPECT_NE(m.RowLabel(0).find("1990"), std::string::npos) << m.RowLabel(0);
  EXPECT_NE(m.RowLabel(1).find("1991"), std::string::npos) << m.RowLabel(1);
  const std::string header = m.HeaderLine();
  EXPECT_NE(header.find(" Data From "), std::string::npos) << header;
  EXPECT_NE(header.find(" To "), std::string::npos) << header;

  // Undated: the window's width decides.
  m.Load("U", DATEINFO(), v.data(), 10);
  m.SetVisibleCells(7);
  m.RowColumn(9, &row, &column);
  // With no offset and seven entries a row, entry 9 is 9 - 7 = 2 cells into row 1.
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 2);
  m.SetVisibleCells(0);
  // A window too narrow for one cell still gets one entry per row, so a row length of 0 does not
  // arise.
  EXPECT_EQ(m.perRow, 1);
}

TEST(SeriesEditLayout, DialogSpinStepsAndSettings) {
  // Entries per row of a monthly series (natural 4): by fours up, then one by one down.
  std::vector<std::string> up{"4"}, down{"12"};
  for (int i = 0; i < 2; ++i) up.push_back(SpinEntriesPerRow(up.back(), 4, true));
  // Going down, the step is the natural length while above it: 12, 8, 4. From there it is one at a
  // time, and below 1 the field turns blank, which stands for no setting.
  for (int i = 0; i < 6; ++i) down.push_back(SpinEntriesPerRow(down.back(), 4, false));
  EXPECT_EQ(up, (std::vector<std::string>{"4", "8", "12"}));
  EXPECT_EQ(down, (std::vector<std::string>{"12", "8", "4", "3", "2", "1", ""}));
  EXPECT_EQ(SpinEntriesPerRow("", 4, true), "1");
  // Without a natural length the step is one.
  EXPECT_EQ(SpinEntriesPerRow("5", -1, true), "6");
  // Digits (at least 4) and decimals (at least 0).
  EXPECT_EQ(SpinAtLeast("", 4, true), "4");
  // Stepping below the minimum blanks the field instead of stopping there, and stepping up from
  // blank starts at the minimum.
  EXPECT_EQ(SpinAtLeast("4", 4, false), "");
  EXPECT_EQ(SpinAtLeast("9", 4, false), "8");
  EXPECT_EQ(SpinAtLeast("0", 0, false), "");
  EXPECT_EQ(SpinAtLeast("", 0, true), "0");

  SeriesEditModel m;
  const double v[] = {1.5, -20.25, 300};
  m.Load("X", DATEINFO(), v, 3);
  // The arguments are entries per row, digits and decimals. Fixed decimals also narrow the cell to
  // the width of the format, 8 characters.
  m.ApplyLayout(0, 15, 3);  // three fixed decimals: integer digits + sign + point + 3
  EXPECT_STREQ(m.format.c_str(), "%8.3lf");
  EXPECT_EQ(m.cellChars, 8);
  m.ApplyLayout(6, 0, 0);  // an empty digits field keeps a usable width
  EXPECT_EQ(m.digits, 15);
  // With the digits empty the decimals go back to automatic as well, although 0 was given, so the
  // format is worked out from the values again: %7.2lf.
  EXPECT_EQ(m.decimals, -1);
  EXPECT_EQ(m.perRow, 6);
  EXPECT_STREQ(m.format.c_str(), "%7.2lf");
}

// Entry numbers stand for dates. An insertion inside the series moves the later values up by one,
// while one before the first lowers firstEntry and leaves the other numbers as they are.
TEST(SeriesEditModel, InsertAndRemoveKeepTheOtherValues) {
  SeriesEditModel m;
  const double v[] = {1, 2, 3};
  m.Load("X", DATEINFO(), v, 3);
  m.Insert(1, missing);  // at the focus: later values move one period on
  ASSERT_EQ(m.Count(), 4);
  EXPECT_EQ(m.At(0), 1);
  EXPECT_TRUE(IsMissing(m.At(1)));
  EXPECT_EQ(m.At(3), 3);
  // With false the later values move down to close the gap, so entry 1 holds 2 again.
  m.Remove(1, false);
  EXPECT_EQ(m.Count(), 3);
  EXPECT_EQ(m.At(1), 2);
  m.Insert(-1, 9);  // before the first: others keep their numbers
  EXPECT_EQ(m.firstEntry, -1);
  EXPECT_EQ(m.At(-1), 9);
  EXPECT_EQ(m.At(2), 3);
  // With true the entry comes off the front: firstEntry rises from -1 to 0 and the other values
  // keep their entries.
  m.Remove(-1, true);
  EXPECT_EQ(m.firstEntry, 0);
  EXPECT_EQ(m.At(0), 1);
  m.Insert(3, 4);  // after the last
  EXPECT_EQ(m.lastEntry, 3);
  // The first of these goes to entry 4 with value 0, so value 249 ends at entry 253. The early
  // values must survive all this growth.
  for (long i = 0; i < 250; ++i) m.Insert(m.lastEntry + 1, double(i));
  EXPECT_EQ(m.At(253), 249);
  EXPECT_EQ(m.At(0), 1);
  // A series of one entry keeps it.
  m.Load("Y", DATEINFO(), v, 1);
  m.Remove(0, false);
  // Removing the only entry is ignored, so a loaded model is not emptied this way.
  EXPECT_EQ(m.Count(), 1);
}

// Missing values are passed over when looking for an extreme, yet searching for the missing value
// itself finds the first one, entry 0.
TEST(SeriesEditModel, FindsTheFirstExtremeAndEqualValues) {
  SeriesEditModel m;
  const double v[] = {missing, 3, 7, 2.5, 7, 2};
  m.Load("F", DATEINFO(), v, 6);
  EXPECT_EQ(m.FindExtreme(true), 2);  // the first of two maxima
  EXPECT_EQ(m.FindExtreme(false), 5);
  EXPECT_EQ(m.FindValue(2.5), 3);
  EXPECT_EQ(m.FindValue(2.6), -1);
  EXPECT_EQ(m.FindValue(missing), 0);
  const double none[] = {missing, missing};
  m.Load("N", DATEINFO(), none, 2);
  // With nothing but missing values the result is 0, not -1, so it does not tell a caller that no
  // extreme exists.
  EXPECT_EQ(m.FindExtreme(true), 0);
  EXPECT_EQ(m.FindValue(1), -1);
}

TEST(SeriesEditModel, TitleAndAnonymousNames) {
  EXPECT_EQ(SeriesEditTitle("GDP", false, "macro.zot"), "Series Edit: GDP from macro.zot");
  EXPECT_EQ(SeriesEditTitle("GDP", true, ""), "Series Edit: GDP (Browse Only)");
  // Trailing tabs are cut from the name, and an empty source name, as in the case before, leaves
  // out the "from" part.
  EXPECT_EQ(SeriesEditTitle("GDP\t\t", true, "m"), "Series Edit: GDP (Browse Only) from m");
  // Uncut, this title would have 13 + 300 + 7 = 320 characters; it is cut to 255.
  EXPECT_EQ(SeriesEditTitle(std::string(300, 'A'), false, "p").size(), 255u);
  const std::string first = NextAnonymousEditName();
  const std::string second = NextAnonymousEditName();
  EXPECT_EQ(first.substr(0, 7), "NewEdit");
  // The counter behind the names lives on between calls and other tests draw from it too, so the
  // two names are compared with each other and not with a fixed number.
  EXPECT_EQ(std::stoi(second.substr(7)), std::stoi(first.substr(7)) + 1);
}


// An editor document fed from a vector, so that the window can be tested without a data file or
// data window behind it.
class Fixed : public TSEditDocument {
 public:
  explicit Fixed(std::vector<double> v, EDocument* parentDoc = nullptr)
      : TSEditDocument(parentDoc), v_(std::move(v)) {}
  // Copies count values without checking the vector's size, so the count a test passes to Start
  // must not exceed the number of values it gave.
  void InitialData(double* out, long count) override {
    std::copy(v_.begin(), v_.begin() + count, out);
  }
  std::vector<double> v_;
};

TEST(SeriesEditWindow, QuarterlyCellsTitleAndTypedText) {
  Fixed doc({1.5, -20.25, 300, 4, 5});
  const DATEINFO q = Calendar(kCalendarPerYear, 4, 1990, 3);
  doc.Start("GDP", q, 5);
  doc.WindowSet();
  EXPECT_EQ(doc.GetTitle(), "Series Edit: GDP");
  SCROLLCOORD rows = 0, columns = 0;
  doc.GetDimensions(rows, columns);
  // Two empty cells before Q3 plus five values make 7 cells, which take two rows of four.
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 4);
  char text[ETable::kTextSize];
  CELLFORMAT format;
  EXPECT_EQ(doc.Content(0, 0, text, format), kContentDistinct);  // before the start
  EXPECT_EQ(doc.Content(0, 2, text, format), kContentCell);
  EXPECT_STREQ(text, "   1.50");
  // Row 1, column 2 is entry 1 * 4 + 2 - 2 = 4, the last value.
  EXPECT_EQ(doc.Content(1, 2, text, format), kContentCell);
  EXPECT_STREQ(text, "   5.00");
  EXPECT_EQ(doc.Content(1, 3, text, format), kContentDistinct);  // past the end

  // Empties the list of alerts first, so that the comparison below sees just the one raised by the
  // refused text.
  TakeAlerts();
  EXPECT_FALSE(doc.CheckFieldEdit("1,000"));
  EXPECT_EQ(TakeAlerts(), QStringList{"Bad number"});
  // The checked text is stored in the cell named by editRow and editColumn, so both are set
  // beforehand. Row 0, column 3 is entry 1.
  doc.editRow = 0;
  doc.editColumn = 3;
  ASSERT_TRUE(doc.CheckFieldEdit("99"));
  doc.PostEditResults("99");
  EXPECT_EQ(doc.model.At(1), 99);
  EXPECT_TRUE(doc.HasBeenModified());
}

TEST(SeriesEditWindow, ReadOnlyParentGivesBrowseOnly) {
  Fixed parentDoc({});
  parentDoc.SetTitle("macro.zot", FALSE);
  // The flag has to be on the parent before the editor starts, as the title and the edit check
  // below both depend on it.
  parentDoc.SetReadOnlyFlag(TRUE);
  Fixed doc({1, 2}, &parentDoc);
  doc.Start("X", DATEINFO(), 2);
  doc.WindowSet();
  EXPECT_EQ(doc.GetTitle(), "Series Edit: X (Browse Only) from macro.zot");
  // The text is a valid number, so the refusal comes from the read-only state and not from the
  // number check.
  EXPECT_FALSE(doc.CheckFieldEdit("3"));
}

TEST(SeriesEditWindow, FocusOperationsUndoAndCopyRows) {
  const DATEINFO monthly = Calendar(kCalendarPerYear, 12, 2000, 3);
  Fixed doc({1, 2, 3, 4, 5, 6});
  doc.Start("M", monthly, 6);
  doc.WindowSet();
  // Lists the series from first to last entry, writing -99 for missing. No value used here is -99,
  // so whole series can be compared as plain vectors.
  auto values = [&doc] {
    std::vector<double> out;
    for (long e = doc.model.firstEntry; e <= doc.model.lastEntry; ++e)
      out.push_back(IsMissing(doc.model.At(e)) ? -99 : doc.model.At(e));
    return out;
  };

  // Months four a row from March: row 0 holds Jan..Apr, the series starts in column 2.
  doc.DoSelectAll();
  doc.DoCopy();
  // The export's tab-delimited rows, and its other tables beside them.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "\t\t1\t2\r\n3\t4\t5\t6\r\n");
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasHtml());
  // The selection is an inclusive range of entry numbers, so equal ends select one value, copied
  // without tabs.
  doc.model.selectFirst = 1;
  doc.model.selectLast = 1;
  doc.DoCopy();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "2\r\n");

  doc.SetFocusEntry(0);
  doc.DoToolBar(6);  // Insert at the first entry
  EXPECT_EQ(values(), (std::vector<double>{-99, 1, 2, 3, 4, 5, 6}));
  std::string code;
  // The undo code names the operation that would be taken back, and the menu further down shows
  // the same word.
  ASSERT_TRUE(doc.GetUndoCode(code));
  EXPECT_EQ(code, "Add Item");
  // Button 9 undoes and button 10 redoes. The 9 after the redo puts the six values back for the
  // next operation.
  doc.DoToolBar(9);
  EXPECT_EQ(values(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  doc.DoToolBar(10);
  EXPECT_EQ(values(), (std::vector<double>{-99, 1, 2, 3, 4, 5, 6}));
  doc.DoToolBar(9);

  // Entry 2 holds the value 3. Undo has to put it back at that place and not at the end.
  doc.SetFocusEntry(2);
  doc.DoToolBar(7);  // Remove
  EXPECT_EQ(values(), (std::vector<double>{1, 2, 4, 5, 6}));
  ASSERT_TRUE(doc.GetUndoCode(code));
  EXPECT_EQ(code, "Delete");
  doc.DoToolBar(9);
  EXPECT_EQ(values(), (std::vector<double>{1, 2, 3, 4, 5, 6}));

  doc.SetFocusEntry(5);
  doc.DoToolBar(8);  // Missing
  EXPECT_EQ(values(), (std::vector<double>{1, 2, 3, 4, 5, -99}));
  ASSERT_TRUE(doc.GetUndoCode(code));
  EXPECT_EQ(code, "Edit");
  doc.DoToolBar(9);
  EXPECT_EQ(values(), (std::vector<double>{1, 2, 3, 4, 5, 6}));

  // The pop-up menu names what Undo would take back.
  doc.DoToolBar(8);
  // The caller owns the returned menu, so it is held in a unique_ptr.
  std::unique_ptr<EPopupMenu> menu(doc.DoContextualMenu(EPOINT{}));
  QStringList titles;
  for (QAction* a : menu->Menu()->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"Undo Edit", "Redo ", "Copy", "Paste", "", "Insert Value",
                                 "Remove Value", "Missing Value"}));

  // Removing the only entry changes nothing and records nothing.
  Fixed one({7});
  one.Start("O", DATEINFO(), 1);
  one.WindowSet();
  one.DoToolBar(7);
  EXPECT_EQ(one.model.Count(), 1);
  // An operation that changed nothing must leave no undo step behind, or Undo would appear to do
  // nothing.
  EXPECT_FALSE(one.HaveUndo());
}

TEST(SeriesEditWindow, ArrowsPastTheEndsAddMissingValues) {
  const DATEINFO q = Calendar(kCalendarPerYear, 4, 1990, 1);
  Fixed doc({1, 2, 3});
  doc.Start("Q", q, 3);
  doc.WindowSet();
  // Kept to show that the date range in the header moves with the added entry and returns after
  // the undo.
  const std::string header = doc.model.HeaderLine();
  doc.SetFocusEntry(0);
  // Left from the first entry adds a missing value in front at entry -1, one quarter earlier, and
  // moves the focus there.
  EXPECT_TRUE(doc.HandleKeystroke2D(0, kKeyLeft, 0));
  EXPECT_EQ(doc.model.firstEntry, -1);
  EXPECT_EQ(doc.FocusEntry(), -1);
  EXPECT_TRUE(IsMissing(doc.model.At(-1)));
  EXPECT_EQ(doc.model.At(0), 1);  // the others keep their entries, so their dates
  EXPECT_NE(doc.model.HeaderLine(), header);
  doc.DoUndo();  // taken away again without shifting the others
  EXPECT_EQ(doc.model.firstEntry, 0);
  EXPECT_EQ(doc.model.lastEntry, 2);
  EXPECT_EQ(doc.model.At(0), 1);
  EXPECT_EQ(doc.model.HeaderLine(), header);

  doc.SetFocusEntry(2);
  // Right from the last entry adds a missing value behind it. Undo takes it away again and the old
  // last value is back at the end.
  doc.HandleKeystroke2D(0, kKeyRight, 0);
  EXPECT_EQ(doc.model.lastEntry, 3);
  EXPECT_TRUE(IsMissing(doc.model.At(3)));
  doc.DoUndo();
  EXPECT_EQ(doc.model.lastEntry, 2);
  EXPECT_EQ(doc.model.At(2), 3);
  // Other moves stay inside the series.
  doc.SetFocusEntry(0);
  // Row 0 has nothing above it, so Up leaves the focus where it is and adds no value.
  doc.HandleKeystroke2D(0, kKeyUp, 0);
  EXPECT_EQ(doc.FocusEntry(), 0);
  doc.HandleKeystroke2D(0, kKeyEnd, 0);
  EXPECT_EQ(doc.FocusEntry(), 2);
}

TEST(SeriesEditWindow, LayoutDialogStepsAndLaysTheGridOut) {
  long perRow = 4, digits = 15, decimals = -1;
  // The dialog takes the addresses of the three settings, which must outlive it. The last argument
  // is the natural row length its spin button steps by.
  DataEditDialogClass dialog(&perRow, &digits, &decimals, 4);
  dialog.Prepare();
  EXPECT_EQ(dialog.GetText(4), "4");
  // Decimals of -1, the automatic setting, appear as an empty field.
  EXPECT_EQ(dialog.GetText(10), "");
  std::vector<std::string> seen;
  // Works a spin button as a click would: its value carries the direction and ItemAction applies
  // it. The text field has the tag just below the button's, so button 5 changes field 4.
  auto step = [&dialog, &seen](short spin, int direction) {
    qobject_cast<EStepper*>(dialog.Reference(spin))->setValue(direction);
    dialog.ItemAction(spin);
    seen.push_back(dialog.GetText(short(spin - 1)));
  };
  step(5, 1);
  step(5, 1);
  for (int i = 0; i < 6; ++i) step(5, -1);
  EXPECT_EQ(seen, (std::vector<std::string>{"8", "12", "8", "4", "3", "2", "1", ""}));

  // Through the editor: two decimals on a monthly series, six a row.
  const DATEINFO monthly = Calendar(kCalendarPerYear, 12, 2000, 1);
  Fixed doc({1.5, -20.25, 300, 4, 5, 6, 7});
  doc.Start("M", monthly, 7);
  doc.WindowSet();
  // Queued before the dialog opens because DoChangeLayout does not return until it closes. The
  // timer fires inside the dialog's own event loop, fills in both fields and clicks button 1.
  QTimer::singleShot(0, [] {
    QWidget* shown = QApplication::activeModalWidget();
    if (shown == nullptr) return;
    qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(shown, 4))->setText("6");
    qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(shown, 10))->setText("2");
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(shown, 1))->click();
  });
  ASSERT_TRUE(doc.DoChangeLayout());
  SCROLLCOORD rows = 0, columns = 0;
  doc.GetDimensions(rows, columns);
  // Six entries a row from January put the seven values in two rows, and entry 3 sits in row 0,
  // column 3.
  EXPECT_EQ(columns, 6);
  EXPECT_EQ(rows, 2);
  char text[ETable::kTextSize];
  CELLFORMAT format;
  doc.Content(0, 3, text, format);
  EXPECT_STREQ(text, "   4.00");
}

TEST(SeriesEditWindow, PasteOverwritesAndAppendsInOneUndoStep) {
  Fixed doc({1, 2, 3});
  doc.Start("P", DATEINFO(), 3);
  doc.WindowSet();
  // The focus is on the last of three values, so 7 overwrites it and 8 and 9 are appended as
  // entries 3 and 4.
  doc.SetFocusEntry(2);
  QGuiApplication::clipboard()->setText("7 8 9");
  ASSERT_TRUE(doc.DoPaste());
  ASSERT_EQ(doc.model.Count(), 5);
  EXPECT_EQ(doc.model.At(1), 2);
  EXPECT_EQ(doc.model.At(2), 7);
  EXPECT_EQ(doc.model.At(4), 9);
  std::string code;
  ASSERT_TRUE(doc.GetUndoCode(code));
  EXPECT_EQ(code, "Paste");
  // One undo must both restore the overwritten 3 and drop the two appended values, with no second
  // step left.
  doc.DoUndo();
  ASSERT_EQ(doc.model.Count(), 3);
  EXPECT_EQ(doc.model.At(2), 3);
  EXPECT_FALSE(doc.HaveUndo());
  // Text that is not a number pastes a missing value.
  doc.SetFocusEntry(0);
  QGuiApplication::clipboard()->setText("x");
  doc.DoPaste();
  EXPECT_TRUE(IsMissing(doc.model.At(0)));
}

TEST(SeriesEditWindow, PrintsTheSeriesByDateWithTheFooter) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string pdf = folder.filePath("series.pdf").toStdString();
  ApplPrinter printer;
  printer.SetOutputFile(pdf);
  // The printers are shared by the whole program, so the current one is kept and put back once
  // printing is done.
  BasePrinter* saved = ThePrinter();
  UsePrinters(&printer, TheGraphPrinter());
  if (TheUnits().PrintUnit == nullptr) SetupUnits();
  InstallPrinterUnit();
  const DATEINFO q = Calendar(kCalendarPerYear, 4, 1990, 3);
  Fixed doc({1.25, 2, 3, 4, 5});
  doc.Start("GDP", q, 5);
  doc.WindowSet();
  const bool printed = doc.DoPrint();
  // Restored before the assertion: a failed assertion leaves the test at once, and the shared
  // pointer would then still refer to the local printer.
  UsePrinters(saved, TheGraphPrinter());
  ASSERT_TRUE(printed);
  std::string text;
  // Reads the printed page back as text through pdftotext. Without that tool the text stays empty
  // and the checks below fail.
  if (FILE* pipe = popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  EXPECT_NE(text.find("GDP"), std::string::npos) << text;
  EXPECT_NE(text.find("Data From"), std::string::npos) << text;
  EXPECT_NE(text.find("1.25"), std::string::npos) << text;
  EXPECT_NE(text.find("Printed:"), std::string::npos) << text;
}

TEST(SeriesEditWindow, NewSeriesTakesTheNextAnonymousNameAndAsksForDates) {
  // Queues a click for the modal dialog the next call opens. The button is captured by value
  // because the timer runs after this lambda has returned.
  auto answer = [](short button) {
    QTimer::singleShot(0, [button] {
      if (QWidget* shown = QApplication::activeModalWidget())
        if (auto* b = qobject_cast<QPushButton*>(EDialog::SubViewWithTag(shown, button))) b->click();
    });
  };
  Fixed doc({});
  answer(1);
  // Without a name the editor draws the next anonymous one, and button 1 accepts the calendar
  // dialog.
  ASSERT_TRUE(doc.Start(nullptr));
  EXPECT_EQ(doc.model.seriesName.substr(0, 7), "NewEdit");
  doc.WindowSet();
  EXPECT_EQ(doc.model.Count(), 1);  // one missing value to type over
  EXPECT_TRUE(IsMissing(doc.model.At(0)));
  Fixed named({});
  answer(2);
  // Button 2 cancels the calendar dialog and Start fails, although the name has already been
  // stored by then.
  EXPECT_FALSE(named.Start("GDP"));
  EXPECT_EQ(named.model.seriesName, "GDP");
}

TEST(SeriesEditWindow, TwoDigitStartYearsAreRepairedWithOneUndo) {
  // Not deleted here; CloseAllDocuments at the end closes it along with the other open documents.
  auto* doc = new ZOTADataDocument;
  doc->DoNew();
  struct Made {
    const char* name;
    DATEINFO dates;
  } const made[] = {{"Q", Calendar(kCalendarPerYear, 4, 98, 2)},
                    {"W", Calendar(kCalendarPerWeek, 5, 99, 12, 31)},
                    {"A", Calendar(kCalendarPerYear, 1, 1990, 1)},
                    {"U", DATEINFO()}};
  for (const Made& m : made) {
    DATALISTELEMENT e;
    e.SetName(m.name);
    e.dates = m.dates;
    e.values = {1, 2};
    doc->AddSeries(e);
  }
  doc->selected = {0, 1, 2, 3};
  ASSERT_TRUE(doc->SeriesFixY2K());
  // Returns a copy of the entry, so each call reads the current state. The name must exist, since
  // the result of Find is used as an index unchecked.
  auto entry = [doc](const char* name) { return doc->directory.entries[size_t(doc->directory.Find(name))]; };
  EXPECT_EQ(entry("Q").dates.startYear, 1998);
  EXPECT_EQ(entry("W").dates.startYear, 1999);
  // The weekly calendar still starts on 31 December 1999.
  EXPECT_EQ(entry("W").dates.baseDay, DATEINFO::YMDToJulian(1999, 12, 31));
  EXPECT_EQ(entry("A").dates.startYear, 1990);
  EXPECT_EQ(entry("U").dates.startYear, 2000);
  std::string code;
  ASSERT_TRUE(doc->GetUndoCode(code));
  EXPECT_EQ(code, "Y2K Update");
  // One undo takes back the change to all the selected series.
  doc->DoUndo();
  EXPECT_EQ(entry("Q").dates.startYear, 98);
  EXPECT_EQ(entry("W").dates.startYear, 99);

  // A new calendar: the one accepted for the first selected series goes to all of them.
  doc->selected = {0, 2};
  QTimer::singleShot(0, [] {
    if (QWidget* shown = QApplication::activeModalWidget())
      if (auto* b = qobject_cast<QPushButton*>(EDialog::SubViewWithTag(shown, 1))) b->click();
  });
  ASSERT_TRUE(doc->SeriesChangeDate());
  // Selected numbers are positions in the shown list, so shown turns them into directory entries
  // before the dates are compared.
  const DATEINFO first = entry(doc->directory.entries[size_t(doc->shown[0])].name).dates;
  const DATEINFO third = entry(doc->directory.entries[size_t(doc->shown[2])].name).dates;
  EXPECT_EQ(first.dateClass, third.dateClass);
  EXPECT_EQ(first.periods, third.periods);
  EXPECT_EQ(first.startYear, third.startYear);
  ASSERT_TRUE(doc->GetUndoCode(code));
  EXPECT_EQ(code, "Series Redate");
  CloseAllDocuments();
}

// Follows a typed value all the way: from the cell into the data window, from there into the file,
// and out again through a separate batch run.
TEST(SeriesEditWindow, TypedValueSavedThroughTheDataWindowReadsBackInBatch) {
  const std::string dir = ::testing::TempDir() + "zota_series_edit";
  ::mkdir(dir.c_str(), 0755);
  const std::string path = dir + "/edit.zot";
  // Removes a file left by an earlier run, so that the save starts from nothing.
  std::remove(path.c_str());
  {
    auto* maker = new ZOTADataDocument;
    maker->DoNew();
    DATALISTELEMENT e;
    e.SetName("X");
    e.values = {1, 2, 3, 4, 5};
    maker->AddSeries(e);
    ASSERT_TRUE(maker->SaveAsPath(path.c_str()));
    // Closed before the path is opened again, so the next document gets its values from the file
    // and not from the one that made it.
    CloseAllDocuments();
  }
  auto* doc = new ZOTADataDocument;
  ASSERT_TRUE(doc->DoDirectOpen(path.c_str()));
  ASSERT_NE(doc->view, nullptr);
  // Makes the first series current. Return then opens its editor, which becomes the front
  // document.
  doc->view->setCurrentIndex(doc->view->model()->index(0, 0));
  QTest::keyClick(doc->view, Qt::Key_Return);
  auto* editor = dynamic_cast<DataEditDocument*>(App().documents.FrontDocument());
  ASSERT_NE(editor, nullptr);
  // A backward search limited to position 0 is a test for a prefix.
  EXPECT_EQ(editor->GetTitle().rfind("Series Edit: X from ", 0), 0u) << editor->GetTitle();
  EXPECT_EQ(editor->model.Count(), 5);
  EXPECT_EQ(editor->model.At(4), 5);
  // In the shown window the grid moves the focus: past the end adds a value, undone.
  ASSERT_NE(editor->drawingView, nullptr);
  // End moves to entry 4 and Right goes past it, which adds entry 5 and takes the focus along.
  editor->HandleKeystroke2D(0, kKeyEnd, 0);
  editor->HandleKeystroke2D(0, kKeyRight, 0);
  EXPECT_EQ(editor->model.Count(), 6);
  EXPECT_EQ(editor->FocusEntry(), 5);
  editor->DoUndo();
  EXPECT_EQ(editor->model.Count(), 5);
  editor->HandleKeystroke2D(0, kKeyHome, 0);
  EXPECT_EQ(editor->FocusEntry(), 0);

  editor->editRow = 0;
  editor->editColumn = 0;
  ASSERT_TRUE(editor->CheckFieldEdit("99"));
  editor->PostEditResults("99");
  // Two saves in this order: the editor hands its values to the data window, and the data window
  // writes the file. Without the second the batch run would still read the old first value.
  ASSERT_TRUE(editor->DoSave());
  EXPECT_FALSE(editor->HasBeenModified());
  ASSERT_TRUE(doc->DoSave());
  CloseAllDocuments();

  const std::string program = dir + "/read.prg";
  // The temporary stream is destroyed at the end of this statement, which writes the program out
  // before the next step runs it.
  std::ofstream(program) << "OPEN DATA " << path << "\nDATA(FORMAT=ZOTA) / X\nPRINT / X\n";
  const std::string zotapro = std::string(ZOTA_BINARY_DIR) + "/bin/zotapro";
  ASSERT_EQ(std::system((zotapro + " RUN " + program + " > /dev/null 2>&1").c_str()), 0);
  std::ifstream in(dir + "/read.lst");
  std::stringstream all;
  all << in.rdbuf();
  const std::string listing = all.str();
  EXPECT_NE(listing.find("99"), std::string::npos) << listing;
  // The searches include the line end, so a number matches only as the last thing on its line: the
  // untouched 5 must be there, the replaced 1 must not.
  EXPECT_NE(listing.find(" 5\n"), std::string::npos) << listing;  // the others kept
  EXPECT_EQ(listing.find(" 1\n"), std::string::npos) << listing;  // the old first value
}

// Clicks the given buttons of the next modal dialogs in turn, typing a text into the field
// with the tag first where one is given.
void AnswerDialogs(std::vector<std::pair<int, std::string>> steps, short field) {
  // The timer fires in the event loop of the open dialog. With no dialog up, or no steps left, the
  // chain ends there.
  QTimer::singleShot(0, [steps, field]() mutable {
    QWidget* shown = QApplication::activeModalWidget();
    if (shown == nullptr || steps.empty()) return;
    // Copied out of the list, because the next line erases the element they came from.
    const auto [button, text] = steps.front();
    steps.erase(steps.begin());
    if (!text.empty())
      if (auto* edit = qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(shown, field)))
        edit->setText(QString::fromStdString(text));
    // The next step is queued before the click, since the click may open another dialog and not
    // return until that one closes. Queued afterwards, nothing would answer it.
    AnswerDialogs(steps, field);
    if (auto* b = qobject_cast<QPushButton*>(EDialog::SubViewWithTag(shown, button))) b->click();
  });
}

TEST(SeriesEditWindow, ShiftExtendsTheSelectionFromTheAnchor) {
  // Monthly from January, four a row: Shift+Down from entry 1 selects 1..5, Shift+Right
  // one more; a move without Shift clears the selection and anchors again.
  Fixed doc({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  doc.Start("M", Calendar(kCalendarPerYear, 12, 2000, 1), 10);
  doc.WindowSet();
  // A move without Shift sets the anchor, here entry 1, from which the Shift moves below extend.
  doc.MoveFocusTo(1);
  ASSERT_TRUE(doc.HandleKeystroke2D(0, kKeyDown, kModShift));
  EXPECT_EQ(doc.FocusEntry(), 5);
  EXPECT_EQ(std::pair(doc.model.selectFirst, doc.model.selectLast), std::pair(1L, 5L));
  doc.HandleKeystroke2D(0, kKeyRight, kModShift);
  EXPECT_EQ(std::pair(doc.model.selectFirst, doc.model.selectLast), std::pair(1L, 6L));
  doc.DoCopy();
  // Entries 1 to 6 touch two rows of four, and the cells outside the selection, entries 0 and 7,
  // are copied as empty columns.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "\t2\t3\t4\r\n5\t6\t7\t\r\n");
  // Up takes the focus from entry 6 to 2 while the anchor stays at 1, so the range shrinks to
  // 1..2.
  doc.HandleKeystroke2D(0, kKeyUp, kModShift);  // back above the anchor
  EXPECT_EQ(std::pair(doc.model.selectFirst, doc.model.selectLast), std::pair(1L, 2L));
  doc.HandleKeystroke2D(0, kKeyLeft, 0);
  // An empty selection is stored as a first entry greater than the last, so code that walks the
  // range does nothing.
  EXPECT_GT(doc.model.selectFirst, doc.model.selectLast);
  doc.HandleKeystroke2D(0, kKeyEnd, kModShift);
  // Left moved the focus from 2 to 1 and set the anchor there, so Shift+End selects 1 to 9.
  EXPECT_EQ(std::pair(doc.model.selectFirst, doc.model.selectLast), std::pair(1L, 9L));
}

TEST(SeriesEditWindow, NewSeriesIsNamedWhenSavedAndSearchOpensBrowseOnly) {
  auto* doc = new ZOTADataDocument;
  doc->DoNew();
  DATALISTELEMENT e;
  e.SetName("GDP");
  e.values = {5, 6, 7, 8};
  doc->AddSeries(e);
  // Toolbar 9: the calendar dialog, then an editor on one missing value.
  AnswerDialogs({{1, ""}}, 0);
  ASSERT_TRUE(doc->DoToolBar(9));
  auto* editor = dynamic_cast<DataEditDocument*>(App().documents.FrontDocument());
  ASSERT_NE(editor, nullptr);
  // Position -1 marks an editor whose series has no place in the data window yet, which is why
  // saving asks for a name.
  EXPECT_EQ(editor->position, -1);
  ASSERT_EQ(editor->model.Count(), 1);
  editor->model.At(editor->model.firstEntry) = 42;
  // Saving asks for a name: a used one is refused, the next taken.
  TakeAlerts();
  // The first answer differs from GDP only in case and is still refused as a duplicate. The second
  // answer goes to the dialog that follows.
  AnswerDialogs({{1, "gdp"}, {1, "NEWS"}}, item::RenameDialog::kNameField);
  ASSERT_TRUE(editor->DoSave());
  EXPECT_EQ(TakeAlerts(), QStringList{"Series Already Exists"});
  const long at = doc->directory.Find("NEWS");
  ASSERT_GE(at, 0);
  EXPECT_EQ(doc->directory.entries[size_t(at)].values, std::vector<double>{42});
  // Cancelled, nothing is stored.
  auto* unnamed = new DataEditDocument(doc);  // the window list owns it
  // Set by hand so that DoSave asks for a name, which button 2 then cancels.
  unnamed->position = -1;
  AnswerDialogs({{2, ""}}, 0);
  EXPECT_FALSE(unnamed->DoSave());
  // GDP and NEWS only; the cancelled save has added nothing.
  EXPECT_EQ(doc->directory.Count(), 2);
  // The value search opens the series read-only on the found observation.
  AnswerDialogs({{1, "7"}}, item::ValueFindDialog::kValueField);
  ASSERT_TRUE(doc->DoFind());
  auto* found = dynamic_cast<DataEditDocument*>(App().documents.FrontDocument());
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->BrowseOnly());
  EXPECT_EQ(found->GetTitle().rfind("Series Edit: GDP (Browse Only)", 0), 0u) << found->GetTitle();
  // The value 7 is the third observation of GDP, entry 2.
  EXPECT_EQ(found->FocusEntry(), 2);
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
