// Time Series > Exponential Smoothing...: one ESMOOTH instruction.
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/timeseries_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::ESmoothDialog;

// Offsets within both radio groups, where a choice runs from 0 to 3. The two middle values need no
// name here because they serve only as indexes into kTrends and kSeasonals.
enum : int16_t { kNone = 0, kSelect = 3 };

// The last entries, offered again for the rest of the session (GUI thread).
namespace {
// Initialize loads the controls from this record and BuildText writes it back. Output names are
// not part of it, so they start blank at each opening.
struct ESmoothChoices {
  int16_t trend = 0;
  int16_t seasonal = 0;
  // Nonzero means typed constants are not written: BuildText puts ESTIMATE in their place, or
  // neither when a SELECT choice is active.
  int16_t zezorote = 0;
  int16_t constrain = 0;
  int16_t initial = 0;
  // The three constants change only when BuildText writes typed ones, so earlier numbers survive a
  // run that leaves them out.
  double alpha = 0.9;
  double gamma = 0.1;
  double delta = 0.1;
  long span = 12;
  // Zero stands for no forecasts and is shown as an empty field rather than as 0.
  long steps = 0;
};
}  // namespace

// Indexed by trendChoice, so the order must match the radio items. The empty first entry is a
// placeholder: BuildText skips choice 0 instead of adding an empty option.
const char* const kTrends[] = {"", "TREND=LINEAR", "TREND=EXPONENTIAL", "TREND=SELECT"};
const char* const kSeasonals[] = {"", "SEASONAL=ADDITIVE", "SEASONAL=MULTIPLICATIVE", "SEASONAL=SELECT"};

}  // namespace

ESmoothDialogClass::ESmoothDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("ESmoothDialog", it::kCount, std::move(space), 1030, "dialogexpsmoothingwizard") {}

// The radio choices and check boxes have to be restored before the closing AdjustOptions call,
// which reads them to decide what is enabled.
void ESmoothDialogClass::Initialize() {
  ESmoothChoices& last = WizardMemory<ESmoothChoices>();
  PopupBoxSetup(it::kSeriesChoice);
  PopupBoxFill(it::kSeriesChoice, SeriesListFnc, ListData());
  PreselectSeries(it::kSeriesChoice);
  for (short item : {it::kSmoothedField, it::kFittedField, it::kResidsField, it::kFactorsField, it::kForecastField}) {
    ComboBoxFill(item, SeriesListFnc, ListData());
    ComboBoxSet(item, "");
  }
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  rangeSeriesItem = it::kSeriesChoice;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  trendChoice = last.trend;
  seasonalChoice = last.seasonal;
  // The group is four items with consecutive numbers starting at kTrendNone, and the choice is the
  // offset of the lit button.
  RadioButtonSet(it::kTrendNone, 4, trendChoice);
  RadioButtonSet(it::kSeasonalNone, 4, seasonalChoice);
  SetText(it::kAlphaField, WizardFormat("%lg", last.alpha).c_str());
  SetText(it::kGammaField, WizardFormat("%lg", last.gamma).c_str());
  SetText(it::kDeltaField, WizardFormat("%lg", last.delta).c_str());
  SetText(it::kStepsField, last.steps > 0 ? WizardFormat("%ld", last.steps).c_str() : "");
  SetText(it::kSpanField, WizardFormat("%ld", last.span).c_str());
  ButtonSet(it::kZezoroteBox, last.zezorote);
  ButtonSet(it::kConstrainBox, last.constrain);
  ButtonSet(it::kInitialBox, last.initial);
  spanShown = !Workspace().calendar.IsPerYear();
  AdjustOptions();
}

