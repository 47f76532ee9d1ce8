// The regression wizards' modal helpers driven as the user drives them while they run: the
// regressors dialog's buttons and its lag picker, and the restriction grid typed into.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/dialog_items.h"
#include "gui/platform/dialog_window.h"
#include "gui/platform/scroll_view.h"
#include "gui/wizards/regress_list.h"
#include "gui/wizards/regression_tests_wizard.h"
#include "gui/wizards/regression_wizards.h"
#include "gui_test.h"
#include "language/tables/token_codes.h"
#include "wizard_window.h"

namespace zota::testing {
namespace {

namespace rg = item::RegressionDialog;
namespace rd = item::RegressorsDialog;
namespace pl = item::PickLagsDialog;
namespace cs = item::ConstantDialog;

std::shared_ptr<WizardWorkspace> Space() {
  auto w = std::make_shared<WizardWorkspace>();
  w->calendar.dateClass = kCalendarPerYear;
  w->calendar.periods = 4;
  w->calendar.startYear = 1980;
  w->calendar.startPeriod = 1;
  w->standardEnd = 40;
  w->series = {"X", "Y", "Z"};
  for (const std::string& n : w->series) {
    w->symbols.push_back({n, kSymbolVariable, WizardDialogClass::kSeriesType, "SERIES[REAL]", 40, 1});
    w->seriesRanges.push_back({1, 40});
  }
  return w;
}

EDialog* Running() {
  auto* window = qobject_cast<ENSDialog*>(QApplication::activeModalWidget());
  return window != nullptr ? window->itsDialog : nullptr;
}

// Waits (polling, left tries) for a dialog other than before to run modally, then runs step
// on it. A dialog the step leaves open is cancelled, so a failing step never leaves the test
// waiting.
void PollModal(EDialog* before, std::function<void(EDialog&)> step, int left) {
  EDialog* now = Running();
  if (now == nullptr || now == before) {
    if (left > 0) {
      QTimer::singleShot(10, [=] { PollModal(before, step, left - 1); });
    } else {
      ADD_FAILURE() << "no dialog ran";
    }
    return;
  }
  step(*now);
  if (!now->Stopped()) {
    ADD_FAILURE() << "the step left its dialog open";
    now->ItemAction(2);
  }
}

// Runs step on the next dialog to run modally (not the one running now).
void WhenModal(std::function<void(EDialog&)> step) {
  EDialog* before = Running();
  QTimer::singleShot(0, [=] { PollModal(before, step, 500); });
}

void Click(EDialog& dialog, short item) {
  auto* button = qobject_cast<QAbstractButton*>(EDialog::SubViewWithTag(dialog.Window(), item));
  ASSERT_NE(button, nullptr) << item;
  button->click();
}

// A click on a row of a dialog's list, as the pointer gives it (it chooses that row alone).
void ClickRow(DialogSelectList* list, SCROLLCOORD row) {
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->drawingView, nullptr);
  const ERECT box = list->RowBox(row);
  QTest::mouseClick(list->drawingView, Qt::LeftButton, {}, QPoint(int(box.left) + 4, int((box.top + box.bottom) / 2)));
}

std::vector<std::string> Chosen(const RegressorsDialogClass& dialog) {
  std::vector<std::string> out;
  dialog.regressorList->GetFullList(out);
  return out;
}

class ModalWizards : public WizardWindow {};

TEST_F(ModalWizards, TheRegressorsDialogsButtonsEditTheListAndOKWritesIt) {
  RegressionDialogClass wizard(Space(), nullptr);
  wizard.Prepare();
  wizard.SetText(rg::kRegressorsField, "Constant");
  std::vector<std::vector<std::string>> seen;
  WhenModal([&](EDialog& d) {
    auto& r = dynamic_cast<RegressorsDialogClass&>(d);
    // Nothing chosen on the left: an alert, the list as it was.
    Click(r, rd::kAddButton);
    EXPECT_EQ(TakeAlerts(), QStringList{"Select a series first"});
    // The rows are Constant, X, Y, Z.
    ClickRow(r.availableView, 1);
    Click(r, rd::kAddButton);
    seen.push_back(Chosen(r));
    // Lags of Y: a descending range keeps the picker open; Cancel adds nothing.
    ClickRow(r.availableView, 2);
    WhenModal([&](EDialog& p) {
      EXPECT_EQ(p.GetText(pl::kTitle), "Y");
      auto* field = qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(p.Window(), pl::kLagsField));
      ASSERT_NE(field, nullptr);
      QTest::keyClicks(field, "5 to 1");
      Click(p, 1);
      EXPECT_FALSE(p.Stopped());
      EXPECT_EQ(TakeAlerts().size(), 1);
      Click(p, 2);
    });
    Click(r, rd::kAddLagsButton);
    seen.push_back(Chosen(r));
    WhenModal([&](EDialog& p) {
      auto* field = qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(p.Window(), pl::kLagsField));
      ASSERT_NE(field, nullptr);
      field->clear();
      QTest::keyClicks(field, "1 to 3 6");
      Click(p, 1);
    });
    Click(r, rd::kAddLagsButton);
    seen.push_back(Chosen(r));
    // Drop with nothing chosen on the right alerts; then the constant goes.
    Click(r, rd::kDropButton);
    EXPECT_EQ(TakeAlerts(), QStringList{"Select variable to drop"});
    ClickRow(r.chosenView, 0);
    Click(r, rd::kDropButton);
    seen.push_back(Chosen(r));
    Click(r, 1);
  });
  wizard.ItemAction(rg::kRegressorsButton);
  using Strings = std::vector<std::string>;
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (Strings{"Constant", "X"}));
  EXPECT_EQ(seen[1], (Strings{"Constant", "X"}));
  EXPECT_EQ(seen[2], (Strings{"Constant", "X", "Y{1 to 3 6}"}));
  EXPECT_EQ(seen[3], (Strings{"X", "Y{1 to 3 6}"}));
  EXPECT_EQ(wizard.GetText(rg::kRegressorsField), "X Y{1 to 3 6} ");
  EXPECT_TRUE(TakeAlerts().isEmpty());
}

