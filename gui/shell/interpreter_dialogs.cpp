// MENU's and QUERY's dialogs, built in code from their items.
#include "gui/shell/interpreter_dialogs.h"

#include <QDialog>
#include <QTimer>

#include <algorithm>

#include "base/user_interface.h"
#include "base/elist.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_template.h"
#include "gui/dialogs/items/dialog_list.h"
#include "instructions/dialogs/user_dialogs.h"

namespace zota {

namespace {

constexpr size_t kPromptMax = 255;
constexpr short kFirstChoice = 4;  // items 1 OK, 2 Cancel, 3 the prompt, then the choices

class ModalMenuClass : public EDialog {
 public:
  ModalMenuClass(const DIALOGTEMPLATEDATA& data, QRectF frame, int items, int selected)
      : EDialog(data, frame, short(items + 3)), items_(items), selected_(selected) {}
  int Selected() const { return selected_; }

  void Initialize() override {
    RadioButtonSet(kFirstChoice, short(items_), short(selected_));
    SetFocus(kFirstChoice);
  }
  LOGICAL Command(short item, long, long) override {
    if (item >= kFirstChoice && item < kFirstChoice + items_) {
      selected_ = item - kFirstChoice;
      RadioButtonSet(kFirstChoice, short(items_), short(selected_));
    }
    return TRUE;
  }

 private:
  int items_;
  int selected_;
};

class QueryDialogClass : public EDialog {
 public:
  QueryDialogClass(const DIALOGTEMPLATEDATA& data, QRectF frame, short items, std::string& text, bool showCurrent,
                   const QueryAccept& accept)
      : EDialog(data, frame, items), text_(text), showCurrent_(showCurrent), field_(items), accept_(accept) {}

  void Initialize() override {
    if (showCurrent_) {
      SetText(field_, text_.c_str());
      SelectItemText(field_, 0, 32767);
    }
    SetFocus(field_);
  }
  LOGICAL Verify() override {
    std::string text = GetText(field_);
    if (text.size() > kPromptMax) text.resize(kPromptMax);
    text_ = text;
    if (text.find_first_not_of(" \t") == std::string::npos) {
      ShowAlert("Please enter value into the text box.\nUse Cancel if you want to skip");
      return Refused();
    }
    if (!accept_) return TRUE;
    std::string alert;
    const bool taken = accept_(text_, alert);
    if (!alert.empty()) ShowAlert(alert.c_str());
    return taken ? TRUE : Refused();
  }

 private:
  // The text stays, selected, for the user to mend or type over.
  LOGICAL Refused() {
    SelectItemText(field_, 0, 32767);
    SetFocus(field_);
    return FALSE;
  }
  std::string& text_;
  bool showCurrent_;
  short field_;
  const QueryAccept& accept_;
};

// A row is a text, or two columns split by a tab: a name, then a figure set right.
constexpr short kNameColumn = kSelectNameWidth, kFigureColumn = 10;
constexpr char kNameFill = 'O', kFigureFill = '0';

// The first line of a row up to its first tab: what the first column shows.
std::string FirstColumn(const std::string& text) { return text.substr(0, text.find_first_of("\t\n")); }

class SelectItemList : public DialogSelectList {
 public:
  SelectItemList(SELECTSTYLE style, EList* rows, const std::vector<std::string>& texts)
      : DialogSelectList(style, rows), texts_(texts) {
    AddStop(kNameFill, kNameColumn, kJustLeft);
    AddStop(kFigureFill, kFigureColumn, kJustRight);
  }
  // The first column is widened to its longest text: the row's drawing fills from the
  // column's end, which would wipe the tail of a longer name.
  double TabFieldWidth(char fill, short chars) const override {
    double width = DialogSelectList::TabFieldWidth(fill, chars);
    if (fill != kNameFill) return width;
    for (const std::string& text : texts_) width = std::max(width, StringWidth(FirstColumn(text).c_str()) + maxAdvance);
    return width;
  }

 private:
  const std::vector<std::string>& texts_;
};

class SelectItemClass : public EDialog {
 public:
  static constexpr short kList = 4;
  SelectItemClass(const DIALOGTEMPLATEDATA& data, QRectF frame, const std::vector<std::string>& texts, bool several)
      : EDialog(data, frame, kList), rows_(0),
        list_(several ? kSelectMultiple | kSelectEscapePasses : kSelectActivate, &rows_, texts) {
    // A row's info is its text (the caller's texts outlive the dialog).
    for (const std::string& text : texts) rows_.AddOne(ELISTINFO(text.c_str()), TRUE);
  }
  void Initialize() override {
    ListBoxSetup(kList, &list_);
    list_.Initialize();
    SetFocus(kList);
  }
  LOGICAL Command(short item, long, long) override {
    if (item != kList) return TRUE;
    SetFocus(kList);
    // A double click (or Return) on a row of a one-choice list is OK, once the list's own
    // event is over: ending the run inside it would take the dialog from under it.
    if (list_.activation == kActivationDone) {
      list_.activation = kActivationNone;
      QTimer::singleShot(0, Window(), [this] { ItemAction(OKID()); });
    }
    return TRUE;
  }
  void OnAcceptance() override {
    chosen.clear();
    for (SCROLLCOORD row = 0; row < list_.RowCount(); ++row) {
      if (list_.RowSelected(row)) chosen.push_back(size_t(row));
    }
  }
  DialogSelectList& List() { return list_; }
  std::vector<size_t> chosen;

