// Time Series > Cross Correlations...: a CROSS instruction for two series and, when asked,
// the @CROSSCORR line that graphs the correlations.
#include <algorithm>
#include <cstdlib>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/stats_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::CrossDialog;

// Lags can be negative, so -1 is a real entry and cannot mark an empty field the way it does for
// qdfc.
constexpr int64_t kLagNotGiven = -32766;

// The last choices, offered again for the rest of the session (GUI thread).
namespace {
// Both lags start as not given and qdfc as empty. Centering starts on, so an untouched dialog
// writes no NOCENTER.
struct CrossChoices {
  int64_t from = kLagNotGiven;
  int64_t to = kLagNotGiven;
  int64_t qdfc = -1;
  int16_t centered = 1;
  int16_t covariance = 0;
  int16_t qStat = 0;
  int16_t graph = 0;
};
}  // namespace

}  // namespace

CrossDialogClass::CrossDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("CrossDialog", it::kCount, std::move(space), 430, "dialogcrosscorrelationswizard") {}

// Both popups and the results list are filled before the remembered entries go in. AdjustOptions
// comes last, as it reads the Q statistics box set here.
void CrossDialogClass::Initialize() {
  CrossChoices& last = WizardMemory<CrossChoices>();
  PopupBoxSetup(it::kSecondChoice);
  PopupBoxFill(it::kSecondChoice, SeriesListFnc, ListData());
  PreselectSeries(it::kSecondChoice);
  SeriesRangeSetup(*this, it::kFirstChoice, it::kRangeStartStepper, it::kRangeEndStepper);
  ComboBoxFill(it::kResultsField, SeriesListFnc, ListData());
  ComboBoxSet(it::kResultsField, "");
  // A last lag shows only beside a first one.
  if (last.from != kLagNotGiven) {
    SetText(it::kFromField, WizardNumber("%ld", long(last.from)).c_str());
    if (last.to != kLagNotGiven) SetText(it::kToField, WizardNumber("%ld", long(last.to)).c_str());
  }
  ButtonSet(it::kCenterBox, last.centered);
  ButtonSet(it::kCovarianceBox, last.covariance);
  ButtonSet(it::kQstatsBox, last.qStat);
  ButtonSet(it::kGraphBox, last.graph);
  if (last.qdfc >= 0) SetText(it::kDfcField, WizardNumber("%ld", long(last.qdfc)).c_str());
  SetFocus(it::kFirstChoice);
  AdjustOptions();
}

// Hides the degrees of freedom items while no Q statistics are asked for; Verify and BuildText
// skip the field in the same case.
void CrossDialogClass::AdjustOptions() {
  const LOGICAL q = ButtonRead(it::kQstatsBox) ? TRUE : FALSE;
  MakeVisible(it::kDfcLabel, q);
  MakeVisible(it::kDfcField, q);
}

// Every item leads to AdjustOptions, which is how a click on the Q statistics box takes effect.
LOGICAL CrossDialogClass::Command(short item, long, long) {
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 1);
  }
  AdjustOptions();
  return TRUE;
}

LOGICAL CrossDialogClass::Verify() {
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  // Both popups must hold a series, and the refusal points at the one that is empty. Nothing here
  // stops the same series being chosen twice.
  for (short popup : {it::kFirstChoice, it::kSecondChoice}) {
    if (SelectedSeries(popup).empty()) {
      Refuse(popup, "Please Select a Series");
      return FALSE;
    }
  }
  if (!OutputSeriesVerify(it::kResultsField, 0)) return FALSE;
  double value = 0;
  // No bound is set on either side because negative lags are allowed; only an entry that does not
  // read as a number is refused.
  for (short field : {it::kFromField, it::kToField}) {
    if (FieldValue(field, &value, kNoValueBound, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
  }
  if (ButtonRead(it::kQstatsBox) && FieldValue(it::kDfcField, &value, 0, kNoValueBound, FALSE) == kFieldWrong) {
    return FALSE;
  }
  return TRUE;
}

// Writes CROSS and, if asked, a second @CROSSCORR line. The remembered lags are set anew on each
// run, so a field that has been emptied goes back to kLagNotGiven.
void CrossDialogClass::BuildText() {
  CrossChoices& last = WizardMemory<CrossChoices>();
  ClearFields();
  text.clear();
  InputSeriesProcess(it::kFirstChoice, parFields, false);
  InputSeriesProcess(it::kSecondChoice, parFields, false);
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  // Keeps the two series and the range for the graph line, since ClearFields empties parFields
  // before that line is built.
  const std::vector<std::string> params = parFields;
  double value = 0;
  // Fractional lags are cut to whole ones.
  last.from = FieldValue(it::kFromField, &value, kNoValueBound, kNoValueBound, FALSE) == kFieldValid
                      ? WizardWhole(value) : kLagNotGiven;
  last.to = FieldValue(it::kToField, &value, kNoValueBound, kNoValueBound, FALSE) == kFieldValid
                    ? WizardWhole(value) : kLagNotGiven;
  // Each lag is written by itself: -4 in the first field and nothing in the second gives FROM=-4
  // with no TO.
  if (last.from != kLagNotGiven) optFields.push_back(WizardNumber("FROM=%ld", long(last.from)));
  if (last.to != kLagNotGiven) optFields.push_back(WizardNumber("TO=%ld", long(last.to)));
  std::string name;
  if (FieldName(it::kResultsField, name, FALSE) == kFieldValid) optFields.push_back("RESULTS=" + name);
  last.centered = ButtonRead(it::kCenterBox);
  last.covariance = ButtonRead(it::kCovarianceBox);
  // Centering is the normal case, so an option is written only when the box is off; COVARIANCES
  // works the other way round.
  if (!last.centered) optFields.emplace_back("NOCENTER");
  if (last.covariance) optFields.emplace_back("COVARIANCES");
  last.qStat = ButtonRead(it::kQstatsBox);
  if (last.qStat) {
    optFields.emplace_back("QSTATS");
    // The entry is cut before it is tested. A typed 0.5 passes Verify but becomes 0 here, so no
    // DFC is written and the field opens empty next time.
    if (FieldValue(it::kDfcField, &value, 0, kNoValueBound, FALSE) == kFieldValid && WizardWhole(value) > 0) {
      last.qdfc = WizardWhole(value);
      optFields.push_back(WizardNumber("DFC=%ld", long(last.qdfc)));
    } else {
      last.qdfc = -1;
    }
  }
  GlueInstruction("CROSS");
  last.graph = ButtonRead(it::kGraphBox);
  // From here on just the graph is left; the options gathered for CROSS are dropped and not
  // repeated.
  if (!last.graph) return;
  ClearFields();
  parFields = params;
  // The graph line takes one count in place of two ends, so the larger distance from zero is used.
  // From -12 to 8 gives NUMBER=12, and a last lag of 6 alone gives NUMBER=6. When both are 0 or
  // not given, the option is left out.
  int64_t number = 0;
  if (last.from != kLagNotGiven) number = std::max(number, int64_t(std::llabs(last.from)));
  if (last.to != kLagNotGiven) number = std::max(number, int64_t(std::llabs(last.to)));
  if (number > 0) optFields.push_back(WizardNumber("NUMBER=%ld", long(number)));
  GlueInstruction("@CROSSCORR");
}

void CrossWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<CrossDialogClass>(std::move(space));
}

}  // namespace zota
