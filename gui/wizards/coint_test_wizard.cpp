// Time Series > Cointegration Test...: one call of a cointegration test procedure on a list
// of endogenous variables, the names on a card of their own.
#include <algorithm>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/procedure_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::CointTestDialog;

// Writes one call of a cointegration test procedure, then a "#" card naming the endogenous
// variables. The chosen row of kProcedures drives the work: AdjustOptions sets labels and enables
// items from it, and BuildText takes the procedure's name and lag options from it. These enum
// values are row numbers in that table, so both orders have to agree. Verify fills the endogenous
// list and refuses when no procedure is chosen; BuildText relies on that and uses the row number
// unchecked.
enum Procedure { kEngleGranger = 0, kPhillipsOuliaris, kJohansen, kGregoryHansen };

// The numbers are positions in kCointDeterministics, and -1 ends the list. Here 1 and 2 offer
// "Constant" and "Trend (Linear)"; kAll offers all five.
const int kConstantTrend[] = {1, 2, -1};
const int kAll[] = {0, 1, 2, 3, 4, -1};

const ProcedureRow kProcedures[] = {
    {"Engle-Granger", "@EGTEST", kConstantTrend, true, 0, 0, 0, "Number of (Augmenting) Lags"},
    {"Phillips-Ouliaris", "@POTEST", kConstantTrend, false, 0, 0, 0, "Number of (Window) Lags"},
    {"Johansen Likelihood", "@JOHMLE", kAll, false, 0, 0, 0, "Number of (Augmenting) Lags"},
    {"Gregory-Hansen", "@GREGORYHANSEN", kConstantTrend, true, 0, 0, 0, "Number of (Augmenting) Lags"},
};
// Taken from the table itself, so a new row is counted without a change here.
constexpr int kProcedureCount = int(sizeof kProcedures / sizeof kProcedures[0]);

// The last choices, offered again for the rest of the session (GUI thread).
namespace {
struct CointTestChoices {
  int procedure = 0;
  int det = 1;
  long lags = -1;  // an empty field
  int16_t method = 0;
  double signif = 0.1;
  int16_t breakType = 0;
};
}  // namespace

}  // namespace

// The order is fixed by the numbers in kConstantTrend and kAll; moving a string would change what
// those lists offer.
const char* const kCointDeterministics[] = {"None", "Constant", "Trend (Linear)", "Restricted Constant",
                                            "Restricted Trend"};

CointTestDialogClass::CointTestDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : ProcedureTableDialog("CointTestDialog", it::kCount, std::move(space), 320, "dialogwizcointegrationtestwizard",
                           {kProcedures, kProcedureCount, kCointDeterministics, it::kProcedureList, it::kDetChoice}) {}

void CointTestDialogClass::Initialize() {
  CointTestChoices& last = WizardMemory<CointTestChoices>();
  PresetEndogenous(*this, endogenous, it::kEndoField);
  PrepareProcedures(last.procedure, last.det, it::kRangeStartStepper, it::kRangeEndStepper, 0);
  // A remembered -1 stands for a blank field, so nothing is written then; a remembered 0 does
  // appear.
  if (last.lags >= 0) SetTextFormatted(it::kLagsField, "%ld", last.lags);
  SpinButtonSetup(it::kLagsStepper);
  PopupBoxSetup(it::kMethodChoice);
  PopupBoxAddStrings(it::kMethodChoice, kLagMethods);
  PopupBoxSet(it::kMethodChoice, last.method);
  SetTextFormatted(it::kSignifField, "%lg", last.signif);
  PopupBoxSetup(it::kBreakTypeChoice);
  PopupBoxAddStrings(it::kBreakTypeChoice, "Intercept Only\nFull Break (all coefficients)");
  PopupBoxSet(it::kBreakTypeChoice, last.breakType);
  SetText(it::kBreaksField, "0");
  SpinButtonSetup(it::kBreaksStepper);
  SetFocus(it::kEndoField);
  // Comes last because it replaces the break count and lag label set up so far with those of the
  // chosen procedure.
  AdjustOptions();
}

void CointTestDialogClass::AdjustOptions() {
  const int p = RefillForChosen();
  // Without a chosen procedure there is no table row to read, so the controls stay as they are.
  if (p < 0) return;
  // The count only shows the one break the test looks for.
  SetText(it::kBreaksField, p == kGregoryHansen ? "1" : "0");
  // Disabled for every procedure: the count is for display, and BuildText does not read it.
  for (short item : {it::kBreaksLabel, it::kBreaksField, it::kBreaksStepper}) MakeEnabled(item, FALSE);
  MakeEnabled(it::kBreakTypeLabel, p == kGregoryHansen);
  MakeEnabled(it::kBreakTypeChoice, p == kGregoryHansen);
  MakeEnabled(it::kLagsLabel, TRUE);
  MakeEnabled(it::kLagsField, TRUE);
  SetText(it::kLagsLabel, kProcedures[p].lagsLabel);
  EnableLagMethod(kProcedures[p].lagMethod, it::kMethodLabel, it::kMethodChoice, it::kSignifLabel, it::kSignifField);
}

