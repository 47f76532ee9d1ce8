// Data > Differencing...: one DIFF instruction, regular, seasonal or fractional.
#include <cmath>
#include <cstdio>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/data_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::DifferDialog;

// Positions in the popup filled by Initialize; the strings there must keep this order.
enum Kind : int16_t { kOneRegular = 0, kTwoRegular, kOneSeasonal, kBoth, kOther, kFractional };

// The last entries, offered again for the rest of the session (GUI thread).
namespace {
// BuildText updates just the members its chosen kind uses, so the others keep their earlier
// values. The kind itself is not remembered: the dialog opens on One Regular.
struct DifferChoices {
  long regular = 0;
  long seasonal = 0;
  double fd = 0.5;
  double padding = 0;
  long span = 12;
};
}  // namespace

// The format must take exactly one double. snprintf cuts the result to the 64-character buffer
// instead of running past it.
std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The same for one long, so its formats need %ld; passing a %lg format here would be undefined
// behaviour.
std::string Whole(const char* format, long value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

DifferDialogClass::DifferDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("DifferDialog", it::kCount, std::move(space), 660, "dialogdifferencewizard") {}

// needSpan has to be set before AdjustOptions, which uses it to decide whether the span field
// shows.
void DifferDialogClass::Initialize() {
  DifferChoices& last = WizardMemory<DifferChoices>();
  PopupBoxSetup(it::kSeriesChoice);
  PopupBoxFill(it::kSeriesChoice, SeriesListFnc, ListData());
  PreselectSeries(it::kSeriesChoice);
  ComboBoxFill(it::kNameField, SeriesListFnc, ListData());
  ComboBoxSet(it::kNameField, "");
  PopupBoxSetup(it::kKindChoice);
  PopupBoxAddStrings(it::kKindChoice,
                     "One Regular\nTwo Regular\nOne Seasonal\nOne Regular, One Seasonal\nOther\nFractional");
  PopupBoxSet(it::kKindChoice, kOneRegular);
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  rangeSeriesItem = it::kSeriesChoice;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  SetText(it::kFractionField, Number("%lg", last.fd).c_str());
  SetText(it::kPaddingField, Number("%lg", last.padding).c_str());
  SetText(it::kRegularField, Whole("%ld", last.regular).c_str());
  SetText(it::kSeasonalField, Whole("%ld", last.seasonal).c_str());
  SetText(it::kSpanField, Whole("%ld", last.span).c_str());
  // If a series was preselected, the focus moves on to the kind of differencing; otherwise the
  // user has to choose a series first.
  SetFocus(PopupBoxRead(it::kSeriesChoice) >= 0 ? it::kKindChoice : it::kSeriesChoice);
  needSpan = !Workspace().calendar.IsPerYear();
  AdjustOptions();
}

// Shows the fields of the chosen kind and hides the rest. The two loops rely on each group of
// items having consecutive numbers.
void DifferDialogClass::AdjustOptions() {
  const int16_t kind = PopupBoxRead(it::kKindChoice);
  for (short item = it::kRegularLabel; item <= it::kSeasonalField; ++item) MakeVisible(item, kind == kOther);
  for (short item = it::kFractionLabel; item <= it::kPaddingField; ++item) MakeVisible(item, kind == kFractional);
  // For Other the span shows even while the seasonal count is 0, because the count may still be
  // typed; SpanNeeded decides at Verify whether it is required.
  const LOGICAL span = needSpan && (kind == kOneSeasonal || kind == kBoth || kind == kOther) ? TRUE : FALSE;
  MakeVisible(it::kSpanLabel, span);
  MakeVisible(it::kSpanField, span);
}

LOGICAL DifferDialogClass::Command(short item, long, long) {
  if (item == it::kKindChoice) AdjustOptions();
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 1);
  }
  return TRUE;
}

// Fails only on a wrong entry, and then leaves value untouched. An empty field counts as 0, and a
// fraction is cut: 2.9 gives 2.
bool DifferDialogClass::ReadCount(short item, long& value) {
  double read = 0;
  const int16_t result = FieldValue(item, &read, 0, kNoValueBound, FALSE);
  if (result == kFieldWrong) return false;
  value = result == kFieldValid ? long(read) : 0;
  return true;
}

// Tells Verify whether the span must be given. One Seasonal and both together always take a
// seasonal difference; Other does so only when the seasonal count is above 0. If the calendar has
// its own seasons the answer is no at once.
bool DifferDialogClass::SpanNeeded() {
  if (!needSpan) return false;
  const int16_t kind = PopupBoxRead(it::kKindChoice);
  if (kind == kOneSeasonal || kind == kBoth) return true;
  if (kind != kOther) return false;
  double seasonal = 0;
  return FieldValue(it::kSeasonalField, &seasonal, 0, kNoValueBound, FALSE) == kFieldValid && seasonal > 0;
}

