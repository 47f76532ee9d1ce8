/*
 * Runs the dialog that asks for a panel series' name and date range. Initialize picks the balanced
 * or the full span as the allowed range, and the box switches between them. Verify reads the
 * fields into private members, and OnAcceptance then copies those into the public range for the
 * caller, so Verify has to have passed first.
 */
#include "gui/data_windows/panel_dialog.h"

#include "gui/framework/gui_application.h"

namespace zota {

using namespace item::PanelDialog;

namespace {

struct BalancedChoice {
  int16_t balanced = 0;
};

}  // namespace

// The record lives with the session, and a reference is returned so that OnAcceptance can assign
// through it.
int16_t& PanelDialogClass::LastBalance() { return SessionRecord<BalancedChoice>().balanced; }

void PanelDialogClass::ShowRange() {
  SetText(kFirstField, DateFieldText(common_, long(range.first), kNoEntryBound, kNoEntryBound, TRUE).c_str());
  SetText(kLastField, DateFieldText(common_, long(range.last), kNoEntryBound, kNoEntryBound, TRUE).c_str());
}

void PanelDialogClass::Initialize() {
  SetTextFormatted(kCountText, "%ld", count_);
  SpinButtonSetup(kFirstStepper);
  SpinButtonSetup(kLastStepper);
  // Without a balanced span the full one is forced, whatever the remembered choice says.
  if (frame_.balanced.Empty()) {
    range = frame_.full;
    ButtonSet(kBalancedBox, FALSE);
    MakeEnabled(kBalancedBox, FALSE);
    SetText(kBalancedBox, "No Balanced Samples Can be Constructed");
  } else {
    range = LastBalance() != 0 ? frame_.balanced : frame_.full;
    ButtonSet(kBalancedBox, LastBalance() != 0 ? TRUE : FALSE);
  }
  if (name_ != nullptr && !name_->empty()) SetText(kNameField, name_->c_str());
  ShowRange();
  SetFocus(kNameField);
}

LOGICAL PanelDialogClass::Command(short item, long, long) {
  switch (item) {
    case kFirstStepper:
    case kLastStepper: {
      const short field = item == kFirstStepper ? kFirstField : kLastField;
      DateSpinButton(item, field, SpinButtonRead(item), &common_, int(range.first), int(range.last), 0);
      break;
    }
    case kBalancedBox: {
      // The box has already changed state: the range follows it.
      const bool balanced = ButtonRead(kBalancedBox) != 0;
      // Dates typed before the switch are lost, since ShowRange rewrites both fields from the new
      // limits.
      range = balanced ? frame_.balanced : frame_.full;
      ShowRange();
      break;
    }
    default: break;
  }
  return TRUE;
}

LOGICAL PanelDialogClass::Verify() {
  std::string name;
  if (FieldName(kNameField, name, TRUE) != kFieldValid) return FALSE;
  // The first date is checked before the last because it becomes the last one's lower limit: with
  // a range of 1 to 40 and a first entry of 10, the last must lie in 10 to 40. The caller's name
  // is written only once all three fields have passed.
  if (FieldDate(kFirstField, &common_, int(range.first), int(range.last), &first_, TRUE) != kFieldValid)
    return FALSE;
  if (FieldDate(kLastField, &common_, first_, int(range.last), &last_, TRUE) != kFieldValid) return FALSE;
  if (name_ != nullptr) *name_ = name;
  return TRUE;
}

void PanelDialogClass::OnAcceptance() {
  LastBalance() = ButtonRead(kBalancedBox);
  range = {first_, last_};
}

}  // namespace zota
