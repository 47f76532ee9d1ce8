/*
 * Lets the user look up a built-in function and pastes a call to it into the input text. The
 * picker shows the function table sorted by name, narrowed by category and searched by typing;
 * lists and helpers pass table row numbers around, not list positions. Accepting a row opens a
 * second dialog built at run time, with one edit field per argument. Accepting that one joins the
 * texts into a call and pastes it at the caret. The shared workspace is handed from one dialog to
 * the next and supplies the optional argument check.
 */
#include "gui/wizards/function_picker.h"

#include <QDialog>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "gui/dialogs/dialog_items.h"
#include "gui/dialogs/dialog_template.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/key_codes.h"
#include "gui/wizards/wizard_insert.h"
#include "gui/wizards/wizard_workspace.h"
#include "language/tables/function_table.h"

namespace zota {

namespace {

namespace it = item::FunctionPickDialog;

// Sorting, searching and help topics ignore the leading percent sign, so %ABC is found under A.
const char* Bare(const char* name) { return name[0] == '%' ? name + 1 : name; }

// Returns a negative, zero or positive number like strcmp. When one name is a prefix of the other,
// its terminating null makes the shorter one sort first.
int CompareNames(const char* a, const char* b) {
  a = Bare(a);
  b = Bare(b);
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return int(static_cast<signed char>(*a)) - int(static_cast<signed char>(*b));
}

constexpr SELECTSTYLE kCategoryStyle = kSelectEscapePasses;
constexpr SELECTSTYLE kNameStyle = SELECTSTYLE(kSelectActivate | kSelectEscapePasses);
constexpr int kTypedMax = 30;

}  // namespace

// Sorts row numbers and leaves the table untouched. The sort is stable, so names that differ only
// by a percent sign keep their table order.
std::vector<int> SortedFunctionRows() {
  std::vector<int> rows(kFunctionCount);
  for (int r = 0; r < kFunctionCount; ++r) rows[size_t(r)] = r;
  std::stable_sort(rows.begin(), rows.end(),
                   [](int a, int b) { return CompareNames(FuncInfo[a].name, FuncInfo[b].name) < 0; });
  return rows;
}

// Keeps the order of the input, which FunctionSearch needs for its binary search. A mask of 0
// shows everything; otherwise one shared category bit is enough.
std::vector<int> FilterFunctionRows(const std::vector<int>& sorted, int64_t mask) {
  std::vector<int> shown;
  for (int r : sorted) {
    if (mask == 0 || (FunctionDetails[r].categories & mask) != 0) shown.push_back(r);
  }
  return shown;
}

// Returns a position in shown, not a table row. An empty list or key gives 0, so a caller must not
// take 0 as proof of a match.
long FunctionSearch(const std::vector<int>& shown, const char* typed) {
  const char* key = Bare(typed);
  if (shown.empty() || *key == '\0') return 0;
  const size_t n = std::strlen(key);
  // Compares only as many characters as were typed, so names starting with the key are not below
  // it and the search lands on the first of them.
  auto below = [&](int row) { return std::strncmp(Bare(FuncInfo[row].name), key, n) < 0; };
  // The rows are sorted: the first one not below the key.
  size_t low = 0, high = shown.size();
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (below(shown[mid])) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  // When the key sorts after the last name, low equals the size and is pulled back to the last
  // row.
  return long(std::min(low, shown.size() - 1));
}

std::string FunctionSyntax(int row) {
  return std::string(FuncInfo[row].name) + "(" + FunctionDetails[row].arguments + ")";
}

// The percent sign is dropped and the whole topic lowered: a name %ABC gives functionlist#abc.
std::string FunctionHelpTopic(int row) {
  std::string topic = std::string("functionlist#") + Bare(FuncInfo[row].name);
  for (char& c : topic) c = char(std::tolower(static_cast<unsigned char>(c)));
  return topic;
}

// Splits the table's argument text at commas: "x,y" gives two names and an empty text none.
// Splitting stops at the first empty piece. The number of names decides how many fields
// RunFunctionDialog lays out.
std::vector<std::string> FunctionArguments(int row) {
  std::vector<std::string> names;
  const std::string all = FunctionDetails[row].arguments;
  size_t start = 0;
  while (start < all.size()) {
    const size_t comma = all.find(',', start);
    const std::string piece = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (piece.empty()) break;
    names.push_back(piece);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

std::string FunctionCall(int row, const std::vector<std::string>& arguments) {
  std::string call = std::string(FuncInfo[row].name) + "(";
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) call += ',';
    call += arguments[i];
  }
  return call + ")";
}

FunctionNameSelectList::FunctionNameSelectList() : DialogSelectList(kNameStyle, &entries) {
  sorted = SortedFunctionRows();
}

// Rebuilds the entries from the sorted rows. Each entry carries its table row as its value, which
// SelectedRow later hands back; shown keeps the same order, so search positions match list
// positions.
void FunctionNameSelectList::Filter(int64_t mask) {
  shown = FilterFunctionRows(sorted, mask);
  entries.SizeCheck(long(shown.size()), FALSE);
  entries.count = 0;
  entries.selectedCount = 0;
  for (size_t j = 0; j < shown.size(); ++j) entries.AddOne(ELISTINFO(int64_t(shown[j])), TRUE);
}

LOGICAL FunctionNameSelectList::GetTextLine(ELISTINFO info, char* text) {
  std::snprintf(text, EScrollList::kTextSize, "%s", FuncInfo[info.value].name);
  return TRUE;
}

// Edits the typed key in place and tells the list what to do next. The buffer must hold kTypedMax
// + 1 characters, that is 31.
int PickerKeystroke(char* typed, int key, unsigned long modifiers) {
  const size_t length = std::strlen(typed);
  if ((modifiers & (kModOption | kModCommand)) != 0) {
    // Backspace works even with a modifier held; other modified keys are left to the list.
    if (key != 8) return kNavigatorIgnored;
  } else if (key != 8 && (key < 32 || key > 126)) {
    return kNavigatorIgnored;
  }
  if (key == 8) {
    if (length > 0) typed[length - 1] = '\0';
    return kNavigatorTyped;
  }
  const char c = char(std::toupper(key));
  // A space as the first character gives up the search, while later ones are added to the key.
  if (c == ' ' && length == 0) return kNavigatorAbandon;
  // Past 30 characters the key is dropped but still reported as typed, so it is not passed on as
  // an ignored one.
  if (length < kTypedMax) {
    typed[length] = c;
    typed[length + 1] = '\0';
  }
  return kNavigatorTyped;
}

int FunctionNameSelectList::NavigatorKeystroke(int key, unsigned long modifiers) {
  return PickerKeystroke(typed, key, modifiers);
}

SCROLLCOORD FunctionNameSelectList::NavigatorSearch() { return SCROLLCOORD(FunctionSearch(shown, typed)); }

// Gives the table row of the selected entry, or -1 when nothing is selected; callers must test for
// that before indexing the table.
int FunctionNameSelectList::SelectedRow() {
  if (entries.FindChoiceInitialize() == 0) return -1;
  const long i = entries.FindNextIndex();
  return i < 0 ? -1 : int(entries.items[i].info.value);
}

FunctionPickDialogClass::FunctionPickDialogClass(std::shared_ptr<const WizardWorkspace> w)
    : EDialog("FunctionPickDialog", it::kCount), space(std::move(w)) {}

FunctionPickDialogClass::~FunctionPickDialogClass() {
  delete categoryView;
  delete names;
}

namespace {

// The category list: "All", then the table's categories in bit order.
class CategorySelectList : public DialogSelectList {
 public:
  explicit CategorySelectList(EList* list) : DialogSelectList(kCategoryStyle, list) {}
  LOGICAL GetTextLine(ELISTINFO info, char* text) override {
    const int64_t r = info.value;
    std::snprintf(text, EScrollList::kTextSize, "%s", r == 0 ? "All" : functionCategories[r - 1].name);
    return TRUE;
  }
};

}  // namespace

void FunctionPickDialogClass::Initialize() {
  // The lists are built once and reused if the dialog is initialized again, so the category
  // entries are not added twice. The destructor deletes both views.
  if (names == nullptr) {
    for (int r = 0; r <= kFunctionCategoryCount; ++r) categories.AddOne(ELISTINFO(int64_t(r)), TRUE);
    categoryView = new CategorySelectList(&categories);
    names = new FunctionNameSelectList();
    names->Filter(0);
    ListBoxSetup(it::kCategoryList, categoryView);
    ListBoxSetup(it::kFunctionList, names);
  }
  categoryView->Initialize();
  names->Initialize();
  SetText(it::kSyntaxText, "");
  SetText(it::kDescriptionText, "");
  MakeEnabled(it::kFunctionHelp, FALSE);
}

LOGICAL FunctionPickDialogClass::Command(short item, long, long) {
  if (item == it::kCategoryList) {
    long r = 0;
    if (categories.FindChoiceInitialize() > 0) r = categories.FindNextIndex();
    // Row 0 is "All" and gives mask 0; row r stands for bit r - 1, so row 3 gives mask 4.
    names->Filter(r <= 0 ? 0 : int64_t(1) << (r - 1));
    names->Initialize();
    // Help is switched off until a function is selected in the refilled list.
    MakeEnabled(it::kFunctionHelp, FALSE);
  } else if (item == it::kFunctionList) {
    const int row = names->SelectedRow();
    if (row < 0) return TRUE;
    SetText(it::kSyntaxText, FunctionSyntax(row).c_str());
    SetText(it::kDescriptionText, FunctionDetails[row].description);
    MakeEnabled(it::kFunctionHelp, TRUE);
    // A double click (or Return) on a row is OK, once the list's own event is over: the
    // run ends with the paste, not under the list.
    if (names->activation == kActivationDone) {
      // Reset before the deferred acceptance, so a later selection event is not taken for another
      // double click.
      names->activation = kActivationNone;
      // Window() is the timer's context object: if it is destroyed first, Qt drops the call and
      // the captured pointer is not used.
      QTimer::singleShot(0, Window(), [this] { ItemAction(OKID()); });
    }
  } else if (item == it::kFunctionHelp) {
    const int row = names->SelectedRow();
    if (row >= 0 && theGui != nullptr) theGui->GetContextualHelp(0, FunctionHelpTopic(row).c_str());
  }
  return TRUE;
}

void FunctionPickDialogClass::OnAcceptance() {
  // OK without a function chosen does nothing.
  const int row = names != nullptr ? names->SelectedRow() : -1;
  if (row >= 0) RunFunctionDialog(row, space);
}

LOGICAL FunctionPickDialogClass::HelpIDs(long& id, const char*& topic) {
  id = 1240;
  topic = "dialogfunctionlookupwizard";
  return TRUE;
}

// The argument count is recovered from the item count: four fixed items, then a label and an edit
// field per argument, so 8 items mean 2 arguments.
FunctionDialogClass::FunctionDialogClass(const DIALOGTEMPLATEDATA& data, QRectF frame, short count, int r,
                                         std::shared_ptr<const WizardWorkspace> w)
    : EDialog(data, frame, count), row(r), arguments((count - 4) / 2), space(std::move(w)) {}

// Item 3 is the Syntax Check button. It does nothing for a function without arguments or a
// workspace that provides no check.
LOGICAL FunctionDialogClass::Command(short item, long, long) {
  if (item != 3 || arguments == 0 || space == nullptr || !space->checkArguments) return TRUE;
  std::vector<std::string> texts;
  // Argument k, counted from 1, has its edit field at item 4 + 2k: 6, 8, 10 and so on.
  for (int k = 1; k <= arguments; ++k) texts.push_back(GetText(short(4 + 2 * k)));
  // The answer may arrive after the dialog is gone, so the callback holds a weak reference and
  // touches the dialog only while that has not expired.
  const std::weak_ptr<bool> alive = alive_;
  space->checkArguments(row, std::move(texts), [this, alive](int failed) {
    // The failed index counts from 0, so index 1 puts the focus on item 8, the second argument. A
    // negative index leaves the focus alone.
    if (!alive.expired() && failed >= 0) SetFocus(short(6 + 2 * failed));
  });
  return TRUE;
}

void FunctionDialogClass::Initialize() {
  SetText(4, FuncInfo[row].name);
  if (arguments > 0) SetFocus(6);
}

void FunctionDialogClass::OnAcceptance() {
  std::vector<std::string> values;
  for (int k = 1; k <= arguments; ++k) values.push_back(GetText(short(4 + 2 * k)));
  PasteAtCaret(WizardInput(), FunctionCall(row, values), kFunctionUndoName);
}

LOGICAL FunctionDialogClass::HelpIDs(long&, const char*& topic) {
  // Kept in a member because the caller receives a bare pointer, which would dangle if the string
  // were local.
  topic_ = FunctionHelpTopic(row);
  topic = topic_.c_str();
  return TRUE;
}

// The order of AddItem calls fixes the item numbers: three buttons, the function name as item 4,
// then label and field pairs. FunctionDialogClass computes its fields from this layout, so an
// added fixed item would shift them.
bool RunFunctionDialog(int row, std::shared_ptr<const WizardWorkspace> space) {
  EDialogTemplate layout;
  layout.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "Paste");
  layout.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "Cancel");
  layout.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "Syntax Check");
  layout.AddItem(kItemStatic, 0, 0, FuncInfo[row].name);
  const std::vector<std::string> names = FunctionArguments(row);
  for (const std::string& name : names) {
    layout.AddItem(kItemStatic, EDLGTEMPITEM::kWideGap, 0, name.c_str());
    layout.AddItem(kItemEdit, EDLGTEMPITEM::kBeside, 30, "");
  }
  layout.FinishPlacement();
  const DIALOGTEMPLATEDATA data{&layout.items, "Function Wizard"};
  FunctionDialogClass dialog(data, layout.Frame(), short(4 + 2 * names.size()), row, std::move(space));
  return dialog.Process() != FALSE;
}

void PasteFunction(std::shared_ptr<const WizardWorkspace> space) {
  FunctionPickDialogClass dialog(std::move(space));
  dialog.Process();
}

}  // namespace zota
