// What a wizard knows of the workspace: a copy taken on the interpreter's thread between two
// instructions (wizards open only while no program runs), so a dialog never reads the
// interpreter's own state. The series are in the order every wizard list shows them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/dateinfo.h"
#include "graphics/graph_parameters.h"
#include "language/code/range_record.h"
#include "language/interpreter/session.h"

namespace zota {

// A name the user defined, with what the variable picker shows of it.
struct WizardUserName {
  std::string name;
  int16_t kind = 0, type = 0;
  int64_t categories = 0;  // the picker's kind bits
  std::string shown;       // size or value
};

// A model and the range it was last fitted over (kEntryNotGiven for both when never).
struct WizardModelRange {
  std::string name;
  int64_t start = kEntryNotGiven, end = kEntryNotGiven;
};

struct WizardWorkspace {
  DATEINFO calendar;
  std::vector<double> calendarMap;  // a mapped calendar's days; calendar.map points here
  int64_t standardEnd = kEntryNotGiven;
  bool haveSMPL = false;
  int64_t smplStart = kEntryNotGiven, smplEnd = kEntryNotGiven;
  std::vector<std::string> series;  // the listed series, by sequence position
  // Each listed series' entries with data, missing values cut off at both ends;
  // kEntryEmpty for both ends when it has none.
  std::vector<std::pair<int64_t, int64_t>> seriesRanges;
  SymbolTableSnapshot symbols;
  std::vector<WizardUserName> userNames;  // in the symbol table's order
  std::vector<WizardModelRange> modelRanges;  // every model, in the symbol table's order
  X11SettingsSnapshot x11;  // the settings of the last X11 run
  // The graph parameters GRPARM last set (the fonts of the text roles first).
  std::array<int64_t, gp::kSlots> graphParameters = gp::kInitial;
  // Compiles a text as an expression of the type on the interpreter's thread (its errors in
  // an alert) and gives the answer on the GUI thread; null when no session checks.
  std::function<void(int16_t type, std::string text, std::function<void(bool)> answer)> checkExpression;
  // The same for the arguments of a built-in function (a row of the function table), each by
  // the type its signature gives; the answer is the first that does not compile, -1 for none.
  std::function<void(int row, std::vector<std::string> texts, std::function<void(int)> answer)> checkArguments;

  WizardWorkspace() = default;
  WizardWorkspace(const WizardWorkspace&) = delete;
  WizardWorkspace& operator=(const WizardWorkspace&) = delete;

  // The global name (any case), or null.
  const SymbolSnapshotEntry* Find(const std::string& name) const;
  // Whether the workspace calendar has seasons: periods per year, more than one.
  bool Seasonal() const { return calendar.IsPerYear() && calendar.periods > 1; }
};

// Fills the copy from the interpreter's state and the facade's symbol table; only on the
// interpreter's thread (inside a snapshot's delivery).
void FillWizardWorkspace(WizardWorkspace& into, SymbolTableSnapshot symbols);

// Asks the session for a copy and hands it to ready on the GUI thread.
void RequestWizardWorkspace(Session& session, std::function<void(std::shared_ptr<WizardWorkspace>)> ready);

}  // namespace zota