TEST_F(ModalWizards, CancellingTheRegressorsDialogLeavesTheField) {
  RegressionDialogClass wizard(Space(), nullptr);
  wizard.Prepare();
  wizard.SetText(rg::kRegressorsField, "Constant X");
  WhenModal([&](EDialog& d) {
    auto& r = dynamic_cast<RegressorsDialogClass&>(d);
    ClickRow(r.availableView, 3);
    Click(r, rd::kAddButton);
    Click(r, 2);
  });
  wizard.ItemAction(rg::kRegressorsButton);
  EXPECT_EQ(wizard.GetText(rg::kRegressorsField), "Constant X");
  EXPECT_TRUE(TakeAlerts().isEmpty());
}

std::shared_ptr<RegressionSnapshot> Regression() {
  auto r = std::make_shared<RegressionSnapshot>();
  r->have = true;
  r->record.KindFlags = kRegAllLinear;
  r->dependent = "Y";
  r->dependentPosition = 1;
  r->labels = {"Constant", "X", "Z"};
  return r;
}

// The chooser of the tests wizard: its radio button for the kind (0 exclusion, 1 constant,
// 2 general restrictions), then OK; cells runs on the dialog that follows.
void ChooseRestriction(int kind, std::function<void(EDialog&)> cells) {
  WhenModal([=](EDialog& chooser) {
    WhenModal(cells);
    Click(chooser, short(4 + kind));
    Click(chooser, 1);
  });
}

// Types a cell's text where the dialog's keyboard is (the grid, or its cell editor once that
// has it) and ends it with key. Offscreen no window is active: the dialog's own focus counts.
void TypeCell(EDialog& dialog, const char* text, Qt::Key key = Qt::Key_unknown) {
  ASSERT_NE(dialog.Window()->focusWidget(), nullptr);
  QTest::keyClicks(dialog.Window()->focusWidget(), text);
  if (key != Qt::Key_unknown) QTest::keyClick(dialog.Window()->focusWidget(), key);
}

TEST_F(ModalWizards, TheRestrictionGridTakesTypedCells) {
  // Test values: a number refused keeps the cell; Down moves on; OK takes the cell being
  // typed.
  ChooseRestriction(1, [&](EDialog& d) {
    auto& c = dynamic_cast<ConstantRestrictionDialogClass&>(d);
    // The cell editor opens once the grid is first drawn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.grid->active != 0; }));
    TypeCell(c, "1e-3", Qt::Key_Return);
    const QStringList refused = TakeAlerts();
    ASSERT_FALSE(refused.isEmpty());
    EXPECT_EQ(refused.front(), "Bad number");
    TypeCell(c, "0", Qt::Key_Down);
    TypeCell(c, "NA", Qt::Key_Down);
    TypeCell(c, "-.5");
    Click(c, 1);
  });
  RegTestsWizard(Space(), Regression());
  EXPECT_EQ(Text(), "TEST(NOZEROS)\n# 1 3\n# 0 -0.5\n");
  EXPECT_TRUE(TakeAlerts().isEmpty());
}

TEST_F(ModalWizards, TheGeneralRestrictionGridTakesTypedColumns) {
  // Restriction 1: X - Z = 1, typed down its column; the second column stays zero.
  ChooseRestriction(2, [&](EDialog& d) {
    auto& c = dynamic_cast<ConstantRestrictionDialogClass&>(d);
    EXPECT_EQ(c.grid->rows, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.grid->active != 0; }));
    TypeCell(c, "", Qt::Key_Down);
    TypeCell(c, "1", Qt::Key_Down);
    TypeCell(c, "-1", Qt::Key_Down);
    TypeCell(c, "1", Qt::Key_Return);
    Click(c, 1);
  });
  RegTestsWizard(Space(), Regression());
  EXPECT_EQ(Text(), "RESTRICT 1\n# 2 3\n# 1 -1 1\n");
  EXPECT_TRUE(TakeAlerts().isEmpty());
}

}  // namespace
}  // namespace zota::testing
