// What the time-series wizards share: names of a type, number forms, the window title, the
// forecast end and the step-count stepper.
#include <cstdio>

#include "gui/wizards/timeseries_wizards.h"
#include "language/tables/token_codes.h"

namespace zota {

// Helpers that the forecast and smoothing dialogs call from their own steps: collecting symbol
// names, writing numbers as option text, checking fields and answering a stepper. They keep no
// state and work through the dialog and item numbers passed in, so those numbers must belong to
// that dialog. The two checks show their own alert before returning false, and the caller only has
// to stop.
std::vector<std::string> WizardNamesOfType(const WizardWorkspace& space, int16_t type) {
  std::vector<std::string> names;
  for (const SymbolSnapshotEntry& e : space.symbols) {
    if (e.kind == kSymbolVariable && e.type == type) names.push_back(e.name);
  }
  return names;
}

std::string WizardFormat(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string WizardFormat(const char* format, long value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool WindowTitleVerify(WizardDialogClass& dialog, short item) {
  // The cut comes before the tests, so a quote beyond character 255 is no reason to refuse.
  const std::string title = dialog.GetText(item).substr(0, 255);
  if (title.find_first_not_of(" \t") == std::string::npos) {
    dialog.Refuse(item, "Need window title");
    return false;
  }
  if (title.find('\'') != std::string::npos) {
    dialog.Refuse(item, "A window title can't hold the ' character");
    dialog.SelectItemText(item, 0, 32767);
    return false;
  }
  return true;
}

bool ForecastEndVerify(WizardDialogClass& dialog, short firstItem, short lastItem, short stepsItem) {
  auto blank = [&dialog](short item) { return dialog.GetText(item).find_first_not_of(" \t") == std::string::npos; };
  if (!blank(lastItem) || !blank(stepsItem)) return true;
  // With a first entry typed the range is half given, so the alert points at the last entry;
  // otherwise it points at the steps.
  dialog.Refuse(blank(firstItem) ? stepsItem : lastItem, "You need to provide either a range or number of steps");
  return false;
}

void StepCountCommand(WizardDialogClass& dialog, short stepper, short field) {
  double value = 0;
  long count = 1;
  if (dialog.GetText(field).find_first_not_of(" \t") != std::string::npos &&
      dialog.FieldValue(field, &value, kNoValueBound, kNoValueBound, FALSE) == kFieldValid) {
    // A field of 3 moved by -5 gives -2, which becomes 1.
    count = long(value) + dialog.SpinButtonRead(stepper);
    if (count < 1) count = 1;
  }
  dialog.SetText(field, WizardFormat("%ld", count).c_str());
}

}  // namespace zota
