/*
 * Answers the wizards' questions about the program windows from the shared run state and the shell
 * application, through one target object that is installed or taken away.
 */
#include "gui/shell/wizard_target.h"

#include "gui/shell/shell_application.h"
#include "gui/shell/zota_text_document.h"
#include "gui/wizards/wizard_insert.h"

namespace zota {

namespace {

class ProgramWindowsTarget : public WizardTarget {
 public:
  SciTextDocument* Input() override { return ProgramRun().input; }
  void RunKey(SciTextDocument& window) override {
    if (auto* program = dynamic_cast<ZOTATextDocument*>(&window)) program->ProcessHotKey();
  }
  bool Busy() override { return ZOTATextDocument::Busy(); }
  Session* SessionBehind() override {
    auto* shell = dynamic_cast<ShellApplication*>(theGui);
    return shell != nullptr ? &shell->session : nullptr;
  }
};

}  // namespace

void InstallShellWizardTarget(bool on) {
  // The target is static because the wizards keep a pointer to it after this returns.
  static ProgramWindowsTarget target;
  InstallWizardTarget(on ? &target : nullptr);
}

}  // namespace zota
