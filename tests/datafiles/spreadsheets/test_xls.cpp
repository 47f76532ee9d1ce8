// Older binary workbooks: series written and read back, a workbook built record by record
// with every kind of cell the reader knows (in a compound file with a short-stream table,
// as small files are stored), and a table of damaged and hostile files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "../data_test_support.h"
#include "base/devices_memory.h"
#include "datafiles/spreadsheets/biff8_reader.h"
#include "datafiles/spreadsheets/biff8_writer.h"
#include "datafiles/spreadsheets/ole2_file.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using testing::CollectTarget;
using testing::RaisedError;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::VectorSource;
using testing::WriteFile;

// Appends the low byte first whatever the machine's own order, so 0x0809 becomes the bytes 09 08.
// The searches for record types further down rely on this.
void Half(std::string& out, uint16_t v) {
  out += char(v & 0xFF);
  out += char(v >> 8);
}
void Word(std::string& out, uint32_t v) {
  Half(out, uint16_t(v));
  Half(out, uint16_t(v >> 16));
}
// Copies the bit pattern instead of converting the value, then writes the low word first, as the
// eight-byte cells of a workbook have it.
void Real(std::string& out, double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  Word(out, uint32_t(bits));
  Word(out, uint32_t(bits >> 32));
}
// Overwrites four bytes in place, low byte first, and never lengthens the string: at + 3 must
// already lie inside it.
void SetWord(std::string& bytes, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) bytes[at + size_t(k)] = char(v >> (8 * k));
}
// Each byte passes through uint8_t because a signed char of 0xFE would widen to 0xFFFFFFFE and
// spoil the higher bytes.
uint32_t GetWord(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= uint32_t(uint8_t(bytes[at + size_t(k)])) << (8 * k);
  return v;
}

// Records of a workbook stream.
struct Stream {
  std::string bytes;
  // A record is a four-byte head, type and length, and then its data. The length has 16 bits and
  // nothing is split here, so a caller that wants a CONTINUE record adds it itself.
  void Add(uint16_t type, const std::string& data) {
    Half(bytes, type);
    Half(bytes, uint16_t(data.size()));
    bytes += data;
  }
};

// The kind is 0x0005 for the workbook's globals and 0x0010 for a sheet. The version 0x0600 comes
// first in the data, which puts its high byte at offset 5 of the whole record.
std::string Bof(uint16_t kind) {
  std::string d;
  Half(d, 0x0600);
  Half(d, kind);
  d += std::string(12, '\0');
  return d;
}
// Row and column count from 0. The third number is a position in the list of XF records, and
// through it a plain number becomes a date.
std::string CellHead(uint16_t row, uint16_t column, uint16_t xf) {
  std::string d;
  Half(d, row);
  Half(d, column);
  Half(d, xf);
  return d;
}
// Only the format number varies; the zeros fill the record up to its 20 bytes.
std::string Xf(uint16_t format) {
  std::string d;
  Half(d, 0);
  Half(d, format);
  d += std::string(16, '\0');
  return d;
}

