// The data editor's imports of files whose label rows name columns INF, NA and NAN, as
// pandas and a spreadsheet program write them: the series come in with those names, and
// no alert but the one that says a blank field was read as 0. The fixtures and the script
// that made them are in tests/data/datafiles.
#include <gtest/gtest.h>

#include <string>

#include "app/zotadata/data_menu_codes.h"
#include "app/zotadata/zota_file_document.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/menus.h"
#include "tests/test_paths.h"
#include "zotadata_test.h"

namespace zota::testing {
namespace {

namespace dc = data_menu::cmd;

TEST(DataEditorLabelWords, ColumnsNamedByWordsImportWithTheirNames) {
  const std::string data = zota::TestDataDir() + "/datafiles/";
  const struct {
    int command;
    const char* file;
  } cases[] = {
      {dc::kImportLabeledText, "pandas_label_words.csv"},
      {dc::kImportExcel, "pandas_label_words.xlsx"},
      {dc::kImportExcelOld, "label_words_calc.xls"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    CloseAllDocuments();
    TakeAlerts();
    auto* doc = new ZOTAFileDocument;
    doc->DoNew();
    doc->Select();
    const std::string path = data + c.file;
    SetFileDialogRunner([path](const FILEDIALOGREQUEST&) {
      FILEDIALOGANSWER answer;
      answer.accepted = true;
      answer.path = QString::fromStdString(path);
      return answer;
    });
    MenuRespond(c.command);
    SetFileDialogRunner(nullptr);
    // pandas leaves the missing value blank, which is said; nothing else is.
    const QString alerts = TakeAlerts().join(" | ");
    EXPECT_TRUE(alerts.isEmpty() || alerts.startsWith("1 blank fields were read as 0")) << alerts.toStdString();
    for (const char* name : {"INF", "NA", "NAN", "GDP"}) EXPECT_EQ(SeriesValues(*doc, name).size(), 4u) << name;
    const std::vector<double> inflation = SeriesValues(*doc, "INF");
    ASSERT_EQ(inflation.size(), 4u);
    EXPECT_EQ(inflation[0], 1.5);
    EXPECT_EQ(inflation[3], 4.5);
    EXPECT_EQ(SeriesValues(*doc, "NAN")[1], 8);
  }
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
