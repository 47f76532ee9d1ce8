// Time Series > VAR Forecast...: one FORECAST, IMPULSE, ERRORS, SIMULATE or HISTORY
// instruction for a model of the workspace.
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/timeseries_wizards.h"
#include "gui/wizards/wizards.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace it = item::VARForecastDialog;

// The values are row numbers of the action popup, so they must keep the order of the strings added
// in Initialize. The order carries meaning as well: Factored accepts kImpulse and everything after
// it, and AdjustOptions tests action <= kStatic to pick out the two forecasts.
enum : int16_t { kDynamic = 0, kStatic, kImpulse, kDecomposition, kSimulate, kHistory };
// Rows of the factor popup. kFromModel keeps the matrix field hidden and out of the instruction.
enum : int16_t { kFromModel = 0, kCovariance, kFactor };
enum : int16_t { kPrintNone = 0, kPrintOutput, kPrintWindow };

constexpr int16_t kModelType = kTypeModel;
constexpr int16_t kRectangularType = kTypeRectangularReal;
constexpr int16_t kSymmetricType = kTypeSymmetricReal;
constexpr int16_t kSeriesVectorType = kTypeVectorSeriesReal;
constexpr int16_t kSeriesMatrixType = kTypeRectangularSeriesReal;
// Counted in bytes, not characters, because Cut works on positions in a std::string.
constexpr size_t kTitleWidth = 32;

// The last entries, offered again for the rest of the session (GUI thread).
namespace {
// Initialize reads these and BuildText writes them, so a dialog that never reaches BuildText
// leaves them as they were. The factor choice is not among them and starts at kFromModel each
// time.
struct VARForecastChoices {
  int16_t action = 0;
  int16_t print = 0;
};
}  // namespace

// An empty text counts as blank too, because the search finds nothing and returns npos.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }
// These two actions take their length from the steps field alone. The others have a date range,
// and AdjustOptions, Verify and BuildText all rely on this one test to agree about it.
bool StepsOnly(int16_t action) { return action == kImpulse || action == kDecomposition; }
bool Factored(int16_t action) { return action >= kImpulse; }
// The switch in BuildText has to write an errors option for these same three actions, or a field
// that is shown and verified would be dropped.
bool WithErrors(int16_t action) { return action == kDynamic || action == kStatic || action == kDecomposition; }

// At most width bytes, never ending inside a UTF-8 character.
std::string Cut(const std::string& text, size_t width) {
  // Besides returning short texts whole, this keeps text[width] below inside the string.
  if (text.size() <= width) return text;
  while (width > 0 && (static_cast<unsigned char>(text[width]) & 0xC0) == 0x80) --width;
  // With width 32 and a two-byte character at positions 31 and 32, text[32] is a continuation
  // byte, so width falls to 31 and the whole character is left out.
  return text.substr(0, width);
}

}  // namespace

VARForecastDialogClass::VARForecastDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("VARForecastDialog", it::kCount, std::move(space), 3180, "dialogvarforecastwizard") {}

void VARForecastDialogClass::Initialize() {
  VARForecastChoices& last = WizardMemory<VARForecastChoices>();
  // The popup gets its rows in the order of models_, because ReferenceRange uses the row chosen as
  // an index into this vector.
  models_ = WizardNamesOfType(Workspace(), kModelType);
  PopupBoxSetup(it::kModelChoice);
  std::string list;
  for (const std::string& name : models_) list += (list.empty() ? "" : "\n") + name;
  if (!models_.empty()) PopupBoxAddStrings(it::kModelChoice, list.c_str());
  PopupBoxSet(it::kModelChoice, 0);
  PopupBoxSetup(it::kActionChoice);
  PopupBoxAddStrings(it::kActionChoice,
                     "Forecast (dynamic)\nForecast (static)\nImpulse responses\nError decomposition\n"
                     "Random (normal) simulations\nHistorical decomposition");
  PopupBoxSet(it::kActionChoice, last.action);
  PopupBoxSetup(it::kPrintChoice);
  PopupBoxAddStrings(it::kPrintChoice, "None\nTo Output\nTo Separate Window");
  PopupBoxSet(it::kPrintChoice, last.print);
  PopupBoxSetup(it::kFactorChoice);
  PopupBoxAddStrings(it::kFactorChoice, "Matrix from Model\nInput Covariance Matrix\nInput Factor Matrix");
  PopupBoxSet(it::kFactorChoice, kFromModel);
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  rangeSeriesItem = -1;
  for (short item : {it::kRangeStartStepper, it::kRangeEndStepper, it::kStepsStepper}) SpinButtonSetup(item);
  SetFocus(it::kModelChoice);
  // Has to follow the popup setup above, since it reads the action, factor and print rows.
  AdjustOptions();
}

