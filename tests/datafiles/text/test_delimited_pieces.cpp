// The text-table scan in pieces on several threads held to the one scan by rows, cell for
// cell and bit for bit, over the forms a delimited file takes; and series handed on from a
// table of columns held to series taken out of a table of rows.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "base/thread.h"
#include "datafiles/text/delimited_reader.h"
#include "tests/datafiles/data_test_support.h"

namespace zota {
namespace {

using testing::CaptureOutput;
using testing::CollectTarget;
using testing::MessageFile;
using testing::ScratchFolder;

// A file of a header and many rows made of the given row forms in turn, so that the cuts
// between pieces fall on each kind of line. "#" in a form becomes the row's number.
std::string Repeat(const std::string& header, const std::vector<std::string>& forms, int rows) {
  std::string text = header;
  for (int r = 0; r < rows; ++r) {
    std::string row = forms[size_t(r) % forms.size()];
    for (size_t at = row.find('#'); at != std::string::npos; at = row.find('#'))
      row.replace(at, 1, std::to_string(r));
    text += row;
  }
  return text;
}

struct Read {
  DataTable table;
  std::string shown;  // the message of a refused file
  bool refused = false;
};

// One road's table: one scan by rows, or pieces on the given threads.
Read Import(const std::string& text, DataPRN::BREAKS mode, int threads, bool oneScan) {
  DataPRN reader(mode);
  reader.threads = threads;
  reader.minPieceBytes = 1;  // small files still cut into as many pieces as threads
  reader.oneScan = oneScan;
  Read read;
  CaptureOutput capture;
  try {
    reader.ImportBytes(text.data(), text.size());
  } catch (int) {
    read.refused = true;
  }
  read.shown = capture.Text();
  read.table = std::move(reader.table);
  return read;
}

// The same cells: the same bits for numbers, missing values and blanks, the same texts.
void ExpectSameTable(const DataTable& got, const DataTable& want) {
  ASSERT_EQ(got.rows, want.rows);
  ASSERT_EQ(got.columns, want.columns);
  for (long r = 0; r < want.rows; ++r) {
    for (long c = 0; c < want.columns; ++c) {
      const double g = got.Cell(r, c), w = want.Cell(r, c);
      if (DataTable::IsText(w)) {
        ASSERT_TRUE(DataTable::IsText(g)) << r << "," << c;
        ASSERT_EQ(got.TextOf(g), want.TextOf(w)) << r << "," << c;
      } else {
        ASSERT_EQ(std::bit_cast<uint64_t>(g), std::bit_cast<uint64_t>(w)) << r << "," << c;
      }
    }
  }
  ASSERT_EQ(got.words.size(), want.words.size());
  for (size_t k = 0; k < want.words.size(); ++k) {
    EXPECT_EQ(got.words[k].row, want.words[k].row);
    EXPECT_EQ(got.words[k].column, want.words[k].column);
    EXPECT_EQ(got.words[k].text, want.words[k].text);
  }
}

TEST(DelimitedPieces, PiecesOnAnyThreadsReadAsOneScan) {
  MessageFile texts("1840.EXPECTED %s FOUND %s\n");
  struct Case {
    const char* name;
    DataPRN::BREAKS mode;
    std::string text;
    bool inPieces;  // the pieces settle it themselves (a cut may fall within quotes)
  };
  const std::string h = "a,\"b, c\",d\n";
  const Case cases[] = {
      {"plain numbers", DataPRN::kComma, Repeat(h, {"#,#.5,-0.#25\n", "1e#,+#,  #  \n"}, 3000), true},
      {"quoted fields", DataPRN::kComma,
       Repeat(h, {"\"#\",\"x, \"\"y\"\"\",#\n", "#,\"\",\"1.5\"\n", "#,ab\"c,#\n"}, 3000), true},
      {"CR LF", DataPRN::kComma, Repeat("a,b,c\r\n", {"#,2,3\r\n", "NA,,x#\r\n"}, 3000), true},
      {"byte-order mark", DataPRN::kComma, Repeat("\xEF\xBB\xBF" "a,b\n", {"#,1\n"}, 3000), true},
      {"no last line end", DataPRN::kComma, Repeat("a,b\n", {"#,1\n"}, 3000) + "7,8", true},
      {"blank lines", DataPRN::kComma, Repeat("a,b\n\n", {"#,1\n\n", "#,2\r\n\r\n\n"}, 3000), true},
      {"line ends within quotes", DataPRN::kComma,
       Repeat(h, {"#,\"two\nlines\",#\n", "#,\"three\r\n\nlines\",1\n"}, 3000), false},
      {"old line ends", DataPRN::kComma, Repeat("a,b\r", {"#,1\r", "#,2\n"}, 3000), false},
      {"tabs", DataPRN::kTab, Repeat("a\tb\tc\n", {"#\t \t\"q\tq\"\n", "1.25\tx y\t#\n"}, 3000), true},
      {"blanks or commas", DataPRN::kCommaOrBlank,
       Repeat("a b c\n", {"  #  2 ,3\n", "'it''s' \"x y\" #\n", "#,,5 \n"}, 3000), true},
      {"ragged row", DataPRN::kComma, Repeat("a,b\n", {"#,1\n"}, 3000) + "1\n" + "2,3\n", false},
      {"names that are words", DataPRN::kComma, Repeat("DATE,INF,NA,nan\n", {"#,NA,inf,3\n"}, 3000), true},
      {"unclosed quote", DataPRN::kComma, Repeat("a,b\n", {"#,1\n"}, 3000) + "1,\"open\n2,3\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Read byRows = Import(c.text, c.mode, 1, true);
    EXPECT_FALSE(byRows.table.byColumns);
    // Only the ragged row is refused, with its line.
    const bool ragged = std::string(c.name) == "ragged row";
    EXPECT_EQ(byRows.refused, ragged);
    if (ragged) {
      EXPECT_EQ(byRows.shown, "## EXPECTED row of 2 fields FOUND 1 fields on line 3002\n");
    } else {
      EXPECT_GT(byRows.table.rows, 3000);
    }
    for (int threads : {1, 3, 8}) {
      SCOPED_TRACE(threads);
      const Read pieces = Import(c.text, c.mode, threads, false);
      EXPECT_EQ(pieces.refused, byRows.refused);
      EXPECT_EQ(pieces.shown, byRows.shown);
      if (byRows.refused) continue;
      if (c.inPieces) {
        EXPECT_TRUE(pieces.table.byColumns);
      }
      ExpectSameTable(pieces.table, byRows.table);
    }
  }
}

// A file larger than a window is read a window at a time: the same table as one scan of
// the whole, whatever the window's size against the lines and the threads, and the same
// refusal; lines the window cannot hold, and files the pieces cannot settle, are read by
// the one scan.
TEST(DelimitedPieces, WindowsReadAsOneScan) {
  MessageFile texts("1840.EXPECTED %s FOUND %s\n");
  struct Case {
    const char* name;
    std::string text;
    long skip;
    bool inWindows;  // the windows settle it themselves (else the whole file is read)
  };
  const std::string h = "a,\"b, c\",d\n";
  const Case cases[] = {
      {"plain numbers", Repeat(h, {"#,#.5,-0.#25\n", "1e#,+#,  #  \n"}, 3000), 0, true},
      {"quoted fields", Repeat(h, {"\"#\",\"x, \"\"y\"\"\",#\n", "#,\"\",\"1.5\"\n", "#,ab\"c,#\n"}, 3000), 0, true},
      {"CR LF", Repeat("a,b,c\r\n", {"#,2,3\r\n", "NA,,x#\r\n"}, 3000), 0, true},
      {"byte-order mark and skipped lines", Repeat("\xEF\xBB\xBF" "note\nnote\na,b\n", {"#,1\n"}, 3000), 2, true},
      {"no last line end", Repeat("a,b\n", {"#,1\n"}, 3000) + "7,8", 0, true},
      {"blank lines", Repeat("a,b\n\n", {"#,1\n\n", "#,2\r\n\r\n\n"}, 3000), 0, true},
      {"line ends within quotes", Repeat(h, {"#,\"two\nlines\",#\n", "#,\"three\r\n\nlines\",1\n"}, 3000), 0, false},
      {"a line longer than a window", Repeat("a,b\n", {"#,1\n"}, 3000) + "1," + std::string(5000, 'x') + "\n", 0, false},
      {"ragged row", Repeat("a,b\n", {"#,1\n"}, 3000) + "1\n" + "2,3\n", 0, false},
      {"names that are words after skipped lines", Repeat("note\nDATE,INF,NA\n", {"#,NA,Inf\n"}, 3000), 1, true},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write("w.csv", c.text);
    auto read = [&](bool oneScan, int threads, size_t window) {
      UNIT unit("DATAIN");
      EXPECT_TRUE(unit.ResourceOpen("in", path.c_str(), ACCESSCODE(0), 122));
      DataPRN reader(DataPRN::kComma);
      reader.SetUnit(&unit);
      reader.oneScan = oneScan;
      reader.threads = threads;
      reader.minPieceBytes = 1;
      reader.windowBytes = window;
      reader.skipLines = c.skip;
      Read result;
      CaptureOutput capture;
      try {
        reader.ImportToTable();
      } catch (int) {
        result.refused = true;
      }
      result.shown = capture.Text();
      result.table = std::move(reader.table);
      unit.UnitClose();
      return result;
    };
    const Read whole = read(true, 1, size_t(1) << 30);
    for (int threads : {1, 8}) {
      for (size_t window : {size_t(701), size_t(4096)}) {
        SCOPED_TRACE(std::to_string(threads) + " threads, window " + std::to_string(window));
        const Read windows = read(false, threads, window);
        EXPECT_EQ(windows.refused, whole.refused);
        EXPECT_EQ(windows.shown, whole.shown);
        if (whole.refused) continue;
        if (c.inWindows) EXPECT_TRUE(windows.table.byColumns);
        ExpectSameTable(windows.table, whole.table);
      }
    }
  }
}

// A read of many windows starts no thread on one thread, and on n threads keeps to one
// pool of at most n - 1 workers beside its own thread whatever the number of windows.
TEST(DelimitedPieces, WindowsShareOnePool) {
  ScratchFolder folder;
  const std::string path = folder.Write("w.csv", Repeat("a,b,c\n", {"#,#.5,x\n"}, 20000));
  const Read whole = Import(Repeat("a,b,c\n", {"#,#.5,x\n"}, 20000), DataPRN::kComma, 1, true);
  for (int threads : {1, 2, 8}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    UNIT unit("DATAIN");
    ASSERT_TRUE(unit.ResourceOpen("in", path.c_str(), ACCESSCODE(0), 122));
    DataPRN reader(DataPRN::kComma);
    reader.SetUnit(&unit);
    reader.threads = threads;
    reader.minPieceBytes = 1;
    reader.windowBytes = 4096;  // some hundred windows
    const uint64_t before = WorkerPool::ThreadsStarted();
    reader.ImportToTable();
    const uint64_t started = WorkerPool::ThreadsStarted() - before;
    unit.UnitClose();
    if (threads == 1) EXPECT_EQ(started, 0u);
    if (threads > 1) EXPECT_GT(started, 0u);  // the count is live
    EXPECT_LE(started, uint64_t(threads - 1));
    EXPECT_TRUE(reader.table.byColumns);
    ExpectSameTable(reader.table, whole.table);
  }
}

// Series taken from a table of columns where they lie match those taken out of a table of
// rows: labels, texts that hold numbers, blanks, a date column, a box.
TEST(DelimitedPieces, SeriesFromColumnsMatchSeriesFromRows) {
  struct Case {
    const char* name;
    std::string text;
    long top, left;
  };
  std::string years = "d,y\n";
  for (int year = 1500; year < 2000; ++year) years += std::to_string(year) + "," + std::to_string(year % 7) + "\n";
  const Case cases[] = {
      {"labels", Repeat("x,y\n", {"#,#.5\n", "NA,\"#\"\n", ",2\n"}, 500), 0, 0},
      {"no labels", Repeat("", {"#,1\n", "2,#\n"}, 500), 0, 0},
      {"dates", years, 0, 0},
      {"box", Repeat("note,,\nx,y,z\n", {"#,2,3\n"}, 500), 1, 1},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write("s.csv", c.text);
    CollectTarget byRows, byColumns;
    byRows.requested = byColumns.requested = {"P", "Q"};
    for (CollectTarget* target : {&byRows, &byColumns}) {
      testing::ReadFile(path, 122, *target, [&](EBaseRead& reader) {
        auto& prn = dynamic_cast<DataPRN&>(reader);
        prn.oneScan = target == &byRows;
        prn.minPieceBytes = 1;
        prn.threads = 4;
        prn.top = c.top;
        prn.left = c.left;
      });
    }
    EXPECT_EQ(byColumns.order, byRows.order);
    ASSERT_FALSE(byRows.order.empty());
    for (const std::string& name : byRows.order) {
      const std::vector<double> want = byRows.Values(name, 600), got = byColumns.Values(name, 600);
      ASSERT_EQ(got.size(), want.size());
      for (size_t k = 0; k < want.size(); ++k)
        ASSERT_EQ(std::bit_cast<uint64_t>(got[k]), std::bit_cast<uint64_t>(want[k])) << name << k;
    }
  }
}

}  // namespace
}  // namespace zota

namespace zota {
namespace {

// Numbers of every length of whole and fractional part, signs, a second point, letters after
// digits, more than fifteen digits, fields at the file's end: each number the double
// from_chars gives its text, the rest text, on both roads, comma- and tab-separated, with
// either line end (rows of numbers alone take a road of their own into the columns).
TEST(DelimitedNumbers, EveryShapeReadsAsFromChars) {
  std::vector<std::string> fields;
  const std::string digits = "98765432109876543";
  for (int whole = 0; whole <= 10; ++whole)
    for (int fraction = -1; fraction <= 10; ++fraction) {
      std::string f = digits.substr(0, size_t(whole));
      if (fraction >= 0) f += "." + digits.substr(size_t(7), size_t(fraction));
      if (f.empty() || f == ".") continue;
      fields.push_back(f);
      fields.push_back("-" + f);
    }
  for (const char* odd : {"1.2.3", "12a", "1e5", "0009", "-", "--1", "1234567890123456", "123456789012345",
                          "12345678.12345678", "0.000000001", "7.", ".5", "+3.25"})
    fields.push_back(odd);
  struct Form {
    DataPRN::BREAKS mode;
    const char* separator;
    const char* lineEnd;
  };
  for (const Form& form : {Form{DataPRN::kComma, ",", "\n"}, Form{DataPRN::kComma, ",", "\r\n"},
                           Form{DataPRN::kTab, "\t", "\n"}}) {
  for (int cols : {1, 3}) {
    SCOPED_TRACE(std::string(form.separator) + form.lineEnd + std::to_string(cols));
    std::string text = "A";
    for (int c = 1; c < cols; ++c) text += form.separator + ("B" + std::to_string(c));
    text += form.lineEnd;
    for (const std::string& f : fields) {
      for (int c = 0; c < cols; ++c) text += (c ? form.separator : "") + f;
      text += form.lineEnd;
    }
    for (bool oneScan : {true, false}) {
      const Read read = Import(text, form.mode, 1, oneScan);
      ASSERT_FALSE(read.refused) << read.shown;
      ASSERT_EQ(read.table.rows, long(fields.size()) + 1);
      for (size_t r = 0; r < fields.size(); ++r) {
        const std::string& f = fields[r];
        const char* start = f[0] == '+' ? f.data() + 1 : f.data();
        double expect = 0;
        const auto result = std::from_chars(start, f.data() + f.size(), expect);
        const bool number = result.ec == std::errc() && result.ptr == f.data() + f.size();
        for (int c = 0; c < cols; ++c) {
          const double cell = read.table.Cell(long(r) + 1, c);
          if (number) {
            EXPECT_EQ(std::bit_cast<uint64_t>(cell), std::bit_cast<uint64_t>(expect)) << f;
          } else {
            EXPECT_TRUE(DataTable::IsText(cell)) << f;
          }
        }
      }
    }
  }
  }
}

}  // namespace
}  // namespace zota
