/*
 * Lists the workspace's series, turns typed names into positions, and lets the user build an
 * ordered choice of series. A list item holds only a position, and the name is looked up when a
 * line is shown or names are handed out, so a list has meaning only beside the workspace copy it
 * was made from. Text from a field passes through FillFromTextField, which has each name resolved
 * or refused with an alert. The dialog edits the caller's list directly, drawing on a second list
 * of all the series.
 */
#include "gui/wizards/series_lists.h"

#include <cctype>
#include <cstdio>

#include "gui/dialogs/alerts.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/views/lists/scroll_list.h"
#include "gui/wizards/wizards.h"
#include "language/tables/token_codes.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace it = item::DepvarDialog;

constexpr int16_t kSeriesType = kTypeSeriesReal;
constexpr SELECTSTYLE kListStyle = SELECTSTYLE(kSelectMultiple | kSelectActivate | kSelectEscapePasses);

long PositionOf(const WizardWorkspace& space, const std::string& name) {
  for (size_t i = 0; i < space.series.size(); ++i) {
    if (space.series[i] == name) return long(i);
  }
  return -1;
}

void Alert(const std::string& text) { RunMessageBox(MessageKind::kAlert, text.c_str(), 0); }

// The cast matters: isalnum is undefined for a negative char, which a letter outside ASCII can be.
// A digit may start a name here.
bool NameStart(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '%'; }
bool NamePart(char c) { return NameStart(c) || c == '_' || c == '$'; }

}  // namespace

SeriesList::SeriesList(const WizardWorkspace& space, int type) : EList(0) {
  // The extra place is for CONSTANT, which takes a line ahead of the series when asked for.
  SizeCheck(long(space.series.size()) + 1, FALSE);
  if (type != 0) AddOne(ELISTINFO(kConstantItem), TRUE);
  for (size_t i = 0; i < space.series.size(); ++i) AddOne(ELISTINFO(int64_t(i)), TRUE);
}

// The pointer is kept for deletion only when the view owns its list; otherwise it is null and the
// destructor's delete does nothing.
SeriesSelectList::SeriesSelectList(const WizardWorkspace& space, EList* list, SELECTSTYLE style, bool owns)
    : DialogSelectList(style, list), space_(space), owned_(owns ? list : nullptr) {}

SeriesSelectList::~SeriesSelectList() { delete owned_; }

LOGICAL SeriesSelectList::GetTextLine(ELISTINFO info, char* text) {
  const int64_t n = info.value;
  // A position outside the workspace gives an empty line and never reads past the series. The copy
  // is cut to the size of the caller's buffer.
  const char* name = n == kConstantItem ? "CONSTANT"
                     : n >= 0 && size_t(n) < space_.series.size() ? space_.series[size_t(n)].c_str()
                                                                   : "";
  std::snprintf(text, EScrollList::kTextSize, "%s", name);
  return TRUE;
}

long SeriesInputTextVerify(const WizardWorkspace& space, const std::string& name) {
  const SymbolSnapshotEntry* e = space.Find(name);
  // The search uses the name as the symbol entry spells it, not as typed, because PositionOf
  // compares exactly.
  const long position = e != nullptr ? PositionOf(space, e->name) : -1;
  // A real series that is known as a symbol but absent from the workspace's list is refused like
  // an unknown name, since it has no position to return. Past this test a series has a valid
  // position.
  if (e == nullptr || (e->kind == kSymbolVariable && e->type == kSeriesType && position < 0)) {
    Alert("Identifier " + name + " Isn't Recognizable");
    return -1;
  }
  if (e->kind == kSymbolVariable && e->type == kSeriesType) return position;
  const std::string what = e->kind == kSymbolProcedure     ? "PROCEDURE"
                           : e->kind == kSymbolBuiltin     ? "FUNCTION"
                           : e->kind == kSymbolUserFunction ? "User Function"
                                                            : e->typeText;
  Alert(name + " is a(n) " + what + ", not a SERIES");
  return -1;
}

// Reads names parted by blanks, line ends or semicolons, so "gdp; cpi" gives GDP and CPI. A comma
// is no separator: it yields an empty name and ends the reading with false. Empty text leaves an
// empty list and succeeds.
bool DepvarList::FillFromTextField(const WizardWorkspace& space, const std::string& text) {
  count = 0;
  selectedCount = 0;
  size_t i = 0;
  for (;;) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == ';')) {
      ++i;
    }
    if (i >= text.size()) return true;
    std::string name;
    if (NameStart(text[i])) {
      while (i < text.size() && NamePart(text[i])) {
        // A name is cut to 31 characters, but the reading still passes over the rest of it, which
        // would otherwise be taken for another name.
        if (name.size() < 31) name += char(std::toupper(static_cast<unsigned char>(text[i])));
        ++i;
      }
    }
    // Anything else is an empty name, which nothing designates.
    const long position = SeriesInputTextVerify(space, name);
    if (position < 0) return false;
    AddOne(ELISTINFO(int64_t(position)), FALSE);
  }
}

