// Time Series > Autocorrelations...: a CORRELATE instruction for one series and, when asked,
// the @ACF line that graphs the correlations.
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/stats_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::CorrsDialog;

// The last choices, offered again for the rest of the session (GUI thread); apart from the
// univariate statistics wizard's.
namespace {
// A -1 in count or dfc stands for an empty field. BuildText casts both to int16_t, which relies on
// kLargestCount, the upper bound given to FieldValue, fitting that type.
struct CorrsChoices {
  int16_t count = -1;
  int16_t choice = 0;
  int16_t qStats = 0;
  int16_t dfc = -1;
  int16_t graph = 0;
};
}  // namespace

}  // namespace

CorrsDialogClass::CorrsDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("CorrsDialog", it::kCount, std::move(space), 70, "dialogautocorrelationswizard") {}

// The boxes are set before AdjustOptions runs, because the state of the Q statistics box decides
// whether the degrees of freedom field shows.
void CorrsDialogClass::Initialize() {
  CorrsChoices& last = WizardMemory<CorrsChoices>();
  SeriesRangeSetup(*this, it::kSeriesChoice, it::kRangeStartStepper, it::kRangeEndStepper);
  CorrelationItemsSetup(*this, it::kCorrsField, it::kPartialsField, it::kMethodChoice, last.choice);
  ButtonSet(it::kGraphBox, last.graph);
  ButtonSet(it::kQstatsBox, last.qStats);
  if (last.count > 0) SetText(it::kCountField, WizardNumber("%ld", long(last.count)).c_str());
  if (last.dfc > 0) SetText(it::kDfcField, WizardNumber("%ld", long(last.dfc)).c_str());
  AdjustOptions();
  SetFocus(it::kSeriesChoice);
}

// The degrees of freedom correction matters just for Q statistics, so its label and field are
// hidden while the box is off.
void CorrsDialogClass::AdjustOptions() {
  const LOGICAL q = ButtonRead(it::kQstatsBox) ? TRUE : FALSE;
  MakeVisible(it::kDfcLabel, q);
  MakeVisible(it::kDfcField, q);
}

// AdjustOptions runs after every item, so a click on the Q statistics box needs no branch of its
// own. Repeating it is harmless: it only shows or hides two items.
LOGICAL CorrsDialogClass::Command(short item, long, long) {
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 1);
  }
  AdjustOptions();
  return TRUE;
}

LOGICAL CorrsDialogClass::Verify() {
  if (SelectedSeries(it::kSeriesChoice).empty()) {
    Refuse(it::kSeriesChoice, "Please Select a Series");
    return FALSE;
  }
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  double value = 0;
  // A count must be at least 1 when given, while the correction below may be 0. An empty field
  // passes both checks.
  if (FieldValue(it::kCountField, &value, 1, kLargestCount, FALSE) == kFieldWrong) return FALSE;
  // The correction is checked only while its field is visible; otherwise the user could be refused
  // over an entry that is out of sight.
  if (ButtonRead(it::kQstatsBox) && FieldValue(it::kDfcField, &value, 0, kLargestCount, FALSE) == kFieldWrong) {
    return FALSE;
  }
  if (!OutputSeriesVerify(it::kCorrsField, 0) || !OutputSeriesVerify(it::kPartialsField, 0)) return FALSE;
  return TRUE;
}

// Writes CORRELATE and then, if the graph box is on, @ACF. Each line is gathered in parFields and
// optFields and closed by GlueInstruction, so the fields have to be cleared between the two.
void CorrsDialogClass::BuildText() {
  CorrsChoices& last = WizardMemory<CorrsChoices>();
  ClearFields();
  text.clear();
  InputSeriesProcess(it::kSeriesChoice, parFields, true);
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  // A copy of the series and range, taken before parFields is cleared, so that both instructions
  // cover the same data.
  const std::vector<std::string> params = parFields;
  double value = 0;
  if (FieldValue(it::kCountField, &value, 1, kLargestCount, FALSE) == kFieldValid) {
    last.count = int16_t(value);
    optFields.push_back(WizardNumber("NUMBER=%ld", long(last.count)));
  } else {
    // Forgetting the count keeps the field empty at the next opening and also keeps NUMBER off the
    // @ACF line below.
    last.count = -1;
  }
  last.qStats = ButtonRead(it::kQstatsBox);
  if (last.qStats) {
    optFields.emplace_back("QSTATS");
    if (FieldValue(it::kDfcField, &value, 0, kLargestCount, FALSE) == kFieldValid) {
      last.dfc = int16_t(value);
      optFields.push_back(WizardNumber("DFC=%ld", long(last.dfc)));
    }
  }
  AddCorrelationOutputs(*this, it::kCorrsField, it::kPartialsField);
  last.choice = PopupBoxRead(it::kMethodChoice);
  // Just the first method in the popup, position 0, is written out; the others add no option.
  if (last.choice == 0) optFields.emplace_back("METHOD=YULE");
  GlueInstruction("CORRELATE");
  last.graph = ButtonRead(it::kGraphBox);
  // last.graph is stored before this return, so switching the graph off is remembered too.
  if (!last.graph) return;
  // The graph takes the remembered choices; the output series are CORRELATE's alone.
  ClearFields();
  parFields = params;
  // A count of 24 typed above gives NUMBER=24 on both lines, which keeps the graph in step with
  // the CORRELATE output.
  if (last.count > 0) optFields.push_back(WizardNumber("NUMBER=%ld", long(last.count)));
  if (last.choice == 0) optFields.emplace_back("METHOD=YULE");
  if (last.qStats) {
    optFields.emplace_back("QSTATS");
    if (last.dfc > 0) optFields.push_back(WizardNumber("DFC=%ld", long(last.dfc)));
  }
  GlueInstruction("@ACF");
}

void CorrsWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<CorrsDialogClass>(std::move(space));
}

}  // namespace zota
