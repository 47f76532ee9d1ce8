// Spreadsheet formats: XLSX, DIF, WKS/WK1 and DBF files written by other programs read to
// the same series and dates; what we write reads back exactly (here and in R); damaged and
// hostile files end in a numbered message at once, with nothing delivered.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <strings.h>

#include "base/devices_memory.h"
#include "data_test_support.h"
#include "datafiles/containers/zip_archive.h"
#include "datafiles/spreadsheets/sheet_xml.h"
#include "datafiles/spreadsheets/xlsx_reader.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using testing::CollectTarget;
using testing::RaisedError;
using testing::ScratchFolder;
using testing::VectorSource;

std::string Fixture(const char* name) { return zota::TestDataDir() + "/datafiles/" + name; }

// DIF, code 124, is line-based text, so it opens with no access flag; the other codes hold raw
// bytes and need kAccessBinary. WriteSheet and the table test combine this result with kWriteNew.
ACCESSCODE Binary(int code) { return code == 124 ? ACCESSCODE(0) : ACCESSCODE(kAccessBinary); }

// Opens the file, finds the reader for its format code, lets the caller adjust it and reads into
// target. ASSERT_TRUE returns from this helper only, so after a failed open the calling test goes
// on with an untouched target.
template <typename Setup>
void ReadSheet(const std::string& path, int code, EDataTarget& target, Setup setup) {
  UNIT unit("DATAIN");
  ASSERT_TRUE(unit.ResourceOpen("in", path.c_str(), Binary(code), code));
  std::unique_ptr<EBaseRead> reader = RequireReader(code);
  reader->SetUnit(&unit);
  // Set before setup runs, so that a caller can still override it, as the test with series in rows
  // does.
  reader->organisation = 0;
  setup(*reader);
  reader->Process(&target);
  unit.UnitClose();
}

void ReadSheet(const std::string& path, int code, EDataTarget& target) {
  ReadSheet(path, code, target, [](EBaseRead&) {});
}

// The counterpart of ReadSheet: the same code picks both the access mode and the writer. The unit
// is closed before returning, since callers open the same path again to read it.
void WriteSheet(const std::string& path, int code, ECopySource& source) {
  UNIT unit("DATAOUT");
  ASSERT_TRUE(unit.ResourceOpen("out", path.c_str(), testing::kWriteNew | Binary(code), code));
  std::unique_ptr<EBaseCopy> writer = RequireWriter(code);
  writer->unit = &unit;
  writer->Process(&source);
  unit.UnitClose();
}

// A series' values, its name compared without case (DBF field names are upper case).
std::vector<double> Values(const CollectTarget& target, const char* name, long n) {
  // The delivered spelling s, not the caller's, goes on to target.Values, so "gdp" finds a series
  // delivered as "GDP". The first match wins.
  for (const std::string& s : target.order)
    if (strcasecmp(s.c_str(), name) == 0) return target.Values(s, n);
  // A name that was never delivered gives an empty vector, which Same finds unequal to any
  // non-empty expected list, so the check fails without a separate test for presence.
  return {};
}

// Exact equality: 0.0 and -0.0 differ, and so do two values one last bit apart.
bool Same(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    // Missing values are settled first, by IsMissing alone: one matches only another missing
    // value, and their bits are not compared.
    if (IsMissing(a[k]) != IsMissing(b[k])) return false;
    if (!IsMissing(a[k]) && std::bit_cast<uint64_t>(a[k]) != std::bit_cast<uint64_t>(b[k])) return false;
  }
  return true;
}

