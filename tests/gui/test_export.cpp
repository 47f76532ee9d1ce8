// Export and copy of a tabular window through its hooks, over a small fake table: the pass
// the writers see (skipped fields, spans, kinds), the "Selection Only?" question, a failed
// export that keeps the old file, the clipboard's set of types, and files the readers of
// other programs read back.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/table_writer.h"
#include "gui/framework/file_dialogs.h"
#include "gui/views/export/export_document.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

// Rows of (name, real, integer); field 3 spans to source field 5 for the span test.
class Table : public EExportDocument {
 public:
  Table() { App().documents.SetActiveDoc(this, FALSE); }
  std::vector<std::vector<std::string>> cells = {
      {"GDP", "1.5", "3.9"}, {"café", "-2.25", "7"}, {"x,\"q\"", "1e300", "-1"}};
  std::vector<std::string> heads = {"name", "value", "count"};
  long skip = -1;         // a field left out of the export
  long selected = 0;      // rows 0 .. selected-1 are the selection
  LOGICAL header = TRUE;

  long SelectionCount() override { return selected; }
  long Available() override { return long(cells.size()); }
  LOGICAL ExportIncludeHeader() override { return header; }
  long Fields() const { return long(heads.size()); }
  long ExportCountRows(LOGICAL s) override { return s ? selected : long(cells.size()); }
  long ExportCountFields(LOGICAL) override { return Fields() - (skip >= 0 ? 1 : 0); }
  LOGICAL ExportIncludeRow(LOGICAL s, long row) override {
    return row < long(cells.size()) && (!s || row < selected);
  }
  LOGICAL ExportIncludeColumn(LOGICAL, long field) override { return field != skip && field < Fields(); }
  void ExportColumnHeader(long field, char* text, CELLFORMAT& format) override {
    std::snprintf(text, 256, "%s", heads[size_t(field)].c_str());
    format.width = 10;
  }
  void ExportCellContents(long row, long field, CSTRING& text, double& value, TEXPORTFIELD& kind,
                          CELLFORMAT& format) override {
    const std::string& cell = cells[size_t(row)][size_t(field % 3)];
    text.Set(cell.c_str());
    kind = field % 3 == 0 ? kExportString : field % 3 == 1 ? kExportReal : kExportInteger;
    value = kind == kExportString ? 0 : std::stod(cell);
    format.spanEnd = field == 3 ? 5 : field == 4 ? kSpanToLast : kNoSpan;
  }
};

// What a writer is asked to write, one line per call that carries a cell.
class Recorder : public ETableCopy {
 public:
  std::vector<std::string> calls;
  void Header(long column, const char* text, int, long, const void*) override {
    calls.push_back("H" + std::to_string(column) + " " + text);
  }
  void InsertString(long row, long column, const char* text) override { InsertString(row, column, text, kJustLeft, 0, kNoSpan); }
  void InsertString(long row, long column, const char* text, JSTATE, BOXSTATE, long span) override {
    calls.push_back("S" + std::to_string(row) + "," + std::to_string(column) + " " + text +
                    (span == kNoSpan ? "" : " span " + std::to_string(span)));
  }
  void InsertReal(long row, long column, double value, const char*) override {}
  void InsertReal(long row, long column, double, const char* text, JSTATE, BOXSTATE) override {
    calls.push_back("R" + std::to_string(row) + "," + std::to_string(column) + " " + text);
  }
  void InsertInteger(long row, long column, long value, JSTATE, BOXSTATE) override {
    calls.push_back("I" + std::to_string(row) + "," + std::to_string(column) + " " + std::to_string(value));
  }
  void InsertBlank(long row, long column, BOXSTATE) override {}
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\n";
  return s;
}

