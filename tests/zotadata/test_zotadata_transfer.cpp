// Import and export through the editor's commands: each format's file written from a window
// reads back in a batch run and imports into another window with the same values; an import
// is one undo step; formats nothing reads or writes say so and touch nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QItemSelectionModel>
#include <QTableView>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/zotadata/data_menu_codes.h"
#include "app/zotadata/data_transfer.h"
#include "app/zotadata/zota_file_document.h"
#include "base/types.h"
#include "gui/data_windows/series_list_model.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/menus.h"
#include "zotadata_test.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

namespace dc = data_menu::cmd;

std::string Temp(const std::string& name) { return TestFile("zotadata_transfer", name); }

const std::vector<double> kA = {0.5, 1.25, -3.75, 1e6, 42};
const std::vector<double> kB = {100, 100.5, 101, 101.5, 102};

// A new window holding A and B, both selected.
ZOTAFileDocument* Window() {
  auto* doc = new ZOTAFileDocument;
  doc->DoNew();
  for (const auto& [name, values] : {std::pair{"A", kA}, std::pair{"B", kB}}) {
    DATALISTELEMENT e;
    e.SetName(name);
    e.values = values;
    doc->AddSeries(e);
  }
  doc->Select();
  doc->view->selectAll();
  return doc;
}

// Every file panel answers with the path.
void AnswerPanels(const std::string& path) {
  SetFileDialogRunner([path](const FILEDIALOGREQUEST&) {
    FILEDIALOGANSWER answer;
    answer.accepted = true;
    answer.path = QString::fromStdString(path);
    return answer;
  });
}

// What a batch run prints of A and B read from the file in the format.
std::string BatchRead(const std::string& path, const char* format, const char* options) {
  const std::string program = Temp(std::string("read_") + format + ".prg");
  std::ofstream(program) << "OPEN DATA " << path << "\nDATA(FORMAT=" << format << options
                         << ") / A B\nPRINT / A B\n";
  const std::string zotapro = zota::TestBinaryDir() + "/bin/zotapro";
  EXPECT_EQ(std::system((zotapro + " RUN " + program + " > /dev/null 2>&1").c_str()), 0) << format;
  return Slurp(Temp(std::string("read_") + format + ".lst"));
}

TEST(DataEditorTransfer, EachExportReadsBackInBatchAndImportsTheSame) {
  struct Case {
    int exportCommand, importCommand;
    const char* extension;
    const char* format;
    const char* options;  // what the batch read needs besides the format
  };
  const std::vector<Case> cases = {
      {dc::kExportTextTable, dc::kImportLabeledText, "prn", "PRN", ",ORG=COL"},
      {dc::kExportDIF, dc::kImportDIF, "dif", "DIF", ",ORG=COL"},
      {dc::kExportDBase, dc::kImportDBase, "dbf", "DBF", ",ORG=COL"},
      {dc::kExportExcel, dc::kImportExcelOld, "xls", "XLS", ",ORG=COL"},
      {dc::kExportWKS, dc::kImportWKS, "wks", "WKS", ",ORG=COL"},
      {dc::kExportPortable, dc::kImportPortable, "por", "POR", ""},
      {dc::kExportNative, dc::kImportNative, "zot", "ZOTA", ""},
      {0, dc::kImportExcel, "xlsx", "XLSX", ",ORG=COL"},  // written by the type no command uses
  };
  for (const Case& c : cases) {
    CloseAllDocuments();
    TakeAlerts();
    const std::string path = Temp(std::string("out.") + c.extension);
    std::remove(path.c_str());
    ZOTAFileDocument* source = Window();
    ASSERT_EQ(source->selected.size(), 2u);
    AnswerPanels(path);
    if (c.exportCommand != 0) {
      MenuRespond(c.exportCommand);
    } else {
      EXPECT_TRUE(ZOTADataExport(kFileTypeXLSX));
    }
    EXPECT_TRUE(TakeAlerts().isEmpty()) << c.format;
    ASSERT_FALSE(Slurp(path).empty()) << c.format;
    const std::string listing = BatchRead(path, c.format, c.options);
    for (const char* value : {"1.25", "-3.75", "100.5", "101.5"}) {
      EXPECT_NE(listing.find(value), std::string::npos) << c.format << " " << value << "\n" << listing;
    }
    // Into a new window: the same values, one undo step.
    ZOTAFileDocument* target = Window();
    for (long k = 0; k < 2; ++k) target->DeleteSeries(k);
    MenuRespond(c.importCommand);
    EXPECT_TRUE(TakeAlerts().isEmpty()) << c.format;
    EXPECT_EQ(SeriesValues(*target, "A"), kA) << c.format;
    EXPECT_EQ(SeriesValues(*target, "B"), kB) << c.format;
    std::string step;
    ASSERT_TRUE(target->GetUndoCode(step)) << c.format;
    EXPECT_EQ(step, "Data import") << c.format;
    SetFileDialogRunner(nullptr);
  }
  CloseAllDocuments();
}

