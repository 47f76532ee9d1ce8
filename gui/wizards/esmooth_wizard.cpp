// Time Series > Exponential Smoothing...: one ESMOOTH instruction.
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/timeseries_wizards.h"

namespace zota {

namespace {

namespace it = item::ESmoothDialog;

enum : int16_t { kNone = 0, kSelect = 3 };

// The last entries, offered again until the program ends (GUI thread).
int16_t lastETrend = 0;
int16_t lastESeasonal = 0;
int16_t lastEZezorote = 0;
int16_t lastEConstrain = 0;
int16_t lastEInitial = 0;
double lastESmoothAlpha = 0.9;
double lastESmoothGamma = 0.1;
double lastESmoothDelta = 0.1;
long lastSpan = 12;
long lastESteps = 0;

const char* const kTrends[] = {"", "TREND=LINEAR", "TREND=EXPONENTIAL", "TREND=SELECT"};
const char* const kSeasonals[] = {"", "SEASONAL=ADDITIVE", "SEASONAL=MULTIPLICATIVE", "SEASONAL=SELECT"};

}  // namespace

ESmoothDialogClass::ESmoothDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("ESmoothDialog", it::kCount, std::move(space), 1030, "dialogexpsmoothingwizard") {}

void ESmoothDialogClass::Initialize() {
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
  trendChoice = lastETrend;
  seasonalChoice = lastESeasonal;
  RadioButtonSet(it::kTrendNone, 4, trendChoice);
  RadioButtonSet(it::kSeasonalNone, 4, seasonalChoice);
  SetText(it::kAlphaField, WizardFormat("%lg", lastESmoothAlpha).c_str());
  SetText(it::kGammaField, WizardFormat("%lg", lastESmoothGamma).c_str());
  SetText(it::kDeltaField, WizardFormat("%lg", lastESmoothDelta).c_str());
  SetText(it::kStepsField, lastESteps > 0 ? WizardFormat("%ld", lastESteps).c_str() : "");
  SetText(it::kSpanField, WizardFormat("%ld", lastSpan).c_str());
  ButtonSet(it::kZezoroteBox, lastEZezorote);
  ButtonSet(it::kConstrainBox, lastEConstrain);
  ButtonSet(it::kInitialBox, lastEInitial);
  spanShown = !Workspace().calendar.IsPerYear();
  AdjustOptions();
}

void ESmoothDialogClass::AdjustOptions() {
  if (trendChoice == kSelect || seasonalChoice == kSelect) ButtonSet(it::kZezoroteBox, TRUE);
  const bool fixed = ButtonRead(it::kZezoroteBox) == 0;
  MakeVisible(it::kSpanLabel, SpanWritten() ? TRUE : FALSE);
  MakeVisible(it::kSpanField, SpanWritten() ? TRUE : FALSE);
  MakeEnabled(it::kConstrainBox, fixed ? FALSE : TRUE);
  MakeEnabled(it::kAlphaField, fixed ? TRUE : FALSE);
  MakeEnabled(it::kGammaField, fixed && trendChoice != kNone ? TRUE : FALSE);
  MakeEnabled(it::kDeltaField, fixed && seasonalChoice != kNone ? TRUE : FALSE);
  MakeEnabled(it::kInitialBox, trendChoice != kNone || seasonalChoice != kNone ? TRUE : FALSE);
  MakeEnabled(it::kFactorsField, seasonalChoice != kNone ? TRUE : FALSE);
}

LOGICAL ESmoothDialogClass::Command(short item, long, long) {
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 1);
  } else if (item >= it::kTrendNone && item <= it::kTrendSelect) {
    trendChoice = int16_t(item - it::kTrendNone);
    RadioButtonSet(it::kTrendNone, 4, trendChoice);
  } else if (item >= it::kSeasonalNone && item <= it::kSeasonalSelect) {
    seasonalChoice = int16_t(item - it::kSeasonalNone);
    RadioButtonSet(it::kSeasonalNone, 4, seasonalChoice);
  }
  AdjustOptions();
  return TRUE;
}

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
    if (FieldValue(it::kGammaField, &value, 0, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
    if (FieldValue(it::kDeltaField, &value, 0, 1, FALSE) == kFieldWrong) return FALSE;
  }
  for (short item : {it::kSmoothedField, it::kFittedField, it::kResidsField, it::kFactorsField}) {
    if (!OutputSeriesVerify(item, 0)) return FALSE;
  }
  const int16_t steps = FieldValue(it::kStepsField, &value, 0, kNoValueBound, FALSE);
  if (steps == kFieldWrong) return FALSE;
  if (steps == kFieldValid && value > 0 && !OutputSeriesVerify(it::kForecastField, 1)) return FALSE;
  if (SpanWritten() && FieldValue(it::kSpanField, &value, 1, kNoValueBound, TRUE) != kFieldValid) return FALSE;
  return TRUE;
}

