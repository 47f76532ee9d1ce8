// The panel form from a data-file window: the dialog's ranges (balanced, full, none
// balanced), the stacked series with its missing blocks, one undo step "Form Panel", and the
// balanced choice remembered for the next dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/zotadata/zota_file_document.h"
#include "app/zotadata/data_menu_codes.h"
#include "graphics/graph_parameters.h"
#include "gui/data_windows/panel_dialog.h"
#include "gui/data_windows/quick_graphs.h"
#include "gui/data_windows/types_dialog.h"
#include "gui/framework/menus.h"
#include "gui/graph_window/graph_window.h"
#include "gui/data_windows/series_list_model.h"
#include "gui/dialogs/dialog.h"
#include "zotadata_test.h"

namespace zota::testing {
namespace {

// Builds a series with one observation a year, so its last year is startYear plus the number of
// values minus one: four values from 2000 end in 2003. The start period and day keep their
// defaults.
DATALISTELEMENT Yearly(const char* name, int16_t startYear, std::vector<double> values) {
  DATALISTELEMENT e;
  e.SetName(name);
  e.dates.dateClass = kCalendarPerYear;
  e.dates.periods = 1;
  e.dates.startYear = startYear;
  e.values = std::move(values);
  return e;
}

// Adds the series in the order given and leaves all of them selected, with this window as the one
// that menu commands work on. The tests don't delete the window themselves but end with
// CloseAllDocuments, so the pointer is not to be used after that.
ZOTAFileDocument* Window(const std::vector<DATALISTELEMENT>& series) {
  auto* doc = new ZOTAFileDocument;
  doc->DoNew();
  for (const DATALISTELEMENT& e : series) doc->AddSeries(e);
  doc->Select();
  doc->view->selectAll();
  return doc;
}

// Replaces the selection with the rows of the named series. A view row is not a directory index:
// doc.shown maps one to the other, so the name has to be looked up through it. A name that is not
// listed is passed over without an error.
void SelectNamed(ZOTAFileDocument& doc, const std::vector<std::string>& names) {
  doc.view->clearSelection();
  for (size_t row = 0; row < doc.shown.size(); ++row) {
    const std::string name = doc.directory.entries[size_t(doc.shown[row])].name;
    if (std::find(names.begin(), names.end(), name) == names.end()) continue;
    // Select without Clear adds to what is already selected, which is why the old selection is
    // cleared once before the loop. Rows widens the single cell to its whole row.
    doc.view->selectionModel()->select(doc.model->index(int(row), 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
}

struct Seen {
  QString first, last, boxTitle;
  bool boxEnabled = false, boxChecked = false;
};

// Answers the next panel dialog: records what it shows, sets the name (and the box when
// asked) and presses OK, or Cancel for a null name.
int answered = 0;

// Call this before the call that opens the dialog. The modal dialog blocks its caller, and the
// zero timer fires inside the dialog's own event loop. The seen pointer is captured as it is, so
// the object must live until the dialog has closed.
void AnswerPanel(Seen* seen, const char* name, bool toggleBox = false) {
  QTimer::singleShot(0, [=] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    // Counts the dialogs really answered, so that a test can tell a cancelled dialog from one that
    // never opened.
    ++answered;
    auto* box = qobject_cast<QCheckBox*>(EDialog::SubViewWithTag(dialog, item::PanelDialog::kBalancedBox));
    // The click comes before the fields are read, so seen holds the range and box state that
    // follow from the toggle, not those the dialog opened with.
    if (toggleBox) box->click();
    seen->first = qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, item::PanelDialog::kFirstField))->text();
    seen->last = qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, item::PanelDialog::kLastField))->text();
    seen->boxTitle = box->text();
    seen->boxEnabled = box->isEnabled();
    seen->boxChecked = box->isChecked();
    if (name != nullptr) {
      qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, item::PanelDialog::kNameField))->setText(name);
    }
    const short button = name != nullptr ? item::PanelDialog::kOkButton : item::PanelDialog::kCancelButton;
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, button))->click();
  });
}

