// Statistics > Equation/FRML Definition...: a linear EQUATION with its card of explanatory
// variables, a general FRML with the NONLIN of its free parameters, or a linear FRML built from a
// list of regressors.
#include <cctype>
#include <cstdio>

#include "gui/dialogs/alerts.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/ts_wizards.h"
#include "gui/wizards/wizards.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace it = item::EquationDialog;

enum : int16_t { kLinear = 0, kGeneral = 1, kFromLinear = 2 };

// Restored at the next opening (GUI thread).
namespace {
struct EquationChoices {
  int16_t type = kLinear;
  LOGICAL identity = FALSE;
};
}  // namespace

constexpr int16_t kFormulaType = kTypeFrmlReal, kVectorType = kTypeVectorReal,
                  kFormulaTextType = kTypeRealFormula;

// Whether the text is all blanks.
bool Blank(const std::string& text) {
  for (char c : text) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

// Whether each blank-separated piece is a name a parameter can take.
bool ParameterNames(const std::string& text, std::string& bad) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i == start) break;
    const std::string piece = text.substr(start, i - start);
    bool ok = std::isalpha(static_cast<unsigned char>(piece[0])) != 0 || piece[0] == '%';
    for (char c : piece) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '%' || c == '$');
    if (!ok) {
      bad = piece;
      return false;
    }
  }
  return true;
}

}  // namespace

EquationDialogClass::EquationDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : TermsWizardDialog("EquationDialog", it::kCount, std::move(space), 910, "dialogequationfrmlwizard"),
      terms_(Workspace()) {}

void EquationDialogClass::Initialize() {
  EquationChoices& last = WizardMemory<EquationChoices>();
  PopupBoxSetup(it::kDependentChoice);
  PopupBoxFill(it::kDependentChoice, SeriesListFnc, ListData());
  PreselectSeries(it::kDependentChoice);
  PopupBoxSetup(it::kKindChoice);
  PopupBoxAddStrings(it::kKindChoice, "Linear Equation\nFRML (General)\nFRML (from Linear Specification)");
  PopupBoxSet(it::kKindChoice, last.type);
  ButtonSet(it::kIdentityBox, last.identity);
  SetFocus(it::kNameField);
  AdjustOptions();
}

void EquationDialogClass::AdjustOptions() {
  const int16_t kind = PopupBoxRead(it::kKindChoice);
  const LOGICAL variance = ButtonRead(it::kIdentityBox) ? FALSE : TRUE;
  MakeVisible(it::kVarianceLabel, variance);
  MakeVisible(it::kVarianceField, variance);
  SetText(it::kRightLabel, kind == kGeneral ? "Formula" : "Explanatory Variables");
  MakeVisible(it::kRegressorsButton, kind != kGeneral);
  SetText(it::kFreeLabel, kind == kFromLinear ? "VECTOR for Free Parameters" : "Free Parameters (separated by blanks)");
  MakeVisible(it::kFreeLabel, kind != kLinear);
  MakeVisible(it::kFreeField, kind != kLinear);
}

LOGICAL EquationDialogClass::Command(short item, long, long) {
  if (item == it::kRegressorsButton) EditRegressors(it::kRightField, terms_);
  AdjustOptions();
  return TRUE;
}

// Every check runs here, before anything is written: a missing dependent variable keeps
// the dialog open for each kind of definition.
LOGICAL EquationDialogClass::Verify() {
  const int16_t kind = PopupBoxRead(it::kKindChoice);
  if (SelectedSeries(it::kDependentChoice).empty()) {
    Refuse(it::kDependentChoice, "Please Select a Series");
    return FALSE;
  }
  if (!OutputOptionVerify(it::kNameField, kind == kLinear ? kEquationType : kFormulaType, 1)) return FALSE;
  if (kind == kGeneral) {
    const std::string free = GetText(it::kFreeField).substr(0, 255);
    std::string bad;
    if (!ParameterNames(free, bad)) {
      Refuse(it::kFreeField, ("Identifier " + bad + " Isn't Recognizable").c_str());
      return FALSE;
    }
    // FRML with nothing after "=" does not compile: ask for the formula here.
    if (Blank(GetText(it::kRightField).substr(0, 255))) {
      Refuse(it::kRightField, "Please enter the formula");
      return FALSE;
    }
    // The free parameters are declared only when the text runs (its NONLIN): a formula
    // that uses them is left to the run to check.
    if (Blank(free) && !ExpressionVerify(it::kRightField, kFormulaTextType)) return FALSE;
  } else {
    if (!TextToRegList(it::kRightField, terms_)) return FALSE;
    if (kind == kFromLinear && !OutputOptionVerify(it::kFreeField, kVectorType, 1)) return FALSE;
  }
  double value = 0;
  if (!ButtonRead(it::kIdentityBox) && FieldValue(it::kVarianceField, &value, 0, kNoValueBound, FALSE) == kFieldWrong) {
    return FALSE;
  }
  return TRUE;
}

void EquationDialogClass::BuildText() {
  EquationChoices& last = WizardMemory<EquationChoices>();
  ClearFields();
  last.type = PopupBoxRead(it::kKindChoice);
  if (last.type == kGeneral) {
    const std::string free = GetText(it::kFreeField).substr(0, 255);
    if (!Blank(free)) {
      parFields.push_back(free);
      GlueInstruction("NONLIN");
      parFields.clear();
    }
  }
  last.identity = ButtonRead(it::kIdentityBox);
  if (last.identity) optFields.emplace_back("IDENTITY");
  std::string name;
  FieldName(it::kNameField, name, TRUE);
  parFields.push_back(name);
  InputSeriesProcess(it::kDependentChoice, parFields, false);
  double value = 0;
  if (!last.identity && FieldValue(it::kVarianceField, &value, 0, kNoValueBound, FALSE) == kFieldValid) {
    optFields.push_back(FormatNumber("VARIANCE=%lg", value));
  }
  const char* instruction = "EQUATION";
  if (last.type == kGeneral) {
    instruction = "FRML";
    parFields.emplace_back("=");
    parFields.push_back(GetText(it::kRightField).substr(0, 255));
  } else if (last.type == kFromLinear) {
    instruction = "FRML";
    optFields.emplace_back("REGRESSORS");
    name.clear();
    if (FieldName(it::kFreeField, name, FALSE) == kFieldValid) optFields.push_back("VECTOR=" + name);
  }
  GlueInstruction(instruction);
  parFields.clear();
  if (last.type != kGeneral) GlueCard(terms_);
}

void EquationWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<EquationDialogClass>(std::move(space));
}

}  // namespace zota