// GDP over 1950:1-1951:4 and UNEMP over 1951:1-1952:4: every table export puts both on one
// date axis, so a batch read of the file finds each value at its own date and a missing
// value where a series has none. The native and portable files keep each series' dates.
TEST(DataEditorTransfer, ExportsPutSeriesOfDifferentRangesOnOneDateAxis) {
  struct Case {
    int exportCommand;
    const char* extension;
    const char* format;
  };
  const std::vector<Case> cases = {
      {dc::kExportTextTable, "prn", "PRN"}, {dc::kExportExcel, "xls", "XLS"},
      {dc::kExportDBase, "dbf", "DBF"},     {dc::kExportDIF, "dif", "DIF"},
      {dc::kExportWKS, "wks", "WKS"},       {0, "xlsx", "XLSX"},
      {dc::kExportPortable, "por", "POR"},  {dc::kExportNative, "zot", "ZOTA"},
  };
  DATEINFO from1950, from1951;
  from1950.dateClass = from1951.dateClass = kCalendarPerYear;
  from1950.periods = from1951.periods = 4;
  from1950.startYear = 1950;
  from1951.startYear = 1951;
  from1950.startPeriod = from1951.startPeriod = from1950.startDay = from1951.startDay = 1;
  for (const Case& c : cases) {
    CloseAllDocuments();
    TakeAlerts();
    auto* doc = new ZOTAFileDocument;
    doc->DoNew();
    for (const auto& [name, dates, base] : {std::tuple{"GDP", from1950, 100.0}, std::tuple{"UNEMP", from1951, 5.0}}) {
      DATALISTELEMENT e;
      e.SetName(name);
      e.dates = dates;
      for (int k = 0; k < 8; ++k) e.values.push_back(base + k);
      e.count = 8;
      doc->AddSeries(e);
    }
    doc->Select();
    doc->view->selectAll();
    const std::string path = Temp(std::string("axis.") + c.extension);
    std::remove(path.c_str());
    AnswerPanels(path);
    if (c.exportCommand != 0) {
      MenuRespond(c.exportCommand);
    } else {
      EXPECT_TRUE(ZOTADataExport(kFileTypeXLSX));
    }
    SetFileDialogRunner(nullptr);
    EXPECT_TRUE(TakeAlerts().isEmpty()) << c.format;
    const std::string program = Temp(std::string("axis_") + c.extension + ".prg");
    const bool table = std::string(c.format) != "POR" && std::string(c.format) != "ZOTA";
    std::ofstream(program) << "CALENDAR(Q) 1950:1\nALLOCATE 1952:4\nOPEN DATA " << path << "\nDATA(FORMAT="
                           << c.format << (table ? ",ORG=COL" : "") << ") 1950:1 1952:4 GDP UNEMP\n"
                           << "DISPLAY \"AXIS\" GDP(1950:1) GDP(1951:4) %VALID(GDP(1952:1)) UNEMP(1951:1) "
                              "UNEMP(1952:4) %VALID(UNEMP(1950:4))\n";
    const std::string zotapro = zota::TestBinaryDir() + "/bin/zotapro";
    EXPECT_EQ(std::system((zotapro + " RUN " + program + " > /dev/null 2>&1").c_str()), 0) << c.format;
    const std::string listing = Slurp(Temp(std::string("axis_") + c.extension + ".lst"));
    EXPECT_EQ(listing.find("##"), std::string::npos) << c.format << "\n" << listing;
    EXPECT_NE(listing.find("AXIS 100.00000 107.00000 0.00000 5.00000 12.00000 0.00000"), std::string::npos)
        << c.format << "\n" << listing;
  }
  CloseAllDocuments();
}

// A quarterly and a monthly series have no one date axis: the table export says so with its
// numbered message, leaves the file that was there and the window as they were.
TEST(DataEditorTransfer, ATableOfDifferentFrequenciesIsRefused) {
  CloseAllDocuments();
  TakeAlerts();
  auto* doc = new ZOTAFileDocument;
  doc->DoNew();
  for (const int periods : {4, 12}) {
    DATALISTELEMENT e;
    e.SetName(periods == 4 ? "Q" : "M");
    e.dates.dateClass = kCalendarPerYear;
    e.dates.periods = int16_t(periods);
    e.dates.startYear = 1950;
    e.dates.startPeriod = e.dates.startDay = 1;
    e.values = {1, 2, 3};
    e.count = 3;
    doc->AddSeries(e);
  }
  doc->Select();
  doc->view->selectAll();
  const std::string path = Temp("mixed.prn");
  std::ofstream(path) << "kept\n";
  AnswerPanels(path);
  MenuRespond(dc::kExportTextTable);
  SetFileDialogRunner(nullptr);
  const QStringList shown = TakeAlerts();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].toStdString(), "The calendars do not match");
  EXPECT_EQ(Slurp(path), "kept\n");
  EXPECT_EQ(doc->directory.Count(), 2);
  CloseAllDocuments();
}

