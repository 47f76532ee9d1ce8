/*
 * Turns regressor text into (series, lag) pairs, keeps the pairs grouped by series, and writes
 * each group back as one piece of text. The pairs live in itemTable and the inherited list items
 * mirror its groups, so a change to the table here ends in CloseGroups, which rebuilds those
 * items. The regressors dialog edits a caller's list in place and asks the lag picker for lags,
 * while the wizard base moves a list between a text item and that dialog. Parsing raises its own
 * alert and reports an offset, which the callers use to place the caret.
 */
#include "gui/wizards/regress_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "base/messages.h"
#include "gui/dialogs/alerts.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/views/lists/scroll_list.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace rd = item::RegressorsDialog;
namespace pl = item::PickLagsDialog;

constexpr SELECTSTYLE kListStyle = SELECTSTYLE(kSelectMultiple | kSelectActivate | kSelectEscapePasses);
constexpr size_t kRegressorTextLimit = kListTextLimit;
constexpr size_t kLagTextLimit = 255;

void Alert(const char* text) { RunMessageBox(MessageKind::kAlert, text, 0); }

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool NameStart(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '%'; }
bool NamePart(char c) { return NameStart(c) || c == '_' || c == '$'; }

bool IsTo(const std::string& token) {
  return token.size() == 2 && std::toupper(static_cast<unsigned char>(token[0])) == 'T' &&
         std::toupper(static_cast<unsigned char>(token[1])) == 'O';
}

// The run a to b as the combined text writes it, closing the brace after the last one.
void WriteRun(std::string& out, int a, int b, bool last) {
  char text[48];
  const char* close = last ? "}" : " ";
  // Three or more consecutive lags become a range: 1 and 4 give "1 to 4". Two neighbours are
  // listed as "1 2" and a single lag as "1", since a range would be no shorter in meaning.
  if (b - 1 > a) {
    std::snprintf(text, sizeof text, "%d to %d%s", a, b, close);
  } else if (a == b) {
    std::snprintf(text, sizeof text, "%d%s", a, close);
  } else {
    std::snprintf(text, sizeof text, "%d %d%s", a, b, close);
  }
  out += text;
}

}  // namespace

bool TextLagList(const std::string& text, std::vector<int64_t>& lags, int& errorPosition) {
  lags.clear();
  errorPosition = 0;
  // Starting at -2 makes the spacing test below reduce to n >= 1 for the first TO, so it only
  // needs one number before it.
  int64_t lastTo = -2;
  size_t rangeStart = 0;  // offset of the number before the last TO
  size_t previous = 0;
  for (size_t i = 0; i < text.size();) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    const std::string token = text.substr(start, i - start);
    if (IsTo(token)) {
      const int64_t n = int64_t(lags.size());
      // A TO needs its own start number, apart from the end of the previous range. In "1 to 4 6 to
      // 8" the second TO comes at n = 4 with lastTo = 1, and 4 < 4 lets it pass; in "1 to 4 to 6"
      // it comes at n = 3 and is refused.
      if (n == 0 || n < lastTo + 3) {
        Alert("Improperly positioned TO");
        errorPosition = int(start);
        return false;
      }
      lastTo = n;
      // previous is still the offset of the token before TO, so a descending range can be reported
      // at its first number: "1 7 to 3" gives offset 2.
      rangeStart = previous;
      lags.push_back(kLagTo);
    } else if (std::isdigit(static_cast<unsigned char>(token[0])) != 0 || token[0] == '+' || token[0] == '-') {
      const int64_t value = std::strtoll(token.c_str(), nullptr, 10);
      // A range running down expands to nothing the instructions accept.
      if (!lags.empty() && lags.back() == kLagTo && lags.size() >= 2 && value < lags[lags.size() - 2]) {
        const MsgArg args[] = {MsgArg(lags[lags.size() - 2]), MsgArg(value), MsgArg(nullptr)};
        char message[kMessageSize];
        errorFormatMessage(msg::kRangeEndBeforeStart, args, 2, message, sizeof message);
        Alert(message);
        errorPosition = int(rangeStart);
        return false;
      }
      // A range longer than a field can list would be expanded entry by entry: refused.
      if (!lags.empty() && lags.back() == kLagTo && lags.size() >= 2 &&
          value - lags[lags.size() - 2] >= int64_t(kListTextLimit)) {
        Alert("Value is too Large");
        errorPosition = int(start);
        return false;
      }
      lags.push_back(value);
    } else {
      Alert("Need numbers or 'TO' separated by spaces\nThis wizard will not accept variables or expressions");
      errorPosition = int(start);
      return false;
    }
    previous = start;
  }
  // A trailing TO has no following number to trigger the range checks, so it is caught only after
  // the loop.
  if (!lags.empty() && lags.back() == kLagTo) {
    Alert("TO triple not finished");
    errorPosition = 0;
    return false;
  }
  return true;
}

