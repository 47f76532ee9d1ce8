// MENU's "Choose Action" and QUERY's "User Query", answered by clicks once they show, from
// the interpreter's side (another thread) as in a run.
#include <gtest/gtest.h>

// Before the toolkit's headers: the symbol table it includes has a member the toolkit keeps
// as a word.
#include "instructions/dialogs/dialog_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/matrix/matrix_spread.h"
#include "gui/shell/zota_text_document.h"
#include "gui/shell/interpreter_dialogs.h"
#include "gui/shell/medit_window.h"
#include "gui/shell/shell_application.h"
#include "gui_test.h"

namespace zota {
namespace {

using testing::TakeAlerts;

// Runs work on a worker thread while act is offered each shown modal dialog on this one;
// act answers true once it has ended the dialog it was given.
template <typename Work>
void AnswerWhileRunning(Work work, const std::function<bool(QDialog*)>& act) {
  QTimer clicker;
  clicker.setInterval(10);
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (window != nullptr && window->isVisible() && act(window)) return;
  });
  clicker.start();
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
  clicker.stop();
}

QAbstractButton* Button(QDialog* window, int tag) {
  return qobject_cast<QAbstractButton*>(EDialog::SubViewWithTag(window, tag));
}

TEST(InterpreterDialogs, ChooseActionGivesTheChoiceFromOneOrNoneWhenCancelled) {
  for (const auto& [click, expected] : {std::pair{5, 2}, std::pair{0, 1}, std::pair{-1, 0}}) {
    ModalMenu menu;
    menu.Begin("What next?");
    for (const char* label : {"one", "two", "three"}) menu.Item(label);
    int64_t chosen = -9;
    QString title, prompt;
    AnswerWhileRunning([&] { chosen = menu.Choice(); }, [&, click = click](QDialog* window) {
      title = window->windowTitle();
      prompt = qobject_cast<QLabel*>(EDialog::SubViewWithTag(window, 3))->text();
      EXPECT_TRUE(qobject_cast<QRadioButton*>(EDialog::SubViewWithTag(window, 4))->isChecked());
      if (click > 0) Button(window, click)->click();
      Button(window, click < 0 ? 2 : 1)->click();
      return true;
    });
    EXPECT_EQ(chosen, expected) << click;
    EXPECT_EQ(title, "Choose Action");
    EXPECT_EQ(prompt, "What next?");
  }
  // The arrow keys choose among the radio buttons, as in any radio group: Down, Down, Up from
  // the first gives the second; Down on the last leaves the choice where it is.
  ModalMenu keyed;
  keyed.Begin("Which?");
  for (const char* label : {"one", "two", "three"}) keyed.Item(label);
  int64_t chosen = -9;
  AnswerWhileRunning([&] { chosen = keyed.Choice(); }, [&](QDialog* window) {
    QTest::keyClick(Button(window, 4), Qt::Key_Down);
    QTest::keyClick(Button(window, 5), Qt::Key_Down);
    QTest::keyClick(Button(window, 6), Qt::Key_Down);
    EXPECT_TRUE(Button(window, 6)->isChecked());
    QTest::keyClick(Button(window, 6), Qt::Key_Up);
    EXPECT_FALSE(Button(window, 4)->isChecked() || Button(window, 6)->isChecked());
    Button(window, 1)->click();
    return true;
  });
  EXPECT_EQ(chosen, 2);
  // Twelve choices at most.
  ModalMenu many;
  many.Begin("");
  for (int i = 0; i < 15; ++i) many.Item("x");
  EXPECT_EQ(many.Items(), 12);
}

TEST(InterpreterDialogs, QueryPromptLines) {
  using Lines = std::vector<std::string>;
  const std::string words150 = [] {
    std::string s;
    while (s.size() < 150) s += "word ";
    return s.substr(0, 150);
  }();
  const Lines wrapped = QueryPromptLines(words150.c_str());
  ASSERT_EQ(wrapped.size(), 3u);
  EXPECT_EQ(wrapped[0].size(), 59u);   // the blank at 59 is the nearest to 60
  EXPECT_EQ(QueryPromptLines("first\\\\second"), (Lines{"first", "second"}));
  EXPECT_EQ(QueryPromptLines(nullptr), (Lines{"Enter Information"}));
  // Doubled backslashes: no wrapping, however long.
  const std::string paired = std::string(100, 'a') + " b\\\\" + std::string(50, 'c');
  EXPECT_EQ(QueryPromptLines(paired.c_str()).size(), 2u);
  // Without any blank the search ends at the text's ends.
  EXPECT_EQ(QueryPromptLines(std::string(200, 'z').c_str()).size(), 1u);
}

TEST(InterpreterDialogs, UserQueryRefusesABlankAnswerAndStartsFromTheCurrentText) {
  std::string text = "old";
  int64_t status = -1;
  int step = 0;
  bool selectedAll = false;
  TakeAlerts();
  AnswerWhileRunning([&] { status = QueryWindowDialog("Name?", text, true); }, [&](QDialog* window) {
    if (window->windowTitle() != "User Query") return false;
    auto* field = qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(window, 4));
    if (step == 0) {
      selectedAll = field->text() == "old" && field->selectedText() == "old";
      field->setText("   ");
      ++step;
      Button(window, 1)->click();  // refused: the alert, and the window stays
      return true;
    }
    field->setText("new value");
    Button(window, 1)->click();
    return true;
  });
  EXPECT_TRUE(selectedAll);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(text, "new value");
  EXPECT_EQ(TakeAlerts(), QStringList{"Please enter value into the text box.\nUse Cancel if you want to skip"});

  std::string cancelled;
  AnswerWhileRunning([&] { status = QueryWindowDialog("", cancelled, false); }, [&](QDialog* window) {
    Button(window, 2)->click();
    return true;
  });
  EXPECT_EQ(status, 0);
}