void ESmoothDialogClass::BuildText() {
  ClearFields();
  lastETrend = trendChoice;
  lastESeasonal = seasonalChoice;
  lastEZezorote = ButtonRead(it::kZezoroteBox);
  if (trendChoice != kNone) optFields.emplace_back(kTrends[trendChoice]);
  if (seasonalChoice != kNone) optFields.emplace_back(kSeasonals[seasonalChoice]);
  double value = 0;
  if (SpanWritten() && FieldValue(it::kSpanField, &value, 1, kNoValueBound, TRUE) == kFieldValid) {
    lastSpan = long(value);
    optFields.push_back(WizardFormat("SPAN=%ld", lastSpan));
  }
  if (trendChoice != kSelect && seasonalChoice != kSelect) {
    if (lastEZezorote != 0) {
      // ESMOOTH's own word for zezoroted constants.
      optFields.emplace_back("ESTIMATE");
    } else {
      FieldValue(it::kAlphaField, &lastESmoothAlpha, 0, 1, TRUE);
      optFields.push_back(WizardFormat("ALPHA=%lg", lastESmoothAlpha));
      if (trendChoice != kNone && FieldValue(it::kGammaField, &value, 0, kNoValueBound, FALSE) == kFieldValid) {
        lastESmoothGamma = value;
        optFields.push_back(WizardFormat("GAMMA=%lg", value));
      }
      if (seasonalChoice != kNone && FieldValue(it::kDeltaField, &value, 0, 1, FALSE) == kFieldValid) {
        lastESmoothDelta = value;
        optFields.push_back(WizardFormat("DELTA=%lg", value));
      }
    }
  }
  if (lastEZezorote != 0) {
    lastEConstrain = ButtonRead(it::kConstrainBox);
    if (lastEConstrain != 0) optFields.emplace_back("CONSTRAIN");
  }
  if (trendChoice != kNone || seasonalChoice != kNone) {
    lastEInitial = ButtonRead(it::kInitialBox);
    if (lastEInitial != 0) optFields.emplace_back("INITIAL=START");
  }
  const struct {
    short item;
    const char* keyword;
  } outputs[] = {{it::kSmoothedField, "SMOOTHED="}, {it::kFittedField, "FITTED="}, {it::kResidsField, "RESIDS="},
                 {it::kFactorsField, "FACTORS="}};
  std::string name;
  for (const auto& out : outputs) {
    if (out.item == it::kFactorsField && seasonalChoice == kNone) continue;
    if (FieldName(out.item, name, FALSE) == kFieldValid) GlueOption(name.c_str(), out.keyword, optFields);
  }
  if (FieldValue(it::kStepsField, &value, 0, kNoValueBound, FALSE) == kFieldValid && value > 0) {
    if (FieldName(it::kForecastField, name, FALSE) == kFieldValid) GlueOption(name.c_str(), "FORECAST=", optFields);
    lastESteps = long(value);
    optFields.push_back(WizardFormat("STEPS=%ld", lastESteps));
  } else {
    lastESteps = 0;
  }
  parFields.push_back(SelectedSeries(it::kSeriesChoice));
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  GlueInstruction("ESMOOTH");
}

void ESmoothWizard(std::shared_ptr<const WizardWorkspace> space) { RunWizard<ESmoothDialogClass>(std::move(space)); }

}  // namespace zota
