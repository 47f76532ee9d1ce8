/*
 * Lets the user edit three layout numbers as text fields with steppers. The caller's variables are
 * read when the dialog opens and written on acceptance, so a cancelled dialog leaves them alone.
 */
#include "gui/data_windows/data_edit_dialog.h"

#include "gui/data_windows/series_edit_model.h"

namespace zota {

using namespace item::DataEditDialog;

void DataEditDialogClass::Initialize() {
  // Values that stand for automatic leave their field blank; zero decimals is a real setting and
  // is shown.
  if (*perRow_ > 0) SetTextFormatted(kPerRowField, "%ld", *perRow_);
  if (*digits_ > 0) SetTextFormatted(kDigitsField, "%ld", *digits_);
  if (*decimals_ >= 0) SetTextFormatted(kDecimalsField, "%ld", *decimals_);
  SpinButtonSetup(kPerRowStepper);
  SpinButtonSetup(kDigitsStepper);
  SpinButtonSetup(kDecimalsStepper);
}

LOGICAL DataEditDialogClass::Command(short item, long, long) {
  const bool up = SpinButtonRead(item) > 0;
  switch (item) {
    case kPerRowStepper:
      SetText(kPerRowField, SpinEntriesPerRow(GetText(kPerRowField), natural_, up).c_str());
      break;
    // The stepper's floor of 4 digits is the minimum Verify and Read use too; change the three
    // together.
    case kDigitsStepper: SetText(kDigitsField, SpinAtLeast(GetText(kDigitsField), 4, up).c_str()); break;
    case kDecimalsStepper: SetText(kDecimalsField, SpinAtLeast(GetText(kDecimalsField), 0, up).c_str()); break;
    default: break;
  }
  return TRUE;
}

// Checks the fields without storing anything: value is discarded, and OnAcceptance parses the
// fields again through Read.
LOGICAL DataEditDialogClass::Verify() {
  double value = 0;
  // An empty field is taken as automatic, digits included (the default width then).
  return FieldValue(kPerRowField, &value, 0, kNoValueBound, FALSE) != kFieldWrong &&
                 FieldValue(kDigitsField, &value, 4, kNoValueBound, FALSE) != kFieldWrong &&
                 FieldValue(kDecimalsField, &value, 0, kNoValueBound, FALSE) != kFieldWrong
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
  *perRow_ = Read(kPerRowField, 0);
  *digits_ = Read(kDigitsField, 4);
  *decimals_ = Read(kDecimalsField, 0);
}

}  // namespace zota
