// Statistics > Panel Data Regressions...: one PREG (fixed or random effects, first
// differences, SUR, between, pooled) with its card; random effects take their variance
// components from a method or as typed values.
#include <cstdio>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/regression_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::PRegDialog;

// The order is that of the method pop-up. BuildText also relies on the last four being
// consecutive, since it subtracts kFirstDifferences to index its option table.
enum Method : int16_t { kFixed = 0, kRandom, kFirstDifferences, kSUR, kBetween, kPooled };
enum Effects : int16_t { kIndividual = 0, kTime, kBoth };

// Describes one way of getting the variance components: the option value to write, and which extra
// fields the dialog shows for it.
struct REMETHOD {
  const char* option;
  bool typed;       // the variances are typed
  bool correction;  // offers the degrees-of-freedom correction
};

// Rows follow the entries of the components pop-up, from Input at 0 to Wooldridge at 6. For
// example, entry 2, Swamy-Arora, writes SA and offers the correction, while entry 5, Greene,
// writes GREENE and does not.
const REMETHOD pregREMethods[] = {
    {"", true, false},   {"", false, true},          {"SA", false, true},         {"WH", false, true},
    {"ML", false, false}, {"GREENE", false, false}, {"WOOLDRIDGE", false, false},
};
// Parallel to the correction pop-up: Full regressors, Degrees only, None.
const char* const pregRECorrection[] = {"", "DEGREES", "NONE"};

// The last choices, offered again for the rest of the session (GUI thread).
namespace {
// The initial vc of 1 selects Wansbeek-Kapteyn, so a first use of random effects does not ask for
// typed variances.
struct PREGChoices {
  int16_t method = 0;
  int16_t effects = 0;
  int16_t vc = 1;
  int16_t vCorr = 0;
  int16_t print = 1;
  int16_t vcv = 0;
};
}  // namespace

// An index outside the table, such as -1 or 7, gives row 0, the typed one, so callers can pass a
// pop-up reading straight in.
const REMETHOD& Row(int16_t index) {
  return pregREMethods[index >= 0 && index < int16_t(std::size(pregREMethods)) ? index : 0];
}

// The format must contain exactly one conversion for a double. With %lg the value is written to
// six significant digits, so 0.123456789 with VRANDOM=%lg gives VRANDOM=0.123457.
std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

PRegDialogClass::PRegDialogClass(std::shared_ptr<const WizardWorkspace> space, RegressionView regression)
    : RegressionBaseDialog("PRegDialog", it::kCount, std::move(space), std::move(regression), 2130,
                           "dialogpaneldataregressionswizard") {
  model_ = ZOTA_MODEL_ITEMS(it);
}

void PRegDialogClass::Initialize() {
  PREGChoices& last = WizardMemory<PREGChoices>();
  StartModel();
  PopupBoxSetup(it::kMethodChoice);
  PopupBoxAddStrings(it::kMethodChoice, "Fixed Effects\nRandom Effects\nFirst Differences\nSUR\nBetween\nPooled");
  PopupBoxSet(it::kMethodChoice, last.method);
  PopupBoxSetup(it::kEffectsChoice);
  PopupBoxAddStrings(it::kEffectsChoice, "Individual\nTime\nBoth Indiv & Time");
  PopupBoxSet(it::kEffectsChoice, last.effects);
  PopupBoxSetup(it::kComponentsChoice);
  PopupBoxAddStrings(it::kComponentsChoice,
                     "Input\nWansbeek-Kapteyn\nSwamy-Arora\nWallace-Hussain\nMaximum Likelihood\nGreene(textbook)\n"
                     "Wooldridge(textbook)");
  PopupBoxSet(it::kComponentsChoice, last.vc);
  PopupBoxSetup(it::kCorrectionChoice);
  PopupBoxAddStrings(it::kCorrectionChoice, "Full regressors\nDegrees only\nNone");
  PopupBoxSet(it::kCorrectionChoice, last.vCorr);
  ComboBoxFill(it::kSmplField, OptionalSeriesListFnc, ListData());
  ComboBoxSet(it::kSmplField, "");
  ComboBoxFill(it::kResidsField, SeriesListFnc, ListData());
  ComboBoxSet(it::kResidsField, "");
  ButtonSet(it::kVcvCheck, last.vcv);
  ButtonSet(it::kPrintCheck, last.print);
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  rangeSeriesItem = it::kDependentChoice;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  SetFocus(it::kDependentChoice);
  AdjustOptions();
}

