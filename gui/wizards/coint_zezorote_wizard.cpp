// Time Series > Cointegration Estimation...: one call of a cointegrating regression or a
// cointegrated system's procedure on a list of endogenous variables.
#include <cstdio>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/procedure_wizards.h"
#include "gui/wizards/wizards.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace it = item::CointZezoroteDialog;

// Each list names the deterministic choices one procedure offers. The rows hold a list without its
// length, so the closing -1 has to stay as the end mark. kConstantTrend starts at 1, so Dynamic
// OLS never offers code 0.
const int kAll[] = {0, 1, 2, 3, 4, -1};
const int kNoneConstantTrend[] = {0, 1, 2, -1};
const int kConstantTrend[] = {1, 2, -1};

// The switch is whether the procedure takes a rank.
const ProcedureRow kProcedures[] = {
    {"Johansen Likelihood", "@JOHMLE", kAll, true, 0, 0, 0, "Lags on dY"},
    {"Fully-Modified LS", "@FM", kNoneConstantTrend, false, 0, 0, 0, "Window Lags"},
    {"Dynamic OLS", "@SWDOLS", kConstantTrend, true, 0, 0, 0, "Leads/Lags on dY"},
};
constexpr int kProcedureCount = int(sizeof kProcedures / sizeof kProcedures[0]);
// The type Verify demands of the name typed for the ECT output.
constexpr int16_t kEquationVector = kTypeVectorEquation;

// The last choices, offered again for the rest of the session (GUI thread).
namespace {
// BuildText stores the choices and Initialize puts them back. The starting det of 1 occurs in all
// three lists above, so it suits whichever procedure is chosen first.
struct CointZezoroteChoices {
  int choice = 0;
  int det = 1;
  long lags = -1;  // an empty field
  long rank = 1;
};
}  // namespace

}  // namespace

// The base class gets the table and the item numbers it works on. The table has static storage, so
// it outlives every dialog.
CointZezoroteDialogClass::CointZezoroteDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : ProcedureTableDialog("CointZezoroteDialog", it::kCount, std::move(space), 12050,
                           "dialogcointegrationzezorotionwizard",
                           {kProcedures, kProcedureCount, kCointDeterministics, it::kProcedureList, it::kDetChoice}) {}

// PrepareProcedures has to run before the closing AdjustOptions, which looks up the chosen row to
// set the lag label and the rank items.
void CointZezoroteDialogClass::Initialize() {
  CointZezoroteChoices& last = WizardMemory<CointZezoroteChoices>();
  PresetEndogenous(*this, endogenous, it::kEndoField);
  PrepareProcedures(last.choice, last.det, it::kRangeStartStepper, it::kRangeEndStepper, 0);
  // Zero lags is a real entry and is shown again; only a negative value leaves the field empty.
  if (last.lags >= 0) SetTextFormatted(it::kLagsField, "%ld", last.lags);
  SpinButtonSetup(it::kLagsStepper);
  SetTextFormatted(it::kRankField, "%ld", last.rank);
  SpinButtonSetup(it::kRankStepper);
  SetFocus(it::kEndoField);
  AdjustOptions();
}

// RefillForChosen gives the chosen row, or a negative number when none is chosen. In that case the
// labels and fields stay as they are, since there is no row to index.
void CointZezoroteDialogClass::AdjustOptions() {
  const int p = RefillForChosen();
  if (p < 0) return;
  MakeEnabled(it::kLagsLabel, TRUE);
  MakeEnabled(it::kLagsField, TRUE);
  // The wording follows the row: @FM shows "Number of Window Lags", @JOHMLE "Number of Lags on
  // dY".
  SetText(it::kLagsLabel, (std::string("Number of ") + kProcedures[p].lagsLabel).c_str());
  // The lagMethod member carries the rank switch here, so the three rank items are on for @JOHMLE
  // and @SWDOLS and off for @FM. They are disabled, not cleared, and the typed rank survives a
  // change of procedure.
  for (short item : {it::kRankLabel, it::kRankField, it::kRankStepper}) MakeEnabled(item, kProcedures[p].lagMethod);
}

LOGICAL CointZezoroteDialogClass::Command(short item, long, long) {
  switch (item) {
    case it::kEditButton: EditSeriesList(it::kEndoField, endogenous); break;
    case it::kProcedureList: AdjustOptions(); break;
    case it::kRangeStartStepper:
    case it::kRangeEndStepper: DateButtonsCommand(item, item == it::kRangeStartStepper, 1); break;
    // Both count steppers stop at 0, the same floor that Verify and BuildText give FieldValue.
    case it::kLagsStepper: SpinButtonAdjust(item, it::kLagsField, SpinButtonRead(item), 0, kNoDateBound, 0); break;
    case it::kRankStepper: SpinButtonAdjust(item, it::kRankField, SpinButtonRead(item), 0, kNoDateBound, 0); break;
    default: break;
  }
  return TRUE;
}

// The checks stop at the first refusal. BuildText indexes the table without a test of its own, so
// the check for a chosen procedure must stay here.
LOGICAL CointZezoroteDialogClass::Verify() {
  if (!EndogenousVerify(*this, endogenous, it::kEndoField)) return FALSE;
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  const int p = list->Selected();
  if (p < 0) {
    Refuse(it::kProcedureList, "Please choose an zezorotion procedure");
    return FALSE;
  }
  double value = 0;
  // Just kFieldWrong stops the dialog; a lag field left empty is allowed and writes no count.
  if (FieldValue(it::kLagsField, &value, 0, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
  if (FieldValue(it::kRankField, &value, 0, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
  if (!OutputOptionVerify(it::kEctField, kEquationVector, 0)) return FALSE;
  // The + 1 skips the at sign, so "@FM" is looked up as "FM".
  return ProcedureVerify(kProcedures[p].written + 1, "", it::kProcedureList) ? TRUE : FALSE;
}

// Runs after Verify has accepted the entries. CointCallStart begins the call, so it comes before
// the rank and ECT options are added.
void CointZezoroteDialogClass::BuildText() {
  CointZezoroteChoices& last = WizardMemory<CointZezoroteChoices>();
  const int p = list->Selected();
  last.choice = p;
  CointCallStart(it::kLagsField, last.det, last.lags);
  double value = 0;
  char text[64];
  // The rank is cut to a whole number: 2.7 gives RANK=2. For @FM this step is skipped and the
  // remembered rank keeps its value for the next procedure that takes one.
  if (kProcedures[p].lagMethod && FieldValue(it::kRankField, &value, 0, kNoValueBound, FALSE) == kFieldValid) {
    last.rank = long(value);
    std::snprintf(text, sizeof text, "RANK=%ld", last.rank);
    optFields.emplace_back(text);
  }
  std::string name;
  if (FieldName(it::kEctField, name, FALSE) == kFieldValid && !name.empty()) optFields.push_back("ECT=" + name);
  // The instruction is written first because the list of endogenous variables is the card that
  // follows it.
  GlueInstruction(kProcedures[p].written, 0);
  EndogenousCard(*this, endogenous);
}

void CointZezoroteWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<CointZezoroteDialogClass>(std::move(space));
}

}  // namespace zota
