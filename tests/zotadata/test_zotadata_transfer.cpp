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
#include <vector>

#include "app/zotadata/data_menu_codes.h"
#include "app/zotadata/data_transfer.h"
#include "app/zotadata/zota_file_document.h"
#include "base/types.h"
#include "gui/data_windows/series_list_model.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/menus.h"
#include "zotadata_test.h"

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
  const std::string zotapro = std::string(ZOTA_BINARY_DIR) + "/bin/zotapro";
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
  AnswerPanels(std::string(ZOTA_TEST_DATA_DIR) + "/datafiles/r_monthly_dates.dta");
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
