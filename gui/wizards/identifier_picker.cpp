/*
 * Lets the user choose a reserved variable from a list narrowed by category and pastes its name at
 * the caret of the input window. Throughout, a variable is known by its row in the language's
 * tables, and the lists hold row numbers rather than names. The rows are sorted once; a category
 * choice turns into a bit mask that filters them without changing their order, which the
 * type-ahead search depends on. Selecting a name shows its description, and accepting the dialog
 * pastes it.
 */
#include "gui/wizards/identifier_picker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/dialogs/dialog_items.h"
#include "gui/views/lists/scroll_list.h"
#include "gui/wizards/function_picker.h"
#include "gui/wizards/wizard_insert.h"
#include "language/tables/ident_table.h"

namespace zota {

namespace {

namespace it = item::IdentifierPickDialog;

// Sorting and searching must both go through this, or the binary search would meet names out of
// order. One sign is dropped: "%%A" becomes "%A".
const char* Bare(const char* name) { return name[0] == '%' ? name + 1 : name; }

// "All", then the table's categories in bit order.
class IdentifierCategorySelectList : public DialogSelectList {
 public:
  explicit IdentifierCategorySelectList(EList* list) : DialogSelectList(kSelectEscapePasses, list) {}
  // Row 0 has no category, so row r reads category r-1, the same shift CategoryMask uses.
  LOGICAL GetTextLine(ELISTINFO info, char* text) override {
    const int64_t r = info.value;
    std::snprintf(text, EScrollList::kTextSize, "%s", r == 0 ? "All" : identCategories[r - 1].name);
    return TRUE;
  }
};

}  // namespace

// Row numbers are sorted instead of the table, because they also index IdentifierDetails. Names
// that are equal without their "%" keep the table's order.
std::vector<int> SortedIdentRows() {
  std::vector<int> rows(kIdentCount);
  for (int r = 0; r < kIdentCount; ++r) rows[size_t(r)] = r;
  std::stable_sort(rows.begin(), rows.end(), [](int a, int b) {
    return std::strcmp(Bare(IdentInfo[a].name), Bare(IdentInfo[b].name)) < 0;
  });
  return rows;
}

// A binary search, valid because Filter keeps the sorted order. When all of five names lie below
// the typed text, the partition point is 5 and the result is cut to 4; the test for an empty list
// comes first so that this cut cannot give -1.
long IdentSearch(const std::vector<int>& shown, const char* typed) {
  const char* key = Bare(typed);
  if (shown.empty() || *key == '\0') return 0;
  const size_t n = std::strlen(key);
  const auto at = std::partition_point(shown.begin(), shown.end(), [&](int row) {
    return std::strncmp(Bare(IdentInfo[row].name), key, n) < 0;
  });
  return std::min<long>(long(at - shown.begin()), long(shown.size()) - 1);
}

// A row does nothing when opened, so Return goes on to the dialog's Insert button.
IdentifierNameSelectList::IdentifierNameSelectList()
    : DialogSelectList(kSelectEscapePasses, &entries) {
  sorted = SortedIdentRows();
}

// Fills shown and entries in step, so a position found in shown by IdentSearch is also the
// position in the list.
void IdentifierNameSelectList::Filter(int64_t mask) {
  shown.clear();
  for (int r : sorted) {
    if (mask == 0 || (IdentifierDetails[r].categories & mask) != 0) shown.push_back(r);
  }
  entries.SizeCheck(long(shown.size()), FALSE);
  // The entries are written anew from position 0, and the old selection goes with them.
  entries.count = 0;
  entries.selectedCount = 0;
  for (int r : shown) entries.AddOne(ELISTINFO(int64_t(r)), TRUE);
}

LOGICAL IdentifierNameSelectList::GetTextLine(ELISTINFO info, char* text) {
  std::snprintf(text, EScrollList::kTextSize, "%s", IdentInfo[info.value].name);
  return TRUE;
}

int IdentifierNameSelectList::NavigatorKeystroke(int key, unsigned long modifiers) {
  return PickerKeystroke(typed, key, modifiers);
}

// Gives the table row, not the position in the filtered list.
int IdentifierNameSelectList::SelectedRow() {
  if (entries.FindChoiceInitialize() == 0) return -1;
  const long i = entries.FindNextIndex();
  return i < 0 ? -1 : int(entries.items[i].info.value);
}

IdentifierPickDialogClass::IdentifierPickDialogClass() : EDialog("IdentifierPickDialog", it::kCount) {}

IdentifierPickDialogClass::~IdentifierPickDialogClass() {
  delete categoryView;
  delete names;
}

// Lists and views are made at the first call; later calls just start the views again and empty the
// two texts.
void IdentifierPickDialogClass::Initialize() {
  if (names == nullptr) {
    for (int r = 0; r <= kIdentCategoryCount; ++r) categories.AddOne(ELISTINFO(int64_t(r)), TRUE);
    categoryView = new IdentifierCategorySelectList(&categories);
    names = new IdentifierNameSelectList();
    names->Filter(0);
    ListBoxSetup(it::kCategoryList, categoryView);
    ListBoxSetup(it::kNameList, names);
  }
  categoryView->Initialize();
  names->Initialize();
  SetText(it::kChosenName, "");
  SetText(it::kChosenDetails, "");
}

// Row 3 gives 1 << 2 = 4, the third category's bit. "All" and no choice both give 0, which Filter
// takes as no restriction.
int64_t CategoryMask(EList& categories) {
  long r = 0;
  if (categories.FindChoiceInitialize() > 0) r = categories.FindNextIndex();
  return r <= 0 ? 0 : int64_t(1) << (r - 1);
}

// With no name selected, the two texts stay as they are.
void IdentifierPickDialogClass::ShowChosen() {
  const int row = names->SelectedRow();
  if (row < 0) return;
  SetText(it::kChosenDetails, IdentifierDetails[row].description);
  SetText(it::kChosenName, IdentInfo[row].name);
}

// The filter has to run before the view starts again, so that the view shows the new entries.
LOGICAL IdentifierPickDialogClass::Command(short item, long, long) {
  if (item == it::kCategoryList) {
    names->Filter(CategoryMask(categories));
    names->Initialize();
    ShowChosen();
  } else if (item == it::kNameList) {
    ShowChosen();
  }
  return TRUE;
}

void IdentifierPickDialogClass::OnAcceptance() {
  // OK without a name chosen does nothing.
  const int row = names != nullptr ? names->SelectedRow() : -1;
  if (row >= 0) PasteAtCaret(WizardInput(), IdentInfo[row].name, kIdentifierUndoName);
}

LOGICAL IdentifierPickDialogClass::HelpIDs(long& id, const char*& topic) {
  id = 2390;
  topic = "dialogstandardvariableswizard";
  return TRUE;
}

void PasteIdentifier(std::shared_ptr<const WizardWorkspace>) {
  IdentifierPickDialogClass dialog;
  dialog.Process();
}

}  // namespace zota