// Works out the state of the dependent items from the popups on each call and remembers nothing,
// so it can be called after any command without undoing an earlier state.
void VARForecastDialogClass::AdjustOptions() {
  const int16_t action = PopupBoxRead(it::kActionChoice);
  const LOGICAL range = StepsOnly(action) ? FALSE : TRUE;
  for (short item : {it::kRangeLabel, it::kRangeStart, it::kRangeStartStepper, it::kRangeEnd, it::kRangeEndStepper}) {
    MakeEnabled(item, range);
  }
  MakeVisible(it::kRangeNote, action == kStatic || action == kSimulate || action == kHistory ? TRUE : FALSE);
  const LOGICAL factored = Factored(action) ? TRUE : FALSE;
  MakeVisible(it::kFactorLabel, factored);
  MakeVisible(it::kFactorChoice, factored);
  // Both popups decide: with impulse responses and a covariance matrix the field shows, and a
  // change to a dynamic forecast hides it although the factor popup still reads kCovariance.
  const LOGICAL matrix = factored && PopupBoxRead(it::kFactorChoice) != kFromModel ? TRUE : FALSE;
  MakeVisible(it::kMatrixLabel, matrix);
  MakeVisible(it::kMatrixField, matrix);
  SetText(it::kResultLabel, action <= kStatic ? "Forecasts to" : action == kSimulate ? "Simulations to" : "Results to");
  SetText(it::kErrorsLabel, action == kStatic ? "Errors to" : "Std Errors");
  MakeVisible(it::kErrorsLabel, WithErrors(action) ? TRUE : FALSE);
  MakeVisible(it::kErrorsField, WithErrors(action) ? TRUE : FALSE);
  const LOGICAL window = PopupBoxRead(it::kPrintChoice) == kPrintWindow ? TRUE : FALSE;
  MakeVisible(it::kWindowLabel, window);
  MakeVisible(it::kWindowField, window);
}

WizardRange VARForecastDialogClass::ReferenceRange() const {
  WizardRange range;
  const int16_t n = PopupBoxRead(it::kModelChoice);
  // Covers a workspace without models as well as a popup with no row chosen.
  if (n < 0 || size_t(n) >= models_.size()) return range;
  for (const WizardModelRange& m : Workspace().modelRanges) {
    // A model whose start is kEntryNotGiven is passed over, which leaves the default range for
    // Command to recognise.
    if (m.name == models_[size_t(n)] && m.start != kEntryNotGiven) {
      range.start = m.start;
      range.end = m.end;
    }
  }
  return range;
}

LOGICAL VARForecastDialogClass::Command(short item, long, long) {
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    // After the fitted range for the dynamic forecast and the simulations, within it for the
    // others; the default range when the model was never fitted.
    const WizardRange reference = ReferenceRange();
    const int16_t action = PopupBoxRead(it::kActionChoice);
    // The test for a missing start comes first because the other two kinds need real dates in
    // reference.
    const DBRTYPE type = reference.start == kEntryNotGiven                ? 2
                         : action == kDynamic || action == kSimulate ? 3
                                                                      : 4;
    DateButtonsCommand(item, item == it::kRangeStartStepper, type, &reference);
  } else if (item == it::kStepsStepper) {
    StepCountCommand(*this, item, it::kStepsField);
  }
  AdjustOptions();
  return TRUE;
}