TEST(Spreadsheets, FilesFromOtherProgramsReadToTheSameSeriesAndDates) {
  const struct {
    const char* file;
    // 124 is DIF, 126 XLSX, 127 WKS/WK1 and 128 DBF throughout this test file; the code selects
    // the reader and the file's extension plays no part in these helpers.
    int code;
  } files[] = {{"other_program.xlsx", 126}, {"date1904.xlsx", 126}, {"other_program.dif", 124},
               {"other_program.wk1", 127}, {"other_program.dbf", 128}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    CollectTarget target;
    ReadSheet(Fixture(f.file), f.code, target);
    // A lower bound, because the workbooks also carry a fourth series, total, that is checked
    // further down.
    ASSERT_GE(target.order.size(), 3u);
    EXPECT_TRUE(Same(Values(target, "gdp", 4), {1.5, 2.5, 1e-300, 4.125}));
    EXPECT_TRUE(Same(Values(target, "rate", 4), {-2.25, 0, 3, 123456.5}));  // a blank reads as 0
    EXPECT_TRUE(Same(Values(target, "flag", 4), {1, 0, 1, 0}));             // booleans
    // Looked up through the first delivered name, since the spelling of names differs between
    // formats.
    const DATEINFO& dates = target.sourceDates[target.order[0]];
    EXPECT_EQ(dates.periods, 5);  // Monday to Thursday: business days
    EXPECT_EQ(dates.startYear, 2001);
    EXPECT_EQ(dates.startPeriod, 1);
    EXPECT_EQ(dates.startDay, 1);
    if (f.code == 126) {  // cached formula values; an error cell is missing
      EXPECT_TRUE(Same(Values(target, "total", 4), {3.75, missing, 4, 127.5}));
    }
  }
  // Blanks read as missing when asked.
  CollectTarget target;
  ReadSheet(Fixture("other_program.xlsx"), 126, target, [](EBaseRead& r) { r.blankMissing = TRUE; });
  EXPECT_TRUE(Same(Values(target, "rate", 4), {-2.25, missing, 3, 123456.5}));
}

TEST(Spreadsheets, WorkbookSheetsAreChosenByName) {
  CollectTarget target;
  ReadSheet(Fixture("other_program.xlsx"), 126, target, [](EBaseRead& r) {
    // The fixture's sheet is called "Second", as the sheetNames check below shows, so this also
    // tests that names match without regard to case.
    r.sheetFlag = TRUE;
    r.sheetName = "second";
    r.blankMissing = TRUE;
  });
  EXPECT_EQ(target.order, (std::vector<std::string>{"other"}));
  EXPECT_TRUE(Same(target.Values("other", 3), {10, missing, 30}));
  CollectTarget none;
  // A sheet name the workbook does not have raises message 1882 instead of falling back to another
  // sheet.
  EXPECT_EQ(RaisedError([&] {
              ReadSheet(Fixture("other_program.xlsx"), 126, none, [](EBaseRead& r) {
                r.sheetFlag = TRUE;
                r.sheetName = "Third";
              });
            }),
            1882);
  // DataXLSX is used directly because the test wants the sheet names after Header alone, with no
  // target and no call to Process.
  DataXLSX reader;
  UNIT unit("DATAIN");
  ASSERT_TRUE(unit.ResourceOpen("in", Fixture("other_program.xlsx").c_str(), kAccessBinary, 126));
  reader.SetUnit(&unit);
  ASSERT_TRUE(reader.Header());
  EXPECT_EQ(reader.sheetNames, (std::vector<std::string>{"Data", "Second"}));
  unit.UnitClose();
  // A workbook held in memory (a download) reads like a file.
  MEMORYUNIT memory("DOWNLOAD");
  const std::string bytes = ScratchFolder::Read(Fixture("other_program.xlsx"));
  memory.Write(bytes.data(), 1, bytes.size());
  // Reading has to begin at the first byte written, not where the writing stopped.
  memory.Rewind();
  DataXLSX fromMemory;
  fromMemory.SetUnit(&memory);
  // This path does not go through ReadSheet, so the layout is set by hand.
  fromMemory.organisation = 0;
  CollectTarget target2;
  fromMemory.Process(&target2);
  EXPECT_TRUE(Same(Values(target2, "gdp", 4), {1.5, 2.5, 1e-300, 4.125}));
}