// Brings visibility and enabling into line with the current choices. The conditions mirror those
// in Verify and BuildText, so a change to one usually needs the same change in the others.
void ESmoothDialogClass::AdjustOptions() {
  // SELECT cannot go with typed constants, so the box is forced on. Since this runs again after
  // each command, clearing the box while SELECT is chosen is undone at once.
  if (trendChoice == kSelect || seasonalChoice == kSelect) ButtonSet(it::kZezoroteBox, TRUE);
  const bool fixed = ButtonRead(it::kZezoroteBox) == 0;
  MakeVisible(it::kSpanLabel, SpanWritten() ? TRUE : FALSE);
  MakeVisible(it::kSpanField, SpanWritten() ? TRUE : FALSE);
  MakeEnabled(it::kConstrainBox, fixed ? FALSE : TRUE);
  MakeEnabled(it::kAlphaField, fixed ? TRUE : FALSE);
  // Gamma belongs to the trend and delta to the seasonal. With a linear trend, no seasonal and the
  // box off, alpha and gamma are open while delta is greyed.
  MakeEnabled(it::kGammaField, fixed && trendChoice != kNone ? TRUE : FALSE);
  MakeEnabled(it::kDeltaField, fixed && seasonalChoice != kNone ? TRUE : FALSE);
  MakeEnabled(it::kInitialBox, trendChoice != kNone || seasonalChoice != kNone ? TRUE : FALSE);
  MakeEnabled(it::kFactorsField, seasonalChoice != kNone ? TRUE : FALSE);
}

LOGICAL ESmoothDialogClass::Command(short item, long, long) {
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 1);
  } else if (item >= it::kTrendNone && item <= it::kTrendSelect) {
    // The item number becomes a choice by subtracting the group's first item: kTrendNone + 2 gives
    // 2, which BuildText writes as TREND=EXPONENTIAL. This relies on consecutive item numbers.
    trendChoice = int16_t(item - it::kTrendNone);
    RadioButtonSet(it::kTrendNone, 4, trendChoice);
  } else if (item >= it::kSeasonalNone && item <= it::kSeasonalSelect) {
    seasonalChoice = int16_t(item - it::kSeasonalNone);
    RadioButtonSet(it::kSeasonalNone, 4, seasonalChoice);
  }
  // Called for commands that match no branch as well, because a click on a check box also changes
  // which fields apply.
  AdjustOptions();
  return TRUE;
}

