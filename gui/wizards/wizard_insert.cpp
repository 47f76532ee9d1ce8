#include "gui/wizards/wizard_insert.h"

#include "gui/views/text/sci_text_document.h"
#include "gui/wizards/wizard_text.h"
#include "gui/wizards/wizards.h"
#include "instructions/dialogs/preference_keys.h"

namespace zota {

namespace {

WizardTarget*& Installed() {
  static WizardTarget* target = nullptr;
  return target;
}

}  // namespace

void InstallWizardTarget(WizardTarget* target) { Installed() = target; }
WizardTarget* TheWizardTarget() { return Installed(); }
SciTextDocument* WizardInput() { return Installed() != nullptr ? Installed()->Input() : nullptr; }

void WizardTextSettings(WizardText& wizard) {
  const ShellSettings& s = TheShellSettings();
  wizard.indenting = s.indenting;
  wizard.commentWidth = s.commentWidth;
}

bool InsertWizardText(WizardText& wizard, SciTextDocument* window) {
  if (window == nullptr) return false;
  wizard.runRequested = true;
  // Output still held for the window goes in first, so the text lands after it.
  window->ShowOutput(true);
  window->PrepareUndo(kWizardUndoName);
  // After a selection the text starts on the line below it, a line being added at the end
  // when there is none; without one it goes in at the caret.
  if (window->HaveSelection()) window->MoveToNextLine(window->SelectEnd(), true);
  wizard.insertStart = window->GetInsertionPosition();
  window->SetInsertionPosition(wizard.insertStart);
  window->ReinsertText(wizard.text.c_str());
  // Positions are the editor's UTF-8 byte offsets.
  wizard.insertEnd = wizard.insertStart + long(wizard.text.size());
  window->SetSelection(wizard.insertStart, wizard.insertEnd);
  window->FinishUndo();
  if (wizard.runRequested && WizardTextRuns() && Installed() != nullptr) Installed()->RunKey(*window);
  return true;
}

bool PasteAtCaret(SciTextDocument* window, const std::string& text, const char* undoName) {
  if (window == nullptr) return false;
  window->PrepareUndo(undoName);
  window->SetInsertionPosition(window->SelectEnd());
  window->ReinsertText(text.c_str());
  window->FinishUndo();
  return true;
}

}  // namespace zota
