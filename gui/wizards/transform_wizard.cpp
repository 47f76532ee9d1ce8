// Data > Transformations...: LOG, SQRT, differences, growth rates, a centred or accumulated
// copy, or a typed formula, of one series.
#include <cstdio>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/data_wizards.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace it = item::TransformDialog;

// Turns one choice of the transformation pop-up into a SET, DIFF or ACCUM instruction. The row
// number drives everything: rows 0 to 4 index kTransformFormats, 5 and 6 become DIFF and ACCUM,
// and 7 takes the typed formula, so the pop-up strings, these constants and the format table must
// keep one order. Verify has to pass before the final BuildText, which indexes the table without a
// check of its own. For a formula, Verify also runs BuildText once as a trial to learn whether the
// line fits.
constexpr int16_t kCenter = 5, kAccumulate = 6, kFormula = 7;

// The expression of each transformation of the series X: every "%s" is X.
const char* const kTransformFormats[] = {"LOG(%s)", "SQRT(%s)", "%s-%s{1}", "100*LOG(%s/%s{1})", "(%s/%s{1}-1)"};

// Copies the format and puts the series in at each "%s", so one name serves formats with one or
// two places and its length has no limit here. "%s-%s{1}" with GDP gives "GDP-GDP{1}". A "%"
// before any other character is copied as it stands.
std::string FillFormat(const char* format, const std::string& series) {
  std::string out;
  for (const char* p = format; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += series;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

TransformDialogClass::TransformDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("TransformDialog", it::kCount, std::move(space), 3040, "dialogtransformationwizard") {}

void TransformDialogClass::Initialize() {
  PopupBoxSetup(it::kSeriesChoice);
  PopupBoxFill(it::kSeriesChoice, SeriesListFnc, ListData());
  PreselectSeries(it::kSeriesChoice);
  ComboBoxFill(it::kNameField, SeriesListFnc, ListData());
  ComboBoxSet(it::kNameField, "");
  PopupBoxSetup(it::kTransformChoice);
  PopupBoxAddStrings(it::kTransformChoice,
                     "Log\nSquare Root\nDifference\n100 x Log Growth\nGrowth Rate\nRemoved Mean\n"
                     "Partial Sums (Accumulation)\nGeneral-Input Formula");
  // Must come before AdjustOptions below, which reads this choice to show or hide the formula
  // field.
  PopupBoxSet(it::kTransformChoice, kFormula);
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  rangeSeriesItem = it::kSeriesChoice;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  SetFocus(it::kNameField);
  AdjustOptions();
}

void TransformDialogClass::AdjustOptions() {
  const LOGICAL formula = PopupBoxRead(it::kTransformChoice) == kFormula ? TRUE : FALSE;
  MakeVisible(it::kFormulaLabel, formula);
  MakeVisible(it::kFormulaField, formula);
}

LOGICAL TransformDialogClass::Command(short item, long, long) {
  if (item == it::kTransformChoice) AdjustOptions();
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    // A formula need not use the series in the pop-up, so it asks for a different kind of default
    // range.
    const DBRTYPE type = PopupBoxRead(it::kTransformChoice) == kFormula ? 2 : 1;
    DateButtonsCommand(item, item == it::kRangeStartStepper, type);
  }
  return TRUE;
}

LOGICAL TransformDialogClass::Verify() {
  const int16_t choice = PopupBoxRead(it::kTransformChoice);
  if (choice < 0) {
    Refuse(it::kTransformChoice, "Please Select a Transformation");
    return FALSE;
  }
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  if (choice == kFormula) {
    if (!OutputSeriesVerify(it::kNameField, 1)) return FALSE;
    if (GetText(it::kFormulaField).find_first_not_of(" \t") == std::string::npos) {
      Refuse(it::kFormulaField, "Value must be provided");
      return FALSE;
    }
    // A formula cut to fit the line would run as another formula.
    BuildText();
    // The flag is saved before the reset, because the trial text and its flag must not be left
    // behind for the real build.
    const bool fits = !cut;
    text.clear();
    cut = false;
    if (!fits) {
      Refuse(it::kFormulaField, "The formula is too long for one instruction line");
      return FALSE;
    }
    return ExpressionVerify(it::kFormulaField, kTypeRealFormula) ? TRUE : FALSE;
  }
  // Only the ready-made transformations need a series; without one, the Log row would write
  // "LOG()".
  if (SelectedSeries(it::kSeriesChoice).empty()) {
    Refuse(it::kSeriesChoice, "Please Select a Series");
    return FALSE;
  }
  return OutputSeriesVerify(it::kNameField, 1) ? TRUE : FALSE;
}

void TransformDialogClass::BuildText() {
  ClearFields();
  const int16_t choice = PopupBoxRead(it::kTransformChoice);
  const std::string series = SelectedSeries(it::kSeriesChoice);
  std::string name;
  FieldName(it::kNameField, name, FALSE);
  const int start = ReadDate(it::kRangeStart), end = ReadDate(it::kRangeEnd);
  // DIFF and ACCUM take the source series first and the new name last, while SET below starts with
  // the new name.
  if (choice == kCenter || choice == kAccumulate) {
    parFields.push_back(series);
    GlueRange(start, end, 0, *Calendar(), parFields);
    parFields.push_back(name);
    if (choice == kCenter) optFields.emplace_back("CENTER");
    GlueInstruction(choice == kCenter ? "DIFF" : "ACCUM");
    return;
  }
  parFields.push_back(name);
  GlueRange(start, end, 0, *Calendar(), parFields);
  parFields.emplace_back("=");
  // The index stays within 0 to 4 here: Verify refused a negative choice, 5 and 6 have returned
  // above, and 7 takes the formula.
  parFields.push_back(choice == kFormula ? GetText(it::kFormulaField) : FillFormat(kTransformFormats[choice], series));
  GlueInstruction("SET");
}

void TransformWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<TransformDialogClass>(std::move(space));
}

}  // namespace zota
