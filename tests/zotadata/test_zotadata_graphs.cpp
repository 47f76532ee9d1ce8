// The labels dialog (texts cut to 80, fonts only on OK), New Series, the catalogue export and
// the commands the editor hands to the front window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <string>

#include "app/zotadata/data_menu_codes.h"
#include "app/zotadata/zota_file_document.h"
#include "graphics/graph_labels.h"
#include "graphics/graph_parameters.h"
#include "gui/data_windows/data_edit_document.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/menus.h"
#include "gui/graph_window/graph_window.h"
#include "zotadata_test.h"

namespace zota::testing {
namespace {

namespace dc = data_menu::cmd;
using namespace item::LabelsDialog;

ZOTAFileDocument* Window() {
  auto* doc = new ZOTAFileDocument;
  doc->DoNew();
  for (const char* name : {"P", "Q"}) {
    DATALISTELEMENT e;
    e.SetName(name);
    e.values = {1, 2, 3};
    doc->AddSeries(e);
  }
  doc->Select();
  doc->view->selectAll();
  return doc;
}

QWidget* Item(QWidget* dialog, short item) { return EDialog::SubViewWithTag(dialog, item); }

// Answers the next labels dialog: types the texts, picks a 30-point header font in
// the font panel when asked, then OK or Cancel. Records what the dialog showed first.
void AnswerLabels(std::vector<std::string> texts, bool pickFont, bool accept, QString* shownHeader) {
  QTimer::singleShot(0, [=] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    const short fields[] = {kHeaderField, kSubheaderField, kHorizontalField, kVerticalField};
    *shownHeader = qobject_cast<QLineEdit*>(Item(dialog, kHeaderField))->text();
    for (size_t i = 0; i < texts.size(); ++i) qobject_cast<QLineEdit*>(Item(dialog, fields[i]))->setText(QString::fromStdString(texts[i]));
    if (pickFont) {
      QTimer::singleShot(0, [] {
        auto* panel = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(panel, nullptr);
        QFont font = panel->currentFont();
        font.setPointSize(30);
        panel->setCurrentFont(font);
        panel->accept();
      });
      qobject_cast<QPushButton*>(Item(dialog, kHeaderFont))->click();
    }
    qobject_cast<QPushButton*>(Item(dialog, accept ? kOkButton : kCancelButton))->click();
  });
}

TEST(DataEditorGraphs, LabelsDialogSetsTextsAndFontsOnlyOnOK) {
  const auto fonts = TheGraphSettings().parameters;
  for (int i = 0; i < GraphLabels::kCount; ++i) SetGraphLabel(i, "");
  QString shown;
  // A font picked, then Cancel: nothing changes.
  AnswerLabels({"Sales"}, true, false, &shown);
  MenuRespond(dc::kGraphLabels);
  EXPECT_EQ(TheGraphSettings().parameters, fonts);
  EXPECT_EQ(TheGraphLabels().text[GraphLabels::kHeader][0], '\0');
  // OK: the texts (the long one cut to 80) and the header's font.
  const std::string longText(100, 'h');
  AnswerLabels({"Sales", "", longText, "Units"}, true, true, &shown);
  MenuRespond(dc::kGraphLabels);
  EXPECT_EQ(std::string(TheGraphLabels().text[GraphLabels::kHeader].data()), "Sales");
  EXPECT_EQ(TheGraphLabels().text[GraphLabels::kSubheader][0], '\0');
  EXPECT_EQ(std::string(TheGraphLabels().text[GraphLabels::kHorizontal].data()), longText.substr(0, 80));
  EXPECT_EQ(std::string(TheGraphLabels().text[GraphLabels::kVertical].data()), "Units");
  EXPECT_EQ(TheGraphSettings().parameters[0] & 0x7f, 30);
  for (size_t slot = 1; slot < fonts.size(); ++slot) EXPECT_EQ(TheGraphSettings().parameters[slot], fonts[slot]);
  // The next dialog starts from them.
  AnswerLabels({}, false, false, &shown);
  MenuRespond(dc::kGraphLabels);
  EXPECT_EQ(shown, QStringLiteral("Sales"));
  // A graph drawn now carries them (and does not fail for them).
  ZOTAFileDocument* doc = Window();
  MenuRespond(dc::kTimeSeriesGraph);
  EXPECT_NE(dynamic_cast<EGraphWindow*>(DataApp().documents.FrontDocument()), nullptr);
  EXPECT_TRUE(TakeAlerts().isEmpty());
  (void)doc;
  CloseAllDocuments();
  TheGraphSettings().parameters = fonts;
  for (int i = 0; i < GraphLabels::kCount; ++i) SetGraphLabel(i, "");
}

TEST(DataEditorCommands, NewSeriesOpensAnEditorOnANewSeries) {
  CloseAllDocuments();
  ZOTAFileDocument* doc = Window();
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, 1))->click();
  });
  MenuRespond(dc::kNewSeries);
  auto* editor = dynamic_cast<DataEditDocument*>(DataApp().documents.FrontDocument());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->position, -1);
  EXPECT_EQ(ProgramRun().dataWindow, doc);
  CloseAllDocuments();
}

TEST(DataEditorCommands, TheFrontWindowsCommandsAndTheCatalogExport) {
  CloseAllDocuments();
  TakeAlerts();
  ZOTAFileDocument* doc = Window();
  // Quick graph and basic statistics, each in a window of its own.
  for (int command : {dc::kTimeSeriesPlot, dc::kBasicStatistics}) {
    doc->Select();
    const long count = DataApp().documents.DocumentCount();
    MenuRespond(command);
    EXPECT_EQ(DataApp().documents.DocumentCount(), count + 1) << command;
  }
  // The catalogue: the listed series' names and counts as a text table.
  doc->Select();
  doc->view->clearSelection();
  const std::string path = TestFile("zotadata_graphs", "catalog.prn");
  std::remove(path.c_str());
  SetFileDialogRunner([path](const FILEDIALOGREQUEST&) {
    FILEDIALOGANSWER answer;
    answer.accepted = true;
    answer.path = QString::fromStdString(path);
    return answer;
  });
  MenuRespond(dc::kExportCatalog);
  SetFileDialogRunner(nullptr);
  EXPECT_TRUE(TakeAlerts().isEmpty());
  const std::string written = Slurp(path);
  for (const char* text : {"Name", "Obs", "P", "Q", "3"}) {
    EXPECT_NE(written.find(text), std::string::npos) << text << "\n" << written;
  }
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
