// A program's own dialog (DBOX) and SELECT's list, run in the interpreter's session as the
// desktop program runs them: the dialog shows on this thread while the interpreter thread
// waits, serving the dialog's reads and writes of the program's variables.
#include <gtest/gtest.h>

// Before the toolkit's headers: the symbol table it includes has a member the toolkit keeps
// as a word.
#include "instructions/dialogs/dialog_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <future>
#include <mutex>
#include <string>

#include "base/unit_manager.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/items/dialog_list.h"
#include "gui/dialogs/matrix/matrix_spread.h"
#include "gui/dialogs/matrix/user_table.h"
#include "gui/dialogs/stepper.h"
#include "gui/platform/dialog_window.h"
#include "gui/shell/interpreter_dialogs.h"
#include "gui/shell/user_dbox.h"
#include "gui_test.h"
#include "language/code/interpreter_state.h"
#include "language/interpreter/session.h"
#include "tests/language/interpreter/session_test_access.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"

namespace zota {

namespace {

using testing::TakeAlerts;

// Runs the program in a session while act is offered each shown modal dialog; act answers
// true once it has ended it.
class DialogSession : public ConsoleInterpreterWindows {
 public:
  DialogSession()
      : dialogs_(InstallShellDialogWindows(&session_)) {
    if (TheUnits().Manager == nullptr || TheUnits().Manager->Lookup("INPUT", 0) == nullptr) SetupUnits();
    InstallInterpreterWindows(this);
    session_.Start();
  }
  ~DialogSession() override {
    session_.Shutdown();
    InstallInterpreterWindows(nullptr);
  }
  void SessionIdle(const RunOutcome& last) override {
    std::lock_guard<std::mutex> hold(lock_);
    if (last.sourceName != "dialog test") return;
    outcome_ = last;
    ++idle_;
  }

  void Run(const std::string& program, const std::function<bool(QDialog*)>& act) {
    QTimer clicker;
    clicker.setInterval(10);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
      auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (window != nullptr && window->isVisible()) act(window);
    });
    clicker.start();
    const int before = Idle();
    session_.Run(program, "dialog test");
    while (Idle() == before) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    clicker.stop();
    std::lock_guard<std::mutex> hold(lock_);
    EXPECT_FALSE(outcome_.failed) << "message " << outcome_.code;
  }
  // The elements of a variable (a scalar is one), read on the interpreter thread.
  std::vector<double> Values(const std::string& name) {
    std::promise<std::vector<double>> read;
    SessionTestAccess::OnInterpreter(session_, [&] {
      std::vector<double> out;
      const HASHENTRY* entry = hashGlobal->Find(name.c_str());
      const ETYPECODE type = entry != nullptr ? entry->type : 0;
      if (type == kTypeInteger) {
        out.push_back(double(*static_cast<const int64_t*>(entry->value)));
      } else if (type == kTypeReal) {
        out.push_back(*static_cast<const double*>(entry->value));
      } else if (entry != nullptr) {
        const auto* m = static_cast<const MATRIX*>(entry->value);
        for (int64_t i = 0; m->data != nullptr && i < m->Size(); ++i) {
          out.push_back(m->elementSize == sizeof(int64_t) && ttypes->Row(type).element == kTypeInteger
                            ? double(static_cast<const int64_t*>(m->data)[i])
                            : static_cast<const double*>(m->data)[i]);
        }
      }
      read.set_value(out);
    });
    return read.get_future().get();
  }

 private:
  int Idle() {
    std::lock_guard<std::mutex> hold(lock_);
    return idle_;
  }
  std::mutex lock_;
  int idle_ = 0;
  RunOutcome outcome_;
  Session session_;
  ShellDialogWindowsPtr dialogs_;
};

EDialog* DialogOf(QDialog* window) {
  auto* platform = qobject_cast<ENSDialog*>(window);
  return platform != nullptr ? platform->itsDialog : nullptr;
}

UserDBoxClass* Dbox(QDialog* window) { return dynamic_cast<UserDBoxClass*>(DialogOf(window)); }

QAbstractButton* Button(QDialog* window, int tag) {
  return qobject_cast<QAbstractButton*>(EDialog::SubViewWithTag(window, tag));
}

QLineEdit* Field(QDialog* window, int tag) { return qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(window, tag)); }

