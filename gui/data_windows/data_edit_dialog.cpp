#include "gui/data_windows/data_edit_dialog.h"

#include "gui/data_windows/series_edit_model.h"

namespace zota {

void DataEditDialogClass::Initialize() {
  if (*perRow_ > 0) SetTextFormatted(kPerRow, "%ld", *perRow_);
  if (*digits_ > 0) SetTextFormatted(kDigits, "%ld", *digits_);
  if (*decimals_ >= 0) SetTextFormatted(kDecimals, "%ld", *decimals_);
  SpinButtonSetup(kPerRowSpin);
  SpinButtonSetup(kDigitsSpin);
  SpinButtonSetup(kDecimalsSpin);
}

LOGICAL DataEditDialogClass::Command(short item, long, long) {
  const bool up = SpinButtonRead(item) > 0;
  switch (item) {
    case kPerRowSpin:
      SetText(kPerRow, SpinEntriesPerRow(GetText(kPerRow), natural_, up).c_str());
      break;
    case kDigitsSpin: SetText(kDigits, SpinAtLeast(GetText(kDigits), 4, up).c_str()); break;
    case kDecimalsSpin: SetText(kDecimals, SpinAtLeast(GetText(kDecimals), 0, up).c_str()); break;
    default: break;
  }
  return TRUE;
}

LOGICAL DataEditDialogClass::Verify() {
  double value = 0;
  // An empty field is taken as automatic, digits included (the default width then).
  return FieldValue(kPerRow, &value, 0, kNoValueBound, FALSE) != kFieldWrong &&
                 FieldValue(kDigits, &value, 4, kNoValueBound, FALSE) != kFieldWrong &&
                 FieldValue(kDecimals, &value, 0, kNoValueBound, FALSE) != kFieldWrong
             ? TRUE
             : FALSE;
}

long DataEditDialogClass::Read(short item, long minimum) {
  double value = 0;
  return FieldValue(item, &value, double(minimum), kNoValueBound, FALSE) == kFieldValid
             ? long(value)
             : 0;
}

void DataEditDialogClass::OnAcceptance() {
  *perRow_ = Read(kPerRow, 0);
  *digits_ = Read(kDigits, 4);
  *decimals_ = Read(kDecimals, 0);
}

}  // namespace zota