 private:
  EList rows_;
  SelectItemList list_;
};

}  // namespace

int64_t SelectWindowDialog(const std::string& prompt, const std::vector<std::string>& texts, bool several,
                           std::vector<size_t>& rows) {
  size_t longest = 0;
  for (const std::string& text : texts) {
    // A row of two columns needs room for both.
    const size_t columns = text.find('\t') != std::string::npos ? size_t(kNameColumn + kFigureColumn) : 0;
    longest = std::max({longest, text.size(), columns});
  }
  EDialogTemplate select;
  select.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "OK");
  select.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "Cancel");
  select.AddItem(kItemStatic, EDLGTEMPITEM::kWideGap, 0, prompt.c_str());
  select.AddItem(kItemList, 0, int16_t(std::min<size_t>(longest + 4, 200)),
                 int16_t(std::clamp<size_t>(texts.size(), 1, 20)));
  select.FinishPlacement();
  const DIALOGTEMPLATEDATA data{&select.items, "Selection"};
  SelectItemClass dialog(data, select.Frame(), texts, several);
  if (dialog.Process() == FALSE) return 0;
  // A single choice with no row picked answers none: the program's variable stays.
  rows = dialog.chosen;
  if (!several && rows.size() > 1) rows.resize(1);
  return 1;
}

// The blank nearest to at (at + d before at - d, d = 0, 1, 2 ...) becomes a line end; the
// search ends at the text's ends.
void BreakNearBlank(std::string& text, size_t at) {
  for (size_t d = 0; d <= at || at + d < text.size(); ++d) {
    if (at + d < text.size() && text[at + d] == ' ') {
      text[at + d] = '\n';
      return;
    }
    if (d <= at && text[at - d] == ' ') {
      text[at - d] = '\n';
      return;
    }
  }
}

void ModalMenu::Begin(const char* prompt) {
  template_ = std::make_unique<EDialogTemplate>();
  items_ = 0;
  template_->AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "OK");
  template_->AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "Cancel");
  template_->AddItem(kItemStatic, 0, 0, prompt != nullptr ? prompt : "");
}

void ModalMenu::Item(const char* label) {
  if (template_ == nullptr) Begin("");
  if (items_ >= kMaxChoices) return;
  template_->AddItem(kItemRadio, 0, 0, label != nullptr ? label : "");
  ++items_;
}

int64_t ModalMenu::Choice(int64_t defaultChoice) {
  if (template_ == nullptr) return 0;
  template_->FinishPlacement();
  const DIALOGTEMPLATEDATA data{&template_->items, "Choose Action"};
  const int selected = defaultChoice >= 1 && defaultChoice <= items_ ? int(defaultChoice - 1) : 0;
  ModalMenuClass dialog(data, template_->Frame(), items_, selected);
  const bool accepted = dialog.Process() != FALSE;
  return accepted ? dialog.Selected() + 1 : 0;
}

void ModalMenu::Clear() {
  template_.reset();
  items_ = 0;
}

std::vector<std::string> QueryPromptLines(const char* prompt) {
  std::string text(prompt != nullptr ? prompt : "Enter Information");
  if (text.size() > kPromptMax) text.resize(kPromptMax);
  std::string joined;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      joined += '\n';
      ++i;
    } else if (text[i] != '\r') {
      joined += text[i];
    }
  }
  if (joined.find('\n') == std::string::npos) {
    if (joined.size() >= 121) BreakNearBlank(joined, 120);
    if (joined.size() >= 61) BreakNearBlank(joined, 60);
  }
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = joined.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(joined.substr(start, end - start));
  lines.push_back(joined.substr(start));
  return lines;
}

int64_t QueryWindowDialog(const std::string& prompt, std::string& text, bool showCurrent,
                          const QueryAccept& accept) {
  const std::vector<std::string> lines = QueryPromptLines(prompt.empty() ? nullptr : prompt.c_str());
  size_t length = 0;
  for (const std::string& line : lines) length += line.size();
  EDialogTemplate query;
  query.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "OK");
  query.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "Cancel");
  for (const std::string& line : lines) query.AddItem(kItemStatic, 0, 0, line.c_str());
  query.AddItem(kItemEdit, length < 30 ? EDLGTEMPITEM::kBeside : EDLGTEMPITEM::kWideGap, 40, "");
  query.FinishPlacement();
  const DIALOGTEMPLATEDATA data{&query.items, "User Query"};
  QueryDialogClass dialog(data, query.Frame(), short(lines.size() + 3), text, showCurrent, accept);
  return dialog.Process() != FALSE ? 1 : 0;
}

}  // namespace zota
