// Time Series > Cross Correlations...: a CROSS instruction for two series and, when asked,
// the @CROSSCORR line that graphs the correlations.
#include <algorithm>
#include <cstdlib>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/stats_wizards.h"

namespace zota {

namespace {

namespace it = item::CrossDialog;

constexpr int64_t kLagNotGiven = -32766;

// The last choices, offered again until the program ends (GUI thread).
int64_t lastCrossFrom = kLagNotGiven;
int64_t lastCrossTo = kLagNotGiven;
int64_t lastCrossQDFC = -1;
int16_t lastCrossCentered = 1;
int16_t lastCrossCovariance = 0;
int16_t lastCrossQStat = 0;
int16_t lastCrossGraph = 0;

}  // namespace

CrossDialogClass::CrossDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("CrossDialog", it::kCount, std::move(space), 430, "dialogcrosscorrelationswizard") {}

void CrossDialogClass::Initialize() {
  PopupBoxSetup(it::kSecondChoice);
  PopupBoxFill(it::kSecondChoice, SeriesListFnc, ListData());
  PreselectSeries(it::kSecondChoice);
  SeriesRangeSetup(*this, it::kFirstChoice, it::kRangeStartStepper, it::kRangeEndStepper);
  ComboBoxFill(it::kResultsField, SeriesListFnc, ListData());
  ComboBoxSet(it::kResultsField, "");
  // A last lag shows only beside a first one.
  if (lastCrossFrom != kLagNotGiven) {
    SetText(it::kFromField, WizardNumber("%ld", long(lastCrossFrom)).c_str());
    if (lastCrossTo != kLagNotGiven) SetText(it::kToField, WizardNumber("%ld", long(lastCrossTo)).c_str());
  }
  ButtonSet(it::kCenterBox, lastCrossCentered);
  ButtonSet(it::kCovarianceBox, lastCrossCovariance);
  ButtonSet(it::kQstatsBox, lastCrossQStat);
  ButtonSet(it::kGraphBox, lastCrossGraph);
  if (lastCrossQDFC >= 0) SetText(it::kDfcField, WizardNumber("%ld", long(lastCrossQDFC)).c_str());
  SetFocus(it::kFirstChoice);
  AdjustOptions();
}

void CrossDialogClass::AdjustOptions() {
  const LOGICAL q = ButtonRead(it::kQstatsBox) ? TRUE : FALSE;
  MakeVisible(it::kDfcLabel, q);
  MakeVisible(it::kDfcField, q);
}

LOGICAL CrossDialogClass::Command(short item, long, long) {
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 1);
  }
  AdjustOptions();
  return TRUE;
}

LOGICAL CrossDialogClass::Verify() {
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  for (short popup : {it::kFirstChoice, it::kSecondChoice}) {
    if (SelectedSeries(popup).empty()) {
      Refuse(popup, "Please Select a Series");
      return FALSE;
    }
  }
  if (!OutputSeriesVerify(it::kResultsField, 0)) return FALSE;
  double value = 0;
  for (short field : {it::kFromField, it::kToField}) {
    if (FieldValue(field, &value, kNoValueBound, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
  }
  if (ButtonRead(it::kQstatsBox) && FieldValue(it::kDfcField, &value, 0, kNoValueBound, FALSE) == kFieldWrong) {
    return FALSE;
  }
  return TRUE;
}

void CrossDialogClass::BuildText() {
  ClearFields();
  text.clear();
  InputSeriesProcess(it::kFirstChoice, parFields, false);
  InputSeriesProcess(it::kSecondChoice, parFields, false);
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  const std::vector<std::string> params = parFields;
  double value = 0;
  // Fractional lags are cut to whole ones.
  lastCrossFrom = FieldValue(it::kFromField, &value, kNoValueBound, kNoValueBound, FALSE) == kFieldValid
                      ? WizardWhole(value) : kLagNotGiven;
  lastCrossTo = FieldValue(it::kToField, &value, kNoValueBound, kNoValueBound, FALSE) == kFieldValid
                    ? WizardWhole(value) : kLagNotGiven;
  if (lastCrossFrom != kLagNotGiven) optFields.push_back(WizardNumber("FROM=%ld", long(lastCrossFrom)));
  if (lastCrossTo != kLagNotGiven) optFields.push_back(WizardNumber("TO=%ld", long(lastCrossTo)));
  std::string name;
  if (FieldName(it::kResultsField, name, FALSE) == kFieldValid) optFields.push_back("RESULTS=" + name);
  lastCrossCentered = ButtonRead(it::kCenterBox);
  lastCrossCovariance = ButtonRead(it::kCovarianceBox);
  if (!lastCrossCentered) optFields.emplace_back("NOCENTER");
  if (lastCrossCovariance) optFields.emplace_back("COVARIANCES");
  lastCrossQStat = ButtonRead(it::kQstatsBox);
  if (lastCrossQStat) {
    optFields.emplace_back("QSTATS");
    if (FieldValue(it::kDfcField, &value, 0, kNoValueBound, FALSE) == kFieldValid && WizardWhole(value) > 0) {
      lastCrossQDFC = WizardWhole(value);
      optFields.push_back(WizardNumber("DFC=%ld", long(lastCrossQDFC)));
    } else {
      lastCrossQDFC = -1;
    }
  }
  GlueInstruction("CROSS");
  lastCrossGraph = ButtonRead(it::kGraphBox);
  if (!lastCrossGraph) return;
  ClearFields();
  parFields = params;
  int64_t number = 0;
  if (lastCrossFrom != kLagNotGiven) number = std::max(number, int64_t(std::llabs(lastCrossFrom)));
  if (lastCrossTo != kLagNotGiven) number = std::max(number, int64_t(std::llabs(lastCrossTo)));
  if (number > 0) optFields.push_back(WizardNumber("NUMBER=%ld", long(number)));
  GlueInstruction("@CROSSCORR");
}

void CrossWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<CrossDialogClass>(std::move(space));
}

}  // namespace zota
