// DBOX's dialog: built from the program's items, kept in step with their DIS formulas and
// read back into the variables on the interpreter thread. The border's header comes before
// any toolkit header (see shell_dialog_windows.cpp).
#include "instructions/dialogs/dialog_windows.h"

#include "gui/shell/user_dbox.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/dateinfo.h"
#include "base/elist.h"
#include "base/user_interface.h"
#include "gui/dialogs/dialog_template.h"
#include "gui/dialogs/items/dialog_list.h"
#include "gui/dialogs/matrix/user_table.h"
#include "instructions/dialogs/user_dialogs.h"

namespace zota {
namespace {

int16_t TemplateKind(DboxKind kind) {
  switch (kind) {
    case DboxKind::kCheckBox: return kItemCheckBox;
    case DboxKind::kRadio: return kItemRadio;
    case DboxKind::kTextBox: return kItemEdit;
    case DboxKind::kPopup: return kItemPopup;
    case DboxKind::kCombo: return kItemCombo;
    case DboxKind::kList: return kItemList;
    case DboxKind::kGrid: return kItemTable;
    case DboxKind::kSpin: return kItemStepper;
    case DboxKind::kStaticText: break;
  }
  return kItemStatic;
}

uint32_t TemplateModifiers(int modifiers) {
  uint32_t out = 0;
  if ((modifiers & kDboxSameLine) != 0) out |= EDLGTEMPITEM::kBeside;
  if ((modifiers & kDboxGapAbove) != 0) out |= EDLGTEMPITEM::kWideGap;
  if ((modifiers & kDboxAttached) != 0) out |= EDLGTEMPITEM::kAdjoining;
  return out;
}

int16_t Chars(int64_t n) { return int16_t(std::clamp<int64_t>(n, 1, 200)); }

std::string Joined(const std::vector<SelectEntry>& choices) {
  std::string list;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (i > 0) list += '\n';
    list += choices[i].text;
  }
  return list;
}

// Selection grids by the item's mode: rows 1; one cell 2, one a row 3, one a column 4.
std::unique_ptr<UserTableEditMatrix> MakeGrid(int selectMode) {
  switch (selectMode) {
    case 1: return std::make_unique<UserTableSelect>();
    case 2: return std::make_unique<UserTableSelectScattered>(3);
    case 3: return std::make_unique<UserTableSelectScattered>(1);
    case 4: return std::make_unique<UserTableSelectScattered>(2);
    default: return std::make_unique<UserTableEditMatrix>();
  }
}

// Every item but a static text follows its DIS formula, grids and spins too.
bool Disables(DboxKind kind) { return kind != DboxKind::kStaticText; }

}  // namespace

std::unique_ptr<EDialogTemplate> UserDBoxTemplate(const DboxRequest& request) {
  auto made = std::make_unique<EDialogTemplate>();
  made->AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "OK");
  made->AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "Cancel");
  for (const DboxItem& item : request.items) {
    const int16_t kind = TemplateKind(item.kind);
    const uint32_t modifiers = TemplateModifiers(item.modifiers);
    if (kind == kItemList || kind == kItemTable) {
      made->AddItem(kind, modifiers, Chars(item.width), Chars(item.height));
    } else if (kind == kItemStepper) {
      made->AddItem(kind, modifiers, 0, "");
    } else {
      made->AddItem(kind, modifiers, Chars(item.width), item.label.c_str());
    }
  }
  made->FinishPlacement();
  return made;
}

UserDBoxClass::UserDBoxClass(const DIALOGTEMPLATEDATA& data, QRectF frame, DboxRequest& request)
    : EDialog(data, frame, short(request.items.size() + kFirstItem - 1)), request_(request) {
  groupOf_.assign(request.items.size(), -1);
  listOf_.assign(request.items.size(), nullptr);
  gridOf_.assign(request.items.size(), nullptr);
}

UserDBoxClass::~UserDBoxClass() = default;

DboxItem& UserDBoxClass::ItemAt(short number) const { return request_.items[size_t(number - kFirstItem)]; }

UserTableEditMatrix* UserDBoxClass::Grid(short item) const {
  const int at = item - kFirstItem;
  return at >= 0 && at < int(gridOf_.size()) ? gridOf_[size_t(at)] : nullptr;
}

DialogSelectList* UserDBoxClass::List(short item) const {
  const int at = item - kFirstItem;
  return at >= 0 && at < int(listOf_.size()) ? listOf_[size_t(at)] : nullptr;
}

void UserDBoxClass::OnProgramThread(const std::function<void()>& work) {
  if (request_.onInterpreter) {
    request_.onInterpreter(work);
  } else {
    work();
  }
}