// The start of a range is already in out when its TO is met, so the loop adds from the next lag up
// to the end number and then skips that number. "1 TO 4 6" gives 1, then 2 3 4, then 6. A range
// such as 3 TO 3 adds nothing beyond the 3.
std::vector<int64_t> ExpandLags(const std::vector<int64_t>& lags) {
  std::vector<int64_t> out;
  for (size_t i = 0; i < lags.size(); ++i) {
    if (lags[i] == kLagTo && i + 1 < lags.size() && !out.empty()) {
      for (int64_t lag = out.back() + 1; lag <= lags[i + 1]; ++lag) out.push_back(lag);
      ++i;
    } else if (lags[i] != kLagTo) {
      out.push_back(lags[i]);
    }
  }
  return out;
}

bool FieldLagList(EDialog& dialog, short item, std::vector<int64_t>& lags) {
  std::string text = dialog.GetText(item);
  if (text.size() > kLagTextLimit) text.resize(kLagTextLimit);
  int at = 0;
  if (TextLagList(text, lags, at)) return true;
  // The offset refers to the text as read from the field, so it can serve directly as an empty
  // selection, that is, a caret position.
  dialog.SelectItemText(item, at, at);
  dialog.SetFocus(item);
  return false;
}

// Renumbers the live groups to 0, 1, 2... in their existing order and rebuilds the list items to
// match: groups 0, 2 and 5 become 0, 1 and 2. Dropped pairs keep -1. The items are made afresh, so
// the selection is lost, and item k again holds group k, which DropSelections relies on when it
// indexes items by group.
void RegressItemList::CloseGroups() {
  std::vector<int64_t> used;
  for (const RegressItem& r : itemTable) {
    if (r.group >= 0) used.push_back(r.group);
  }
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  for (RegressItem& r : itemTable) {
    if (r.group >= 0) r.group = std::lower_bound(used.begin(), used.end(), r.group) - used.begin();
  }
  count = 0;
  selectedCount = 0;
  SizeCheck(long(used.size()) + 1, FALSE);
  for (size_t j = 0; j < used.size(); ++j) AddOne(ELISTINFO(int64_t(j)), TRUE);
}

void RegressItemList::FillTable(const std::vector<RegressItem>& pairs) {
  int64_t group = -1;
  for (size_t i = 0; i < pairs.size(); ++i) {
    // Only neighbouring pairs share a group: X, X, Y, X yields three groups, the last one a second
    // X. The group field of the incoming pairs is ignored.
    if (i == 0 || pairs[i].series != pairs[i - 1].series) ++group;
    // The large offset keeps the new groups behind those already in the table when CloseGroups
    // sorts them; the closing call then brings the numbers down to consecutive ones.
    itemTable.push_back({pairs[i].series, pairs[i].lag, group + 1000000});
  }
  CloseGroups();
}

// A pair already present is left alone. A new lag joins the first live group of its series, and a
// new series opens a group after the last one; in an empty list, last is -1 and the group becomes
// 0. The pair goes to the end of the table, so lags appear in the order they were added, not
// sorted.
void RegressItemList::AddSeries(int64_t series, int64_t lag) {
  int64_t group = -1, last = -1;
  for (const RegressItem& r : itemTable) {
    if (r.group < 0) continue;
    if (r.series == series && r.lag == lag) return;
    if (r.series == series && group < 0) group = r.group;
    last = std::max(last, r.group);
  }
  itemTable.push_back({series, lag, group >= 0 ? group : last + 1});
  CloseGroups();
}

bool RegressItemList::FillFromTextField(const std::string& whole, int& errorPosition) {
  // The old list is emptied before anything is parsed, so after a failure the list holds just the
  // entries read ahead of the fault.
  itemTable.clear();
  CloseGroups();
  errorPosition = 0;
  const std::string text = whole.substr(0, kRegressorTextLimit);
  size_t i = 0;
  for (;;) {
    while (i < text.size() && Blank(text[i])) ++i;
    if (i >= text.size()) return true;
    std::string name;
    if (NameStart(text[i])) {
      while (i < text.size() && NamePart(text[i])) {
        // Characters past the 31st are dropped from the name but still consumed, otherwise the
        // remainder would be read as another variable.
        if (name.size() < 31) name += char(std::toupper(static_cast<unsigned char>(text[i])));
        ++i;
      }
    }
    int64_t series = kConstantItem;
    if (name != "CONSTANT") {
      series = SeriesInputTextVerify(space_, name);
      if (series < 0) return false;
    }
    if (i < text.size() && text[i] == '{') {
      const size_t close = text.find('}', i);
      if (close == std::string::npos) {
        Alert("{ is Never Closed");
        errorPosition = int(i);
        return false;
      }
      std::vector<int64_t> lags;
      int at = 0;
      if (!TextLagList(text.substr(i + 1, close - i - 1), lags, at)) {
        // The lag parser counts from just behind the brace, so its offset is shifted to the whole
        // text: in "X{1 z}" the brace is at 1 and the fault at 2, giving 4.
        errorPosition = int(i + 1) + at;
        return false;
      }
      // Going through AddSeries merges repeated names: "X{1} Y X{3}" ends up as X{1 3} followed by
      // Y. Empty braces add no pair at all.
      for (int64_t lag : ExpandLags(lags)) AddSeries(series, lag);
      i = close + 1;
    } else {
      AddSeries(series, 0);
    }
  }
}