TEST(Spreadsheets, DatesAndDateFormats) {
  char text[16];
  // The 1900 system counts a 29 February 1900 that never existed: 59 is 28 February, 60 is refused
  // and 61 is 1 March. The fraction in 36892.75 is a time of day and is dropped. The two systems
  // lie 1462 days apart, so 36892 and, with system1904, 35430 both give 2001-01-01. A null date
  // means the conversion must return false.
  const struct {
    double serial;
    bool system1904;
    const char* date;
  } days[] = {{1, false, "1900-01-01"}, {59, false, "1900-02-28"}, {61, false, "1900-03-01"},
              {36892.75, false, "2001-01-01"}, {0, true, nullptr}, {35430, true, "2001-01-01"},
              {2958465, false, "9999-12-31"}, {-5, false, nullptr}, {60, false, nullptr}};
  for (const auto& d : days) {
    SCOPED_TRACE(d.serial);
    EXPECT_EQ(SpreadsheetDate(d.serial, d.system1904, text), d.date != nullptr);
    if (d.date != nullptr) {
      EXPECT_STREQ(text, d.date);
    }
  }
  // Format 14 counts as a date by its number alone, without any format text.
  EXPECT_TRUE(IsDateFormat(14, nullptr));
  // With -1 the format text decides. Only letters outside quotes and brackets count: d-mmm-yy
  // makes a date, while the m in the quoted " m" and the d in [Red] do not.
  EXPECT_TRUE(IsDateFormat(-1, "[$-409]d-mmm-yy;@"));
  EXPECT_FALSE(IsDateFormat(2, "0.00"));
  EXPECT_FALSE(IsDateFormat(-1, "0.0\" m\""));
  EXPECT_FALSE(IsDateFormat(-1, "[Red]#,##0"));
}

TEST(Spreadsheets, WhatWeWriteReadsBackExactly) {
  VectorSource source;
  DATEINFO quarterly;
  quarterly.dateClass = kCalendarPerYear;
  quarterly.periods = 4;
  quarterly.startYear = 1999;
  quarterly.startPeriod = 3;
  source.series.push_back({"gdp", quarterly, {0.1 + 0.2, missing, 1e-300, 123456.789, -2.5e17}, {}});
  source.series.push_back({"a_long_series_name", quarterly, {1, 2, 3, 4, 1.0 / 3}, {}});
  ScratchFolder folder;
  for (int code : {124, 126, 127, 128}) {
    SCOPED_TRACE(code);
    const std::string path = folder.File("out" + std::to_string(code));
    // A dBase number field holds fixed-point text of 24 characters: 1e-300 is refused
    // there, and 2.5e17 beside 0.1 + 0.2 would leave too few decimals for every digit.
    VectorSource written = source;
    // Only this round's copy changes, and only its first series, so the second is still compared
    // with source and the other formats keep the harder values.
    if (code == 128) written.series[0].values = {0.25, missing, -1e-05, 123456.789, -2.5};
    WriteSheet(path, code, written);
    CollectTarget target;
    // No blankMissing is set, and with that default the blanks in the fixtures come back as 0. A
    // missing value must therefore be written in a form the reader can tell from a blank.
    ReadSheet(path, code, target);
    ASSERT_EQ(target.order.size(), 2u);
    EXPECT_TRUE(Same(Values(target, "gdp", 5), written.series[0].values));
    // DBF keeps ten characters of a name, the others what a series name holds.
    EXPECT_TRUE(Same(target.Values(target.order[1], 5), source.series[1].values));
    EXPECT_EQ(strncasecmp(target.order[1].c_str(), "a_long_series_name", code == 128 ? 10 : 16), 0);
    // ReadSheet gives the reader no target calendar here, so these dates must come from what the
    // writer put in the file.
    const DATEINFO& dates = target.sourceDates[target.order[0]];
    EXPECT_EQ(dates.periods, 4);
    EXPECT_EQ(dates.startYear, 1999);
    EXPECT_EQ(dates.startPeriod, 3);
  }
  // Series in rows.
  source.organisation = 1;
  const std::string path = folder.File("rows.xlsx");
  WriteSheet(path, 126, source);
  CollectTarget target;
  ReadSheet(path, 126, target, [](EBaseRead& r) { r.organisation = 1; });
  EXPECT_TRUE(Same(target.Values("gdp", 5), source.series[0].values));
}