// A group is a radio button and the radio buttons without a variable that follow it; it
// starts on the button its lowest DEF names, or on its first button when none has one.
void UserDBoxClass::SetUpGroups() {
  const size_t n = request_.items.size();
  for (size_t i = 0; i < n;) {
    if (request_.items[i].kind != DboxKind::kRadio) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < n && request_.items[end].kind == DboxKind::kRadio && request_.items[end].variable == nullptr) ++end;
    Group group;
    group.first = short(i + kFirstItem);
    group.count = short(end - i);
    for (size_t k = i; k < end; ++k) {
      if (request_.items[k].initial != 0) {
        group.choice = short(request_.items[k].initial - 1);
        break;
      }
    }
    for (size_t k = i; k < end; ++k) groupOf_[k] = int(groups_.size());
    groups_.push_back(group);
    RadioButtonSet(group.first, group.count, group.choice);
    i = end;
  }
}

void UserDBoxClass::SetUpItem(short number) {
  DboxItem& item = ItemAt(number);
  const size_t at = size_t(number - kFirstItem);
  switch (item.kind) {
    case DboxKind::kCheckBox: ButtonSet(number, item.initial != 0 ? TRUE : FALSE); break;
    case DboxKind::kTextBox:
      if (item.initialise) SetText(number, item.initialText.c_str());
      break;
    case DboxKind::kCombo:
      if (!item.choices.empty()) ComboBoxAddStrings(number, Joined(item.choices).c_str());
      if (item.initialise) ComboBoxSet(number, item.initialText.c_str());
      break;
    case DboxKind::kPopup:
      PopupBoxSetup(number);
      if (!item.choices.empty()) PopupBoxAddStrings(number, Joined(item.choices).c_str());
      PopupBoxSet(number, short(item.initial >= 1 ? item.initial - 1 : 0));
      break;
    case DboxKind::kList: {
      auto rows = std::make_unique<EList>(0);
      // A row's info is its text (the choices outlive the dialog).
      for (const SelectEntry& choice : item.choices) rows->AddOne(ELISTINFO(choice.text.c_str()), TRUE);
      auto view = std::make_unique<DialogSelectList>(item.several ? kSelectMultiple : 0, rows.get());
      ListBoxSetup(number, view.get());
      view->Initialize();
      listOf_[at] = view.get();
      lists_.push_back(std::move(rows));
      listViews_.push_back(std::move(view));
      break;
    }
    case DboxKind::kGrid: {
      std::unique_ptr<UserTableEditMatrix> grid = MakeGrid(item.selectMode);
      grid->SetMatrix(long(item.rows), long(item.columns), item.values, item.format);
      if (!item.columnLabels.empty() || !item.rowLabels.empty()) grid->SetLabels(item.columnLabels, item.rowLabels);
      grid->SetSpecialInfo(item.answerList);
      DialogTableSetup(number, grid.get());
      gridOf_[at] = grid.get();
      grids_.push_back(std::move(grid));
      break;
    }
    case DboxKind::kSpin: SpinButtonSetup(number); break;
    case DboxKind::kRadio:
    case DboxKind::kStaticText: break;
  }
  if ((item.modifiers & kDboxFocus) != 0) {
    SetFocus(number);
    if (item.kind == DboxKind::kTextBox) SelectItemText(number, 0, 32767);
  }
}

void UserDBoxClass::Initialize() {
  SetUpGroups();
  for (size_t i = 0; i < request_.items.size(); ++i) SetUpItem(short(i + kFirstItem));
  AdjustAppearance();
}

void UserDBoxClass::ReadSettings() {
  for (size_t i = 0; i < request_.items.size(); ++i) {
    DboxItem& item = request_.items[i];
    const short number = short(i + kFirstItem);
    item.answered = false;
    switch (item.kind) {
      case DboxKind::kCheckBox:
        item.answered = true;
        item.answer = ButtonRead(number) != 0 ? 1 : 0;
        break;
      case DboxKind::kPopup: {
        const int chosen = PopupBoxRead(number);
        item.answered = chosen >= 0 && chosen < int(item.choices.size());
        if (item.answered) item.answer = item.choices[size_t(chosen)].value;
        break;
      }
      case DboxKind::kRadio: {
        const Group& group = groups_[size_t(groupOf_[i])];
        // The group's variable is its first button's; a choice outside leaves it.
        item.answered = group.first == number && group.choice >= 0 && group.choice < group.count;
        item.answer = group.choice + 1;
        break;
      }
      case DboxKind::kList: {
        item.answerList.clear();
        const DialogSelectList* list = listOf_[i];
        for (SCROLLCOORD row = 0; list != nullptr && row < list->RowCount(); ++row) {
          if (list->RowSelected(row)) item.answerList.push_back(item.choices[size_t(row)].value);
        }
        // A single choice with no row picked leaves its variable.
        item.answered = item.several || !item.answerList.empty();
        if (!item.answerList.empty()) item.answer = item.answerList.front();
        break;
      }
      case DboxKind::kGrid:
        if (UserTableEditMatrix* grid = gridOf_[i]) {
          item.answered = true;
          if (item.selectMode != 0) {
            item.answerList = grid->Selection(item.answerList);
          } else {
            item.values = grid->Values();
          }
        }
        break;
      default: break;
    }
  }
  std::string alert;
  OnProgramThread([&] { DboxReadSettings(request_.items, &alert); });
  if (!alert.empty()) ShowAlert(alert.c_str());
}