// Walks the group's pairs in table order and collects consecutive lags in a run from a to b. Lags
// 1 2 3 4 6 extend the run to 4, write "1 to 4 " when 6 breaks it, and end with "6}", giving "X{1
// to 4 6}". A group with lag 0 alone stays a bare name, while 0 1 2 gives "X{0 to 2}".
std::string RegressItemList::GetCombinedText(int64_t group) const {
  std::string out;
  bool open = false;
  int a = 0, b = 0;
  bool first = true;
  for (const RegressItem& r : itemTable) {
    if (r.group != group) continue;
    const int m = int(int16_t(r.lag));
    if (first) {
      const int64_t s = r.series;
      out = s == kConstantItem                             ? "Constant"
            : s >= 0 && size_t(s) < space_.series.size() ? space_.series[size_t(s)]
                                                         : "";
      a = b = m;
      first = false;
      if (m != 0) {
        out += '{';
        open = true;
      }
      continue;
    }
    // The brace left out for a leading lag 0 is opened here, before any run has been written, so
    // that 0 is still included in the first run.
    if (m != 0 && !open) {
      out += '{';
      open = true;
    }
    // AddSeries refuses a repeated pair but FillTable does not, so an equal lag can follow and
    // must not break the run.
    if (m == b) continue;
    if (m == b + 1) {
      b = m;
      continue;
    }
    WriteRun(out, a, b, false);
    a = b = m;
  }
  if (open) WriteRun(out, a, b, true);
  return out;
}

void RegressItemList::DropSelections(bool all) {
  for (RegressItem& r : itemTable) {
    if (r.group < 0) continue;
    // Indexing items by group number holds only because CloseGroups left them in step; the pairs
    // are marked first and the groups renumbered once the loop has finished with the old numbers.
    if (all || (r.group < count && (items[r.group].mark.flags & ELISTMARK::kSelected) != 0)) r.group = -1;
  }
  CloseGroups();
}

void RegressItemList::GetFullList(std::vector<std::string>& texts) const {
  for (long k = 0; k < count; ++k) texts.push_back(GetCombinedText(items[k].info.value));
}

LOGICAL RegressItemSelect::GetTextLine(ELISTINFO group, char* text) {
  std::snprintf(text, EScrollList::kTextSize, "%s", list_->GetCombinedText(group.value).c_str());
  return TRUE;
}

PickLagsDialogClass::PickLagsDialogClass(std::string title, std::vector<int64_t>& lags)
    : EDialog("PickLagsDialog", pl::kCount), title_(std::move(title)), lags_(lags) {}

void PickLagsDialogClass::Initialize() {
  SetText(pl::kTitle, title_.c_str());
  SetFocus(pl::kLagsField);
}

// The lags go straight into the caller's vector, which must outlive the picker and is also
// overwritten when the text is refused.
LOGICAL PickLagsDialogClass::Verify() { return FieldLagList(*this, pl::kLagsField, lags_) ? TRUE : FALSE; }

RegressorsDialogClass::RegressorsDialogClass(std::shared_ptr<const WizardWorkspace> space, RegressItemList* list)
    : WizardDialogClass("RegressorsDialog", rd::kCount, std::move(space), 2710, "dialogselectvariables"),
      regressorList(list) {}

RegressorsDialogClass::~RegressorsDialogClass() {
  delete chosenView;
  delete availableView;
}

void RegressorsDialogClass::Initialize() {
  // The views are created once; a later call keeps them and only initializes them again.
  if (chosenView == nullptr) {
    availableList = new SeriesList(Workspace(), 1);
    availableView = new SeriesSelectList(Workspace(), availableList, kListStyle, true);
    chosenView = new RegressItemSelect(regressorList, kListStyle);
    ListBoxSetup(rd::kChosenList, chosenView);
    ListBoxSetup(rd::kAvailableList, availableView);
  }
  chosenView->Initialize();
  availableView->Initialize();
  SetFocus(rd::kAvailableList);
}