// Row 0 of the table becomes the series names and rows 1 and 2 the observations. The calls run
// Begin with rows and columns, then the cells, then End, and only then is the unit closed.
TEST(Spreadsheets, TablesExportThroughTheTableWriters) {
  ScratchFolder folder;
  for (int code : {124, 126, 127, 128}) {
    SCOPED_TRACE(code);
    const std::string path = folder.File("table" + std::to_string(code));
    {
      UNIT unit("TABLEOUT");
      ASSERT_TRUE(unit.ResourceOpen("out", path.c_str(), testing::kWriteNew | Binary(code), code));
      std::unique_ptr<ETableCopy> writer = RequireTableWriter(code);
      // The table interface is reached through ETableCopy but the unit is set through EBaseCopy.
      // Casting to a reference throws if a writer is not both, so the test cannot go on without a
      // unit.
      dynamic_cast<EBaseCopy&>(*writer).unit = &unit;
      writer->Begin(3, 2);
      writer->InsertString(0, 0, "x");
      writer->InsertString(0, 1, "y");
      // The cast gives the null a type, which selects the overload that takes a const char*.
      writer->InsertReal(1, 0, 2.5, static_cast<const char*>(nullptr));
      writer->InsertInteger(1, 1, 7, JSTATE(), BOXSTATE());
      writer->InsertReal(2, 0, missing, static_cast<const char*>(nullptr));
      writer->InsertReal(2, 1, -1, static_cast<const char*>(nullptr));
      writer->End();
      unit.UnitClose();
    }
    CollectTarget target;
    ReadSheet(path, code, target);
    EXPECT_TRUE(Same(Values(target, "x", 2), {2.5, missing}));
    EXPECT_TRUE(Same(Values(target, "y", 2), {7, -1}));
  }
}

// Our files read by R, when installed: the same doubles, NA as NA. The workbook through
// readxl, DBF through foreign, DIF through utils.
TEST(Spreadsheets, OurFilesReadByR) {
  // R quits with status 0 only when both packages load. A missing Rscript also gives a non-zero
  // status, so either case skips the test.
  if (std::system("Rscript -e 'quit(status = !requireNamespace(\"readxl\", quietly = TRUE) ||"
                  " !requireNamespace(\"foreign\", quietly = TRUE))' > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "no R with readxl and foreign";
  DATEINFO annual;
  annual.dateClass = kCalendarPerYear;
  annual.startYear = 1990;
  const std::vector<double> values = {0.1 + 0.2, missing, 1e-300, -0.5, 4.9e-324, 1e300, 123456.789};
  VectorSource source;
  source.series = {{"X", annual, values, {}}};
  // A dBase number field is fixed-point text: values it cannot hold so are refused, so its
  // case has values it can.
  const std::vector<double> fixed = {0.25, missing, -1e-05, -0.5, 123456.789};
  VectorSource fixedSource;
  fixedSource.series = {{"X", annual, fixed, {}}};
  const struct {
    int code;
    const char* file;
    const char* read;  // R: the data frame d from the file f
    bool exact;        // R's DIF reader may round a 17-digit number's last bit
  } cases[] = {
      {126, "ours.xlsx", "d <- readxl::read_excel(f)", true},
      {128, "ours.dbf", "d <- foreign::read.dbf(f)", true},
      {124, "ours.dif", "d <- utils::read.DIF(f, header = TRUE)", false},
  };
  ScratchFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = folder.File(c.file);
    const std::vector<double>& wanted = c.code == 128 ? fixed : source.series[0].values;
    WriteSheet(path, c.code, c.code == 128 ? fixedSource : source);
    const std::string out = folder.File("r.txt");
    // The R program stands in single quotes for the shell and uses double quotes inside, so the
    // paths must contain neither. Each value goes on its own line with 17 significant digits,
    // enough to recover a double exactly, and a missing one as NA.
    const std::string command = "Rscript -e 'f <- \"" + path + "\"; " + c.read +
                                "; writeLines(ifelse(is.na(d$X), \"NA\", sprintf(\"%.17g\", d$X)), \"" +
                                out + "\")' > /dev/null 2>&1";
    // Every case writes to the same r.txt, so going on after a failed command could read the
    // previous case's results.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::vector<double> read;
    for (std::string line; std::getline(in, line);)
      read.push_back(line == "NA" ? missing : std::strtod(line.c_str(), nullptr));
    if (c.exact) {
      EXPECT_TRUE(Same(read, wanted));
      continue;
    }
    ASSERT_EQ(read.size(), wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
      // The tolerance is relative and amounts to a few units in the last place. For 4.9e-324 the
      // product underflows to 0, so that value must match exactly.
      if (IsMissing(wanted[i])) EXPECT_TRUE(IsMissing(read[i])) << i;
      else EXPECT_NEAR(read[i], wanted[i], 4e-16 * std::fabs(wanted[i])) << i;
    }
  }
}

// Builds an archive in memory with the entries in the order given; Finish comes after the last Add
// and fills bytes.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
  ZipArchive zip;
  for (const auto& [name, data] : entries) zip.Add(name, data);
  std::string bytes;
  zip.Finish(bytes);
  return bytes;
}

