// The registry's answers, and what the presentation writers put in their files: escaped
// names, lossless numbers, NA for missing values.
#include <gtest/gtest.h>

#include "base/devices_memory.h"
#include "data_test_support.h"
#include "datafiles/presentation_writers.h"
#include "datafiles/text/free_format.h"

namespace zota {
namespace {

using testing::CaptureOutput;
using testing::MessageFile;
using testing::RaisedError;
using testing::VectorSource;

TEST(Registry, CodesWithoutAReaderOrWriterAreMessage1843) {
  // A short template for message 1843 makes the captured text exact: code 134 has a reader but no
  // writer, so RequireWriter must print "## FORMAT DTA".
  MessageFile texts("1843.FORMAT %s\n");
  struct Case {
    int code;
    bool reader, writer;
    const char* name;
  };
  const Case cases[] = {
      {101, true, true, "ZOT"}, {102, true, true, "POR"},   {121, true, true, "PRN"},
      {122, true, true, "CDF"}, {123, true, true, "TSD"},   {141, true, true, "FRE"},
      {142, true, true, "BIN"}, {143, true, true, "("},     {129, false, true, "HTM"},
      {130, false, true, "TEX"}, {131, false, true, "XML"}, {136, false, true, "RTF"},
      {134, true, false, "DTA"}, {108, false, false, "FRED"}, {106, false, false, "CIT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(GetReader(c.code) != nullptr, c.reader);
    EXPECT_EQ(GetWriter(c.code) != nullptr, c.writer);
    // Codes with both a reader and a writer have nothing to refuse, and the Require calls below
    // would not raise for them.
    if (c.reader && c.writer) continue;
    CaptureOutput capture;
    try {
      // A row with a reader gets here only because its writer is absent, so the writer is
      // requested. Rows with neither, such as 106, go through RequireReader.
      if (c.reader) RequireWriter(c.code);
      else RequireReader(c.code);
      ADD_FAILURE() << "no error";
    } catch (int) {
    }
    EXPECT_EQ(capture.Text(), std::string("## FORMAT ") + c.name + "\n");
  }
  // A later part of the program adds its reader at start-up.
  RegisterReader(108, [] { return std::unique_ptr<EBaseRead>(new DataFree); });
  // The registration has to follow the loop, whose row for 108 expects no reader.
  EXPECT_NE(GetReader(108), nullptr);
}

// Runs one writer over a two-year series, the given value in 2000 and a missing one in 2001, and
// returns the bytes it left in the memory unit. One call thus shows both a number and a missing
// value.
std::string Written(int code, const std::string& name, double value) {
  DATEINFO annual;
  annual.dateClass = kCalendarPerYear;
  annual.startYear = 2000;
  VectorSource source;
  source.series = {{name, annual, {value, missing}, {}}};
  MEMORYUNIT unit("OUT");
  std::unique_ptr<EBaseCopy> writer = RequireWriter(code);
  writer->unit = &unit;
  writer->Process(&source);
  return std::string(unit.Data(), unit.Size());
}

TEST(PresentationWriters, EscapeNamesAndKeepEveryDigit) {
  struct Case {
    int code;
    const char* name;
    const char* escaped;
  };
  const Case cases[] = {
      {129, "a<b&\"c\"", "a&lt;b&amp;&quot;c&quot;"},
      {130, "r_1 & 5%", "r\\_1 \\& 5\\%"},
      {136, "{x}\\y", "\\{x\\}\\\\y"},
      {131, "a<'b'", "a&lt;&apos;b&apos;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // In doubles 0.1 + 0.2 is not 0.3: it takes 17 significant digits to tell them apart, so a
    // writer that rounds to 15 would print 0.3 and fail.
    const std::string text = Written(c.code, c.name, 0.1 + 0.2);
    EXPECT_NE(text.find(c.escaped), std::string::npos) << text;
    EXPECT_NE(text.find("0.30000000000000004"), std::string::npos) << text;
    // The workbook's missing value is its own error cell, so the column stays numeric.
    EXPECT_NE(text.find(c.code == 131 ? "<Data ss:Type=\"Error\">#N/A</Data>" : "NA"), std::string::npos) << text;
  }
  EXPECT_NE(Written(131, "X", 2).find("<Data ss:Type=\"Number\">2</Data>"), std::string::npos);
}

TEST(PresentationWriters, TableCallsAndTheTabWriter) {
  MEMORYUNIT unit("GRID");
  std::unique_ptr<ETableCopy> table = RequireTableWriter(123);
  // The unit belongs to the EBaseCopy side of the same object. Casting to a reference throws if
  // the writer lacks that side, instead of giving a null pointer.
  dynamic_cast<EBaseCopy&>(*table).unit = &unit;
  table->StartRow(0);
  table->InsertString(0, 0, "a", kJustLeft, 0, kNoSpan);
  // The value and its display text differ on purpose: the expected line holds 1.3, so the tab
  // writer puts out the text and not 1.25.
  table->InsertReal(0, 1, 1.25, "1.3", kJustRight, 0);
  table->EndRow(0);
  table->End();
  // Text through a memory unit keeps its CR LF line ends.
  EXPECT_EQ(std::string(unit.Data(), unit.Size()), "a\t1.3\r\n");

  MEMORYUNIT html("HTML");
  std::unique_ptr<ETableCopy> writer = RequireTableWriter(129);
  dynamic_cast<EBaseCopy&>(*writer).unit = &html;
  // No StartRow or EndRow is called here. Column 1 is filled before column 0, yet the expected
  // cells stand in column order.
  writer->Begin(2, 2);
  writer->InsertInteger(1, 1, 7, kJustRight, 0);  // out of order, with a gap
  writer->InsertString(1, 0, "x");
  writer->End();
  EXPECT_NE(std::string(html.Data(), html.Size()).find("<td>x</td><td align=\"right\">7</td>"),
            std::string::npos);
}

// Entries the sample leaves out are no rows of a table and missing values in a series
// file.
TEST(Writers, TheSampleLeavesEntriesOut) {
  DATEINFO annual;
  annual.dateClass = kCalendarPerYear;
  annual.startYear = 2000;
  VectorSource source;
  source.series = {{"X", annual, {1, 2, 3}, {}}};
  // Entries count from 1, so this leaves out 2001, the value 2.
  source.leftOut = {2};
  struct Case {
    int code;
    const char* text;
  };
  // The CSV dates each row, so 2001 can simply be dropped. The series file gives only a start date
  // and a count, so NA must hold the place or the 3 would move to 2001.
  const Case cases[] = {
      {122, "Date,X\r\n2000:01,1\r\n2002:01,3\r\n"},
      {102, "SERIES X\r\nCALENDAR 2 1 0 0 0 2000:1:1 1\r\nCOUNT 3\r\n1 NA 3\r\nEND\r\n"},
  };
  for (const Case& c : cases) {
    MEMORYUNIT unit("OUT");
    std::unique_ptr<EBaseCopy> writer = RequireWriter(c.code);
    writer->unit = &unit;
    writer->Process(&source);
    EXPECT_EQ(std::string(unit.Data(), unit.Size()), c.text);
  }
}

TEST(PresentationWriters, NumberFormatsMustTakeOneReal) {
  CopyHTML writer;
  // In turn: a string, an integer, two reals, a conversion that stores through a pointer, and an
  // unfinished one.
  for (const char* bad : {"%s", "%d", "%f %f", "%n", "%"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(RaisedError([&] { writer.SetNumberFormat(bad); }), 1840);
  }
  // The doubled percent sign prints a literal one and takes no argument, so this format still
  // consumes a single real.
  EXPECT_EQ(RaisedError([&] { writer.SetNumberFormat("%10.3lf%%"); }), 0);
}

}  // namespace
}  // namespace zota