void RegressorsDialogClass::AddVariables(short item) {
  // Starts the walk over the selected rows that FindNextIndex continues below. The series are
  // collected before the picker opens, so the walk is finished by then.
  const long chosen = availableList->FindChoiceInitialize();
  if (chosen == 0) {
    Alert("Select a series first");
    SetFocus(rd::kAvailableList);
    return;
  }
  std::vector<int64_t> series;
  for (long i = availableList->FindNextIndex(); i >= 0; i = availableList->FindNextIndex()) {
    series.push_back(availableList->items[i].info.value);
  }
  // A plain add means the current value, lag 0. With the picker, cancelling adds nothing, and an
  // accepted empty lag field gives an empty vector and so adds nothing either.
  std::vector<int64_t> lags{0};
  if (item == rd::kAddLagsButton) {
    std::string title = "Selected Series";
    if (series.size() == 1) {
      // The constant is tested first because its code is not an index into the workspace's series.
      title = series[0] == kConstantItem ? "Constant" : Workspace().series[size_t(series[0])];
    }
    PickLagsDialogClass picker(title, lagBuffer);
    if (!picker.Process()) return;
    lags = ExpandLags(lagBuffer);
  }
  for (int64_t s : series) {
    for (int64_t lag : lags) regressorList->AddSeries(s, lag);
  }
  chosenView->Reinitialize();
}

LOGICAL RegressorsDialogClass::Command(short item, long, long) {
  auto activated = [](DialogSelectList* view) {
    const bool done = view != nullptr && view->activation == kActivationDone;
    // Clearing the mark makes each completed activation count once; otherwise the list's next
    // command would add or drop again.
    if (done) view->activation = kActivationNone;
    return done;
  };
  switch (item) {
    case rd::kAvailableList:
      if (!activated(availableView)) return TRUE;
      [[fallthrough]];
    case rd::kAddButton:
    // Activating a row of the available list acts as the plain Add button, without asking for
    // lags.
    case rd::kAddLagsButton: AddVariables(item == rd::kAddLagsButton ? item : rd::kAddButton); break;
    case rd::kChosenList:
      if (!activated(chosenView)) return TRUE;
      [[fallthrough]];
    case rd::kDropButton:
      if (regressorList->FindChoiceInitialize() == 0) {
        Alert("Select variable to drop");
        SetFocus(rd::kChosenList);
        return TRUE;
      }
      regressorList->DropSelections(false);
      chosenView->Reinitialize();
      break;
    default: break;
  }
  return TRUE;
}

bool RegressionWizardDialogClass::TextToRegList(short item, RegressItemList& list) {
  int at = 0;
  if (list.FillFromTextField(GetText(item), at)) return true;
  SelectItemText(item, at, at);
  SetFocus(item);
  return false;
}

void RegressionWizardDialogClass::RegListToText(short item, const RegressItemList& list) {
  std::vector<std::string> texts;
  list.GetFullList(texts);
  std::string all;
  for (const std::string& t : texts) all += t + " ";
  if (all.size() > kRegressorTextLimit) all.resize(kRegressorTextLimit);
  SetText(item, all.c_str());
}

// False can mean that an answer is still awaited, not just that a formula is bad. Blank fields are
// skipped, and the first text not yet known to compile is sent off, ending this pass.
bool RegressionWizardDialogClass::FormulasVerify(std::initializer_list<short> items) {
  for (short item : items) {
    const std::string text = GetText(item);
    if (text.find_first_not_of(" \t") == std::string::npos) continue;
    if (!Workspace().checkExpression || std::find(compiled_.begin(), compiled_.end(), text) != compiled_.end()) {
      continue;
    }
    // The callback may run after the dialog is gone. alive_ dies with the dialog, so the weak
    // pointer has to be tested before any member is touched.
    const std::weak_ptr<bool> alive = alive_;
    Workspace().checkExpression(kTypeRealFormula, text, [this, alive, item, text](bool compiled) {
      if (alive.expired()) return;
      if (!compiled) {
        SetFocus(item);
        return;
      }
      // The text must be recorded before OK is pressed, since the new check would otherwise send
      // the same text again without end. The text as sent is stored, so an edit made meanwhile is
      // checked as a new one.
      compiled_.push_back(text);
      ItemAction(OKID());
    });
    return false;
  }
  return true;
}

// The item's text is the starting point: it is parsed first, and a fault keeps the dialog from
// opening. Cancelling leaves the text as it was, although the list object may already have been
// edited; the next TextToRegList rebuilds it from the text.
bool RegressionWizardDialogClass::EditRegressors(short item, RegressItemList& list) {
  if (!TextToRegList(item, list)) return false;
  RegressorsDialogClass dialog(SharedSpace(), &list);
  if (!dialog.Process()) return false;
  RegListToText(item, list);
  return true;
}

}  // namespace zota
