// Time Series > Cointegration Package (KOVA)...: a call of the package's entry procedure on a
// list of endogenous variables, preceded by a SOURCE of its file while it is not defined.
#include <cstdio>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/procedure_wizards.h"
#include "gui/wizards/wizards.h"
#include "instructions/dialogs/preference_keys.h"
#include "language/tables/token_codes.h"

namespace zota {

namespace {

namespace it = item::KOVADialog;

// The last choices, offered again for the rest of the session (GUI thread).
namespace {
struct KOVAChoices {
  int16_t det = 3;
  long lags = 2;
};
}  // namespace

}  // namespace

KOVADialogClass::KOVADialogClass(std::shared_ptr<const WizardWorkspace> space)
    : ProcedureWizardDialog("KOVADialog", it::kCount, std::move(space), 200, "dialogkovawizard") {}

void KOVADialogClass::Initialize() {
  KOVAChoices& last = WizardMemory<KOVAChoices>();
  procedureState = 0;
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  rangeSeriesItem = 0;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  PresetEndogenous(*this, endogenous, it::kEndoField);
  PopupBoxSetup(it::kDetChoice);
  PopupBoxAddStrings(it::kDetChoice,
                     "None\nRestricted Constant (CIMEAN)\nUnrestricted Constant (DRIFT)\nRestricted Trend");
  PopupBoxSet(it::kDetChoice, last.det);
  SetTextFormatted(it::kLagsField, "%ld", last.lags);
  SetFocus(it::kEndoField);
}

LOGICAL KOVADialogClass::Command(short item, long, long) {
  if (item == it::kEditButton) EditSeriesList(it::kEndoField, endogenous);
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 0);
  }
  return TRUE;
}

LOGICAL KOVADialogClass::Verify() {
  if (!EndogenousVerify(*this, endogenous, it::kEndoField)) return FALSE;
  double lags = 0;
  if (FieldValue(it::kLagsField, &lags, 1, kNoValueBound, TRUE) == kFieldWrong) return FALSE;
  if (procedureState != 0) return TRUE;
  // A procedure looked for and not found counts as absent: its file is looked for again.
  if (const SymbolSnapshotEntry* e = Workspace().Find("KOVA"); e != nullptr && e->kind != kSymbolNotFound) {
    if (e->kind == kSymbolProcedure) {
      procedureState = 1;
      return TRUE;
    }
    const std::string what = e->kind == kSymbolBuiltin        ? "FUNCTION"
                             : e->kind == kSymbolUserFunction ? "User Function"
                                                              : e->typeText;
    Refuse(it::kEndoField, ("Can't use. KOVA is already in use as a " + what).c_str());
    return FALSE;
  }
  if (!ProcedureVerify("KOVA", TheShellSettings().kovaPath, it::kEndoField, "Can't find KOVA procedure")) {
    return FALSE;
  }
  // The name is written between single quotes, which it cannot then hold.
  if (foundFile.find('\'') != std::string::npos) {
    Refuse(it::kEndoField, ("Can't use the KOVA procedure file: its name holds a quote\n" + foundFile).c_str());
    return FALSE;
  }
  procedureState = foundFile.empty() ? 1 : 2;
  return TRUE;
}

void KOVADialogClass::BuildText() {
  KOVAChoices& last = WizardMemory<KOVAChoices>();
  ClearFields();
  if (procedureState == 2) {
    parFields.push_back("'" + foundFile + "'");
    GlueInstruction("SOURCE", 0);
    parFields.clear();
  }
  double lags = 0;
  FieldValue(it::kLagsField, &lags, 1, kNoValueBound, TRUE);
  last.lags = long(lags);
  char text[64];
  std::snprintf(text, sizeof text, "LAGS=%ld", last.lags);
  optFields.emplace_back(text);
  last.det = PopupBoxRead(it::kDetChoice);
  optFields.emplace_back(last.det == 0   ? "DETTREND=NONE"
                         : last.det == 1 ? "DETTREND=CIMEAN"
                         : last.det == 2 ? "DETTREND=DRIFT"
                                        : "DETTREND=CIDRIFT");
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  GlueInstruction("@KOVA", 0);
  EndogenousCard(*this, endogenous);
}

void KOVAWizard(std::shared_ptr<const WizardWorkspace> space) { RunWizard<KOVADialogClass>(std::move(space)); }

}  // namespace zota
