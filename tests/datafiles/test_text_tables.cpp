// Text tables from other programs, the forms a CSV may take, damaged tables, element input
// for READ and INPUT, and our CSV read by R.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>

#include "base/devices_memory.h"
#include "data_test_support.h"
#include "datafiles/text/delimited_reader.h"
#include "datafiles/text/free_format.h"
#include "base/unitsource.h"
#include "datafiles/binary_format.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using testing::CaptureOutput;
using testing::CollectTarget;
using testing::MessageFile;
using testing::RaisedError;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::VectorSource;
using testing::WriteFile;

std::string Fixture(const char* name) {
  return zota::TestDataDir() + "/datafiles/" + name;
}

bool SameValues(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (IsMissing(a[k]) != IsMissing(b[k])) return false;
    if (!IsMissing(a[k]) && std::bit_cast<uint64_t>(a[k]) != std::bit_cast<uint64_t>(b[k])) return false;
  }
  return true;
}

TEST(TextTables, FilesFromOtherProgramsReadToTheSameNumbers) {
  const std::vector<double> gdp = {1.5, missing, 1e-300, 0.125};
  const std::vector<double> rate = {-2.25, 1e300, 3, 123456.5};
  for (const char* file : {"r_write_csv.csv", "python_csv.csv"}) {
    SCOPED_TRACE(file);
    CollectTarget target;
    ReadFile(Fixture(file), 122, target);
    ASSERT_EQ(target.order, (std::vector<std::string>{"gdp", "rate, pct"}));
    EXPECT_TRUE(SameValues(target.Values("gdp", 4), gdp));
    EXPECT_TRUE(SameValues(target.Values("rate, pct", 4), rate));
    EXPECT_EQ(target.sourceDates["gdp"].periods, 12);
  }
}

TEST(TextTables, EveryFormOfACsvReadsAlike) {
  const std::string plain = "name,\"note\",x\n1,2,3\n4,5,6\n";
  const std::string forms[] = {
      plain,
      "\xEF\xBB\xBF" + plain,                                       // byte-order mark
      "name,\"note\",x\r\n1,2,3\r\n4,5,6\r\n",                      // CR LF
      "name,note,x\n1,2,3\n4,5,6",                                  // no last line end
      "name,note,x\n\n1,2,3\n4,5,6\n\n",                            // blank lines
      "\"name\",\"note\",\"x\"\n\"1\",2,3\n4,\"5\",6\n",            // quoted numbers
  };
  ScratchFolder folder;
  for (const std::string& form : forms) {
    SCOPED_TRACE(form);
    CollectTarget target;
    ReadFile(folder.Write("f.csv", form), 122, target);
    ASSERT_EQ(target.order, (std::vector<std::string>{"name", "note", "x"}));
    EXPECT_EQ(target.Values("note", 2), (std::vector<double>{2, 5}));
    EXPECT_EQ(target.Values("x", 2), (std::vector<double>{3, 6}));
  }
  // Quoted labels hold commas, doubled quotes and line ends.
  CollectTarget target;
  ReadFile(folder.Write("q.csv", "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"\n1,2,3\n"), 122, target);
  EXPECT_EQ(target.order, (std::vector<std::string>{"a,b", "say \"hi\"", "two\nlines"}));
}

TEST(TextTables, SeparatorsOfEachKind) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {
      {121, "\"A\"  \"B\"\n 1   2\n3 , 4\n"},
      {123, "A\tB\n1\t2\n3\t4\n"},
      {122, "A , B\n1,2\n 3 , 4 \n"},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CollectTarget target;
    ReadFile(folder.Write("s.txt", c.text), c.code, target);
    ASSERT_EQ(target.order.size(), 2u);
    EXPECT_EQ(target.Values(target.order[1], 2), (std::vector<double>{2, 4}));
  }
  // Blanks around a CSV label belong to it; PRN blanks separate.
  CollectTarget csv;
  ReadFile(folder.Write("b.csv", "A , B\n1,2\n"), 122, csv);
  EXPECT_EQ(csv.order, (std::vector<std::string>{"A ", " B"}));
}

// Missing-value codes and infinities spelled as words are names in a label line (a column
// called INF or NA) and values everywhere else, by columns and by rows, within a box, and
// in a first row that is no label line.
TEST(TextTables, WordsInALabelLineAreNames) {
  struct Case {
    const char* name;
    int code;
    int organisation;
    long top, left;
    const char* text;
    std::vector<std::string> names;
    std::vector<double> second;  // the second series' values
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"csv columns", 122, 0, 0, 0, "DATE,INF,NA,NaN\n2001:01,1,NA,2\n2001:02,inf,3,.\n",
       {"INF", "NA", "NaN"}, {missing, 3}},
      {"tabs", 123, 0, 0, 0, "INF\tN/A\n1\t2\nNA\t-Infinity\n", {"INF", "N/A"}, {2, -inf}},
      {"blanks", 121, 0, 0, 0, "  INF  NA\n1 2\n3 NA\n", {"INF", "NA"}, {2, missing}},
      {"rows", 122, 1, 0, 0, "DATE,2001:01,2001:02\nINF,1,2\nNA,NA,inf\n", {"INF", "NA"}, {missing, inf}},
      {"box below a title", 122, 0, 1, 1, "title,,\nx,INF,NA\nx,1,2\nx,3,4\n", {"INF", "NA"}, {2, 4}},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollectTarget target;
    ReadFile(folder.Write("w.txt", c.text), c.code, target, [&](EBaseRead& reader) {
      reader.organisation = c.organisation;
      reader.top = c.top;
      reader.left = c.left;
    });
    ASSERT_EQ(target.order, c.names);
    EXPECT_TRUE(SameValues(target.Values(c.names[1], 2), c.second));
  }
  // A first row of words after a date holds values (all missing), as does one where no
  // labels are looked for.
  CollectTarget dated;
  dated.requested = {"A", "B"};
  ReadFile(folder.Write("d.csv", "2001:01,NA,NA\n2001:02,1,2\n"), 122, dated);
  EXPECT_TRUE(SameValues(dated.Values("B", 2), {missing, 2}));
  CollectTarget target;
  target.requested = {"A", "B"};
  ReadFile(folder.Write("v.csv", "NA,INF\n1,2\n"), 122, target,
           [](EBaseRead& reader) { reader.labelsWanted = FALSE; });
  EXPECT_TRUE(SameValues(target.Values("A", 2), {missing, 1}));
  EXPECT_TRUE(SameValues(target.Values("B", 2), {inf, 2}));
}