// Shows the fields that the present method, effects and components call for. With Random Effects,
// Input and Time, the VRANDOM and VTIME fields appear, while VINDIV and the correction are hidden.
void PRegDialogClass::AdjustOptions() {
  const int16_t method = PopupBoxRead(it::kMethodChoice);
  const int16_t effects = PopupBoxRead(it::kEffectsChoice);
  const REMETHOD& row = Row(PopupBoxRead(it::kComponentsChoice));
  const bool random = method == kRandom;
  // Covers every item number from first to last inclusive, so a label and its field must be
  // numbered next to each other, label first. An unrelated item numbered between them would be
  // switched as well.
  auto show = [this](short first, short last, bool on) {
    for (short item = first; item <= last; ++item) MakeVisible(item, on ? TRUE : FALSE);
  };
  show(it::kEffectsLabel, it::kEffectsChoice, method == kFixed || random);
  show(it::kComponentsLabel, it::kComponentsChoice, random);
  show(it::kCorrectionLabel, it::kCorrectionChoice, random && row.correction);
  show(it::kVrandomLabel, it::kVrandomField, random && row.typed);
  // Both excluding tests, here and on the next line, let kBoth through, so that choice shows the
  // individual and the time variance together.
  show(it::kVindivLabel, it::kVindivField, random && row.typed && effects != kTime);
  show(it::kVtimeLabel, it::kVtimeField, random && row.typed && effects != kIndividual);
}

LOGICAL PRegDialogClass::Command(short item, long, long) {
  PREGChoices& last = WizardMemory<PREGChoices>();
  switch (item) {
    // Reset brings back the method and effects last used to build an instruction, not the
    // defaults. The dependent variable, regressors, residuals and SMPL entries are emptied, and
    // the components and correction pop-ups are left alone.
    case it::kResetButton:
      PopupBoxSet(it::kMethodChoice, last.method);
      PopupBoxSet(it::kEffectsChoice, last.effects);
      ButtonSet(it::kPrintCheck, TRUE);
      PopupBoxSet(it::kDependentChoice, -1);
      ComboBoxSet(it::kResidsField, "");
      ComboBoxSet(it::kSmplField, "");
      regressorList.DropSelections(true);
      SetText(it::kRegressorsField, "");
      break;
    default: ModelCommand(item); break;
  }
  // Runs after a reset too, because the method and effects may just have changed and the visible
  // fields must follow.
  AdjustOptions();
  return TRUE;
}

// After the model itself, checks the typed variances under the same conditions that AdjustOptions
// uses to show them. A change to one set of conditions needs the same change in the other, and in
// RandomOptions.
LOGICAL PRegDialogClass::Verify() {
  if (!VerifyModel({it::kResidsField})) return FALSE;
  if (PopupBoxRead(it::kMethodChoice) == kRandom && Row(PopupBoxRead(it::kComponentsChoice)).typed) {
    const int16_t effects = PopupBoxRead(it::kEffectsChoice);
    double value = 0;
    if (FieldValue(it::kVrandomField, &value, 0, kNoValueBound, TRUE) == kFieldWrong) return FALSE;
    if (effects != kTime && FieldValue(it::kVindivField, &value, 0, kNoValueBound, TRUE) == kFieldWrong) return FALSE;
    if (effects != kIndividual && FieldValue(it::kVtimeField, &value, 0, kNoValueBound, TRUE) == kFieldWrong) {
      return FALSE;
    }
  }
  return TRUE;
}