// The smallest package used here: the workbook names sheet S with rId1, and the relationships turn
// rId1 into sheetTarget, relative to xl/. The sheet is always stored as xl/worksheets/sheet1.xml,
// so any target other than worksheets/sheet1.xml points away from it.
std::string Workbook(const std::string& sheetTarget, const std::string& sheet) {
  return Zip({{"xl/workbook.xml",
               "<workbook><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
              {"xl/_rels/workbook.xml.rels",
               "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"" + sheetTarget +
                   "\"/></Relationships>"},
              {"xl/worksheets/sheet1.xml", sheet}});
}

TEST(Spreadsheets, SheetXmlInAllItsForms) {
  // Entities, character references, CDATA, comments, rich inline text with a phonetic
  // run, cells without references, and empty elements.
  const std::string sheet =
      "<?xml version=\"1.0\"?><!-- made by hand --><worksheet><sheetData>"
      "<row><c t='inlineStr'><is><r><t>a&amp;b</t></r><r><t xml:space=\"preserve\">&#x43;&#68;</t></r>"
      "<rPh><t>hint</t></rPh></is></c><c t=\"str\"><f>X</f><v>t&lt;2</v></c>"
      "<c t='inlineStr'><is><t>C</t></is></c></row>"
      "<row r=\"3\"><c><v><![CDATA[2.5]]></v></c><c r=\"B3\"/><c r=\"C3\" t=\"b\"><v>1</v></c></row>"
      "</sheetData></worksheet>";
  ScratchFolder folder;
  const std::string path = folder.Write("forms.xlsx", Workbook("worksheets/sheet1.xml", sheet));
  CollectTarget target;
  // RaisedError gives 0 when no message is raised.
  EXPECT_EQ(RaisedError([&] { ReadSheet(path, 126, target, [](EBaseRead& r) { r.blankMissing = TRUE; }); }), 0);
  // The first name joins its two text runs: a&amp;b gives a&b, and the hexadecimal 43 and decimal
  // 68 references give C and D. The phonetic text "hint" is left out.
  EXPECT_EQ(target.order, (std::vector<std::string>{"a&bCD", "t<2", "C"}));
  // The sheet has rows 1 and 3 only. Row 1 holds the names, the absent row 2 still counts as an
  // observation and is missing, and 2.5 comes from row 3.
  EXPECT_TRUE(Same(target.Values("a&bCD", 2), {missing, 2.5}));
  EXPECT_TRUE(Same(target.Values("C", 2), {missing, 1}));
}

// The scanner takes a sheet in pieces as it inflates: every cut gives the same cells.
TEST(Spreadsheets, SheetXmlCutAnywhereScansAlike) {
  // Puts every callback into one string, so a single comparison covers the cells' contents and the
  // order of the calls.
  struct Record : SheetXMLSink {
    std::string seen;
    bool Row(long number) override {
      seen += "row " + std::to_string(number) + ";";
      return true;
    }
    bool Cell(const SheetXMLCell& c) override {
      seen += c.reference + "," + c.type + "," + std::to_string(c.style) + "," + c.value + "," + c.inlineText + ";";
      return true;
    }
  };
  // Chosen so that cuts hurt: a > inside a comment and inside an attribute value, prefixed element
  // names, entities, CDATA and an empty cell.
  const std::string sheet =
      "<?xml version=\"1.0\"?><!-- a > comment --><x:worksheet xmlns:x=\"u\"><x:sheetData>"
      "<x:row r=\"1\"><x:c r=\"A1\" t='inlineStr'><x:is><x:t>a&amp;b&#x43;</x:t><x:rPh><x:t>no</x:t></x:rPh></x:is></x:c>"
      "<x:c r=\"B1\" s=\"2\" note=\"a>b\"><x:v><![CDATA[2.5]]></x:v></x:c><x:c r=\"C1\"/></x:row>"
      "<x:row><x:c><x:v>1&lt;2</x:v></x:c></x:row></x:sheetData></x:worksheet>";
  Record whole;
  std::string why;
  ASSERT_TRUE(ScanSheetXML(sheet, whole, why)) << why;
  // A row or cell without a reference is reported as 0 or as empty text; the scanner does not work
  // out its position. Inline text and the v element's value stay in separate fields.
  EXPECT_EQ(whole.seen, "row 1;A1,inlineStr,0,,a&bC;B1,,2,2.5,;C1,,0,,;row 0;,,0,1<2,;");
  // Step 1 splits every token at every character; the longer steps move the cuts, so that tags,
  // entities and the CDATA markers are broken at different places.
  for (size_t step = 1; step <= 9; ++step) {
    SCOPED_TRACE(step);
    Record pieces;
    SheetXMLScanner scanner(pieces);
    for (size_t at = 0; at < sheet.size(); at += step)
      ASSERT_TRUE(scanner.Feed(std::string_view(sheet).substr(at, step))) << scanner.why;
    ASSERT_TRUE(scanner.Finish()) << scanner.why;
    EXPECT_EQ(pieces.seen, whole.seen);
  }
  // Cut short anywhere, the text is not complete.
  for (size_t end : {sheet.size() - 1, sheet.size() - 14, size_t(60)}) {
    Record cut;
    SheetXMLScanner scanner(cut);
    // Either call may notice the cut, and Finish is not called once Feed has failed. The three
    // lengths drop the last >, drop the whole 14-character closing tag, and stop inside the root's
    // start tag.
    EXPECT_FALSE(scanner.Feed(std::string_view(sheet).substr(0, end)) && scanner.Finish()) << end;
  }
}

// Damaged and hostile files: a numbered message within a second, nothing delivered.
TEST(Spreadsheets, DamagedAndHostileFilesEndInAMessage) {
  const std::string okSheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>";
  std::string bomb = Workbook("worksheets/sheet1.xml", okSheet);
  {  // the sheet entry claims to inflate past the cap
    const uint32_t huge = uint32_t(300) << 20;
    size_t at = 0;
    // Walks the zip's central directory, where each entry starts with this signature, holds its
    // uncompressed size at offset 24 and its name at offset 46. Only the sheet's declared size
    // becomes 300 MiB; the stored data stays small.
    while ((at = bomb.find("PK\1\2", at)) != std::string::npos) {
      if (bomb.compare(at + 46, 24, "xl/worksheets/sheet1.xml") == 0) std::memcpy(&bomb[at + 24], &huge, 4);
      at += 4;
    }
  }
  // A file header of 32 bytes, one field descriptor of 32, the terminator and 10 bytes of data,
  // which is less than one record.
  std::string dbf(32 + 32 + 1 + 10, ' ');
  dbf[0] = 3;
  const uint32_t claimed = 0x80000000u;
  std::memcpy(&dbf[4], &claimed, 4);
  // Header length 65 is 32 + 32 + 1, and record length 11 is the deletion mark plus the field's 10
  // characters. Both agree with the rest of the header, so the record count is the only false
  // claim.
  dbf[8] = 65; dbf[9] = 0; dbf[10] = 11; dbf[11] = 0;
  std::memcpy(&dbf[32], "X\0\0\0\0\0\0\0\0\0\0N", 12);
  dbf[48] = 10;
  dbf[64] = 0x0D;
  // The explicit length keeps the embedded zero bytes. The second record declares 0xF0, or 240,
  // bytes, but only 13 follow.
  std::string wksLong("\0\0\2\0\6\4\x0E\0\xF0\0", 10);  // a NUMBER record longer than the file
  wksLong += std::string(13, '\0');
  std::string deepSheet;
  // None of these elements is closed. A scanner that called itself once per level could run out of
  // stack here.
  for (int k = 0; k < 100000; ++k) deepSheet += "<a>";
  std::string wk3("\0\0\x1A\0\0\x10", 6);
  wk3 += std::string(30, '\0');
  // The two cells A1 and DW1048576 span 127 columns by 1048576 rows, which as doubles would take
  // 1016 MiB. A few bytes of input must not lead to an allocation of that size.
  const struct {
    const char* what;
    int code;
    std::string bytes;
    int message;
  } cases[] = {
      {"workbook that is no zip", 126, "PK but not really", 1880},
      {"sheet inflating past the cap", 126, bomb, 1880},
      {"sheet target climbing out of the package", 126, Workbook("../../../etc/passwd", okSheet), 1880},
      {"absolute sheet target", 126, Workbook("/etc/passwd", okSheet), 1880},
      {"sheet that is not XML", 126, Workbook("worksheets/sheet1.xml", "<worksheet><sheetData>"), 1880},
      {"cell far beyond a sheet", 126,
       Workbook("worksheets/sheet1.xml", "<worksheet><sheetData><row><c r=\"XFD1048576\"><v>1</v></c>"
                                         "<c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>"), 1880},
      {"two cells spanning a gigabyte", 126,
       Workbook("worksheets/sheet1.xml", "<worksheet><sheetData><row><c r=\"A1\"><v>1</v></c>"
                                         "<c r=\"DW1048576\"><v>1</v></c></row></sheetData></worksheet>"), 1880},
      {"shared string that does not exist", 126,
       Workbook("worksheets/sheet1.xml", "<worksheet><sheetData><row><c t=\"s\"><v>99</v></c></row></sheetData></worksheet>"), 1880},
      {"sheet nested 10^5 deep", 126,
       Workbook("worksheets/sheet1.xml", deepSheet), 1880},
      {"DIF without EOD", 124, "TABLE\n0,1\n\"\"\nDATA\n0,0\n\"\"\n-1,0\nBOT\n0,1\nV\n", 1880},
      {"DIF number that is none", 124, "DATA\n0,0\n\"\"\n-1,0\nBOT\n0,abc\nV\n-1,0\nEOD\n", 1880},
      {"WKS record longer than the file", 127, wksLong, 1880},
      {"WK3 worksheet", 127, wk3, 1880},
      {"DBF claiming 2^31 records", 128, dbf, 1880},
  };
  ScratchFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.Write("bad", c.bytes);
    // Started after the file is written, so the limit of one second covers reading alone.
    const auto start = std::chrono::steady_clock::now();
    CollectTarget target;
    EXPECT_EQ(RaisedError([&] { ReadSheet(path, c.code, target); }), c.message);
    // Holds even where good cells come before the fault, as in the DIF without EOD: a series may
    // reach the target only after the file has been accepted.
    EXPECT_TRUE(target.series.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  }
}

}  // namespace
}  // namespace zota