// Stops at the first failing check. BuildText repeats the same reads with the same bounds and
// leans on them having passed here.
LOGICAL ESmoothDialogClass::Verify() {
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  if (SelectedSeries(it::kSeriesChoice).empty()) {
    Refuse(it::kSeriesChoice, "Please Select a Series");
    return FALSE;
  }
  double value = 0;
  if (ButtonRead(it::kZezoroteBox) == 0) {
    // ESMOOTH takes a level constant from 0 to 1 only.
    if (FieldValue(it::kAlphaField, &value, 0, 1, TRUE) != kFieldValid) return FALSE;
    // Unlike alpha, which must be valid, gamma and delta are turned down only when wrong. A result
    // that is neither valid nor wrong passes, and BuildText then leaves the option out.
    if (FieldValue(it::kGammaField, &value, 0, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
    if (FieldValue(it::kDeltaField, &value, 0, 1, FALSE) == kFieldWrong) return FALSE;
  }
  for (short item : {it::kSmoothedField, it::kFittedField, it::kResidsField, it::kFactorsField}) {
    if (!OutputSeriesVerify(item, 0)) return FALSE;
  }
  const int16_t steps = FieldValue(it::kStepsField, &value, 0, kNoValueBound, FALSE);
  if (steps == kFieldWrong) return FALSE;
  // The forecast name is checked only when a positive step count asks for forecasts; with zero
  // steps it is ignored here and in BuildText.
  if (steps == kFieldValid && value > 0 && !OutputSeriesVerify(it::kForecastField, 1)) return FALSE;
  if (SpanWritten() && FieldValue(it::kSpanField, &value, 1, kNoValueBound, TRUE) != kFieldValid) return FALSE;
  return TRUE;
}

// Fills optFields and parFields, then glues them into one instruction, updating the remembered
// choices on the way. A linear trend without seasonal or span, alpha 0.3 and gamma 0.1, gives
// TREND=LINEAR, ALPHA=0.3, GAMMA=0.1 in that order.
void ESmoothDialogClass::BuildText() {
  ESmoothChoices& last = WizardMemory<ESmoothChoices>();
  ClearFields();
  last.trend = trendChoice;
  last.seasonal = seasonalChoice;
  last.zezorote = ButtonRead(it::kZezoroteBox);
  if (trendChoice != kNone) optFields.emplace_back(kTrends[trendChoice]);
  if (seasonalChoice != kNone) optFields.emplace_back(kSeasonals[seasonalChoice]);
  double value = 0;
  if (SpanWritten() && FieldValue(it::kSpanField, &value, 1, kNoValueBound, TRUE) == kFieldValid) {
    last.span = long(value);
    optFields.push_back(WizardFormat("SPAN=%ld", last.span));
  }
  // With SELECT on either side, neither ESTIMATE nor constants are written. CONSTRAIN can still
  // follow below, since SELECT keeps the box on.
  if (trendChoice != kSelect && seasonalChoice != kSelect) {
    if (last.zezorote != 0) {
      // ESMOOTH's own word for zezoroted constants.
      optFields.emplace_back("ESTIMATE");
    } else {
      // Read straight into the remembered value without testing the result, because Verify has
      // already required a valid alpha within the same bounds.
      FieldValue(it::kAlphaField, &last.alpha, 0, 1, TRUE);
      optFields.push_back(WizardFormat("ALPHA=%lg", last.alpha));
      if (trendChoice != kNone && FieldValue(it::kGammaField, &value, 0, kNoValueBound, FALSE) == kFieldValid) {
        last.gamma = value;
        optFields.push_back(WizardFormat("GAMMA=%lg", value));
      }
      if (seasonalChoice != kNone && FieldValue(it::kDeltaField, &value, 0, 1, FALSE) == kFieldValid) {
        last.delta = value;
        optFields.push_back(WizardFormat("DELTA=%lg", value));
      }
    }
  }
  // When the box is off, the remembered constrain setting stays as it was instead of being
  // overwritten from a disabled control.
  if (last.zezorote != 0) {
    last.constrain = ButtonRead(it::kConstrainBox);
    if (last.constrain != 0) optFields.emplace_back("CONSTRAIN");
  }
  if (trendChoice != kNone || seasonalChoice != kNone) {
    last.initial = ButtonRead(it::kInitialBox);
    if (last.initial != 0) optFields.emplace_back("INITIAL=START");
  }
  const struct {
    short item;
    const char* keyword;
  } outputs[] = {{it::kSmoothedField, "SMOOTHED="}, {it::kFittedField, "FITTED="}, {it::kResidsField, "RESIDS="},
                 {it::kFactorsField, "FACTORS="}};
  std::string name;
  for (const auto& out : outputs) {
    // The factors field is merely disabled without a seasonal and may still hold a name, so it is
    // skipped explicitly.
    if (out.item == it::kFactorsField && seasonalChoice == kNone) continue;
    if (FieldName(out.item, name, FALSE) == kFieldValid) GlueOption(name.c_str(), out.keyword, optFields);
  }
  if (FieldValue(it::kStepsField, &value, 0, kNoValueBound, FALSE) == kFieldValid && value > 0) {
    if (FieldName(it::kForecastField, name, FALSE) == kFieldValid) GlueOption(name.c_str(), "FORECAST=", optFields);
    last.steps = long(value);
    optFields.push_back(WizardFormat("STEPS=%ld", last.steps));
  } else {
    // A blank or zero count clears the memory, so the next opening shows an empty field and not an
    // old horizon.
    last.steps = 0;
  }
  parFields.push_back(SelectedSeries(it::kSeriesChoice));
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  GlueInstruction("ESMOOTH");
}

void ESmoothWizard(std::shared_ptr<const WizardWorkspace> space) { RunWizard<ESmoothDialogClass>(std::move(space)); }

}  // namespace zota
