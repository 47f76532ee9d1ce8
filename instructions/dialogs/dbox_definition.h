// The user dialog a program defines with DBOX, one item per instruction, before it runs it:
// the items with their labels, placement and sizes, their choices, the formulas that
// disable and verify them, and the variables they are bound to. The dialog window only
// builds widgets from a finished definition; the answers come back in the items and the
// instruction writes them into the variables on the interpreter thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/types.h"
#include "instructions/dialogs/user_dialogs.h"

namespace zota {

enum class DboxKind { kStaticText, kCheckBox, kRadio, kTextBox, kPopup, kCombo, kList, kGrid, kSpin };

// Placement bits of an item.
enum : int {
  kDboxSameLine = 4,
  kDboxGapAbove = 2,
  kDboxAttached = 8,
  kDboxFocus = 0x10,
};

struct DboxItem {
  DboxKind kind = DboxKind::kStaticText;
  std::string label;
  int modifiers = 0;
  int64_t width = 0, height = 1;  // characters and rows
  // The bound variable as the parameter gave it (null: none) and its type.
  void* variable = nullptr;
  ETYPECODE type = 0;
  int64_t initial = 0;  // DEF: a check box's state, a radio group's or pop-up's choice
  bool initialise = false, date = false, optional = false, several = false;
  std::vector<SelectEntry> choices;
  // Prepared copies of the DIS and VER formulas (empty: none) and VER's message.
  std::vector<int64_t> disable, verify;
  std::string verifyMessage;
  // Spin bounds; not given: none.
  bool hasLow = false, hasHigh = false;
  int64_t low = 0, high = 0;
  // Grids: the matrix, its shape and a copy of its values; the selection mode (0 edit, 1
  // rows, 2 one cell, 3 a cell by row, 4 a cell by column) and the SEL vector.
  void* matrix = nullptr;
  int64_t rows = 0, columns = 0;
  std::vector<double> values;
  std::vector<std::string> rowLabels, columnLabels;
  std::string format;
  int selectMode = 0;
  void* selectionTarget = nullptr;
  // Answers: the state or choice, the rows chosen, the text typed, the grid's values and
  // selection; answered says the window set them.
  bool answered = false;
  int64_t answer = 0;
  std::vector<int64_t> answerList;
  std::string answerText;
  std::string initialText;  // a text or combo box's starting text (INI), set at the run
};

struct DboxDefinition {
  std::string title = "User Dialog";
  std::vector<DboxItem> items;  // the program's items, after OK and Cancel
};

// The definition being built on this (the interpreter's) thread; null when none.
DboxDefinition* CurrentDbox();
// Starts a new definition (discarding one not run) with the title; the new one.
DboxDefinition& StartDbox(const char* title);
// Ends the definition (after a run); the next DBOX starts a new one.
void EndDbox();

// Adds the item the current DBOX's options describe to the definition (nothing when none
// is asked for); errors 1216, 1220 and the choice builder's leave the definition as it was.
void AddDboxItem(DboxDefinition& definition);

}  // namespace zota