LOGICAL VARForecastDialogClass::Verify() {
  if (Blank(GetText(it::kModelChoice).substr(0, 500))) {
    Refuse(it::kModelChoice, "This field must not be empty");
    return FALSE;
  }
  if (!ExpressionVerify(it::kModelChoice, kModelType)) return FALSE;
  const int16_t action = PopupBoxRead(it::kActionChoice);
  // The date fields are disabled for impulse responses and decompositions, so dates left in them
  // must not hold up the dialog.
  if (!StepsOnly(action) && !DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  double steps = 0;
  // The steps are required for the steps-only actions. For the others only a wrong entry stops
  // here, and a blank field passes.
  if (FieldValue(it::kStepsField, &steps, 1, kNoValueBound, StepsOnly(action) ? TRUE : FALSE) == kFieldWrong) {
    return FALSE;
  }
  // A dynamic forecast can end at a date or after a number of steps, so both fields are handed
  // over together.
  if (action == kDynamic && !ForecastEndVerify(*this, it::kRangeStart, it::kRangeEnd, it::kStepsField)) return FALSE;
  const int16_t factor = PopupBoxRead(it::kFactorChoice);
  // The same condition shows the field in AdjustOptions and writes it in BuildText, so a hidden
  // matrix is neither checked nor used.
  if (Factored(action) && factor != kFromModel) {
    if (Blank(GetText(it::kMatrixField))) {
      Refuse(it::kMatrixField, "This field must not be empty");
      return FALSE;
    }
    if (!ExpressionVerify(it::kMatrixField, factor == kCovariance ? kSymmetricType : kRectangularType)) return FALSE;
  }
  // Chooses the type the result name is checked against: a vector of series for forecasts and
  // simulations, a matrix of series for the other three actions.
  const bool vector = action == kDynamic || action == kStatic || action == kSimulate;
  if (!OutputOptionVerify(it::kResultField, vector ? kSeriesVectorType : kSeriesMatrixType, 0)) return FALSE;
  if (WithErrors(action) && !OutputOptionVerify(it::kErrorsField, kSeriesVectorType, 0)) return FALSE;
  if (PopupBoxRead(it::kPrintChoice) == kPrintWindow && !WindowTitleVerify(*this, it::kWindowField)) return FALSE;
  return TRUE;
}

void VARForecastDialogClass::BuildText() {
  VARForecastChoices& last = WizardMemory<VARForecastChoices>();
  ClearFields();
  last.action = PopupBoxRead(it::kActionChoice);
  const int16_t action = last.action;
  optFields.push_back("MODEL=" + GetText(it::kModelChoice));
  double steps = 0;
  const bool haveSteps = FieldValue(it::kStepsField, &steps, 1, kNoValueBound, FALSE) == kFieldValid;
  if (StepsOnly(action)) {
    if (haveSteps) optFields.push_back(WizardFormat("STEPS=%ld", long(steps)));
  } else {
    const int first = ReadDate(it::kRangeStart), end = ReadDate(it::kRangeEnd);
    if (first != kEntryNotGiven) optFields.push_back("FROM=" + DateText(*Calendar(), first));
    // An end date takes precedence over the steps: with both filled in only TO= is written, and
    // with neither the instruction carries no end.
    if (end != kEntryNotGiven) {
      optFields.push_back("TO=" + DateText(*Calendar(), end));
    } else if (haveSteps) {
      optFields.push_back(WizardFormat("STEPS=%ld", long(steps)));
    }
  }
  const int16_t factor = PopupBoxRead(it::kFactorChoice);
  if (Factored(action) && factor != kFromModel) {
    optFields.push_back((factor == kCovariance ? "CV=" : "FACTOR=") + GetText(it::kMatrixField).substr(0, 255));
  }
  std::string name;
  // The name buffer is shared with the errors field, so RESULT= has to be glued before the next
  // FieldName call reuses it.
  if (FieldName(it::kResultField, name, FALSE) == kFieldValid) GlueOption(name.c_str(), "RESULT=", optFields);
  // Read for every action but used only in the cases that show the field, so a name left in it
  // while hidden stays out of the text.
  const bool haveErrors = FieldName(it::kErrorsField, name, FALSE) == kFieldValid;
  const char* instruction = "FORECAST";
  switch (action) {
    case kDynamic:
      if (haveErrors) GlueOption(name.c_str(), "STDERRS=", optFields);
      break;
    case kStatic:
      // Both forecasts use the FORECAST instruction, and this option is what sets the static one
      // apart. Its errors go under ERRORS= instead of STDERRS=.
      optFields.emplace_back("STATIC");
      if (haveErrors) GlueOption(name.c_str(), "ERRORS=", optFields);
      break;
    case kImpulse: instruction = "IMPULSE"; break;
    case kDecomposition:
      if (haveErrors) GlueOption(name.c_str(), "STDERRS=", optFields);
      instruction = "ERRORS";
      break;
    case kSimulate: instruction = "SIMULATE"; break;
    case kHistory: instruction = "HISTORY"; break;
    default: break;
  }
  last.print = PopupBoxRead(it::kPrintChoice);
  if (last.print == kPrintOutput) optFields.emplace_back("PRINT");
  if (last.print == kPrintWindow) optFields.push_back("WINDOW='" + Cut(GetText(it::kWindowField), kTitleWidth) + "'");
  GlueInstruction(instruction);
}

void VARForecastWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<VARForecastDialogClass>(std::move(space));
}

}  // namespace zota