// Series in rows, the cell box and skipped lines: only the box is read, its first column
// names the series and its first row dates them.
TEST(TextTables, SeriesInRowsWithinABox) {
  const std::string text =
      "a title line\n"
      "x,Date,1990,1991,1992\n"
      "x,A,1,2,3\n"
      "x,B,4,5,6\n"
      "x,C,7,8,9\n";
  struct Case {
    long top, left, bottom, right;
    std::vector<std::string> names;
    std::vector<double> a;
  };
  const Case cases[] = {
      {0, 1, kOpenBound, kOpenBound, {"A", "B", "C"}, {1, 2, 3}},
      {0, 1, 2, 3, {"A", "B"}, {1, 2}},
  };
  ScratchFolder folder;
  const std::string path = folder.Write("rows.csv", text);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bottom);
    CollectTarget target;
    ReadFile(path, 122, target, [&](EBaseRead& reader) {
      reader.organisation = 1;
      reader.skipLines = 1;
      reader.top = c.top + 1;  // counted from the file's first line
      reader.left = c.left;
      reader.bottom = c.bottom == kOpenBound ? kOpenBound : c.bottom + 1;
      reader.right = c.right;
    });
    EXPECT_EQ(target.order, c.names);
    EXPECT_EQ(target.Values("A", long(c.a.size())), c.a);
    EXPECT_EQ(target.sourceDates["A"].dateClass, kCalendarPerYear);
    EXPECT_EQ(target.sourceDates["A"].startYear, 1990);
  }
}

TEST(TextTables, DamagedTablesGiveNumberedMessages) {
  MessageFile texts("1840.EXPECTED %s FOUND %s\n");
  struct Case {
    const char* name;
    std::string text;
    const char* shown;
  };
  const Case cases[] = {
      {"short row", "a,b\n1,2\n3\n", "## EXPECTED row of 2 fields FOUND 1 fields on line 3\n"},
      {"long row", "a,b\n1,2,3\n", "## EXPECTED row of 2 fields FOUND 3 or more fields on line 2\n"},
      {"not a number", "a,b\n1,12x\n", "## EXPECTED real number FOUND 12x\n"},
      {"10 MB line", "a\n" + std::string(10 << 20, 'z') + "\n", nullptr},
      {"dates out of order", "d,x\n2001:02,1\n2001:01,2\n",
       "## EXPECTED date later than 2001:02 on line 2 FOUND 2001:01 on line 3\n"},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write("bad.csv", c.text);
    CollectTarget target;
    CaptureOutput capture;
    try {
      ReadFile(path, 122, target);
      ADD_FAILURE() << "no error";
    } catch (int) {
    }
    EXPECT_EQ(ErrorCode, 1840);
    if (c.shown != nullptr) {
      EXPECT_EQ(capture.Text(), c.shown);
    }
    EXPECT_EQ(ScratchFolder::Read(path), c.text);
  }
  CollectTarget empty;
  EXPECT_EQ(RaisedError([&] { ReadFile(folder.Write("e.csv", ""), 122, empty); }), 0);
  EXPECT_TRUE(empty.order.empty());
}