LOGICAL DifferDialogClass::Verify() {
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  if (SelectedSeries(it::kSeriesChoice).empty()) {
    Refuse(it::kSeriesChoice, "Please Select a Series");
    return FALSE;
  }
  if (!OutputSeriesVerify(it::kNameField, 1)) return FALSE;
  const int16_t kind = PopupBoxRead(it::kKindChoice);
  double value = 0;
  // Just the fields of the chosen kind are checked, as the others are hidden.
  if (kind == kFractional) {
    // DIFF takes a fraction from -1 up to, not including, 1.
    if (FieldValue(it::kFractionField, &value, -1, 1, TRUE) == kFieldWrong) return FALSE;
    // FieldValue accepts its upper bound, so an entry of 1 needs this test of its own: 0.5 and -1
    // pass, 1 is refused.
    if (value >= 1) {
      Refuse(it::kFractionField, "Value is too Large");
      // Selects the whole entry, so that typing replaces it.
      SelectItemText(it::kFractionField, 0, 32767);
      return FALSE;
    }
    if (FieldValue(it::kPaddingField, &value, kNoValueBound, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
  }
  long count = 0;
  // The count is read only to see whether it is valid; BuildText reads both fields again for their
  // values. A bad regular count stops the test before the seasonal one is read.
  if (kind == kOther && (!ReadCount(it::kRegularField, count) || !ReadCount(it::kSeasonalField, count))) return FALSE;
  // A span below 1 has no meaning, and the TRUE makes the entry compulsory, unlike the counts
  // above.
  if (SpanNeeded() && FieldValue(it::kSpanField, &value, 1, kNoValueBound, TRUE) == kFieldWrong) return FALSE;
  return TRUE;
}

// Relies on Verify: the results of several reads are not tested again here. The order of the
// parameters is series, range, then the name of the new series.
void DifferDialogClass::BuildText() {
  DifferChoices& last = WizardMemory<DifferChoices>();
  ClearFields();
  const int16_t kind = PopupBoxRead(it::kKindChoice);
  InputSeriesProcess(it::kSeriesChoice, parFields, false);
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  std::string name;
  if (FieldName(it::kNameField, name, FALSE) == kFieldValid) parFields.push_back(name);
  bool span = false;
  // One Regular has no case and adds no option, as a plain DIFF takes one regular difference. span
  // records that a seasonal difference is being written.
  switch (kind) {
    case kTwoRegular: optFields.emplace_back("DIFFS=2"); break;
    case kOneSeasonal:
      optFields.emplace_back("SDIFFS=1");
      span = true;
      break;
    case kBoth:
      optFields.emplace_back("DIFFS=1,SDIFFS=1");
      span = true;
      break;
    case kOther:
      // Both counts go straight into the remembered choices. Counts of 1 and 0 give DIFFS=1 alone,
      // because a zero count writes no option.
      ReadCount(it::kRegularField, last.regular);
      ReadCount(it::kSeasonalField, last.seasonal);
      if (last.regular > 0) optFields.push_back(Whole("DIFFS=%ld", last.regular));
      if (last.seasonal > 0) optFields.push_back(Whole("SDIFFS=%ld", last.seasonal));
      span = last.seasonal > 0;
      break;
    case kFractional:
      FieldValue(it::kFractionField, &last.fd, -1, 1, TRUE);
      // An emptied padding field goes back to 0 instead of keeping the last value, and a padding
      // of 0 is left off the instruction.
      if (FieldValue(it::kPaddingField, &last.padding, kNoValueBound, kNoValueBound, FALSE) != kFieldValid) {
        last.padding = 0;
      }
      optFields.push_back(Number("FRACTION=%lg", last.fd));
      if (last.padding != 0) optFields.push_back(Number("PADDING=%lg", last.padding));
      break;
    default: break;
  }
  // SPAN is written only if a seasonal difference was asked for and the calendar cannot supply its
  // length. With a span of 12, One Seasonal gives SDIFFS=1 and SPAN=12; on a calendar with its own
  // seasons it gives SDIFFS=1 alone.
  if (span && needSpan) {
    double value = double(last.span);
    FieldValue(it::kSpanField, &value, 1, kNoValueBound, TRUE);
    last.span = long(value);
    optFields.push_back(Whole("SPAN=%ld", last.span));
  }
  GlueInstruction("DIFF");
}

void DiffsWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<DifferDialogClass>(std::move(space));
}

}  // namespace zota