// Files that carry their dates in their first column, as gretl and R export them and as the
// example workbook holds them, come into the window on those dates.
TEST(DataEditorTransfer, LabeledTextAndExcelImportsKeepTheFilesDates) {
  const std::string data = zota::TestDataDir() + "/datafiles/";
  const struct {
    int command;
    std::string path;
    const char* series;
    int periods, year;
    size_t count;
    size_t entry;  // 0-based
    double value;
  } cases[] = {
      {dc::kImportLabeledText, data + "gretl_quarterly_labels.csv", "realgdp", 4, 1950, 204, 4, 1773.5},
      {dc::kImportLabeledText, data + "gretl_monthly_labels.csv", "g", 12, 1949, 144, 143, 432},
      {dc::kImportLabeledText, data + "r_quarterly_iso_dates.csv", "realgdp", 4, 1950, 204, 4, 1773.5},
      {dc::kImportExcel, data + "../../../examples/data/usmacro.xlsx", "REALGDP", 4, 1959, 203, 1, 2778.801},
  };
  for (const auto& c : cases) {
    CloseAllDocuments();
    TakeAlerts();
    ZOTAFileDocument* target = Window();
    AnswerPanels(c.path);
    MenuRespond(c.command);
    SetFileDialogRunner(nullptr);
    EXPECT_TRUE(TakeAlerts().isEmpty()) << c.path;
    const DATALISTELEMENT* found = nullptr;
    std::string names;
    for (const DATALISTELEMENT& e : target->directory.entries) {
      names += std::string(e.name) + " ";
      if (!e.Deleted() && std::string(e.name) == c.series) found = &e;
    }
    ASSERT_NE(found, nullptr) << c.path << ": " << names;
    EXPECT_EQ(found->dates.dateClass, kCalendarPerYear) << c.path;
    EXPECT_EQ(found->dates.periods, c.periods) << c.path;
    EXPECT_EQ(found->dates.startYear, c.year) << c.path;
    EXPECT_EQ(found->dates.startPeriod, 1) << c.path;
    const std::vector<double> values = SeriesValues(*target, c.series);
    ASSERT_EQ(values.size(), c.count) << c.path;
    EXPECT_DOUBLE_EQ(values[c.entry], c.value) << c.path;
  }
  CloseAllDocuments();
}

TEST(DataEditorTransfer, ImportIsOneUndoStep) {
  CloseAllDocuments();
  const std::string path = Temp("step.zot");
  std::remove(path.c_str());
  ZOTAFileDocument* source = Window();
  AnswerPanels(path);
  ASSERT_TRUE(ZOTADataExport(kFileTypeZOT));
  auto* target = new ZOTAFileDocument;
  target->DoNew();
  target->Select();
  ASSERT_TRUE(ZOTADataImport(kFileTypeZOT));
  EXPECT_EQ(target->directory.Count(), 2);
  target->DoUndo();
  long live = 0;
  for (const DATALISTELEMENT& e : target->directory.entries) live += e.Deleted() ? 0 : 1;
  EXPECT_EQ(live, 0);
  SetFileDialogRunner(nullptr);
  (void)source;
  CloseAllDocuments();
}

TEST(DataEditorTransfer, FormatsWithoutAReaderOrWriterSaySoAndTouchNothing) {
  CloseAllDocuments();
  TakeAlerts();
  Window();
  int asked = 0;
  SetFileDialogRunner([&asked](const FILEDIALOGREQUEST&) {
    ++asked;
    return FILEDIALOGANSWER();
  });
  for (int command : {dc::kImportTSP, dc::kExportTSP, dc::kImportEViews}) {
    EXPECT_FALSE(DataApp().DoMenuCommand(command)) << command;
    const QStringList shown = TakeAlerts();
    ASSERT_EQ(shown.size(), 1) << command;
    EXPECT_TRUE(shown[0].contains("format")) << shown[0].toStdString();
  }
  EXPECT_EQ(asked, 0);
  SetFileDialogRunner(nullptr);
  CloseAllDocuments();
}

// A Stata file R wrote (haven, tests/data/datafiles/make_dated_fixtures.R): IP = 100 + t/4,
// t = 1..36, with t = 5 missing, as the batch reading of the same file gives it.
TEST(DataEditorTransfer, AStataFileWrittenByRImports) {
  CloseAllDocuments();
  TakeAlerts();
  ZOTAFileDocument* target = Window();
  for (long k = 0; k < 2; ++k) target->DeleteSeries(k);
  AnswerPanels(zota::TestDataDir() + "/datafiles/r_monthly_dates.dta");
  MenuRespond(dc::kImportStata);
  SetFileDialogRunner(nullptr);
  EXPECT_TRUE(TakeAlerts().isEmpty());
  std::string names;
  for (const DATALISTELEMENT& e : target->directory.entries) names += std::string(e.name) + " ";
  const std::vector<double> ip = SeriesValues(*target, "IP");
  ASSERT_EQ(ip.size(), 36u) << names;
  for (size_t t = 0; t < ip.size(); ++t) {
    if (t == 4) {
      EXPECT_TRUE(IsMissing(ip[t]));
    } else {
      EXPECT_DOUBLE_EQ(ip[t], 100 + double(t + 1) / 4) << t;
    }
  }
  std::string step;
  ASSERT_TRUE(target->GetUndoCode(step));
  EXPECT_EQ(step, "Data import");
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