void UserDBoxClass::AdjustAppearance() {
  ReadSettings();
  std::vector<char> enabled(request_.items.size(), 1);
  std::string alert;
  OnProgramThread([&] {
    for (size_t i = 0; i < request_.items.size(); ++i) {
      const DboxItem& item = request_.items[i];
      if (!item.disable.empty() && Disables(item.kind)) enabled[i] = DboxItemEnabled(item, alert) ? 1 : 0;
    }
  });
  if (!alert.empty()) ShowAlert(alert.c_str());
  for (size_t i = 0; i < request_.items.size(); ++i) {
    const DboxItem& item = request_.items[i];
    if (item.disable.empty() || !Disables(item.kind)) continue;
    const short number = short(i + kFirstItem);
    MakeEnabled(number, enabled[i] != 0 ? TRUE : FALSE);
  }
}

// A step of the spin button's text box: a date moves by periods within LOW..UPP; a number
// steps from its whole part, held within LOW..UPP; an empty box starts at LOW, or at 0.
void UserDBoxClass::Spin(short spin) {
  const short field = short(spin - 1);
  if (field < kFirstItem) return;
  const DboxItem& item = ItemAt(spin);
  const DboxItem& box = ItemAt(field);
  if (box.kind != DboxKind::kTextBox) return;
  const short step = SpinButtonRead(spin);
  if (box.date) {
    const int low = item.hasLow ? int(item.low) : kNoDateBound;
    const int high = item.hasHigh ? int(item.high) : kNoDateBound;
    DateSpinButton(spin, field, step, &BaseDate(), low, high, low);
    return;
  }
  double value = 0;
  const int16_t read = FieldValue(field, &value, kNoValueBound, kNoValueBound, FALSE);
  if (read == kFieldWrong) return;
  long next = 0;
  if (read == kFieldEmpty) {
    next = item.hasLow ? long(item.low) : 0;
  } else {
    next = long(std::trunc(value)) + step;
    if (item.hasLow && next < item.low) {
      next = long(item.low);
    } else if (item.hasHigh && next > item.high) {
      next = long(item.high);
    }
  }
  SetTextFormatted(field, "%ld", next);
}

LOGICAL UserDBoxClass::Command(short number, long, long) {
  if (number >= kFirstItem && number < kFirstItem + short(request_.items.size())) {
    const DboxItem& item = ItemAt(number);
    if (item.kind == DboxKind::kSpin) {
      Spin(number);
    } else if (item.kind == DboxKind::kRadio) {
      Group& group = groups_[size_t(groupOf_[size_t(number - kFirstItem)])];
      group.choice = short(number - group.first);
      RadioButtonSet(group.first, group.count, group.choice);
    }
  }
  AdjustAppearance();
  return TRUE;
}

// Texts are stored in order, each checked as it goes: a later refusal keeps the earlier.
LOGICAL UserDBoxClass::Verify() {
  for (size_t i = 0; i < request_.items.size(); ++i) {
    const DboxItem& item = request_.items[i];
    const short number = short(i + kFirstItem);
    bool passed = true;
    if (item.kind == DboxKind::kTextBox || item.kind == DboxKind::kCombo) {
      const std::string text = GetText(number);
      std::string alert;
      OnProgramThread([&] { passed = DboxTextProcess(item, text, alert) != FALSE; });
      if (!alert.empty()) ShowAlert(alert.c_str());
    } else if (item.kind == DboxKind::kGrid && item.selectMode == 0 && gridOf_[i] != nullptr &&
               gridOf_[i]->EditFieldHasChanged()) {
      passed = gridOf_[i]->FinishFieldEdit() != FALSE;
    }
    if (!passed) {
      SetFocus(number);
      return FALSE;
    }
  }
  return TRUE;
}

int64_t RunUserDialog(DboxRequest& request) {
  const std::unique_ptr<EDialogTemplate> made = UserDBoxTemplate(request);
  const DIALOGTEMPLATEDATA data{&made->items, request.title};
  UserDBoxClass dialog(data, made->Frame(), request);
  return dialog.Process() != FALSE ? 1 : 0;
}

}  // namespace zota