constexpr const char* kDeclarations =
    "DECLARE INTEGER C1 C2 R W P N S\nDECLARE REAL X Y\nDECLARE VECTOR[INTEGER] L(4) V(1)\n"
    "COMPUTE L = ||10,20,30,40||\nCOMPUTE C1 = 0\nCOMPUTE C2 = 0\nCOMPUTE X = 5\nCOMPUTE Y = 7\n"
    "COMPUTE N = 3\nCOMPUTE W = 0\n";

// Items: 3 C1, 4 C2 (off while C1 is on), 5-7 one radio group on R, 8 a second group on W,
// 9 X (INI, VER), 10 its spin, 11 a list of several on V, 12 a pop-up on P, 13 Y (OPT),
// 14 N (a list of one, left as it starts).
constexpr const char* kDialog =
    "DBOX(ACT=DEF,TIT=\"Settings\")\nDBOX(CHE=\"First\") C1\nDBOX(CHE=\"Second\",DIS=C1>0) C2\n"
    "DBOX(RAD=\"a\",DEF=2) R\nDBOX(RAD=\"b\")\nDBOX(RAD=\"c\")\nDBOX(RAD=\"d\") W\n"
    "DBOX(EDI,INI,VER=X>0) X\nDBOX(SPI,LOW=1,UPP=10)\nDBOX(SCR,LIS=L) V\nDBOX(POP,LIS=L) P\n"
    "DBOX(EDI,OPT) Y\nDBOX(SCR,LIS=L) N\nDBOX(ACT=RUN,STA=S)\n";

TEST(UserDialog, AProgramsDialogFollowsItsItemsAndWritesTheVariables) {
  DialogSession run;
  int step = 0;
  bool started = false, disabledAtOnce = false, heldAtTen = false, refusedMinus = false;
  TakeAlerts();
  run.Run(std::string(kDeclarations) + kDialog, [&](QDialog* window) {
    UserDBoxClass* dialog = Dbox(window);
    if (dialog == nullptr) return false;
    if (step == 0) {
      // Starts: b on (DEF=2), the second group on its first button, X's value shown.
      started = window->windowTitle() == "Settings" && !Button(window, 5)->isChecked() &&
                Button(window, 6)->isChecked() && Button(window, 8)->isChecked() &&
                Field(window, 9)->text() == "5" && Button(window, 4)->isEnabled();
      Button(window, 3)->click();
      disabledAtOnce = !Button(window, 4)->isEnabled();
      Button(window, 7)->click();
      Field(window, 9)->setText("10");
      qobject_cast<EStepper*>(EDialog::SubViewWithTag(window, 10))->setValue(1);
      dialog->ItemAction(10);
      heldAtTen = Field(window, 9)->text() == "10";
      qobject_cast<EStepper*>(EDialog::SubViewWithTag(window, 10))->setValue(-1);
      dialog->ItemAction(10);
      DialogSelectList* list = dialog->List(11);
      list->SetRow(1, true);
      list->SetRow(3, true);
      dialog->ItemAction(11);
      qobject_cast<QComboBox*>(EDialog::SubViewWithTag(window, 12))->setCurrentIndex(2);
      dialog->ItemAction(12);
      Field(window, 13)->setText("");
      Field(window, 9)->setText("-1");
      ++step;
      Button(window, 1)->click();  // VER refuses -1; the dialog stays
      return true;
    }
    if (step == 1) {
      refusedMinus = window->isVisible();
      Field(window, 9)->setText("9");
      ++step;
      Button(window, 1)->click();
      return true;
    }
    return false;
  });
  EXPECT_TRUE(started);
  EXPECT_TRUE(disabledAtOnce);
  EXPECT_TRUE(heldAtTen);
  EXPECT_TRUE(refusedMinus);
  EXPECT_EQ(TakeAlerts(), QStringList{"Illegal Value"});
  EXPECT_EQ(run.Values("S"), std::vector<double>{1});
  EXPECT_EQ(run.Values("C1"), std::vector<double>{1});
  EXPECT_EQ(run.Values("R"), std::vector<double>{3});
  EXPECT_EQ(run.Values("W"), std::vector<double>{1});
  EXPECT_EQ(run.Values("X"), std::vector<double>{9});
  EXPECT_EQ(run.Values("V"), (std::vector<double>{20, 40}));
  EXPECT_EQ(run.Values("P"), std::vector<double>{30});
  EXPECT_TRUE(IsMissing(run.Values("Y").at(0)));  // OPT left empty: the missing value
  EXPECT_EQ(run.Values("N"), std::vector<double>{10});  // a list of one starts on its first row
}