TEST(DataEditorPanel, FullAndBalancedRangesAndMissingBlocks) {
  CloseAllDocuments();
  // The remembered choice outlives the dialog and the test, so it is reset here and again at the
  // end to have each start with the box off.
  PanelDialogClass::LastBalance() = 0;
  // A: 2000-2003, B: 2002-2004.
  ZOTAFileDocument* doc = Window({Yearly("A", 2000, {1, 2, 3, 4}), Yearly("B", 2002, {20, 30, 40})});
  Seen seen;
  AnswerPanel(&seen, "P");
  ASSERT_TRUE(doc->SeriesFormPanel());
  // Looks only for the year, so the check does not depend on how the field formats its dates.
  EXPECT_TRUE(seen.first.contains("2000")) << seen.first.toStdString();
  EXPECT_TRUE(seen.last.contains("2004")) << seen.last.toStdString();
  EXPECT_TRUE(seen.boxEnabled);
  EXPECT_FALSE(seen.boxChecked);
  // Full range 2000-2004: A misses 2004, B misses 2000 and 2001.
  const std::vector<double> p = SeriesValues(*doc, "P");
  // Two blocks of five years, A then B, so a value sits at block * 5 + (year - 2000). A's 2004 is
  // entry 4, B's 2000 and 2001 are 5 and 6, and B's first value, for 2002, is entry 7.
  ASSERT_EQ(p.size(), 10u);
  for (size_t i : {size_t(4), size_t(5), size_t(6)}) EXPECT_TRUE(IsMissing(p[i])) << i;
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[3], 4);
  EXPECT_EQ(p[7], 20);
  EXPECT_EQ(p[9], 40);
  const DATALISTELEMENT& made = doc->directory.entries[size_t(doc->directory.Find("P"))];
  EXPECT_EQ(made.dates.panelForm, kPanelIndividuals);
  // The block length is the number of periods for each series, 2000 to 2004.
  EXPECT_EQ(made.dates.block, 5);
  std::string step;
  ASSERT_TRUE(doc->GetUndoCode(step));
  EXPECT_EQ(step, "Form Panel");

  // The balanced box switched on: 2002-2003, remembered for the next dialog; the same name
  // replaces the series.
  SelectNamed(*doc, {"A", "B"});
  AnswerPanel(&seen, "P", true);
  ASSERT_TRUE(doc->SeriesFormPanel());
  EXPECT_TRUE(seen.first.contains("2002")) << seen.first.toStdString();
  EXPECT_TRUE(seen.last.contains("2003")) << seen.last.toStdString();
  // The years common to 2000-2003 and 2002-2004 are 2002 and 2003: A gives 3 and 4, B gives 20 and
  // 30.
  EXPECT_EQ(SeriesValues(*doc, "P"), (std::vector<double>{3, 4, 20, 30}));
  EXPECT_EQ(PanelDialogClass::LastBalance(), 1);
  SelectNamed(*doc, {"A", "B"});  // the new series relisted the window
  // Cancels without touching the box, so a checked box and a first year of 2002 can only come from
  // the remembered choice.
  AnswerPanel(&seen, nullptr);
  EXPECT_FALSE(doc->SeriesFormPanel());
  EXPECT_EQ(answered, 3);
  EXPECT_TRUE(seen.boxChecked);
  EXPECT_TRUE(seen.first.contains("2002"));
  // One undo takes the second panel back to the first.
  doc->DoUndo();
  // Ten values mean that undo restored the replaced series and did not just remove the new one.
  // The cancelled dialog in between left no undo step of its own.
  EXPECT_EQ(SeriesValues(*doc, "P").size(), 10u);
  PanelDialogClass::LastBalance() = 0;
  CloseAllDocuments();
}

