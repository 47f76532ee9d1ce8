// Statistics > Covariance Matrix...: a VCV instruction over a range and the card that lists
// its series.
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/stats_wizards.h"
#include "gui/wizards/wizards.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace it = item::VCVDialog;

// The last choices, offered again for the rest of the session (GUI thread).
namespace {
// BuildText stores both boxes here and Initialize puts them back. At first the output is printed
// and the centered box is clear.
struct VCVChoices {
  int16_t print = 1;
  int16_t centered = 0;
};
}  // namespace

}  // namespace

VCVDialogClass::VCVDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("VCVDialog", it::kCount, std::move(space), 400, "dialogcovariancematrixwizard") {}

void VCVDialogClass::Initialize() {
  VCVChoices& last = WizardMemory<VCVChoices>();
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  // The series the last list wizard kept, each once, those no longer listed left out.
  const std::vector<std::string>& series = Workspace().series;
  // The shared memory holds names, while the dialog's list holds positions in the current
  // workspace's series, so each name is looked up again here.
  for (const std::string& name : WizardMemory<SharedWizardChoices>().seriesList) {
    for (size_t i = 0; i < series.size(); ++i) {
      if (series[i] == name) list.AddOne(ELISTINFO(int64_t(i)), FALSE);
    }
  }
  // With nothing carried over the field is left alone.
  if (list.count > 0) DVListToText(it::kSeriesField, list);
  SetFocus(it::kSeriesField);
  // Sample and spread are both optional: they offer the workspace's series but start empty, and
  // BuildText leaves a blank one out.
  ComboBoxFill(it::kSampleField, OptionalSeriesListFnc, ListData());
  ComboBoxSet(it::kSampleField, "");
  ComboBoxFill(it::kSpreadField, OptionalSeriesListFnc, ListData());
  ComboBoxSet(it::kSpreadField, "");
  ButtonSet(it::kPrintBox, last.print);
  ButtonSet(it::kCenterBox, last.centered);
}

LOGICAL VCVDialogClass::Command(short item, long, long) {
  if (item == it::kEditButton) EditSeriesList(it::kSeriesField, list);
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 0);
  }
  return TRUE;
}

LOGICAL VCVDialogClass::Verify() {
  // The series can be typed by hand as well as chosen through the button, so the text is read back
  // into list, which BuildText uses for the card. A text that cannot be read is selected for
  // correction.
  if (!list.FillFromTextField(Workspace(), GetText(it::kSeriesField).substr(0, kListTextLimit))) {
    SelectItemText(it::kSeriesField, 0, -1);
    SetFocus(it::kSeriesField);
    return FALSE;
  }
  // An empty field can be read without error and still name no series, hence the separate count.
  if (list.count < 1) {
    Refuse(it::kSeriesField, "You need at least one variable");
    return FALSE;
  }
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  // The interpreter answers one text at a time: the sample passed stays passed while the
  // spread is asked about.
  const std::string sample = GetText(it::kSampleField);
  // Compares the whole text, so an edited sample no longer matches and is checked again, while an
  // unchanged one goes straight on to the spread.
  if (WizardHasText(sample) && sample != sampleChecked_) {
    if (!ExpressionVerify(it::kSampleField, kTypeRealFormula)) return FALSE;
    // Stored only after the check has passed, so a refused sample is asked about again next time.
    sampleChecked_ = sample;
  }
  if (WizardHasText(GetText(it::kSpreadField)) && !ExpressionVerify(it::kSpreadField, kTypeRealFormula)) {
    return FALSE;
  }
  return TRUE;
}

// Writes two lines that belong together: the VCV instruction with its range and options, then the
// # card naming the series. The card has to come directly after its instruction.
void VCVDialogClass::BuildText() {
  VCVChoices& last = WizardMemory<VCVChoices>();
  ClearFields();
  text.clear();
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  const std::string sample = GetText(it::kSampleField).substr(0, 255);
  if (WizardHasText(sample)) optFields.push_back("SMPL=" + sample);
  const std::string spread = GetText(it::kSpreadField).substr(0, 255);
  if (WizardHasText(spread)) optFields.push_back("SPREAD=" + spread);
  last.print = ButtonRead(it::kPrintBox);
  // The option states the opposite of the box: a checked box adds nothing, a clear one adds
  // NOPRINT.
  if (!last.print) optFields.emplace_back("NOPRINT");
  last.centered = ButtonRead(it::kCenterBox);
  if (last.centered) optFields.emplace_back("CENTER");
  GlueInstruction("VCV");
  // The range parameters of VCV must go before the series names are collected, or they would
  // appear on the card.
  parFields.clear();
  list.GetFullList(Workspace(), parFields);
  // The options of VCV are still in optFields at this point, so the card passes null for options
  // and hands over its parameters alone.
  GlueInstruction("#", nullptr, &parFields, 0);
}

void VCVWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<VCVDialogClass>(std::move(space));
}

}  // namespace zota