TEST(UserDialog, EmptyEntriesSpinsAndCancel) {
  DialogSession run;
  TakeAlerts();
  bool spunFromLow = false;
  int step = 0;
  run.Run(
      "DECLARE INTEGER C K I\nCOMPUTE C = 0\nCOMPUTE I = 4\nCOMPUTE K = 9\n"
      "DBOX(EDI) I\nDBOX(SPI,LOW=2)\nDBOX(CHE=\"c\") C\nDBOX(ACT=RUN,STA=K)\n",
      [&](QDialog* window) {
        UserDBoxClass* dialog = Dbox(window);
        if (dialog == nullptr) return false;
        if (step == 0) {
          qobject_cast<EStepper*>(EDialog::SubViewWithTag(window, 4))->setValue(1);
          dialog->ItemAction(4);
          spunFromLow = Field(window, 3)->text() == "2";
          Field(window, 3)->setText("  ");
          ++step;
          Button(window, 1)->click();  // no OPT: refused
          return true;
        }
        Button(window, 5)->click();
        Button(window, 2)->click();
        return true;
      });
  EXPECT_TRUE(spunFromLow);
  EXPECT_EQ(TakeAlerts(), QStringList{"Value must be provided"});
  // Cancel: the status 0, the text's variable as it was, the check box's as the dialog left it.
  EXPECT_EQ(run.Values("K"), std::vector<double>{0});
  EXPECT_EQ(run.Values("I"), std::vector<double>{4});
  EXPECT_EQ(run.Values("C"), std::vector<double>{1});
}

TEST(UserDialog, GridsEditAndPickInTheDialog) {
  DialogSession run;
  run.Run(
      "DECLARE RECTANGULAR[REAL] M(2,2)\nCOMPUTE M = ||1,2|3,4||\nDECLARE VECTOR[INTEGER] PICK(1)\n"
      "DBOX(MAT) M\nDBOX(MAT,MSE=ROW,SEL=PICK) M\nDBOX(ACT=RUN)\n",
      [&](QDialog* window) {
        UserDBoxClass* dialog = Dbox(window);
        if (dialog == nullptr) return false;
        UserTableEditMatrix* grid = dialog->Grid(3);
        grid->StartFieldEdit("");
        grid->Box()->setText("8.5");
        grid->Box()->modified = true;
        // Left in the editor: OK stores it.
        auto* rows = dynamic_cast<UserTableSelect*>(dialog->Grid(4));
        rows->SetRow(1, true);
        dialog->ItemAction(4);
        Button(window, 1)->click();
        return true;
      });
  EXPECT_EQ(run.Values("M"), (std::vector<double>{8.5, 3, 2, 4}));
  EXPECT_EQ(run.Values("PICK"), std::vector<double>{2});
}

TEST(UserDialog, SelectionWindowGivesTheRowsPicked) {
  DialogSession run;
  int shown = 0;
  bool prompted = false;
  run.Run(
      "DECLARE INTEGER N K\nCOMPUTE N = 5\nDECLARE VECTOR[INTEGER] L(3) V(1)\nCOMPUTE L = ||10,20,30||\n"
      "SELECT(LIS=L,PRO=\"Pick\") N V\nSELECT(LIS=L,STA=K) N\n",
      [&](QDialog* window) {
        EDialog* dialog = DialogOf(window);
        if (window->windowTitle() != "Selection" || dialog == nullptr) return false;
        auto* list = static_cast<DialogSelectList*>(dialog->itemInfo[4].bound);
        if (shown++ == 0) {
          prompted = dialog->GetText(3) == "Pick";
          list->SetRow(0, true);
          list->SetRow(2, true);
          Button(window, 1)->click();
          return true;
        }
        if (shown > 20) {  // the double click did not end it: fail, not hang
          Button(window, 2)->click();
          return true;
        }
        // A double click on a row of a list of one is OK.
        const int y = int(list->viewRect.top + 1.5 * list->scale);
        QTest::mouseDClick(list->drawingView, Qt::LeftButton, Qt::NoModifier, QPoint(10, y));
        return true;
      });
  EXPECT_TRUE(prompted);
  EXPECT_EQ(run.Values("V"), (std::vector<double>{10, 30}));
  EXPECT_EQ(run.Values("N"), std::vector<double>{20});
  EXPECT_EQ(run.Values("K"), std::vector<double>{1});
}