TEST(DataEditorPanel, NoOverlapOffersTheFullRangeOnly) {
  CloseAllDocuments();
  // A ends in 2001 and B starts in 2005, so no year is common to both.
  ZOTAFileDocument* doc = Window({Yearly("A", 2000, {1, 2}), Yearly("B", 2005, {5, 6})});
  Seen seen;
  // The counter runs on from test to test, so the check is on its growth from here.
  const int before = answered;
  AnswerPanel(&seen, "Q");
  ASSERT_TRUE(doc->SeriesFormPanel());
  EXPECT_EQ(answered, before + 1);
  EXPECT_EQ(seen.boxTitle, "No Balanced Samples Can be Constructed");
  EXPECT_FALSE(seen.boxEnabled);
  EXPECT_FALSE(seen.boxChecked);
  EXPECT_EQ(SeriesValues(*doc, "Q").size(), 14u);  // 2000-2006 for each
  CloseAllDocuments();
}

TEST(DataEditorPanel, SeriesOfAnotherFrequencyFormNoPanel) {
  CloseAllDocuments();
  // Same class and start year as A; only the periods per year will differ.
  DATALISTELEMENT quarterly = Yearly("Q4", 2000, {1, 2, 3, 4});
  quarterly.dates.periods = 4;
  ZOTAFileDocument* doc = Window({Yearly("A", 2000, {1, 2}), quarterly});
  const long before = doc->directory.Count();
  // The refusal is a thrown int, unlike Cancel, which returns false. It has to come before the
  // dialog opens, because no answer is queued here and an open dialog would wait forever.
  EXPECT_THROW(doc->SeriesFormPanel(), int);
  EXPECT_EQ(doc->directory.Count(), before);
  TakeAlerts();
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing

namespace zota::testing {
namespace {

TEST(DataEditorGraphs, TransformationsOpenAGraphWindowOfTheFirstSelectedSeries) {
  // The second set of values is constant, so its variance and range are zero. The graph must still
  // become ready, with no alert.
  for (const std::vector<double>& values : {std::vector<double>{4, 1, 9, 16}, std::vector<double>{5, 5, 5}}) {
    CloseAllDocuments();
    TakeAlerts();
    ZOTAFileDocument* doc = Window({Yearly("A", 2000, values), Yearly("B", 2000, {1, 2})});
    ASSERT_EQ(doc->selected.size(), 2u);
    const long before = DataApp().documents.DocumentCount();
    MenuRespond(data_menu::cmd::kTransformations);
    EXPECT_TRUE(TakeAlerts().isEmpty());
    ASSERT_EQ(DataApp().documents.DocumentCount(), before + 1);
    auto* window = dynamic_cast<EGraphWindow*>(DataApp().documents.FrontDocument());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), "Data Transformations");
    ASSERT_NE(window->Graph(), nullptr);
    EXPECT_TRUE(window->Graph()->ready);
    // The graph window is in front now, yet the data file must remain the current data window.
    EXPECT_EQ(ProgramRun().dataWindow, doc);
  }
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing

namespace zota::testing {
namespace {

// The graph window in front, or null.
EGraphWindow* FrontGraph() { return dynamic_cast<EGraphWindow*>(DataApp().documents.FrontDocument()); }

TEST(DataEditorGraphs, ScatterAgainstTheChosenX) {
  CloseAllDocuments();
  TakeAlerts();
  // X covers 2000-2003 and Y 2001-2003, so they pair in three years. Z starts in 2010 and pairs
  // with nothing.
  ZOTAFileDocument* doc = Window({Yearly("X", 2000, {1, 2, 3, 4}), Yearly("Y", 2001, {5, 6, 7}),
                                  Yearly("Z", 2010, {1, 2})});
  // Before Set X Series: only the alert.
  MenuRespond(data_menu::cmd::kScatterPlot);
  EXPECT_EQ(TakeAlerts(), QStringList{"Select X Series First"});
  EXPECT_EQ(FrontGraph(), nullptr);
  SelectNamed(*doc, {"X"});
  MenuRespond(data_menu::cmd::kScatterX);
  SelectNamed(*doc, {"X", "Y"});
  MenuRespond(data_menu::cmd::kScatterPlot);
  EXPECT_TRUE(TakeAlerts().isEmpty());
  ASSERT_NE(FrontGraph(), nullptr);
  EXPECT_EQ(FrontGraph()->GetTitle(), "X x Y");
  EXPECT_TRUE(FrontGraph()->Graph()->ready);
  // Closes only the graph, because the data window and its chosen X are needed for the next steps.
  delete FrontGraph();
  // Z lies after X ends: no valid pair, an alert and no graph.
  doc->Select();
  SelectNamed(*doc, {"Z"});
  const long before = DataApp().documents.DocumentCount();
  MenuRespond(data_menu::cmd::kScatterPlot);
  EXPECT_EQ(TakeAlerts().size(), 1);
  EXPECT_EQ(DataApp().documents.DocumentCount(), before);
  // The X series' entry gone (the list shrank): the choice counts as unset.
  doc->scatterX = 99;
  SelectNamed(*doc, {"Y"});
  MenuRespond(data_menu::cmd::kScatterPlot);
  EXPECT_EQ(TakeAlerts(), QStringList{"Select X Series First"});
  CloseAllDocuments();
}

TEST(DataEditorGraphs, OverAHundredSeriesPlotTheFirstHundredWithAnAlert) {
  CloseAllDocuments();
  TakeAlerts();
  std::vector<DATALISTELEMENT> many;
  for (int i = 0; i < 101; ++i) {
    char name[16];
    // The zero-padded number is also the position in the list, from S000 to S100, so the hundredth
    // series is S099.
    std::snprintf(name, sizeof name, "S%03d", i);
    many.push_back(Yearly(name, 2000, {double(i), double(i + 1)}));
  }
  ZOTAFileDocument* doc = Window(many);
  SelectNamed(*doc, {"S000"});
  MenuRespond(data_menu::cmd::kScatterX);
  doc->view->selectAll();
  ASSERT_EQ(doc->selected.size(), 101u);
  MenuRespond(data_menu::cmd::kScatterPlot);
  const QStringList shown = TakeAlerts();
  // The alert only warns: the graph still opens, without S100.
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains("100"));
  ASSERT_NE(FrontGraph(), nullptr);
  EXPECT_EQ(FrontGraph()->GetTitle(), "S000 x S099");  // the 100th is the last plotted
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing

namespace zota::testing {
namespace {

// Answers the next types dialog by clicking the items, then OK (or Cancel).
void AnswerTypes(std::vector<short> clicks, bool accept) {
  QTimer::singleShot(0, [clicks, accept] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    // QAbstractButton is the common base of radio buttons and check boxes, so one cast serves both
    // kinds of item.
    for (short item : clicks) qobject_cast<QAbstractButton*>(EDialog::SubViewWithTag(dialog, item))->click();
    const short button = accept ? item::TypesDialog::kOkButton : item::TypesDialog::kCancelButton;
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, button))->click();
  });
}

TEST(DataEditorGraphs, TypesDialogSetsTheStylesForTheRunAndCancelKeepsThem) {
  using namespace item::TypesDialog;
  // Kept both to prove that Cancel changes nothing and to restore the shared setting at the end.
  const int16_t mode = int16_t(TheGraphSettings().parameters[gp::kColour]);
  AnswerTypes({kTsStep, kScatterLines, kPatterns}, false);
  MenuRespond(data_menu::cmd::kGraphTypes);
  EXPECT_EQ(TheQuickGraphSettings().timeSeriesStyle, 0);
  EXPECT_EQ(TheQuickGraphSettings().scatterStyle, 0);
  EXPECT_EQ(TheGraphSettings().parameters[gp::kColour], mode);
  AnswerTypes({kTsStep, kScatterLines, kPatterns}, true);
  MenuRespond(data_menu::cmd::kGraphTypes);
  // The stored style is the button's distance from the first one in its group, so kTsLine itself
  // would give 0.
  EXPECT_EQ(TheQuickGraphSettings().timeSeriesStyle, kTsStep - kTsLine);
  EXPECT_EQ(TheQuickGraphSettings().scatterStyle, 2);
  EXPECT_EQ(TheGraphSettings().parameters[gp::kColour], 0);
  // These settings last for the whole run, so they are put back for the tests that follow.
  TheQuickGraphSettings().timeSeriesStyle = 0;
  TheQuickGraphSettings().scatterStyle = 0;
  TheGraphSettings().parameters[gp::kColour] = mode;
}

}  // namespace
}  // namespace zota::testing
