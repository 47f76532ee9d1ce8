/*
 * Lets the user choose one of the workspace's user names from a list narrowed by category, and
 * pastes it into the input window. The names are sorted once, and each filter pass picks from that
 * order, which the search by typed letters depends on. List rows carry positions in the
 * workspace's userNames, so display, details and pasting all look up the same entry. The dialog
 * holds the workspace through a shared pointer while its name list keeps a plain reference to it.
 */
#include "gui/wizards/variable_picker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/wizard_insert.h"
#include "gui/views/lists/scroll_list.h"
#include "gui/wizards/function_picker.h"
#include "gui/wizards/identifier_picker.h"

namespace zota {

namespace {

namespace it = item::IdentifierPickDialog;

// Rows of the category list carry an index into this table, and Initialize adds one row for each
// entry, so a new string here also adds a row.
const char* const kCategoryNames[] = {"All", "Series[real]", "Arrays[real]", "Scalars", "Procedures/Functions",
                                      "Equations", "FRMLs", "Models", "Parmsets", "Arrays[any]", "Series[any]"};

// Returns a pointer into the text it is given, so the result lives no longer than that text. A
// name made up only of % signs gives an empty string.
const char* Bare(const char* name) {
  while (*name == '%') ++name;
  return name;
}

class CategorySelectList : public DialogSelectList {
 public:
  explicit CategorySelectList(EList* list) : DialogSelectList(kSelectEscapePasses, list) {}
  LOGICAL GetTextLine(ELISTINFO info, char* text) override {
    std::snprintf(text, EScrollList::kTextSize, "%s", kCategoryNames[info.value]);
    return TRUE;
  }
};

}  // namespace

std::vector<int> SortedUserNames(const std::vector<WizardUserName>& names) {
  std::vector<int> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  // Names that differ only in their leading % signs compare equal, and the stable sort leaves them
  // in workspace order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return std::strcmp(Bare(names[size_t(a)].name.c_str()), Bare(names[size_t(b)].name.c_str())) < 0;
  });
  return order;
}

// A row does nothing when opened, so Return goes on to the dialog's Insert button.
UserVariableNameSelectList::UserVariableNameSelectList(const WizardWorkspace& w)
    : DialogSelectList(kSelectEscapePasses, &entries), space(w) {
  sorted = SortedUserNames(space.userNames);
}

// A mask of 0 shows every name; otherwise one shared category bit is enough. Walking sorted
// instead of userNames keeps shown in name order, without which the binary search in
// NavigatorSearch would fail.
void UserVariableNameSelectList::Filter(int64_t mask) {
  shown.clear();
  for (int i : sorted) {
    if (mask == 0 || (space.userNames[size_t(i)].categories & mask) != 0) shown.push_back(i);
  }
  entries.SizeCheck(long(shown.size()), FALSE);
  entries.count = 0;
  // The row's value is the position in userNames, not the row number, so it stays meaningful
  // whatever the filter.
  for (int i : shown) entries.AddOne(ELISTINFO(int64_t(i)), TRUE);
}

LOGICAL UserVariableNameSelectList::GetTextLine(ELISTINFO info, char* text) {
  std::snprintf(text, EScrollList::kTextSize, "%s", space.userNames[size_t(info.value)].name.c_str());
  return TRUE;
}

int UserVariableNameSelectList::NavigatorKeystroke(int key, unsigned long modifiers) {
  return PickerKeystroke(typed, key, modifiers);
}

SCROLLCOORD UserVariableNameSelectList::NavigatorSearch() {
  const char* key = Bare(typed);
  if (shown.empty() || *key == '\0') return 0;
  // Comparing only the typed length turns the search into a prefix match: with alpha, %beta and
  // gamma shown, typing b stops at %beta, row 1.
  const size_t n = std::strlen(key);
  const auto at = std::partition_point(shown.begin(), shown.end(), [&](int i) {
    return std::strncmp(Bare(space.userNames[size_t(i)].name.c_str()), key, n) < 0;
  });
  // When every name sorts before the typed text the search ends one past the last row, so the
  // result is held to the last: z among three names gives row 2.
  return SCROLLCOORD(std::min<long>(long(at - shown.begin()), long(shown.size()) - 1));
}

// Gives a position in userNames, or -1 when no row is chosen, which callers must test before
// indexing.
int UserVariableNameSelectList::SelectedName() {
  if (entries.FindChoiceInitialize() == 0) return -1;
  const long i = entries.FindNextIndex();
  return i < 0 ? -1 : int(entries.items[i].info.value);
}

UserVariablePickDialogClass::UserVariablePickDialogClass(std::shared_ptr<const WizardWorkspace> w)
    : EDialog("IdentifierPickDialog", it::kCount), space(std::move(w)) {}

// The dialog owns both views. They go here, before the members they refer to, the category list
// and the workspace pointer, are destroyed.
UserVariablePickDialogClass::~UserVariablePickDialogClass() {
  delete categoryView;
  delete names;
}

void UserVariablePickDialogClass::Initialize() {
  // The views are built on the first call only; a repeated Initialize would otherwise add the
  // categories twice and lose the old views.
  if (names == nullptr) {
    for (int r = 0; r < int(std::size(kCategoryNames)); ++r) categories.AddOne(ELISTINFO(int64_t(r)), TRUE);
    categoryView = new CategorySelectList(&categories);
    names = new UserVariableNameSelectList(*space);
    names->Filter(0);
    ListBoxSetup(it::kCategoryList, categoryView);
    ListBoxSetup(it::kNameList, names);
  }
  categoryView->Initialize();
  names->Initialize();
  SetText(it::kChosenName, "");
  SetText(it::kChosenDetails, "");
}

void UserVariablePickDialogClass::OnNameChoice() {
  const int i = names->SelectedName();
  if (i < 0) return;
  const WizardUserName& u = space->userNames[size_t(i)];
  SetText(it::kChosenDetails, u.shown.c_str());
  SetText(it::kChosenName, u.name.c_str());
}

LOGICAL UserVariablePickDialogClass::Command(short item, long, long) {
  if (item == it::kCategoryList) {
    // The list is refilled first, then its view is set up again, and only then is the choice read,
    // so the details come from the new rows.
    names->Filter(CategoryMask(categories));
    names->Initialize();
    OnNameChoice();
  } else if (item == it::kNameList) {
    OnNameChoice();
  }
  return TRUE;
}

void UserVariablePickDialogClass::OnAcceptance() {
  const int i = names != nullptr ? names->SelectedName() : -1;
  // OK without a name chosen does nothing.
  if (i >= 0) PasteAtCaret(WizardInput(), space->userNames[size_t(i)].name, kVariableUndoName);
}

void PasteUserVariable(std::shared_ptr<const WizardWorkspace> space) {
  UserVariablePickDialogClass dialog(std::move(space));
  dialog.Process();
}

}  // namespace zota