// The list is as high as its entries, at most 20 rows, and never shows half a row.
TEST(UserDialog, SelectionListIsAsHighAsItsEntries) {
  for (const int entries : {5, 25}) {
    DialogSession run;
    double rows = 0;
    int shown = 0;
    const std::string program = "DECLARE INTEGER N\nDECLARE VECTOR[INTEGER] L(" + std::to_string(entries) +
                                ")\nEWISE L(I) = I\nSELECT(LIS=L) N\n";
    run.Run(program.c_str(), [&](QDialog* window) {
      EDialog* dialog = DialogOf(window);
      if (window->windowTitle() != "Selection" || dialog == nullptr) return false;
      if (shown++ == 0) {
        const auto* list = static_cast<DialogSelectList*>(dialog->itemInfo[4].bound);
        rows = list->fixedSize / list->scale;
      }
      Button(window, 2)->click();
      return true;
    });
    EXPECT_DOUBLE_EQ(rows, std::min(entries, 20)) << entries << " entries";
  }
}

// The list has the keys when the window opens: Down then Return picks the second row.
TEST(UserDialog, SelectionWindowTakesKeysInItsList) {
  DialogSession run;
  int shown = 0;
  QWidget* focused = nullptr;
  QWidget* zone = nullptr;
  std::string focusedKind;
  run.Run("DECLARE INTEGER N\nDECLARE VECTOR[INTEGER] L(3)\nCOMPUTE L = ||10,20,30||\nSELECT(LIS=L) N\n",
          [&](QDialog* window) {
            EDialog* dialog = DialogOf(window);
            if (window->windowTitle() != "Selection" || dialog == nullptr) return false;
            if (shown++ > 20) {  // Return did not end it: fail, not hang
              Button(window, 2)->click();
              return true;
            }
            if (shown > 1) return true;
            zone = static_cast<DialogSelectList*>(dialog->itemInfo[4].bound)->drawingView;
            focused = window->focusWidget();
            focusedKind = focused != nullptr ? focused->metaObject()->className() : "none";
            QTest::keyClick(zone, Qt::Key_Down);
            QTest::keyClick(zone, Qt::Key_Return);
            return true;
          });
  EXPECT_EQ(focused, zone) << focusedKind;
  EXPECT_EQ(run.Values("N"), std::vector<double>{20});
}

// Rows split by a tab show as two columns, the second set right in its field; a name longer
// than the first column is drawn whole, not wiped where the column ends.
TEST(UserDialog, SelectionRowsShowTwoColumns) {
  DialogSession run;
  int shown = 0;
  size_t stops = 0;
  bool figureRight = false, figureInItsField = false, longNameWhole = false;
  std::string seen;
  run.Run("DECLARE INTEGER N\nDECLARE VECTOR[STRING] S(3)\n"
          "COMPUTE S = ||\"Top\",\"Alpha\t12\",\"A name far longer than sixteen letters\"||\nSELECT(STR=S) N\n",
          [&](QDialog* window) {
            EDialog* dialog = DialogOf(window);
            if (window->windowTitle() != "Selection" || dialog == nullptr) return false;
            if (shown++ > 0) return true;
            auto* list = static_cast<DialogSelectList*>(dialog->itemInfo[4].bound);
            stops = list->StopCount();
            if (stops == 2) {
              figureRight = list->Stop(1).justification == kJustRight;
              const QImage image = list->drawingView->grab().toImage();
              // The first row is picked (light on dark); the others are read.
              // The first and last ink of a row between two columns of the view, its frame left out.
              const auto ink = [&](int row, int from, int to) {
                std::pair<int, int> found{-1, -1};
                const int top = int(list->viewRect.top + row * list->scale);
                for (int y = top; y < top + int(list->scale) && y < image.height(); ++y) {
                  for (int x = std::max(from, 2); x < std::min(to, image.width() - 2); ++x) {
                    if (qGray(image.pixel(x, y)) >= 96) continue;
                    if (found.first < 0 || x < found.first) found.first = x;
                    found.second = std::max(found.second, x);
                  }
                }
                return found;
              };
              const TABSTOP& field = list->Stop(1);
              const auto figure = ink(1, int(field.position), int(field.position + field.width) + 1);
              seen = "ink " + std::to_string(figure.first) + ".." + std::to_string(figure.second) + " field " +
                     std::to_string(field.position) + "+" + std::to_string(field.width);
              figureInItsField = figure.first > field.position + field.width / 2;
              const double nameWidth = list->StringWidth("A name far longer than sixteen letters");
              longNameWhole = ink(2, 0, 1 << 16).second > nameWidth * 0.9;
            }
            Button(window, 2)->click();
            return true;
          });
  EXPECT_EQ(stops, 2u);
  EXPECT_TRUE(figureRight);
  EXPECT_TRUE(figureInItsField) << seen;
  EXPECT_TRUE(longNameWhole);
}

