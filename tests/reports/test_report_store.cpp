// The report model: deep copies, the JSON form and what damaged JSON leaves, row moves,
// lookups, the export pass through a table writer, and the queue of shown reports.
#include <gtest/gtest.h>
#include <json/json.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/io_test_support.h"
#include "base/memory.h"
#include "base/raised_error.h"
#include "base/unit_manager.h"
#include "datafiles/registry.h"
#include "datafiles/table_writer.h"
#include "reports/report_show.h"
#include "reports/report_store.h"
#include "reports/report_text.h"
#include "reports/spread_report.h"

namespace zota {
namespace {

// The tests compare reports by their listing rather than field by field. The title is not part of
// that listing, so a test that cares about the title has to check it separately.
std::string Text(const SPREADREPORT& report) {
  std::string out;
  ReportToText(report, out);
  return out;
}

// A small report with every kind of cell, a title, column records and a picture.
void Fill(SPREADREPORT& r) {
  r.SetTitle("Sample");
  r.SetBorder(0, 4, 'N', "Name", kModLeft);
  r.SetBorder(1, 0, '0', "Value", 0);
  // The column pair runs from 0 to kLastRowCol, so this one cell covers the whole row. As the
  // first cell it becomes contents[0] in the JSON form, and the bad span end case damages its
  // "end" member. Reordering the cells in Fill would shift the indices those cases use.
  r.ReplaceCell(0, {0, kLastRowCol}, kModSpan | kModLeft | kModRule, "Heading over all");
  r.ReplaceCell(SPRDCELL::Text(1, 0, "a"));
  r.ReplaceCell(SPRDCELL::Real(1, 1, 1.5, kModParens));
  r.ReplaceCell(SPRDCELL::Integer(1, 2, 7, kModTwoStars));
  r.ReplaceCell(SPRDCELL::Text(2, 0, "b"));
  r.ReplaceCell(SPRDCELL::Real(2, 1, missing));
  // The flags announce a prefix and a suffix, but the factory takes no strings for them. They are
  // filled in on the local cell before ReplaceCell hands it to the report.
  SPRDCELL affixed = SPRDCELL::Real(2, 2, -0.125, kModPrefix | kModSuffix | kModDecimal);
  affixed.prefix = "<";
  affixed.suffix = ">";
  r.ReplaceCell(affixed);
  // This picture gives the JSON form its formats[0] entry, which four of the damage cases
  // overwrite.
  CFORMAT picture;
  std::strcpy(picture.text, "%8.3lf");
  r.FloatingFormatRectSet(1, 2, 1, 1, picture);
}

// Reports from Make belong to the memory level current while scope_ is open, and the tests never
// delete them. Reports created as kPermanent or kLocked are outside that arrangement, so each test
// that makes one deletes it by hand.
class ReportStoreTest : public ::testing::Test {
 protected:
  SPREADREPORT* Make() { return SPREADREPORT::Create(EMemoryManager::CurrentLevel(), TRUE); }
  TempScope scope_;
};

TEST_F(ReportStoreTest, CopyIsDeep) {
  SPREADREPORT* source = Make();
  Fill(*source);
  // The listing is taken as a string before anything changes, so the later comparisons do not
  // depend on the state of the source.
  const std::string before = Text(*source);
  SPREADREPORT* copy = SPREADREPORT::Create(kPermanent, TRUE);
  copy->CopyFrom(source);
  EXPECT_EQ(Text(*copy), before);
  EXPECT_STREQ(copy->title, "Sample");
  // Changing or emptying the source leaves the copy alone, and the other way round.
  source->ReplaceCell(SPRDCELL::Text(1, 0, "changed"));
  // Clear empties the report but does not end it: the source is still asked for its cell count
  // below and must answer 0, even after the copy has gained a cell.
  SPREADREPORT::Clear(source);
  EXPECT_EQ(Text(*copy), before);
  copy->ReplaceCell(SPRDCELL::Text(5, 0, "only in the copy"));
  EXPECT_EQ(source->CellCount(), 0);
  delete copy;
}

// Rows are many and short: a row takes room for a few cells at a time, never the stores'
// default hundred (which made a report of 10^5 rows take 700 MB, and each copy as much).
TEST_F(ReportStoreTest, RowsTakeRoomForAFewCellsAtATime) {
  // Row 0 holds one cell and must have room for 8. Row 1 gets nine cells, one more than fits in 8,
  // and must have grown to 16, not to some large default.
  SPREADREPORT* r = Make();
  r->ReplaceCell(SPRDCELL::Real(0, 0, 1.0));
  for (long c = 0; c < 9; ++c) r->ReplaceCell(SPRDCELL::Real(1, c, double(c)));
  EXPECT_EQ(ReportAccess::Row(*r, 0)->cells->capacity, 8);
  EXPECT_EQ(ReportAccess::Row(*r, 1)->cells->capacity, 16);
  SPREADREPORT* copy = SPREADREPORT::Create(kPermanent, TRUE);
  copy->CopyFrom(r);
  // CopyFrom builds its own rows, so the small capacity has to be checked on the copy as well. A
  // copy that allocated generously would give the same listing and pass unnoticed.
  EXPECT_EQ(ReportAccess::Row(*copy, 0)->cells->capacity, 8);
  EXPECT_EQ(Text(*copy), Text(*r));
  delete copy;
}

TEST_F(ReportStoreTest, JsonRoundTripGivesTheSameListing) {
  SPREADREPORT* source = Make();
  Fill(*source);
  Json::Value json;
  source->ToJSON(json);
  // Through the text form too, as a report file keeps it.
  Json::Value reread;
  // An assertion, not an expectation, because everything after it reads the parsed value.
  ASSERT_TRUE(Json::Reader().parse(Json::FastWriter().write(json), reread));
  SPREADREPORT* back = Make();
  // FromJSON returns how many entries it skipped, so 0 means that the whole report was accepted.
  EXPECT_EQ(back->FromJSON(reread), 0);
  EXPECT_EQ(Text(*back), Text(*source));
  EXPECT_STREQ(back->title, "Sample");
  EXPECT_TRUE(json["contents"][4]["value"].isNull());  // the missing value
}

// Damaged members are skipped one by one; what is valid is rebuilt and nothing crashes.
TEST_F(ReportStoreTest, DamagedJsonKeepsWhatIsValid) {
  SPREADREPORT* source = Make();
  Fill(*source);
  Json::Value good;
  source->ToJSON(good);
  // Each case damages one member of a good JSON form and gives the count FromJSON must return. The
  // indices follow the order of the cells in Fill: contents[0] is the spanning heading,
  // contents[1] the text "a" and contents[2] the real 1.5.
  const struct {
    const char* what;
    void (*damage)(Json::Value&);
    // The count covers single entries of contents, headers and formats. A contents member that is
    // not an array counts as 0, as do an unknown key and a cell whose fmt is out of range.
    long skipped;
  } cases[] = {
      {"row out of range", [](Json::Value& j) { j["contents"][1]["row"] = 2000000; }, 1},
      {"negative column", [](Json::Value& j) { j["contents"][1]["col"] = -3; }, 1},
      {"unknown type", [](Json::Value& j) { j["contents"][1]["type"] = 55; }, 1},
      {"text as number", [](Json::Value& j) { j["contents"][1]["text"] = 5; }, 1},
      {"value as text", [](Json::Value& j) { j["contents"][2]["value"] = "x"; }, 1},
      {"bad span end", [](Json::Value& j) { j["contents"][0]["end"] = 99999; }, 1},
      {"format out of range", [](Json::Value& j) { j["contents"][2]["fmt"] = 40; }, 0},
      {"text too long", [](Json::Value& j) { j["contents"][1]["text"] = std::string(6000, 'x'); },
       1},
      {"bad picture", [](Json::Value& j) { j["formats"][0] = 12; }, 1},
      {"text picture", [](Json::Value& j) { j["formats"][0] = "%s"; }, 1},
      {"two conversions", [](Json::Value& j) { j["formats"][0] = "%lf %lf"; }, 1},
      {"width from an argument", [](Json::Value& j) { j["formats"][0] = "%*lf"; }, 1},
      {"header without column", [](Json::Value& j) { j["headers"][0].removeMember("col"); }, 1},
      {"contents not an array", [](Json::Value& j) { j["contents"] = "none"; }, 0},
      {"cell not an object", [](Json::Value& j) { j["contents"][3] = Json::Value(3); }, 1},
      {"extra key", [](Json::Value& j) { j["unknown"] = 1; }, 0},
  };
  for (const auto& c : cases) {
    // Json::Value copies deeply, so each case starts from the undamaged form and the damage does
    // not add up from case to case.
    Json::Value damaged = good;
    c.damage(damaged);
    SPREADREPORT* back = Make();
    testing::CaptureOutput capture;  // the warnings
    EXPECT_EQ(back->FromJSON(damaged), c.skipped) << c.what;
    // The bound is not an equality because some cases damage a picture, a header or an unknown key
    // rather than a cell. What must not happen is that damage adds cells.
    EXPECT_LE(back->CellCount(), source->CellCount()) << c.what;
    // Listing the rebuilt report makes the code use whatever the damaged entry left behind, which
    // a check of the counts alone would not do.
    EXPECT_NO_FATAL_FAILURE(Text(*back)) << c.what;
  }
  SPREADREPORT* empty = Make();
  // A root that is not an object counts as one skipped item, unlike a contents member of the wrong
  // type, which counts as none.
  EXPECT_EQ(empty->FromJSON(Json::Value("not an object")), 1);
  EXPECT_EQ(empty->CellCount(), 0);
}

TEST_F(ReportStoreTest, CellsOutsideTheTableAreRefused) {
  // Rows count from 0, so kMaxReportRows itself is already outside. The final count shows that a
  // refused cell leaves nothing behind in the report.
  SPREADREPORT* r = Make();
  EXPECT_EQ(testing::RaisedError([&] { r->ReplaceCell(SPRDCELL::Integer(kMaxReportRows, 0, 1)); }),
            1502);
  EXPECT_EQ(testing::RaisedError([&] { r->ReplaceCell(SPRDCELL::Integer(0, -1, 1)); }), 1502);
  EXPECT_EQ(r->CellCount(), 0);
}

TEST_F(ReportStoreTest, RowsMoveSortAndAreFound) {
  SPREADREPORT* r = Make();
  const double keys[] = {3, missing, 1, 2};
  for (long i = 0; i < 4; ++i) {
    r->ReplaceCellF(i, {0, 0}, 0, "row%ld", i);
    // Row 1 gets no cell at all in the key column, so the sort has to place a row that lacks a
    // key.
    if (i != 1) r->ReplaceCell(SPRDCELL::Real(i, 1, keys[i]));
  }
  r->ReplaceCell(SPRDCELL::Text(4, 0, "unsorted"));
  // Sorts rows 0 to 3 by column 1. The keys 3, none, 1, 2 give the order row2, row3, row0, row1,
  // and row 4 lies outside the range and stays where it is.
  r->SortRows(0, 3, 1);
  EXPECT_EQ(r->FindMatchInColumn(0, 0, "row2"), 0);
  EXPECT_EQ(r->FindMatchInColumn(0, 0, "row3"), 1);
  EXPECT_EQ(r->FindMatchInColumn(0, 0, "row0"), 2);
  EXPECT_EQ(r->FindMatchInColumn(0, 0, "row1"), 3);  // no key: last
  EXPECT_EQ(r->FindMatchInColumn(0, 0, "unsorted"), 4);
  EXPECT_EQ(r->FindMatchInColumn(1, 0, 2.0), 1);
  // The second argument is the row where the search starts. "row2" now stands in row 0, so a
  // search from row 3 finds nothing and returns -1.
  EXPECT_EQ(r->FindMatchInColumn(0, 3, "row2"), -1);
  long row = -1, column = -1;
  // With TRUE the search is for the largest value. That is 3, the key of "row0", which the sort
  // moved to row 2.
  ASSERT_TRUE(
      r->RectExtremum(kFirstRowCol, kLastRowCol, kFirstRowCol, kLastRowCol, TRUE, &row, &column));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 1);
  // Moves everything from row 1 on down by two, so "row3" goes from row 1 to row 3 while row 0
  // stays.
  r->ShiftContentsVertically(1, 2);
  EXPECT_EQ(r->FindMatchInColumn(0, 0, "row3"), 3);
  // Moves everything up by three: "row3" goes from row 3 to row 0, taking the place of "row2", and
  // "unsorted" goes from row 6 to row 3. The bound of 4 is therefore the last used row plus one.
  r->ShiftContentsVertically(0, -3);
  EXPECT_EQ(r->FindMatchInColumn(0, 0, "row3"), 0);
  EXPECT_EQ(r->BoundRows(), 4);
  SPREADREPORT* other = Make();
  // The inserted report's row 0 and column 0 land on row 10 and column 2, so its labels are looked
  // up in column 2.
  other->InsertReport(r, 10, 2);
  EXPECT_EQ(other->FindMatchInColumn(2, 0, "row3"), 10);
}

// Records the writer calls, one word each.
class RecordingWriter : public ETableCopy {
 public:
  std::vector<std::string> calls;
  void Add(const std::string& s) { calls.push_back(s); }
  void Begin(long rows, long columns) override {
    Add("Begin " + std::to_string(rows) + " " + std::to_string(columns));
  }
  void StartColumnDescriptors() override { Add("StartColumnDescriptors"); }
  void ColumnDescriptor(long k, CELLFORMAT& f) override {
    Add("ColumnDescriptor " + std::to_string(k) + " w" + std::to_string(f.width));
  }
  void EndColumnDescriptors() override { Add("EndColumnDescriptors"); }
  void StartRow(long r) override { Add("StartRow " + std::to_string(r)); }
  void EndRow(long r) override { Add("EndRow " + std::to_string(r)); }
  void StartRowColDescriptors() override { Add("StartRowColDescriptors"); }
  // The letters j, b and s mark justification, box and span end, so a mismatch in the expected
  // list shows which property differs.
  void RowColDescriptor(long r, long k, CELLFORMAT& f) override {
    Add("RowColDescriptor " + std::to_string(r) + " " + std::to_string(k) + " j" +
        std::to_string(f.justification) + " b" + std::to_string(f.box) + " s" +
        std::to_string(f.spanEnd));
  }
  void EndRowColDescriptors() override { Add("EndRowColDescriptors"); }
  void Header(long k, const char* text, int kind, long width, const void*) override {
    Add("Header " + std::to_string(k) + " " + text + " " + std::to_string(kind) + " " +
        std::to_string(width));
  }
  // This overload records no position, so an export that called it instead of the longer one would
  // not match the expected list. The "Real?" entry below serves the same end for the overload that
  // takes a picture.
  void InsertString(long r, long k, const char* text) override {
    Add("String " + std::string(text));
  }
  void InsertString(long r, long k, const char* text, JSTATE j, BOXSTATE b, long span) override {
    Add("String " + std::to_string(r) + " " + std::to_string(k) + " " + text + " s" +
        std::to_string(span));
  }
  void InsertReal(long r, long k, double v, const char* picture) override { Add("Real?"); }
  void InsertReal(long r, long k, double v, const char* text, JSTATE j, BOXSTATE b) override {
    Add("Real " + std::to_string(r) + " " + std::to_string(k) + " " + text);
  }
  void InsertInteger(long r, long k, long v, JSTATE j, BOXSTATE b) override {
    Add("Integer " + std::to_string(r) + " " + std::to_string(k) + " " + std::to_string(v));
  }
  void InsertBlank(long r, long k, BOXSTATE b) override {
    Add("Blank " + std::to_string(r) + " " + std::to_string(k));
  }
  void End() override { Add("End"); }
  void Close() override { Add("Close"); }
};

// A writer made by the registry: its calls outlive it.
struct KeptWriter : RecordingWriter {
  // Export deletes the writer before the test can look at it, so the destructor saves the calls in
  // a static member. The base class's vector is still alive while this body runs.
  ~KeptWriter() override { kept = calls; }
  static inline std::vector<std::string> kept;
};

TEST_F(ReportStoreTest, ExportMakesTheExportCalls) {
  SPREADREPORT* r = Make();
  r->SetBorder(0, 4, 'N', "Name", kModLeft);
  r->ReplaceCell(0, {0, kLastRowCol}, kModSpan | kModRule, "All");
  r->ReplaceCell(SPRDCELL::Text(1, 0, "a"));
  r->ReplaceCell(SPRDCELL::Real(1, 1, 2.5, kModParens));
  r->ReplaceCell(SPRDCELL::Integer(1, 2, 3));
  RecordingWriter writer;
  ExportReport(*r, writer, FALSE);
  // The header takes writer row 0, so report row r is written as row r + 1 and two rows of cells
  // give "Begin 3 3". The text "a" at report row 1 arrives as "String 2 0 a". Columns under the
  // spanning heading are still written, as blanks. The real value arrives as finished text, with
  // the parentheses of its modifier, and the two number cells have j1 where the text cells have
  // j0.
  const std::vector<std::string> expected = {"Begin 3 3",
                                             "StartColumnDescriptors",
                                             "ColumnDescriptor 0 w4",
                                             "ColumnDescriptor 1 w0",
                                             "ColumnDescriptor 2 w0",
                                             "EndColumnDescriptors",
                                             "StartRow 0",
                                             "StartRowColDescriptors",
                                             "RowColDescriptor 0 0 j0 b0 s-32764",
                                             "RowColDescriptor 0 1 j0 b0 s-32764",
                                             "RowColDescriptor 0 2 j0 b0 s-32764",
                                             "EndRowColDescriptors",
                                             "Header 0 Name 6 4",
                                             "Header 1  6 0",
                                             "Header 2  6 0",
                                             "EndRow 0",
                                             "StartRow 1",
                                             "StartRowColDescriptors",
                                             "RowColDescriptor 1 0 j0 b1 s-999",
                                             "RowColDescriptor 1 1 j0 b0 s-32764",
                                             "RowColDescriptor 1 2 j0 b0 s-32764",
                                             "EndRowColDescriptors",
                                             "String 1 0 All s-999",
                                             "Blank 1 1",
                                             "Blank 1 2",
                                             "EndRow 1",
                                             "StartRow 2",
                                             "StartRowColDescriptors",
                                             "RowColDescriptor 2 0 j0 b0 s-32764",
                                             "RowColDescriptor 2 1 j1 b0 s-32764",
                                             "RowColDescriptor 2 2 j1 b0 s-32764",
                                             "EndRowColDescriptors",
                                             "String 2 0 a s-32764",
                                             "Real 2 1 (2.5)",
                                             "Integer 2 2 3",
                                             "EndRow 2",
                                             "End",
                                             "Close"};
  EXPECT_EQ(writer.calls, expected);
  // Export asks the registry for the type's writer, makes the same calls and deletes it.
  // The code is one no format uses, so the registration disturbs no other test.
  RegisterTableWriter(9998, [] { return std::unique_ptr<ETableCopy>(new KeptWriter); });
  // The factory registered above makes a KeptWriter, and comparing with the same list shows that
  // Export and ExportReport take the same path.
  r->Export(9998, nullptr);
  EXPECT_EQ(KeptWriter::kept, expected);
  // Without a writer for the type: message 1843.
  EXPECT_EQ(testing::RaisedError([&] { r->Export(9999, nullptr); }), 1843);
}

// ReportShow looks up an output unit, so the units are set up once for the suite and released
// after its last test.
class ReportShowTest : public ReportStoreTest {
 protected:
  static void SetUpTestSuite() { SetupUnits(); }
  static void TearDownTestSuite() { ReleaseUnits(); }
  // The queue outlives a single test. Without this, reports from one test would be counted in the
  // next, and the test without an output unit expects a count of exactly 1.
  void TearDown() override { ReportQueueClear(); }
};

TEST_F(ReportShowTest, QueueKeepsTheNewestFifteenAndPrintsTheTitleOnlyWithItsFlag) {
  SPREADREPORT* r = Make();
  r->ReplaceCell(SPRDCELL::Text(0, 0, "body"));
  UNIT* output = TheUnits().Manager->Lookup("OUTPUT", 1)->Resolved();
  testing::RecordingDevice device;
  // The unit is shared by the suite while the recording device is a local, so the old device is
  // put back right after the loop, before the local goes out of scope.
  UNITDEVICE* saved = output->device;
  output->device = &device;
  testing::CaptureOutput capture;
  for (int i = 1; i <= 17; ++i) {
    char title[16];
    std::snprintf(title, sizeof title, "T%d", i);
    r->SetTitle(title);
    // The flag is set for the last report alone, so T16 must be absent from the captured output
    // and T17 present.
    r->titleFlag = i == 17 ? 1 : 0;
    ReportShow(r, nullptr);
  }
  output->device = saved;
  // With 17 reports shown and 15 slots, T1 and T2 have been pushed out. Slot 0 is the oldest, T3,
  // and slot 14 the newest, T17.
  EXPECT_EQ(ReportQueueCount(), kReportQueueSlots);
  EXPECT_EQ(ReportQueueNewest(), kReportQueueSlots - 1);
  char title[32];
  ReportQueueTitle(0, title, sizeof title);
  EXPECT_STREQ(title, "T3");
  ReportQueueTitle(kReportQueueSlots - 1, title, sizeof title);
  EXPECT_STREQ(title, "T17");
  std::string body;
  // The device keeps its output in pieces, and these are joined first so that the search does not
  // depend on where they were cut.
  for (const std::string& piece : device.pieces) body += piece;
  EXPECT_NE(body.find("body\n"), std::string::npos);
  // Only the last report had its title flag set.
  EXPECT_EQ(capture.Text().find("T16"), std::string::npos);
  // The title is found in the captured output, while the body was found on the unit's device: the
  // two go by different routes.
  EXPECT_NE(capture.Text().find("\nT17\n"), std::string::npos);
  // The caller's report is as it was, and a queued copy is independent of it.
  EXPECT_EQ(r->CellCount(), 1);
  SPREADREPORT* copy = Make();
  r->ReplaceCell(SPRDCELL::Text(0, 0, "changed"));
  ASSERT_TRUE(ReportQueueCopy(kReportQueueSlots - 1, copy));
  EXPECT_EQ(Text(*copy), "body\n");
  // Slots run from 0 to kReportQueueSlots - 1, and a slot beyond them gives FALSE rather than an
  // error.
  EXPECT_FALSE(ReportQueueCopy(kReportQueueSlots, copy));
}

// The interface reads the queue while the interpreter pushes: every copy read is whole.
TEST_F(ReportShowTest, QueueIsReadWhilePushed) {
  SPREADREPORT* r = Make();
  for (long i = 0; i < 50; ++i) r->ReplaceCell(SPRDCELL::Real(i, 0, double(i)));
  // The same report is pushed every time, so any whole copy must have this listing, whichever push
  // it came from. A copy mixed from two states, or cut short, would differ.
  const std::string expected = Text(*r);
  std::atomic<bool> done{false};
  std::atomic<int> whole{0}, broken{0};
  std::thread reader([&] {
    // The reader has a report of its own at kLocked instead of one from Make, uses it again for
    // each copy and deletes it before the thread ends.
    SPREADREPORT* copy = SPREADREPORT::Create(kLocked, TRUE);
    while (!done) {
      // Until the first push slot 0 is empty and the copy fails, and such a round counts neither
      // as whole nor as broken.
      if (ReportQueueCopy(0, copy)) (Text(*copy) == expected ? whole : broken)++;
    }
    delete copy;
  });
  // Once the 15 slots are full, each of the other 185 pushes drops the oldest report, so slot 0
  // keeps changing while the reader copies it.
  for (int i = 0; i < 200; ++i) ReportPushQueue(r);
  // This must come before the join, since the reader loops until it sees the flag. The join in
  // turn must come before the locals captured by reference go away.
  done = true;
  reader.join();
  EXPECT_EQ(broken, 0);
  EXPECT_EQ(ReportQueueCount(), kReportQueueSlots);
}

// Without a unit named "Output" the report is still queued, then message 1804.
TEST_F(ReportShowTest, NoOutputUnitIsAnError) {
  SPREADREPORT* r = Make();
  EUnitManager* saved = TheUnits().Manager;
  EUnitManager empty;
  TheUnits().Manager = &empty;
  // RaisedError turns the raised message into a number, so the next line still runs and puts the
  // real manager back before the local empty one is destroyed.
  const int raised = testing::RaisedError([&] { ReportShow(r, nullptr); });
  TheUnits().Manager = saved;
  EXPECT_EQ(raised, 1804);
  EXPECT_EQ(ReportQueueCount(), 1);
}

}  // namespace
}  // namespace zota