TEST(Export, TheWriterSeesTheIncludedFieldsWithTheirSpansMoved) {
  struct Case {
    const char* name;
    long skip;
    LOGICAL header;
    long selected;
    LOGICAL selectionOnly;
    const char* calls;
  };
  const Case cases[] = {
      {"all, with heads", -1, TRUE, 0, FALSE,
       "H0 name\nH1 value\nH2 count\nS1,0 GDP\nR1,1 1.5\nI1,2 3\nS2,0 café\nR2,1 -2.25\nI2,2 7\n"
       "S3,0 x,\"q\"\nR3,1 1e300\nI3,2 -1\n"},
      {"no heads: rows from 0; the selection only", -1, FALSE, 1, TRUE, "S0,0 GDP\nR0,1 1.5\nI0,2 3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* table = new Table;
    table->skip = c.skip;
    table->header = c.header;
    table->selected = c.selected;
    Recorder writer;
    table->ExportThrough(writer, c.selectionOnly);
    EXPECT_EQ(Joined(writer.calls), c.calls);
    CloseAllDocuments();
  }
  // Six fields with field 2 left out: the span of source field 3 ends at 4, not 5; "to the
  // last" stays.
  auto* table = new Table;
  table->heads = {"a", "b", "c", "d", "e", "f"};
  table->skip = 2;
  table->header = FALSE;
  table->selected = 1;
  Recorder writer;
  table->ExportThrough(writer, TRUE);
  EXPECT_EQ(Joined(writer.calls), "S0,0 GDP\nR0,1 1.5\nS0,2 GDP span 4\nR0,3 1.5\nI0,4 3\n");
  CloseAllDocuments();
}

struct ExportRun {
  QTemporaryDir dir;
  std::string path;
  FILEFTYPE type;
  explicit ExportRun(FILEFTYPE t, const char* name = "out.txt") : path(dir.filePath(name).toStdString()), type(t) {
    SetFileDialogRunner([this](const FILEDIALOGREQUEST& request) {
      FILEDIALOGANSWER answer{true, QString::fromStdString(path), 0};
      for (size_t i = 0; i < request.rows.size(); ++i) {
        if (request.rows[i].type == type) answer.row = int(i);
      }
      return answer;
    });
  }
  ~ExportRun() { SetFileDialogRunner(nullptr); }
  std::string Bytes() const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST(Export, SelectionOnlyIsAskedOnlyForAPartialSelection) {
  struct Case {
    long selected;
    int answer;
    bool asked;
    long rowsWritten;
  };
  const Case cases[] = {{0, 1, false, 3}, {3, 1, false, 3}, {2, 1, true, 2}, {2, 0, true, 3}};
  for (const Case& c : cases) {
    auto* table = new Table;
    table->selected = c.selected;
    ExportRun run(123);
    answers = {c.answer};
    TakeAlerts();
    EXPECT_TRUE(table->Export("Export", 1));
    const QStringList alerts = TakeAlerts();
    EXPECT_EQ(alerts.contains("Selection Only?"), c.asked) << c.selected;
    answers.clear();
    const std::string bytes = run.Bytes();
    EXPECT_EQ(long(std::count(bytes.begin(), bytes.end(), '\n')), c.rowsWritten + 1) << bytes;
    EXPECT_EQ(ExportInitType(), 123);
    CloseAllDocuments();
  }
  // Tab-delimited into a file: a tab between cells, the file's own line ends, UTF-8 kept.
  auto* table = new Table;
  ExportRun run(123);
  ASSERT_TRUE(table->Export("Export", 123));
  EXPECT_EQ(run.Bytes().substr(0, 41), "name\tvalue\tcount\nGDP\t1.5\t3\ncafé\t-2.25\t7\n");
  CloseAllDocuments();
  ExportInitType() = 122;
}

TEST(Export, AFailedExportSaysSoAndLeavesTheOldFile) {
  auto* table = new Table;
  ExportRun run(122, "old.csv");
  const std::string old = "old content\n";
  std::ofstream(run.path) << old;
  TakeAlerts();
  // Past the file-size limit every write fails, whoever runs the test (a read-only folder
  // does not stop root).
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const LOGICAL done = table->Export("Export", 122);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(done);
  const QStringList alerts = TakeAlerts();
  ASSERT_EQ(alerts.size(), 1);
  EXPECT_FALSE(alerts.front().isEmpty());
  EXPECT_EQ(run.Bytes(), old);
  // Cancelled: FALSE, nothing written, the last type kept.
  SetFileDialogRunner([](const FILEDIALOGREQUEST&) { return FILEDIALOGANSWER{}; });
  EXPECT_FALSE(table->Export("Export", 126));
  EXPECT_EQ(run.Bytes(), old);
  CloseAllDocuments();
}

TEST(Export, CopyPutsTheTypesThisDesktopHasInOneSet) {
  auto* table = new Table;
  table->selected = 2;
  ASSERT_TRUE(table->DoCopyToClip());
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  QStringList formats = data->formats();
  formats.sort();
  EXPECT_EQ(formats, (QStringList{"text/html", "text/plain", "text/rtf"}));
  EXPECT_EQ(data->data("text/plain").toStdString(), "name\tvalue\tcount\r\nGDP\t1.5\t3\r\ncafé\t-2.25\t7\r\n");
  EXPECT_NE(data->data("text/html").toStdString().find("caf\xC3\xA9"), std::string::npos);
  // Copy Special: the TeX table as text.
  ASSERT_TRUE(table->DoCopySpecial());
  const std::string tex = QGuiApplication::clipboard()->text().toStdString();
  EXPECT_NE(tex.find("\\begin{tabular}"), std::string::npos) << tex;
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing

namespace zota::testing {
namespace {

// Runs a command line of the test's own making (fixed programs, temporary paths) and gives
// what it printed. Not QProcess: its child watching outlives the call and upsets later event
// loops of this program.
std::string RunProgram(const QString& program, const QStringList& arguments) {
  std::string line = program.toStdString();
  for (const QString& argument : arguments) line += " '" + argument.toStdString() + "'";
  line += " 2>&1";
  std::string out;
  if (FILE* pipe = popen(line.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// Every export type written from one table and read back by another program's reader: R's
// for the data formats, the office suite's converter for the rest.
TEST(Export, EachTypeReadsBackInAnotherProgram) {
  if (QStandardPaths::findExecutable("Rscript").isEmpty()) GTEST_SKIP() << "no R here";
  auto* table = new Table;
  table->cells = {{"GDP", "1.5", "3"}, {"cafe", "-2.25", "7"}, {"INV", "100", "-1"}};
  QTemporaryDir dir;
  const struct {
    int type;
    const char* file;
  } files[] = {{122, "t.csv"}, {123, "t.tsv"}, {125, "t.xls"}, {126, "t.xlsx"}, {128, "t.dbf"},
               {129, "html.html"}, {131, "xml.xml"}, {124, "dif.dif"}, {127, "wks.wks"},
               {130, "t.tex"}, {136, "t.rtf"}};
  for (const auto& f : files) {
    ASSERT_TRUE(table->ExportToFile(dir.filePath(f.file).toUtf8().constData(), f.type, FALSE)) << f.file;
  }
  const char* script = R"(
    d <- commandArgs(TRUE)[1]
    show <- function(name, x) cat(name, paste(unlist(lapply(x, as.character)), collapse = "|"), "\n")
    suppressMessages({
      show("csv", readr::read_csv(file.path(d, "t.csv"), show_col_types = FALSE))
      show("tsv", readr::read_tsv(file.path(d, "t.tsv"), show_col_types = FALSE))
      show("xls", readxl::read_excel(file.path(d, "t.xls")))
      show("xlsx", readxl::read_excel(file.path(d, "t.xlsx")))
      show("dbf", foreign::read.dbf(file.path(d, "t.dbf"), as.is = TRUE))
    }))";
  const std::string r = RunProgram("Rscript", {"-e", script, dir.path()});
  const std::string expected = "GDP|cafe|INV|1.5|-2.25|100|3|7|-1 \n";
  for (const char* name : {"csv", "tsv", "xls", "xlsx", "dbf"})
    EXPECT_NE(r.find(std::string(name) + " " + expected), std::string::npos) << name << "\n" << r;

  if (!QStandardPaths::findExecutable("soffice").isEmpty()) {
    // A profile of its own: another office process running meanwhile would take the job.
    const QString profile = "-env:UserInstallation=file://" + dir.filePath("profile");
    QStringList arguments = {profile, "--headless", "--convert-to", "csv", "--outdir", dir.filePath("csv")};
    for (const char* name : {"xml.xml", "dif.dif", "wks.wks"}) arguments << dir.filePath(name);
    RunProgram("soffice", arguments);
    // HTML opens as a text document unless the spreadsheet's web import is named.
    RunProgram("soffice", {profile, "--headless", "--infilter=calc_HTML_WebQuery", "--convert-to", "csv",
                           "--outdir", dir.filePath("csv"), dir.filePath("html.html")});
    for (const char* name : {"html", "xml", "dif", "wks"}) {
      std::ifstream in(dir.filePath(QString("csv/%1.csv").arg(name)).toStdString());
      std::stringstream s;
      s << in.rdbuf();
      std::string text = s.str();
      text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
      text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
      EXPECT_EQ(text, "name,value,count\nGDP,1.5,3\ncafe,-2.25,7\nINV,100,-1\n") << name;
    }
  }
  // The text-only forms hold every value.
  for (const char* name : {"t.tex", "t.rtf"}) {
    std::ifstream in(dir.filePath(name).toStdString());
    std::stringstream s;
    s << in.rdbuf();
    for (const char* value : {"GDP", "cafe", "INV", "1.5", "-2.25", "100", "-1"})
      EXPECT_NE(s.str().find(value), std::string::npos) << name << " " << value;
  }
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