// Appends to names without clearing it, so a caller who wants only this list must empty it first,
// as Save does. Items with no series behind them are left out.
void DepvarList::GetFullList(const WizardWorkspace& space, std::vector<std::string>& names) const {
  for (long i = 0; i < count; ++i) {
    const int64_t n = items[i].info.value;
    if (n >= 0 && size_t(n) < space.series.size()) names.push_back(space.series[size_t(n)]);
  }
}

// Names are kept because a position holds only for this workspace copy.
void DepvarList::Save(const WizardWorkspace& space) const {
  std::vector<std::string>& kept = WizardMemory<SharedWizardChoices>().seriesList;
  kept.clear();
  GetFullList(space, kept);
}

DepvarDialogClass::DepvarDialogClass(const WizardWorkspace& space, DepvarList* list)
    : EDialog("DepvarDialog", it::kCount), depvarList(list), space_(space) {}

DepvarDialogClass::~DepvarDialogClass() {
  // Deleting the views is enough: the available view owns its list and deletes it, while the
  // chosen view leaves the caller's list alone.
  delete chosenView;
  delete availableView;
}

void DepvarDialogClass::Initialize() {
  // The views are made and attached once; a repeated call only initializes them again, so none is
  // leaked.
  if (chosenView == nullptr) {
    chosenView = new SeriesSelectList(space_, depvarList, kListStyle, false);
    availableList = new SeriesList(space_, 0);
    availableView = new SeriesSelectList(space_, availableList, kListStyle, true);
    ListBoxSetup(it::kChosenList, chosenView);
    ListBoxSetup(it::kAvailableList, availableView);
  }
  chosenView->Initialize();
  availableView->Initialize();
  SetFocus(it::kAvailableList);
}

void DepvarDialogClass::Add() {
  if (availableList->FindChoiceInitialize() == 0) {
    RunMessageBox(MessageKind::kAlert, "Select a series first", 0);
    SetFocus(it::kAvailableList);
    return;
  }
  for (long i = availableList->FindNextIndex(); i >= 0; i = availableList->FindNextIndex()) {
    depvarList->AddOne(availableList->items[i].info, FALSE);
  }
}

void DepvarDialogClass::Drop() {
  if (depvarList->FindChoiceInitialize() == 0) {
    RunMessageBox(MessageKind::kAlert, "Select variable to drop", 0);
    SetFocus(it::kChosenList);
    return;
  }
  // The selected items are collected before any is removed, because removing one while walking the
  // list would shift the entries the walk has still to reach.
  std::vector<ELISTINFO> dropped;
  for (long i = depvarList->FindNextIndex(); i >= 0; i = depvarList->FindNextIndex()) {
    dropped.push_back(depvarList->items[i].info);
  }
  for (const ELISTINFO& info : dropped) depvarList->RemoveOne(info);
  depvarList->selectedCount = 0;
}

// A single click in a list only selects, so it returns early; a double click falls through to the
// button beside it. The activation mark is cleared once read, or the next single click would act
// as well.
LOGICAL DepvarDialogClass::Command(short item, long, long) {
  // A double click in a list acts as its button.
  auto activated = [](SeriesSelectList* view) {
    const bool done = view != nullptr && view->activation == kActivationDone;
    if (done) view->activation = kActivationNone;
    return done;
  };
  switch (item) {
    case it::kAvailableList:
      if (!activated(availableView)) return TRUE;
      [[fallthrough]];
    case it::kAddButton: Add(); break;
    case it::kChosenList:
      if (!activated(chosenView)) return TRUE;
      [[fallthrough]];
    case it::kDropButton: Drop(); break;
    case it::kUpButton: depvarList->ShiftUp(); break;
    case it::kDownButton: depvarList->ShiftDown(); break;
    default: return TRUE;
  }
  // The buttons change the list behind the view's back, so the view is set up again to show the
  // result.
  chosenView->Reinitialize();
  return TRUE;
}

LOGICAL DepvarDialogClass::HelpIDs(long& id, const char*& topic) {
  id = 2710;
  topic = "dialogselectvariables";
  return TRUE;
}

}  // namespace zota
