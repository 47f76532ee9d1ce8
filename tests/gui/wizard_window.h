// What the wizard tests share: an empty program window the wizards write into, a runner that
// only records what the window would run, and OK pressed on a wizard's dialog.
#pragma once

#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <string>
#include <utility>
#include <vector>

#include "gui/dialogs/dialog.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/zota_text_document.h"
#include "gui/wizards/wizard_text.h"
#include "gui/wizards/wizards.h"
#include "gui_test.h"

namespace zota::testing {

// Records what the windows queue, running nothing.
struct QuietRunner : ShellRunner {
  std::vector<std::string> runs;
  void Run(std::string text, std::string) override { runs.push_back(std::move(text)); }
  void Stop() override {}
  void Reinitialize() override {}
  bool Busy() override { return false; }
};

// A record store of its own in place of the application's while it lives: the wizards see
// what a new application starts from, and the application's records come back after.
class NewSession {
 public:
  // The windows still open keep their run (the input window the wizard writes to).
  NewSession() {
    std::swap(App().records, kept_);
    ProgramRun() = kept_.Get<ProgramRunState>();
  }
  ~NewSession() {
    kept_.Get<ProgramRunState>() = ProgramRun();
    std::swap(App().records, kept_);
  }
  NewSession(const NewSession&) = delete;
  NewSession& operator=(const NewSession&) = delete;

 private:
  SessionRecords kept_;
};

// The input window, with the wizards' text not run; alerts of earlier tests dropped.
class WizardWindow : public ::testing::Test {
 public:
  // OK pressed with the window emptied first: the text written, or "(kept open)".
  std::string Accept(EDialog& dialog) {
    d->EditorWait(QsciScintillaBase::SCI_SETTEXT, 0, const_cast<char*>(""));
    dialog.ItemAction(1);
    return dialog.Stopped() ? Text() : std::string("(kept open)");
  }
  std::string Text() { return d->CopyRange(0, d->SelectEOF()); }

 protected:
  QuietRunner runner;
  ZOTATextDocument* d = nullptr;
  void SetUp() override {
    App();
    InstallShellRunner(&runner);
    ProgramRun().interactiveWindows = true;
    d = new ZOTATextDocument(1);
    d->DoNew();
    WizardMemory<SharedWizardChoices>().textRuns = false;
    TakeAlerts();
  }
  void TearDown() override {
    d->DoGoAway();
    InstallShellRunner(nullptr);
    ProgramRun().interactiveWindows = false;
    WizardMemory<SharedWizardChoices>().textRuns = true;
  }
};

}  // namespace zota::testing