LOGICAL CointTestDialogClass::Command(short item, long, long) {
  switch (item) {
    case it::kEditButton: EditSeriesList(it::kEndoField, endogenous); break;
    case it::kProcedureList:
    case it::kMethodChoice: AdjustOptions(); break;
    case it::kRangeStartStepper:
    case it::kRangeEndStepper: DateButtonsCommand(item, item == it::kRangeStartStepper, 1); break;
    case it::kLagsStepper: SpinButtonAdjust(item, it::kLagsField, SpinButtonRead(item), 0, kNoDateBound, 0); break;
    case it::kBreaksStepper: SpinButtonAdjust(item, it::kBreaksField, SpinButtonRead(item), 0, 3, 1); break;
    default: break;
  }
  return TRUE;
}

void PresetEndogenous(WizardDialogClass& dialog, DepvarList& list, short item) {
  const std::vector<std::string>& kept = WizardMemory<SharedWizardChoices>().seriesList;
  if (kept.empty()) return;
  // A remembered series since dropped is left out.
  const std::vector<std::string>& listed = dialog.Workspace().series;
  std::string names;
  for (const std::string& name : kept) {
    // If A and B are remembered and the workspace lists only A, the text becomes "A ".
    if (std::find(listed.begin(), listed.end(), name) != listed.end()) names += name + " ";
  }
  // The field is filled only when the names parse; otherwise it is left as it was.
  if (list.FillFromTextField(dialog.Workspace(), names)) dialog.DVListToText(item, list);
}

bool EndogenousVerify(WizardDialogClass& dialog, DepvarList& list, short item) {
  // Parsing fills the caller's list as a side effect, and EndogenousCard later writes from that
  // list, not from the field. Text beyond kListTextLimit characters is not considered.
  if (!list.FillFromTextField(dialog.Workspace(), dialog.GetText(item).substr(0, kListTextLimit))) {
    dialog.SelectItemText(item, 0, 0);
    return false;
  }
  // Text can parse and still name no variable, so the count needs its own test.
  if (list.count == 0) {
    dialog.Refuse(item, "You need at least one endogenous variable");
    return false;
  }
  return true;
}

void EndogenousCard(WizardDialogClass& dialog, const DepvarList& list) {
  // Call this only after the procedure's own line has been glued, because it empties both field
  // lists. Clearing them keeps that call's parameters and options off the card.
  dialog.parFields.clear();
  list.GetFullList(dialog.Workspace(), dialog.parFields);
  dialog.optFields.clear();
  dialog.GlueInstruction("#", 0);
  list.Save(dialog.Workspace());
}

LOGICAL CointTestDialogClass::Verify() {
  if (!EndogenousVerify(*this, endogenous, it::kEndoField)) return FALSE;
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  const int p = list->Selected();
  if (p < 0) {
    Refuse(it::kProcedureList, "Please choose a testing procedure");
    return FALSE;
  }
  double value = 0;
  if (FieldValue(it::kLagsField, &value, 0, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
  if (!SignificanceVerify(*this, it::kMethodChoice, it::kSignifField)) return FALSE;
  // The + 1 skips the leading "@", so "@EGTEST" is checked as "EGTEST".
  return ProcedureVerify(kProcedures[p].written + 1, "", it::kProcedureList) ? TRUE : FALSE;
}

void CointTestDialogClass::BuildText() {
  CointTestChoices& last = WizardMemory<CointTestChoices>();
  const int p = list->Selected();
  last.procedure = p;
  CointCallStart(it::kLagsField, last.det, last.lags);
  // Procedures without a lag method get no such options, and the remembered method and
  // significance level stay unchanged.
  if (kProcedures[p].lagMethod) {
    LagMethodOptions(*this, it::kMethodChoice, it::kSignifField, last.method, last.signif, optFields);
  }
  if (p == kGregoryHansen) {
    last.breakType = PopupBoxRead(it::kBreakTypeChoice);
    // Follows the order of the strings added in Initialize: 0 is "Intercept Only", and the other
    // entry gives BREAK=ALL.
    optFields.emplace_back(last.breakType == 0 ? "BREAK=INTERCEPT" : "BREAK=ALL");
  }
  // The call has to come before its card, and EndogenousCard clears the fields used here.
  GlueInstruction(kProcedures[p].written, 0);
  EndogenousCard(*this, endogenous);
}

void CointTestWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<CointTestDialogClass>(std::move(space));
}

}  // namespace zota
