// Reports written through each table format, and table files read back into reports.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/devices_memory.h"
#include "base/memory.h"
#include "base/raised_error.h"
#include "datafiles/reader.h"
#include "datafiles/registry.h"
#include "reports/spread_report.h"

namespace zota {
namespace {

// Exports a small report to memory by format code and looks for telling fragments in the bytes,
// then sends comma and tab text through the reader of the same code and compares the cells it
// makes. Sample feeds the export test and the round trip, and ReadBack serves both import tests.
// Text travels between the two directions in memory units, with no file on disk.
class ReportTablesTest : public ::testing::Test {
 protected:
  SPREADREPORT* Make() { return SPREADREPORT::Create(EMemoryManager::CurrentLevel(), TRUE); }
  // Titles over three columns, then a text, a real, an integer and a missing value.
  SPREADREPORT* Sample() {
    SPREADREPORT* r = Make();
    r->SetBorder(0, 6, 'N', "Name", kModLeft);
    r->SetBorder(1, 8, '0', "Value", 0);
    r->SetBorder(2, 4, '0', "Count", 0);
    r->ReplaceCell(SPRDCELL::Text(0, 0, "a&b <c>"));
    r->ReplaceCell(SPRDCELL::Real(0, 1, 2.5));
    r->ReplaceCell(SPRDCELL::Integer(0, 2, 7));
    r->ReplaceCell(SPRDCELL::Text(1, 0, "x, y"));
    r->ReplaceCell(SPRDCELL::Real(1, 1, missing));
    r->ReplaceCell(SPRDCELL::Integer(1, 2, -12));
    return r;
  }
  static std::string Exported(const SPREADREPORT& r, int code) {
    // The string is built from the unit's length, so a zero byte would not cut it short, and it is
    // a copy that outlives the local unit.
    MEMORYUNIT unit("EXPORT");
    r.Export(code, &unit);
    return std::string(unit.Data(), unit.Size());
  }
  // Alive for the whole test body, so Make takes its memory level while this scope is open. No
  // test here deletes a report itself.
  TempScope scope_;
};

TEST_F(ReportTablesTest, ExportWritesEveryTableFormat) {
  const SPREADREPORT* r = Sample();
  struct Case {
    int code;
    const char* fragments[4];
  };
  // Fragments stand in for whole outputs, so layout around them may change freely. What a missing
  // value looks like is left open: code 122 checks the quoted "x, y" and the closing -12 of that
  // row, not the field between them.
  const Case cases[] = {
      {122, {"Name,Value,Count\r\n", "a&b <c>,2.5,7\r\n", "\"x, y\",", ",-12\r\n"}},
      {123, {"Name\tValue\tCount\r\n", "a&b <c>\t2.5", "\t7\r\n", "\t-12\r\n"}},
      {129, {"<td>a&amp;b &lt;c&gt;</td>", "Value", ">7<", ">-12<"}},
      {130, {"a\\&b", "Value", "7", "-12"}},
      {131, {"a&amp;b &lt;c&gt;", "Value", "<Data ss:Type=\"Number\">7</Data>", "-12"}},
      {136, {"a&b <c>", "Value", "7", "-12"}},
  };
  for (const Case& c : cases) {
    const std::string text = Exported(*r, c.code);
    for (const char* fragment : c.fragments) {
      EXPECT_NE(text.find(fragment), std::string::npos) << c.code << ": " << fragment << "\n" << text;
    }
  }
  // A format without a table writer is refused with the format's name.
  EXPECT_EQ(testing::RaisedError([&] { Exported(*r, 101); }), 1843);
}

// Reads a table file's text into a fresh report through the reader of the code.
SPREADREPORT* ReadBack(SPREADREPORT* into, int code, const std::string& text, LOGICAL tableText,
                       long* rows = nullptr, long* columns = nullptr) {
  MEMORYUNIT unit("IMPORT");
  unit.Write(text.data(), 1, text.size());
  // Rewound after writing, so the reader starts at the first byte of the text.
  unit.Rewind();
  std::unique_ptr<EBaseRead> reader = RequireReader(code);
  // The cast to a reference throws when the code's reader is not a table reader, so a wrong code
  // ends the test here.
  auto& table = dynamic_cast<ETableRead&>(*reader);
  table.SetUnit(&unit);
  table.tableText = tableText;
  table.ImportToTable(into);
  // The counts are copied out now because the reader, which holds them, goes away on return.
  if (rows != nullptr) *rows = table.recordedRows;
  if (columns != nullptr) *columns = table.recordedColumns;
  return into;
}

TEST_F(ReportTablesTest, ExportedTextReadsBackIntoTheSameCells) {
  const SPREADREPORT* r = Sample();
  for (int code : {122, 123}) {
    SCOPED_TRACE(code);
    long rows = 0, columns = 0;
    SPREADREPORT* back = ReadBack(Make(), code, Exported(*r, code), TRUE, &rows, &columns);
    // One heading row and two data rows make 3.
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 3);
    SPRDCELL cell;
    ASSERT_TRUE(back->GetCell(0, 1, cell));
    EXPECT_EQ(cell.Kind(), kCellText);
    EXPECT_EQ(cell.text, "Value");
    // The heading row moves the cells down by one.
    for (long row = 0; row < 2; ++row) {
      for (long column = 0; column < 3; ++column) {
        SPRDCELL sent, got;
        ASSERT_TRUE(r->GetCell(row, column, sent));
        // This covers the missing value too: sent at (1,1), it must come back as a cell at (2,1),
        // whereas a blank field in the next test makes none.
        ASSERT_TRUE(back->GetCell(row + 1, column, got)) << row << "," << column;
        EXPECT_EQ(got.Kind(), sent.Kind()) << row << "," << column;
        EXPECT_EQ(got.text, sent.text);
        EXPECT_EQ(got.integer, sent.integer);
        if (sent.Kind() == kCellReal) {
          // Two missing values count as a match by IsMissing, whether or not they compare equal
          // with ==.
          EXPECT_TRUE(got.value == sent.value || (IsMissing(got.value) && IsMissing(sent.value)))
              << got.value;
        }
      }
    }
  }
}

// Without the table-text option whole numbers are REAL cells; blanks make no cell.
TEST_F(ReportTablesTest, CommaTextIntoAReport) {
  long rows = 0, columns = 0;
  SPREADREPORT* back = ReadBack(Make(), 122, "x,1,2.5\n\"y z\",,3\n", FALSE, &rows, &columns);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  SPRDCELL cell;
  ASSERT_TRUE(back->GetCell(0, 1, cell));
  EXPECT_EQ(cell.Kind(), kCellReal);
  EXPECT_EQ(cell.value, 1.0);
  ASSERT_TRUE(back->GetCell(1, 0, cell));
  EXPECT_EQ(cell.Kind(), kCellText);
  EXPECT_EQ(cell.text, "y z");
  // The blank field makes no cell but still holds its place: the 3 after it stays in column 2.
  EXPECT_FALSE(back->GetCell(1, 1, cell));
  ASSERT_TRUE(back->GetCell(1, 2, cell));
  EXPECT_EQ(cell.value, 3.0);
}

}  // namespace
}  // namespace zota
