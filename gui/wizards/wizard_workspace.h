// What a wizard knows of the workspace: a copy taken on the interpreter's thread between two
// instructions (wizards open only while no program runs), so a dialog never reads the
// interpreter's own state. The series are in the order every wizard list shows them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "language/interpreter/session.h"

namespace zota {

// The session's workspace snapshot and the checks a wizard asks of the interpreter.
struct WizardWorkspace : WorkspaceSnapshot {
  // Compiles a text as an expression of the type on the interpreter's thread (its errors in
  // an alert) and gives the answer on the GUI thread; null when no session checks.
  std::function<void(int16_t type, std::string text, std::function<void(bool)> answer)> checkExpression;
  // The same for the arguments of a built-in function (a row of the function table), each by
  // the type its signature gives; the answer is the first that does not compile, -1 for none.
  std::function<void(int row, std::vector<std::string> texts, std::function<void(int)> answer)> checkArguments;

  WizardWorkspace() = default;
  explicit WizardWorkspace(WorkspaceSnapshot&& from);
  WizardWorkspace(const WizardWorkspace&) = delete;
  WizardWorkspace& operator=(const WizardWorkspace&) = delete;

  // The global name (any case), or null.
  const SymbolSnapshotEntry* Find(const std::string& name) const;
  // Whether the workspace calendar has seasons: periods per year, more than one.
  bool Seasonal() const { return calendar.IsPerYear() && calendar.periods > 1; }
};

// Asks the session for a copy and hands it to ready on the GUI thread.
void RequestWizardWorkspace(Session& session, std::function<void(std::shared_ptr<WizardWorkspace>)> ready);

}  // namespace zota