// The interpreter's side reaches both windows through the border, as MENU and QUERY do in a
// run.
TEST(InterpreterDialogs, MenuAndQueryThroughTheBorderFromTheInterpreterThread) {
  ShellInterpreterWindows windows;
  InstallInterpreterWindows(&windows);
  const ShellDialogWindowsPtr dialogs = InstallShellDialogWindows();
  int64_t chosen = -9, status = -9;
  QueryRequest request;
  request.prompt = "Value?";
  AnswerWhileRunning(
      [&] {
        InterpreterWindows& border = TheInterpreterWindows();
        border.MenuBegin("Pick");
        for (const char* label : {"one", "two"}) border.MenuItem(label);
        chosen = border.MenuChoice();
        status = TheDialogWindows().QueryWindow(request);
      },
      [&](QDialog* window) {
        if (window->windowTitle() == "Choose Action") {
          Button(window, 5)->click();
        } else {
          qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(window, 4))->setText("42");
        }
        Button(window, 1)->click();
        return true;
      });
  InstallInterpreterWindows(nullptr);
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(request.text, "42");
}

// A refused text keeps its dialog, the text selected and the refusal's alert shown; the
// text is checked on the program's thread, which waits for the dialog meanwhile.
TEST(InterpreterDialogs, QueryKeepsItsDialogWhileItsTextIsRefused) {
  const ShellDialogWindowsPtr dialogs = InstallShellDialogWindows();
  std::thread::id program, checkedOn;
  std::vector<std::string> checked;
  QueryRequest request;
  request.accept = [&](const std::string& text, std::string& alert) {
    checkedOn = std::this_thread::get_id();
    checked.push_back(text);
    if (text != "1, 2") alert = "Too few values";
    return text == "1, 2";
  };
  QDialog* first = nullptr;
  bool kept = false;
  int64_t status = -1;
  TakeAlerts();
  AnswerWhileRunning(
      [&] {
        program = std::this_thread::get_id();
        status = TheDialogWindows().QueryWindow(request);
      },
      [&](QDialog* window) {
        auto* field = qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(window, 4));
        if (first == nullptr) {
          first = window;
          field->setText("1");
        } else {
          kept = window == first && field->text() == "1" && field->selectedText() == "1";
          field->setText("1, 2");
        }
        Button(window, 1)->click();
        return true;
      });
  EXPECT_TRUE(kept);
  EXPECT_EQ(checked, (std::vector<std::string>{"1", "1, 2"}));
  EXPECT_EQ(checkedOn, program);
  EXPECT_EQ(TakeAlerts(), QStringList{"Too few values"});
  EXPECT_EQ(status, 1);
  EXPECT_EQ(request.text, "1, 2");
}

TEST(InterpreterDialogs, MatrixHeaderLines) {
  // Words of nine letters and a blank: blanks at 9, 19, 29 ...
  std::string words;
  while (words.size() < 250) words += "abcdefghi ";
  const auto lines = [](const std::string& text) {
    std::vector<size_t> ends;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') ends.push_back(i);
    }
    return ends;
  };
  EXPECT_EQ(lines(MeditHeaderText(words.substr(0, 150))), (std::vector<size_t>{99}));
  EXPECT_EQ(lines(MeditHeaderText(words.substr(0, 250))), (std::vector<size_t>{99, 199}));
  EXPECT_TRUE(lines(MeditHeaderText(std::string(250, 'x'))).empty());
  EXPECT_EQ(MeditHeaderText("two\\\\words"), "two\nwords");
  EXPECT_EQ(MeditHeaderText("a\\b"), "a\\b");
  EXPECT_EQ(MeditHeaderText(std::string(300, 'x')).size(), 255u);
}

// MEDIT's modal windows hold the interpreter until they close and answer into the request:
// a row selection, and edits saved on closing (Yes) or dropped (No).
TEST(InterpreterDialogs, ModalMatrixWindowsHoldTheInterpreterAndAnswer) {
  const ShellDialogWindowsPtr dialogs = InstallShellDialogWindows();
  const struct {
    int selectStyle;
    int answer;  // to "Save Changes Before Close?"
    bool edited;
    std::vector<int64_t> selection;
  } cases[] = {{1, 1, false, {1, 3}}, {0, 1, true, {}}, {0, 0, false, {}}};
  for (const auto& c : cases) {
    MeditRequest request;
    request.title = "M";
    request.rows = 3;
    request.columns = 2;
    request.kind = kStorageRectangular;
    request.values = {1, 2, 3, 4, 5, 6};
    request.modal = true;
    request.selectStyle = c.selectStyle;
    request.editable = c.selectStyle == 0;
    std::atomic<bool> done{false};
    int64_t status = -9;
    std::thread worker([&] {
      status = TheDialogWindows().MeditWindow(request);
      done = true;
    });
    MatrixSpread* window = nullptr;
    while (window == nullptr) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      window = dynamic_cast<MatrixSpread*>(testing::App().documents.FrontDocument());
    }
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(done);
    EXPECT_EQ(ProgramRun().suspendedLevel, 1);
    if (auto* rows = dynamic_cast<MatrixSelect*>(window)) {
      rows->SetRow(2, true);
      rows->SetRow(0, true);
    } else {
      window->EditCell(1, 1, 50);
    }
    testing::answers = {c.answer};
    TakeAlerts();
    window->DoClose();
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ProgramRun().suspendedLevel, 0);
    EXPECT_EQ(request.edited, c.edited);
    EXPECT_EQ(request.selection, c.selection);
    EXPECT_EQ(request.values[4], c.edited ? 50 : 5);
  }
}

}  // namespace
}  // namespace zota