// A compound file holding one short stream in the short-sector area, laid out as
// sector 0 the allocation table, 1 the directory, 2 the short table, 3.. the short area.
struct SmallCompound {
  std::string bytes;
  // Byte offsets, not sector numbers: the header takes the first 512 bytes, so sector n starts at
  // 512 * (n + 1). The damage cases use them to find the word to change.
  size_t fatAt = 512, directoryAt = 1024, shortTableAt = 1536, shortAreaAt = 2048;
};
// One sector of short table is written, with 128 entries of 64 bytes each, so the stream may have
// at most 8192 bytes. It must also stay below the 4096 put in the header, or a reader would look
// for it among the ordinary sectors.
SmallCompound PackShort(const std::string& stream) {
  constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF;
  // Both counts round up: 65 bytes need 2 short sectors, and those 128 bytes need 1 ordinary
  // sector.
  const uint32_t shortSectors = uint32_t((stream.size() + 63) / 64);
  const uint32_t areaSectors = (shortSectors * 64 + 511) / 512;
  SmallCompound c;
  c.bytes.assign(size_t(4 + areaSectors) * 512, '\0');
  std::string& b = c.bytes;
  const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  std::memcpy(b.data(), signature, 8);
  // Bytes 28 and 29 are the byte-order mark. The sector sizes are stored as powers of two: 9 for
  // 512 bytes and 6 for 64.
  b[24] = 0x3E; b[26] = 3; b[28] = char(0xFE); b[29] = char(0xFF); b[30] = 9; b[32] = 6;
  SetWord(b, 44, 1);
  SetWord(b, 48, 1);
  SetWord(b, 56, 4096);
  SetWord(b, 60, 2);
  SetWord(b, 64, 1);
  SetWord(b, 68, kEnd);
  // The header has 109 slots that say where the allocation table lies. Sector 0 holds the whole
  // table here, so the others are marked free.
  for (int i = 0; i < 109; ++i) SetWord(b, 76 + 4 * size_t(i), i == 0 ? 0 : kFree);
  // Each entry names the sector that follows its own. Sector 0 is marked as table, the directory
  // and the short table are chains of one, and the short area runs from 3: with two sectors, 3
  // leads to 4 and 4 ends.
  for (uint32_t s = 0; s < 128; ++s) {
    uint32_t v = kFree;
    if (s == 0) v = 0xFFFFFFFD;
    else if (s == 1 || s == 2) v = kEnd;
    else if (s >= 3 && s < 3 + areaSectors) v = s + 1 == 3 + areaSectors ? kEnd : s + 1;
    SetWord(b, c.fatAt + 4 * s, v);
  }
  // The same kind of chain in 64-byte units, numbered from the start of the short area and not
  // from the start of the file.
  for (uint32_t s = 0; s < 128; ++s)
    SetWord(b, c.shortTableAt + 4 * s, s < shortSectors ? (s + 1 == shortSectors ? kEnd : s + 1) : kFree);
  // Names are stored two bytes a character; writing every second byte over the zero fill does that
  // for ASCII. The length counts bytes with the terminator, so "Workbook" gives 18.
  const auto entry = [&](size_t index, const std::string& name, uint8_t type, uint32_t child,
                         uint32_t start, uint32_t size) {
    const size_t at = c.directoryAt + 128 * index;
    for (size_t k = 0; k < name.size(); ++k) b[at + 2 * k] = name[k];
    b[at + 64] = char((name.size() + 1) * 2);
    b[at + 66] = char(type);
    SetWord(b, at + 68, 0xFFFFFFFF);
    SetWord(b, at + 72, 0xFFFFFFFF);
    SetWord(b, at + 76, child);
    SetWord(b, at + 116, start);
    SetWord(b, at + 120, size);
  };
  // The root's start and size describe the short area as a whole, from ordinary sector 3. The
  // start 0 of the stream below is a short sector inside that area.
  entry(0, "Root Entry", 5, 1, 3, shortSectors * 64);
  entry(1, "Workbook", 2, 0xFFFFFFFF, 0, uint32_t(stream.size()));
  std::memcpy(b.data() + c.shortAreaAt, stream.data(), stream.size());
  return c;
}