// A date line with a date that does not read or goes back names it by its place in the
// file: the line past skipped ones, or the column for series in rows.
TEST(TextTables, DateFaultsNameTheirPlace) {
  MessageFile texts("1840.EXPECTED %s FOUND %s\n");
  struct Case {
    const char* name;
    std::string text;
    long skip;
    int organisation;
    const char* shown;
  };
  const Case cases[] = {
      {"skipped lines", "note\nnote\ndate,x\n2001:01,1\n2001:02,2\n2001:0x,3\n", 2, 0,
       "## EXPECTED date FOUND 2001:0x on line 6\n"},
      {"series in rows", "d,2001:01,2001:03,2001:02\nx,1,2,3\n", 0, 1,
       "## EXPECTED date later than 2001:03 on column 3 FOUND 2001:02 on column 4\n"},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollectTarget target;
    CaptureOutput capture;
    try {
      ReadFile(folder.Write("d.csv", c.text), 122, target, [&](EBaseRead& reader) {
        reader.skipLines = c.skip;
        reader.top = c.skip;
        reader.organisation = c.organisation;
      });
      ADD_FAILURE() << "no error";
    } catch (int) {
    }
    EXPECT_EQ(capture.Text(), c.shown);
    EXPECT_TRUE(target.order.empty());
  }
}

// Files large enough to be scanned in pieces read as one scan would: the same values, a
// text cell found in a late piece named by its own text, a ragged row by its line.
TEST(TextTables, LargeFilesReadInPiecesLikeOneScan) {
  MessageFile texts("1840.EXPECTED %s FOUND %s\n");
  constexpr long kRows = 700000;  // about 10 MB
  std::string text = "A,B\n";
  for (long k = 1; k <= kRows; ++k) text += std::to_string(k) + "," + std::to_string(k) + ".25\n";
  // Values go straight into arrays: a map per value would be most of the test's time.
  class Arrays : public EDataTarget {
   public:
    std::vector<std::vector<double>> series;
    LOGICAL SeriesCheck(VARIABLEINFO*, const char*) override {
      series.emplace_back(size_t(kRows + 1), missing);
      return TRUE;
    }
    void Dispose(long entry, VARIABLEINFO* info) override { series.back().at(size_t(entry)) = info->value; }
  };
  ScratchFolder folder;
  Arrays target;
  ReadFile(folder.Write("big.csv", text), 122, target);
  ASSERT_EQ(target.series.size(), 2u);
  EXPECT_EQ(target.series[0][kRows], double(kRows));
  EXPECT_EQ(target.series[1][kRows / 2], kRows / 2 + 0.25);
  EXPECT_EQ(target.series[1][1], 1.25);

  struct Case {
    std::string replacement;
    const char* shown;
  };
  const Case cases[] = {
      {"1,zz9\n", "## EXPECTED real number FOUND zz9\n"},
      {"1\n", "## EXPECTED row of 2 fields FOUND 1 fields on line 690002\n"},
  };
  const std::string late = "690001,690001.25\n";
  for (const Case& c : cases) {
    std::string bad = text;
    bad.replace(bad.find(late), late.size(), c.replacement);
    Arrays refused;
    CaptureOutput capture;
    try {
      ReadFile(folder.Write("bad.csv", bad), 122, refused);
      ADD_FAILURE() << "no error";
    } catch (int) {
    }
    EXPECT_EQ(capture.Text(), c.shown);
  }
}

// READ takes a table's cells row by row: -1 at each row's end, -2 after the last row.
TEST(TextTables, ElementInputByRows) {
  MEMORYUNIT unit("READ");
  const char text[] = "1,2\n3,NA\n";
  unit.Write(text, 1, sizeof text - 1);
  unit.Rewind();
  std::unique_ptr<EBaseRead> reader = RequireReader(122);
  reader->SetUnit(&unit);
  reader->InputInit();
  std::vector<int> codes;
  std::vector<double> values;
  for (int guard = 0; guard < 10; ++guard) {
    double x = 0;
    const int status = reader->NextReal(&x);
    codes.push_back(status);
    if (status == kValueDelivered) values.push_back(x);
    if (status == kEndOfRow) reader->InputNextRow();
    if (status == kEndOfData) break;
  }
  EXPECT_EQ(codes, (std::vector<int>{0, 0, -1, 0, 0, -1, -2}));
  EXPECT_TRUE(SameValues(values, {1, 2, 3, missing}));
}