namespace zota {
namespace {

// Rectangle operations as REPORT FORMAT uses them, read back through CellContents.
TEST(ReportRectangleTest, AlignmentModifiersAffixesAndWidths) {
  TempScope scope;
  SPREADREPORT* r = SPREADREPORT::Create(EMemoryManager::CurrentLevel(), TRUE);
  for (long i = 0; i < 3; ++i) {
    r->ReplaceCell(SPRDCELL::Real(i, 0, 1.5 * double(i + 1)));
    r->ReplaceCell(SPRDCELL::Text(i, 1, "t"));
  }
  // Rectangles give the first and last row, then the first and last column. Row 0 is left out
  // here, which is why it lists as plain 1.5 while the rows below get both affixes.
  r->RectSetPrefixSuffix(1, kLastRowCol, 0, 0, "$", " USD");
  r->RectSetModifiers(kFirstRowCol, 0, kFirstRowCol, kLastRowCol, kModRule, 0);
  r->RectSetAlignment(kFirstRowCol, kLastRowCol, 1, 1, kModCentre);
  char text[64];
  double value;
  CELLFORMAT format;
  TEXPORTFIELD kind;
  // The text comes back with the affixes applied while the value stays the bare number, so the
  // same cell gives "$4.5 USD" and 4.5.
  r->CellContents(2, 0, text, sizeof text, &value, &format, &kind);
  EXPECT_STREQ(text, "$4.5 USD");
  EXPECT_EQ(value, 4.5);
  EXPECT_EQ(kind, kExportReal);
  r->CellContents(0, 0, text, sizeof text, &value, &format, &kind);
  EXPECT_STREQ(text, "1.5");
  EXPECT_EQ(format.box, kBoxRuleBelow);
  r->CellContents(1, 1, text, sizeof text, &value, &format, &kind);
  EXPECT_EQ(format.justification, kJustCentre);
  EXPECT_EQ(kind, kExportString);
  // A position far outside the contents is reported as a blank cell, not as an error.
  r->CellContents(7, 7, text, sizeof text, &value, &format, &kind);  // absent: blank
  EXPECT_EQ(kind, kExportBlank);
  // Widths are minimums; the contents widen a column beyond them.
  r->ColumnsSetWidth(0, kLastRowCol, 4);
  // The listing below still shows column 1 four characters wide, so this narrower 2 does not undo
  // the 4 just given to all columns.
  r->ColumnsSetWidth(1, 1, 2);
  EXPECT_EQ(r->FindBorder(1, -1) >= 0, true);
  r->ColumnAutowidth(kAllColumns);
  EXPECT_EQ(r->ColumnDisplayWidth(0), r->DisplayFieldWidth(8, 'm'));  // "$4.5 USD"
  std::string out;
  ReportToText(*r, out);
  // Column 0 is eight wide, so 1.5 has five blanks before it. In column 1 the centred "t" has one
  // blank before it within its four, after the blank between the columns, and no blanks trail it.
  // The rule set on row 0 becomes a line of asterisks as wide as each column.
  EXPECT_EQ(out,
            "     1.5  t\n"
            "******** ****\n"
            "$3.0 USD  t\n"
            "$4.5 USD  t\n");
}

}  // namespace
}  // namespace zota

namespace zota {
namespace {

// A picture must take exactly one double. A doubled percent sign is literal and does not count as
// a conversion. An asterisk would take a further argument, and %Lf expects a long double. The last
// case has one valid conversion and fails for its length.
TEST(ReportPictureTest, OnlyOneRealConversionIsAPicture) {
  const struct {
    const char* picture;
    bool real;
  } cases[] = {{"%12.4lf", true},
               {"x=%lg", true},
               {"%%%8.3le%%", true},
               {"%G", true},
               {"%s", false},
               {"%ld", false},
               {"%lf%lf", false},
               {"%*lf", false},
               {"%.*lf", false},
               {"%Lf", false},
               {"plain", false},
               {"%", false},
               {"%12.4lf and a tail far too long", false}};
  // Comparing with 0 first turns whatever nonzero value means yes into a bool, so it can be set
  // against the expected one.
  for (const auto& c : cases) EXPECT_EQ(IsRealPicture(c.picture) != 0, c.real) << c.picture;
}

}  // namespace
}  // namespace zota