// Works from the remembered vc, effects and vCorr rather than from the pop-ups, so BuildText must
// store those before calling it.
void PRegDialogClass::RandomOptions() {
  PREGChoices& last = WizardMemory<PREGChoices>();
  optFields.emplace_back("METHOD=RANDOM");
  const REMETHOD& row = Row(last.vc);
  if (row.typed) {
    double value = 0;
    // The result is not tested because Verify has already read the same field with the same
    // bounds.
    FieldValue(it::kVrandomField, &value, 0, kNoValueBound, TRUE);
    optFields.push_back(Number("VRANDOM=%lg", value));
    if (last.effects != kTime) {
      FieldValue(it::kVindivField, &value, 0, kNoValueBound, TRUE);
      optFields.push_back(Number("VINDIV=%lg", value));
    }
    if (last.effects != kIndividual) {
      FieldValue(it::kVtimeField, &value, 0, kNoValueBound, TRUE);
      optFields.push_back(Number("VTIME=%lg", value));
    }
    // Typed variances take the place of an estimation method, so neither VCOMP nor CORRECT is
    // written with them.
    return;
  }
  GlueOption(row.option, "VCOMP=", optFields);
  // The bounds keep the index inside the three entries of pregRECorrection, as the pop-up can
  // report a negative entry.
  if (row.correction && last.vCorr >= 0 && last.vCorr <= 2) {
    GlueOption(pregRECorrection[last.vCorr], "CORRECT=", optFields);
  }
}

// Stores the choices first and then turns them into options, with WriteModel last because it needs
// the finished list. Random effects with Input and Both give METHOD=RANDOM, VRANDOM, VINDIV, VTIME
// and then EFFECTS=BOTH.
void PRegDialogClass::BuildText() {
  PREGChoices& last = WizardMemory<PREGChoices>();
  ClearFields();
  last.method = PopupBoxRead(it::kMethodChoice);
  last.effects = PopupBoxRead(it::kEffectsChoice);
  last.vc = PopupBoxRead(it::kComponentsChoice);
  last.vCorr = PopupBoxRead(it::kCorrectionChoice);
  static const char* const kEffects[] = {"EFFECTS=INDIV", "EFFECTS=TIME", "EFFECTS=BOTH"};
  static const char* const kOthers[] = {"METHOD=FD", "METHOD=SUR", "METHOD=BETWEEN", "METHOD=POOLED"};
  if (last.method == kFixed) optFields.emplace_back("METHOD=FIXED");
  if (last.method == kRandom) RandomOptions();
  if (last.method == kFixed || last.method == kRandom) {
    if (last.effects >= 0 && last.effects <= 2) optFields.emplace_back(kEffects[last.effects]);
  } else if (last.method >= kFirstDifferences && last.method <= kPooled) {
    // Between is 4 and kFirstDifferences is 2, so index 2 gives METHOD=BETWEEN. Pooled gives index
    // 3, the last entry.
    optFields.emplace_back(kOthers[last.method - kFirstDifferences]);
  }
  last.print = ButtonRead(it::kPrintCheck);
  // Only the unchecked state is written; a checked print box adds no option.
  if (!last.print) optFields.emplace_back("NOPRINT");
  const std::string smpl = GetText(it::kSmplField);
  GlueOption(smpl.c_str(), "SMPL=", optFields);
  last.vcv = ButtonRead(it::kVcvCheck);
  if (last.vcv) optFields.emplace_back("VCV");
  WriteModel("PREG", true, true);
}

void PRegWizard(std::shared_ptr<const WizardWorkspace> space, RegressionView regression) {
  RunRegressionWizard<PRegDialogClass>(std::move(space), std::move(regression));
}

}  // namespace zota