TEST(FreeFormat, RowsEndOfDataAndTheProgramsNextLine) {
  MEMORYUNIT unit("INPUT");
  const char text[] = "1 2, 3\n4\nPRINT x\n";
  unit.Write(text, 1, sizeof text - 1);
  unit.Rewind();
  DataFree reader(&unit);
  std::vector<int> codes;
  std::vector<double> values;
  for (int guard = 0; guard < 20; ++guard) {
    double x = 0;
    const int status = reader.NextReal(&x);
    codes.push_back(status);
    if (status == kValueDelivered) values.push_back(x);
    if (status == kEndOfRow) reader.InputNextRow();
    if (status == kEndOfData) break;
  }
  EXPECT_EQ(codes, (std::vector<int>{0, 0, 0, -1, 0, -1, -2}));
  EXPECT_EQ(values, (std::vector<double>{1, 2, 3, 4}));

  // Through the program's own source the line that ended the data is read next.
  class Program : public TextDataUnitSource {
   public:
    using TextDataUnitSource::TextDataUnitSource;
  };
  unit.Rewind();
  Program program(&unit);
  DataFree shared(&program);
  for (int guard = 0; guard < 20; ++guard) {
    double value;
    const int status = shared.NextReal(&value);
    if (status == kEndOfRow) shared.InputNextRow();
    if (status == kEndOfData) break;
  }
  ASSERT_TRUE(program.NextTokenOnLine(FALSE));
  EXPECT_STREQ(token, "PRINT");

  MEMORYUNIT bad("INPUT2");
  const char broken[] = "1 oops 3\n";
  bad.Write(broken, 1, sizeof broken - 1);
  bad.Rewind();
  DataFree second(&bad);
  double x;
  EXPECT_EQ(second.NextReal(&x), 0);
  EXPECT_EQ(RaisedError([&] { second.NextReal(&x); }), 1840);
}

TEST(FreeFormat, BinaryInputHasNoRows) {
  MEMORYUNIT unit("BIN");
  unsigned char bytes[8 * 3 + 3];
  for (int k = 0; k < 3; ++k) DoubleToLittleEndian(k + 0.5, bytes + 8 * k);
  unit.Write(bytes, 1, sizeof bytes);
  unit.Rewind();
  DataBinary reader;
  reader.SetUnit(&unit);
  double x;
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(reader.NextReal(&x), kValueDelivered);
    EXPECT_EQ(x, k + 0.5);
  }
  EXPECT_EQ(reader.NextReal(&x), kEndOfData);  // three stray bytes are no value
}

// Query directives after an instruction, up to a line starting with ";".
TEST(TextTables, DirectiveLinesAreJoined) {
  MEMORYUNIT unit("QUERY");
  const char text[] = "SELECT a, b\nFROM t\n\n; end\nnot read\n";
  unit.Write(text, 1, sizeof text - 1);
  unit.Rewind();
  EXPECT_EQ(DataExtras(&unit), "SELECT a, b FROM t");
}

// The interface's dialogs decide through hooks; without them the reader's own layout and
// calendar stand. A dialog cancelled reads nothing.
TEST(TextTables, DialogHooksCanStopTheReading) {
  ScratchFolder folder;
  const std::string path = folder.Write("h.csv", "Date,X\n2001:1,1\n2001:2,2\n");
  CollectTarget accepted;
  ReadFile(path, 122, accepted);
  EXPECT_EQ(accepted.order.size(), 1u);
  dataTargetHooks.verifyDates = [](EDataTarget*) -> LOGICAL { return FALSE; };
  CollectTarget cancelled;
  ReadFile(path, 122, cancelled);
  dataTargetHooks.verifyDates = nullptr;
  EXPECT_TRUE(cancelled.order.empty());
}

// Our CSV read by R: the same doubles, NA as NA.
TEST(TextTables, OurCsvReadByR) {
  if (std::system("Rscript --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no Rscript";
  ScratchFolder folder;
  DATEINFO annual;
  annual.dateClass = kCalendarPerYear;
  annual.startYear = 1990;
  const std::vector<double> values = {0.1 + 0.2, missing, 1e-300, -0.5, 4.9e-324, 1e300};
  VectorSource source;
  source.series = {{"X", annual, values, {}}};
  const std::string path = folder.File("ours.csv");
  WriteFile(path, 122, source);
  const std::string out = folder.File("r.txt");
  const std::string command = "Rscript -e 'd <- read.csv(\"" + path +
                              "\"); writeLines(ifelse(is.na(d$X), \"NA\", sprintf(\"%.17g\", d$X)), \"" +
                              out + "\")' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(out);
  std::vector<double> read;
  for (std::string line; std::getline(in, line);)
    read.push_back(line == "NA" ? missing : std::strtod(line.c_str(), nullptr));
  EXPECT_TRUE(SameValues(read, values));
}

}  // namespace
}  // namespace zota