// DIS holds for grids, spins and lists as for buttons: ticking the box turns them off at once.
TEST(UserDialog, DisableFormulasReachGridsSpinsAndLists) {
  DialogSession run;
  bool onAtFirst = false, offAfterTick = false, grid = false, spin = false, list = false;
  int shown = 0;
  run.Run("DECLARE INTEGER C N\nDECLARE REAL X\nCOMPUTE C = 0\nCOMPUTE X = 1\nDECLARE VECTOR[INTEGER] L(2)\n"
          "COMPUTE L = ||1,2||\nDECLARE RECTANGULAR[REAL] M(2,2)\nCOMPUTE M = ||1,2|3,4||\n"
          "DBOX(ACT=DEF)\nDBOX(CHE=\"Off\") C\nDBOX(EDI,INI) X\nDBOX(SPI,DIS=C>0)\nDBOX(MAT,DIS=C>0) M\n"
          "DBOX(SCR,LIS=L,DIS=C>0) N\nDBOX(ACT=RUN)\n",
          [&](QDialog* window) {
            UserDBoxClass* dialog = Dbox(window);
            if (dialog == nullptr) return false;
            if (shown++ > 0) {  // OK was refused: fail, not hang
              Button(window, 2)->click();
              return true;
            }
            // Items: 3 the box, 4 X, 5 its spin, 6 the grid, 7 the list.
            const auto enabled = [&] {
              return std::vector<bool>{dialog->Reference(5)->isEnabled(), dialog->Reference(6)->isEnabled(),
                                       dialog->Reference(7)->isEnabled()};
            };
            onAtFirst = enabled() == std::vector<bool>{true, true, true};
            Button(window, 3)->click();
            const std::vector<bool> after = enabled();
            spin = !after[0];
            grid = !after[1];
            list = !after[2];
            offAfterTick = dialog->itemInfo[6].enabled == FALSE;
            Button(window, 1)->click();
            return true;
          });
  EXPECT_TRUE(onAtFirst);
  EXPECT_TRUE(spin);
  EXPECT_TRUE(grid);
  EXPECT_TRUE(list);
  EXPECT_TRUE(offAfterTick);
  EXPECT_EQ(run.Values("C"), std::vector<double>{1});
}

// A matrix window left open saves after its instruction returned: on the interpreter thread,
// into the array looked up again, only while it keeps the window's shape.
TEST(UserDialog, AnOpenMatrixWindowSavesLaterIntoTheArrayAsItIsThen) {
  DialogSession run;
  const auto none = [](QDialog*) { return false; };
  run.Run("DECLARE RECTANGULAR[REAL] M(3,2)\nCOMPUTE M = ||1,2|3,4|5,6||\nMEDIT M\n", none);
  auto* window = dynamic_cast<MatrixSpread*>(testing::App().documents.FrontDocument());
  ASSERT_NE(window, nullptr);
  window->EditCell(1, 1, 50);
  window->DoSave();
  EXPECT_EQ(run.Values("M"), (std::vector<double>{1, 3, 5, 2, 50, 6}));
  run.Run("DIMENSION M(2,2)\nCOMPUTE M = ||7,8|9,10||\n", none);
  window->EditCell(0, 0, 60);
  window->DoSave();
  EXPECT_EQ(run.Values("M"), (std::vector<double>{7, 9, 8, 10}));
  delete window;
}

}  // namespace
}  // namespace zota