// A workbook of two sheets. Sheet "Data": a row of names, then dates (a built-in date
// format, a custom one) and numbers in every cell form. Sheet "Other" one number.
std::string TwoSheetWorkbook(bool dates1904 = false) {
  Stream globals;
  globals.Add(0x0809, Bof(0x0005));
  // The explicit length keeps the zero byte, at which a plain literal would end.
  if (dates1904) globals.Add(0x0022, std::string("\x01\x00", 2));
  {
    std::string d;
    // Number 164 ties this code to the XF record at position 17, which refers to it.
    Half(d, 164);
    const std::string code = "dd/mm/yyyy";
    Half(d, uint16_t(code.size()));
    d += char(0);
    d += code;
    globals.Add(0x041E, d);
  }
  // Fifteen fillers, so that the formats the cells use fall on positions 15, 16 and 17.
  for (int i = 0; i < 15; ++i) globals.Add(0x00E0, Xf(0));
  globals.Add(0x00E0, Xf(0));    // 15: General
  globals.Add(0x00E0, Xf(14));   // 16: a built-in date
  globals.Add(0x00E0, Xf(164));  // 17: the custom date
  std::vector<size_t> offsets;
  for (const std::string name : {"Data", "Other"}) {
    // Remembers where the sheet's offset will stand, just past the four-byte head of the record
    // about to be added. The sheets' places are not known yet, so a zero is written and patched at
    // the end.
    offsets.push_back(globals.bytes.size() + 4);
    std::string d;
    Word(d, 0);
    d += char(0);
    d += char(0);
    d += char(name.size());
    d += char(0);
    d += name;
    globals.Add(0x0085, d);
  }
  {
    // Shared strings: "DATE", "GDP", and "RÄTE" cut by a CONTINUE after two characters,
    // its first half one byte a character, its second half two.
    std::string sst;
    Word(sst, 3);
    Word(sst, 3);
    for (const std::string s : {"DATE", "GDP"}) {
      Half(sst, uint16_t(s.size()));
      sst += char(0);
      sst += s;
    }
    // The length counts the characters of the whole string, four, although just two of them come
    // before the cut.
    Half(sst, 4);
    sst += char(0);
    sst += "R\xC4";
    globals.Add(0x00FC, sst);
    std::string rest;
    // The continued part opens with its own flag byte, here 1 for two bytes a character. A reader
    // that kept the first part's width would get the rest wrong.
    rest += char(1);
    Half(rest, 'T');
    Half(rest, 'E');
    globals.Add(0x003C, rest);
  }
  globals.Add(0x000A, "");

  Stream data;
  data.Add(0x0809, Bof(0x0010));
  std::string d;
  d = CellHead(0, 0, 15); Word(d, 0); data.Add(0x00FD, d);   // DATE
  d = CellHead(0, 1, 15); Word(d, 1); data.Add(0x00FD, d);   // GDP
  d = CellHead(0, 2, 15); Word(d, 2); data.Add(0x00FD, d);   // RÄTE
  d = CellHead(0, 3, 15); Half(d, 3); d += char(0); d += "ODD"; data.Add(0x0204, d);  // LABEL
  // Row 1: a date by NUMBER in the built-in format; RK integer; RK hundredths; a formula
  // whose cached result is a number.
  d = CellHead(1, 0, 16); Real(d, 36526); data.Add(0x0203, d);  // 2000-01-01
  // The two low bits of an RK value are flags: 2 means an integer in the upper 30 bits, 1 means
  // divide by 100. So 1234 is stored as 4938, and 150 with both flags reads as 1.5.
  d = CellHead(1, 1, 15); Word(d, (uint32_t(1234) << 2) | 2); data.Add(0x027E, d);
  d = CellHead(1, 2, 15); Word(d, (uint32_t(150) << 2) | 3); data.Add(0x027E, d);  // 1.5
  d = CellHead(1, 3, 15); Real(d, 7.25); Half(d, 0); Word(d, 0); Half(d, 0); data.Add(0x0006, d);
  // Row 2: the custom date by RK; a MULRK of two values (a double in RK form, then -8);
  // a formula with a cached text in the STRING record after it.
  {
    d = CellHead(2, 0, 17);
    Word(d, (uint32_t(36557) << 2) | 2);  // 2000-02-01
    data.Add(0x027E, d);
    std::string m;
    // Row, first column, a pair of format position and RK value for each cell, and the last column
    // at the end.
    Half(m, 2);
    Half(m, 1);
    Half(m, 15);
    // With both flag bits clear, the value is the upper half of a double whose lower half is zero.
    Word(m, 0x40240000u);  // 10.0 as a double's high word
    Half(m, 15);
    // Multiplying by 4 makes room for the flags and keeps the sign: -32 with flag 2 is 0xFFFFFFE2,
    // and a signed shift gives back -8.
    Word(m, uint32_t(-8 * 4) | 2);
    Half(m, 2);
    data.Add(0x00BD, m);
    std::string f = CellHead(2, 3, 15);
    // FF FF in the last two of the eight result bytes says that the result is no number, and the 0
    // in the first byte that its text follows. The STRING record must therefore come right after
    // this one.
    f += std::string("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8);
    Half(f, 0); Word(f, 0); Half(f, 0);
    data.Add(0x0006, f);
    std::string s;
    Half(s, 2);
    s += char(0);
    s += "NA";
    data.Add(0x0207, s);
  }
  // Row 3: a boolean, an error cell, a formula with a cached boolean, one with an error.
  {
    d = CellHead(3, 0, 16); Real(d, 36617); data.Add(0x0203, d);  // 2000-04-01
    // The first byte is the value and the second tells its kind: 1 with 0 is the boolean true, 7
    // with 1 is an error code.
    d = CellHead(3, 1, 15); d += char(1); d += char(0); data.Add(0x0205, d);
    d = CellHead(3, 2, 15); d += char(7); d += char(1); data.Add(0x0205, d);
    std::string f = CellHead(3, 3, 15);
    // Again FF FF for no number; the 2 in front marks an error result, with its code 7 in the
    // third byte.
    f += std::string("\x02\x00\x07\x00\x00\x00\xFF\xFF", 8);
    Half(f, 0); Word(f, 0); Half(f, 0);
    data.Add(0x0006, f);
  }
  data.Add(0x000A, "");

  Stream other;
  other.Add(0x0809, Bof(0x0010));
  d = CellHead(0, 0, 15); Real(d, 99); other.Add(0x0203, d);
  other.Add(0x000A, "");

  std::string all = globals.bytes;
  // The length so far is where the sheet will begin, so each offset has to be patched before its
  // sheet is appended.
  SetWord(all, offsets[0], uint32_t(all.size()));
  all += data.bytes;
  SetWord(all, offsets[1], uint32_t(all.size()));
  all += other.bytes;
  return all;
}

DATEINFO Monthly(int year, int month) {
  DATEINFO c;
  c.dateClass = kCalendarPerYear;
  c.periods = 12;
  c.FromYMD(YMDINFO{int16_t(year), int16_t(month), 1});
  return c;
}

// The class and the 7 periods describe a calendar with every day of the week, so an entry number
// is a count of days from the start.
DATEINFO Daily(int year, int month, int day) {
  DATEINFO c;
  c.dateClass = kCalendarPerWeek;
  c.periods = 7;
  c.FromYMD(YMDINFO{int16_t(year), int16_t(month), int16_t(day)});
  return c;
}

// Fills the reader's table without running Process, so the cells can be checked before series are
// made of them. The unit ends with this call; afterwards callers look at the table and the sheet
// names and read no more through it.
void ReadTable(DataXLS& reader, const std::string& bytes) {
  MEMORYUNIT unit("XLS");
  unit.Write(bytes.data(), 1, bytes.size());
  unit.Rewind();
  reader.SetUnit(&unit);
  reader.table.Clear();
  long rows, columns;
  reader.SheetDims(rows, columns);
}

// Takes the number columns only.
class PickNumbers : public CollectTarget {
 public:
  // Refusing the series before the base class sees it keeps "note" out of both the order and the
  // collected values.
  LOGICAL SeriesCheck(VARIABLEINFO* info, const char* name) override {
    if (std::string(name) == "note") return FALSE;
    return CollectTarget::SeriesCheck(info, name);
  }
};

// A cell is a double even when it stands for a text, so it is tested before the text is fetched.
// Any other cell gives a marker that shows up in a failed comparison.
std::string Text(const DataXLS& reader, long row, long column) {
  const double x = reader.table.Cell(row, column);
  return DataTable::IsText(x) ? reader.table.TextOf(x) : "(not text)";
}

TEST(XlsFiles, EveryCellKindOfAHandBuiltWorkbook) {
  // The same stream is packed both ways and must give the same table, so a difference points at
  // the container and not at the records.
  for (bool shortStream : {true, false}) {
    SCOPED_TRACE(shortStream ? "short stream" : "ordinary stream");
    const std::string stream = TwoSheetWorkbook();
    const std::string file = shortStream ? PackShort(stream).bytes : Ole2Pack("Workbook", stream);
    DataXLS reader;
    ReadTable(reader, file);
    EXPECT_EQ(reader.sheetNames, (std::vector<std::string>{"Data", "Other"}));
    ASSERT_EQ(reader.table.rows, 4);
    ASSERT_EQ(reader.table.columns, 4);
    EXPECT_EQ(Text(reader, 0, 0), "DATE");
    EXPECT_EQ(Text(reader, 0, 2), "R\xC3\x84TE");  // UTF-8 of the two halves
    EXPECT_EQ(Text(reader, 0, 3), "ODD");
    EXPECT_EQ(Text(reader, 1, 0), "2000-01-01");
    EXPECT_EQ(Text(reader, 2, 0), "2000-02-01");
    EXPECT_EQ(Text(reader, 3, 0), "2000-04-01");
    EXPECT_EQ(reader.table.Cell(1, 1), 1234);
    EXPECT_EQ(reader.table.Cell(1, 2), 1.5);
    EXPECT_EQ(reader.table.Cell(1, 3), 7.25);
    EXPECT_EQ(reader.table.Cell(2, 1), 10);
    EXPECT_EQ(reader.table.Cell(2, 2), -8);
    EXPECT_EQ(Text(reader, 2, 3), "NA");
    EXPECT_EQ(reader.table.Cell(3, 1), 1);
    EXPECT_TRUE(IsMissing(reader.table.Cell(3, 2)));
    EXPECT_TRUE(IsMissing(reader.table.Cell(3, 3)));
  }
}

TEST(XlsFiles, DatedSeriesSheetsAndThe1904System) {
  ScratchFolder folder;
  const std::string path = folder.Write("book.xls", Ole2Pack("Workbook", TwoSheetWorkbook()));
  CollectTarget target;
  ReadFile(path, 125, target, [](EBaseRead& reader) {
    reader.blankMissing = TRUE;
    reader.targetDates = Daily(2000, 1, 1);
    reader.targetDatesSet = TRUE;
    reader.targetDatesConfirmed = TRUE;
  });
  // The cells' dates place rows at their days; days without a row stay empty.
  EXPECT_EQ(target.sourceDates["GDP"].dateClass, kCalendarPerWeek);
  // Entry 1 is 1 January 2000, so 1 February is entry 32 and 1 April, after 31 + 29 + 31 days, is
  // entry 92.
  EXPECT_EQ(target.series["GDP"][1], 1234);
  EXPECT_EQ(target.series["GDP"][32], 10);
  EXPECT_EQ(target.series["GDP"][92], 1);
  EXPECT_TRUE(!target.series["GDP"].count(60) || IsMissing(target.series["GDP"][60]));
  // This entry must have been delivered as missing: for an absent one the map's operator would
  // insert a plain 0.
  EXPECT_TRUE(IsMissing(target.series["ODD"][2]));

  CollectTarget other;
  // The sheet is named "Other" in the workbook, so the match ignores case. It holds a number and
  // no names, hence labels are off and the series is taken as the first in the map, whatever it is
  // called.
  ReadFile(path, 125, other, [](EBaseRead& reader) {
    reader.sheetFlag = TRUE;
    reader.sheetName = "other";
    reader.labelsWanted = FALSE;
  });
  ASSERT_EQ(other.series.size(), 1u);
  EXPECT_EQ(other.series.begin()->second.begin()->second, 99);

  EXPECT_EQ(RaisedError([&] {
              CollectTarget none;
              ReadFile(path, 125, none, [](EBaseRead& reader) {
                reader.sheetFlag = TRUE;
                reader.sheetName = "Missing";
              });
            }),
            1892);

  DataXLS reader1904;
  ReadTable(reader1904, Ole2Pack("Workbook", TwoSheetWorkbook(true)));
  // Day 36526 counted from 1904 falls 1462 days later than counted from 1900, which turns
  // 2000-01-01 into this date.
  EXPECT_EQ(Text(reader1904, 1, 0), "2004-01-02");
}

// A workbook saved by another program's writer (the fixture's script names it).
TEST(XlsFiles, AWorkbookFromAnotherProgram) {
  const std::string path = zota::TestDataDir() + "/datafiles/xlwt.xls";
  DataXLS reader;
  ReadTable(reader, ScratchFolder::Read(path));
  EXPECT_EQ(reader.sheetNames, (std::vector<std::string>{"Data", "Other"}));
  ASSERT_EQ(reader.table.rows, 5);
  ASSERT_EQ(reader.table.columns, 4);
  EXPECT_EQ(Text(reader, 0, 3), "note");
  EXPECT_EQ(Text(reader, 1, 0), "2001-01-01");
  EXPECT_EQ(Text(reader, 4, 0), "2001-04-01");
  EXPECT_EQ(reader.table.Cell(1, 1), 1.5);
  // In the table an empty cell is blank; it turns into a missing value when the series is read
  // below.
  EXPECT_TRUE(DataTable::IsBlank(reader.table.Cell(2, 1)));
  EXPECT_EQ(reader.table.Cell(3, 1), 1e-300);
  EXPECT_EQ(reader.table.Cell(3, 2), 1e6);
  // The literal is split before the e, which would otherwise be read as one more hexadecimal
  // digit.
  EXPECT_EQ(Text(reader, 2, 3), "Gr\xC3\xB6\xC3\x9F" "e");
  EXPECT_EQ(Text(reader, 3, 3), std::string(300, 'x'));

  PickNumbers target;
  ReadFile(path, 125, target, [](EBaseRead& r) {
    r.blankMissing = TRUE;
    r.targetDates = Daily(2001, 1, 1);
    r.targetDatesSet = TRUE;
    r.targetDatesConfirmed = TRUE;
  });
  EXPECT_EQ(target.series["rate"][1], 2);
  // The rows are monthly and the target daily: in 2001 the first of February, March and April are
  // entries 32, 60 and 91.
  EXPECT_EQ(target.series["rate"][32], -3.25);
  EXPECT_EQ(target.series["rate"][60], 1e6);
  EXPECT_EQ(target.series["rate"][91], 7);
  EXPECT_TRUE(IsMissing(target.series["gdp"][32]));
}

TEST(XlsFiles, DateFormatsAndDayNumbers) {
  for (const char* code : {"dd/mm/yyyy", "m/d/yy", "[$-409]d-mmm-yy;@", "yyyy", "mmm"})
    EXPECT_TRUE(IsDateFormatCode(code)) << code;
  // Letters in quotes or brackets do not count, as in "day" and [Red], and the mm beside hours and
  // seconds means minutes.
  for (const char* code : {"0.00", "h:mm:ss", "\"day\" 0", "[Red]0.0", "General"})
    EXPECT_FALSE(IsDateFormatCode(code)) << code;
  EXPECT_TRUE(IsBuiltInDateFormat(14));
  EXPECT_FALSE(IsBuiltInDateFormat(2));
  EXPECT_EQ(SpreadsheetDateText(1, false), "1900-01-01");
  EXPECT_EQ(SpreadsheetDateText(59, false), "1900-02-28");
  // This day numbering has a 29 February 1900 that never existed, as day 60, so from 61 on the
  // dates are one day behind a plain count.
  EXPECT_EQ(SpreadsheetDateText(61, false), "1900-03-01");
  // The fraction is the time of day and is dropped.
  EXPECT_EQ(SpreadsheetDateText(45000.75, false), "2023-03-15");
  EXPECT_EQ(SpreadsheetDateText(0, true), "1904-01-01");
  EXPECT_EQ(SpreadsheetDateText(-1, false), "");
}

TEST(XlsFiles, SeriesWrittenReadBackExactly) {
  // Chosen for exactness: a negative zero, a sum with no short decimal form, a very large number
  // and a missing value in the middle.
  const std::vector<double> values = {1.5, missing, -0.0, 0.1 + 0.2, 1e300, -123456789.12345678, 42};
  ScratchFolder folder;
  // The same setting goes to the writer and the reader, so both layouts of the sheet must give the
  // same series.
  for (int organisation : {0, 1}) {
    SCOPED_TRACE(organisation);
    VectorSource source;
    source.organisation = organisation;
    source.series = {{"GDP", Monthly(1999, 11), values, {}}, {"R\xC3\x84TE", Monthly(1999, 11), values, {}}};
    const std::string path = folder.File("out" + std::to_string(organisation) + ".xls");
    WriteFile(path, 125, source);
    CollectTarget target;
    ReadFile(path, 125, target, [&](EBaseRead& reader) {
      reader.organisation = organisation;
      reader.blankMissing = TRUE;
      reader.targetDates = Monthly(1999, 11);
      reader.targetDatesSet = TRUE;
      reader.targetDatesConfirmed = TRUE;
    });
    ASSERT_EQ(target.order, (std::vector<std::string>{"GDP", "R\xC3\x84TE"}));
    const std::vector<double> read = target.Values("GDP", 7);
    // Bits are compared because == would accept 0.0 for -0.0. The missing value is tested by
    // itself.
    for (size_t k = 0; k < values.size(); ++k) {
      if (IsMissing(values[k])) EXPECT_TRUE(IsMissing(read[k]));
      else EXPECT_EQ(std::memcmp(&read[k], &values[k], sizeof(double)), 0) << k;
    }
    EXPECT_EQ(target.sourceDates["GDP"].startYear, 1999);
    EXPECT_EQ(target.sourceDates["GDP"].startPeriod, 11);
  }
}

TEST(XlsFiles, TablesLargerThanAStreamSectorAndLongTexts) {
  // Enough texts to fill the shared-string record and go on in CONTINUE records, one cut
  // in the middle; enough cells to need more than one allocation sector.
  CopyXLS writer;
  writer.Begin(0, 0);
  // A record holds at most 8224 bytes of data, so this text alone has to be cut.
  const std::string longText(9000, 'x');
  writer.InsertString(0, 0, longText.c_str());
  for (long r = 1; r < 3000; ++r) {
    writer.InsertString(r, 0, ("row " + std::to_string(r)).c_str());
    writer.InsertReal(r, 1, double(r) / 7, static_cast<const char*>(nullptr));
    writer.InsertInteger(r, 2, r, kJustRight, 0);
  }
  const std::string file = writer.Workbook();
  DataXLS reader;
  ReadTable(reader, file);
  ASSERT_EQ(reader.table.rows, 3000);
  EXPECT_EQ(Text(reader, 0, 0), longText);
  EXPECT_EQ(Text(reader, 2999, 0), "row 2999");
  // Equality is exact: the eight-byte form must return the very double that the same division
  // gives here.
  EXPECT_EQ(reader.table.Cell(2999, 1), 2999.0 / 7);
  EXPECT_EQ(reader.table.Cell(1234, 2), 1234);

  CopyXLS tooWide;
  // Columns run from 0 to 255, so 256 is the first one refused, and at once on insertion.
  EXPECT_EQ(RaisedError([&] { tooWide.InsertReal(0, 256, 1.0, static_cast<const char*>(nullptr)); }), 1893);
  CopyXLS tooLong;
  tooLong.InsertString(0, 0, std::string(32768, 'y').c_str());
  // One character more than the 32767 a cell may hold. This is raised when the workbook is built,
  // not when the text is inserted.
  EXPECT_EQ(RaisedError([&] { tooLong.Workbook(); }), 1893);
}

// A damaged file is message 1890 (or 1843 when it is no compound file at all), quickly,
// and the file is left as it was.
TEST(XlsFiles, DamagedAndHostileFiles) {
  const std::string stream = TwoSheetWorkbook();
  const std::string good = Ole2Pack("Workbook", stream);
  const SmallCompound small = PackShort(stream);
  // In the ordinary file: sector 0 the allocation table, 1 the directory, 2.. the stream.
  struct Case {
    const char* name;
    std::string bytes;
    int message;
  };
  std::vector<Case> cases;
  // Takes the bytes by value, so each case starts from an intact file and differs from it in the
  // one word.
  const auto changed = [](std::string bytes, size_t at, uint32_t value) {
    SetWord(bytes, at, value);
    return bytes;
  };
  cases.push_back({"not a compound file", std::string("PK\x03\x04 not at all"), 1843});
  cases.push_back({"only the signature", good.substr(0, 8), 1890});
  cases.push_back({"header cut short", good.substr(0, 300), 1890});
  // The word covers the byte-order mark as well, which is kept; only the size power behind it
  // changes, from 9 to 8.
  cases.push_back({"odd sector size", changed(good, 28, 0x0008FFFE), 1890});
  // The fifth table entry belongs to sector 4. Sending it back to 3 makes the stream go 3, 4, 3
  // without end.
  cases.push_back({"allocation chain loops", changed(good, 512 + 4 * 4, 3), 1890});
  cases.push_back({"sector index past the end", changed(good, 512 + 4 * 3, 0x00FFFFF0), 1890});
  cases.push_back({"directory past the end", changed(good, 48, 5000), 1890});
  cases.push_back({"allocation table larger than the file", changed(good, 44, 0x7FFFFFFF), 1890});
  // The directory starts at 1024, its second entry 128 bytes on, and the stream's size stands 120
  // bytes into that entry.
  cases.push_back({"stream larger than the file", changed(good, 1024 + 128 + 120, 0x7FFFFFF0), 1890});
  cases.push_back({"short chain loops", changed(small.bytes, small.shortTableAt + 4, 0), 1890});
  // Short sector 900 would start 57600 bytes into an area far smaller than that.
  cases.push_back({"short sector past its area", changed(small.bytes, small.shortTableAt + 4, 900), 1890});
  // The entry becomes its own left neighbour. Its name is changed too, because a search that found
  // "Workbook" at once would not follow the loop.
  cases.push_back({"directory tree loops", changed(changed(small.bytes, small.directoryAt + 128 + 68, 1),
                                                  small.directoryAt + 128, 'X'), 1890});
  {
    // The sheet's first record claims more bytes than the stream has left.
    const uint32_t sheetOffset = GetWord(stream, stream.find(std::string("\x85\x00", 2)) + 4);
    std::string s = stream.substr(0, sheetOffset);
    Half(s, 0x0809);
    Half(s, 0xFFFF);
    cases.push_back({"record longer than its stream", Ole2Pack("Workbook", s), 1890});
  }
  {
    std::string s = stream;
    const size_t sst = s.find(std::string("\xFC\x00", 2));
    // Past the four-byte head and the total comes the count of distinct strings, which is the one
    // changed. The expected 0 means that the file still reads without a message.
    SetWord(s, sst + 4 + 4, 0xFFFFFFFF);  // two thousand million strings claimed: read what is there
    cases.push_back({"string count beyond the strings", Ole2Pack("Workbook", s), 0});
  }
  {
    std::string s = stream;
    // The high byte of the version in the first record: 0x0600 becomes 0x0500.
    s[s.find(std::string("\x09\x08", 2)) + 4 + 1] = 0x05;  // an older layout
    cases.push_back({"older workbook", Ole2Pack("Workbook", s), 1892});
  }
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write("bad.xls", c.bytes);
    const auto started = std::chrono::steady_clock::now();
    CollectTarget target;
    EXPECT_EQ(RaisedError([&] { ReadFile(path, 125, target); }), c.message);
    // The time limit catches a loop or a huge allocation that does end in the right message but
    // only after a long while.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(ScratchFolder::Read(path), c.bytes);
  }
}

}  // namespace
}  // namespace zota
