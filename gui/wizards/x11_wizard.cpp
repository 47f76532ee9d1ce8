// Data > X11...: one X11 instruction. The graduation, limits, trading-day and holiday boxes
// open on the settings the last X11 run took, as the workspace copy carries them.
#include <cstdio>

#include "base/types.h"
#include "estimators/filters/x11/x11_record.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/timeseries_wizards.h"
#include "gui/wizards/wizards.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace it = item::X11Dialog;

// The last entries, offered again for the rest of the session (GUI thread).
struct X11Choices {
  int16_t modeChoice = 0;
  int16_t printChoice = 0;
  double cv = missing;
};

const char* const kModes[] = {"MULT", "ADDITIVE", "LOGADD", "PSEUDOADD"};
const char* const kPrints[] = {"NONE", "SHORT", "STANDARD", "LONG", "FULL"};

// The sample option's type: what a prior-factor expression compiles as.
constexpr int16_t kSampleType = kTypeRealFormula;

}  // namespace

X11DialogClass::X11DialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("X11Dialog", it::kCount, std::move(space), 3320, "dialogx11wizard") {}

void X11DialogClass::Initialize() {
  X11Choices& last = WizardMemory<X11Choices>();
  PopupBoxSetup(it::kSeriesChoice);
  PopupBoxFill(it::kSeriesChoice, SeriesListFnc, ListData());
  PreselectSeries(it::kSeriesChoice);
  for (short item : {it::kAdjustedField, it::kFactorsField}) {
    ComboBoxFill(item, SeriesListFnc, ListData());
    ComboBoxSet(item, "");
  }
  ComboBoxFill(it::kPrefactorField, OptionalSeriesListFnc, ListData());
  ComboBoxSet(it::kPrefactorField, "");
  PopupBoxSetup(it::kModeChoice);
  PopupBoxAddStrings(it::kModeChoice, "Multiplicative\nAdditive\nLog Additive\nPseudo-Additive");
  PopupBoxSet(it::kModeChoice, last.modeChoice);
  PopupBoxSetup(it::kPrintChoice);
  PopupBoxAddStrings(it::kPrintChoice, "None\nShort\nStandard\nLong\nFull");
  PopupBoxSet(it::kPrintChoice, last.printChoice);
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  rangeSeriesItem = it::kSeriesChoice;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  const X11SettingsSnapshot& settings = Workspace().x11;
  ButtonSet(it::kGraduateBox, settings.graduate != 0 ? TRUE : FALSE);
  SetText(it::kLowerField, WizardFormat("%4.1lf", settings.lowerSigma).c_str());
  SetText(it::kUpperField, WizardFormat("%4.1lf", settings.upperSigma).c_str());
  ButtonSet(it::kTradeDayBox, settings.applyTradeDay != 0 ? TRUE : FALSE);
  ButtonSet(it::kEasterBox, settings.easter != 0 ? TRUE : FALSE);
  ButtonSet(it::kLaborDayBox, settings.laborDay != 0 ? TRUE : FALSE);
  ButtonSet(it::kThanksgivingBox, settings.thanksgiving != 0 ? TRUE : FALSE);
  SetText(it::kCvField, IsMissing(last.cv) ? "" : WizardFormat("%4.1lf", last.cv).c_str());
}

LOGICAL X11DialogClass::Command(short item, long, long) {
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 1);
  }
  return TRUE;
}

LOGICAL X11DialogClass::Verify() {
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  if (SelectedSeries(it::kSeriesChoice).empty()) {
    Refuse(it::kSeriesChoice, "Please Select a Series");
    return FALSE;
  }
  // The output names are checked here, so that a bad one is not written past an alert.
  if (!OutputSeriesVerify(it::kAdjustedField, 0) || !OutputSeriesVerify(it::kFactorsField, 0)) return FALSE;
  if (GetText(it::kPrefactorField).find_first_not_of(' ') != std::string::npos &&
      !ExpressionVerify(it::kPrefactorField, kSampleType)) {
    return FALSE;
  }
  if (ButtonRead(it::kGraduateBox) != 0) {
    double lower = 0, upper = 0;
    if (FieldValue(it::kLowerField, &lower, 0, kNoValueBound, TRUE) != kFieldValid) return FALSE;
    if (FieldValue(it::kUpperField, &upper, lower, kNoValueBound, TRUE) != kFieldValid) return FALSE;
  }
  double cv = 0;
  if (FieldValue(it::kCvField, &cv, 0, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
  return TRUE;
}

void X11DialogClass::BuildText() {
  X11Choices& last = WizardMemory<X11Choices>();
  ClearFields();
  std::string adjusted, factors;
  const bool haveAdjusted = FieldName(it::kAdjustedField, adjusted, FALSE) == kFieldValid && !adjusted.empty();
  const bool haveFactors = FieldName(it::kFactorsField, factors, FALSE) == kFieldValid && !factors.empty();
  InputSeriesProcess(it::kSeriesChoice, parFields, true);
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  last.modeChoice = PopupBoxRead(it::kModeChoice);
  last.printChoice = PopupBoxRead(it::kPrintChoice);
  optFields.push_back(std::string("MODE=") + kModes[last.modeChoice < 0 ? 0 : last.modeChoice]);
  optFields.push_back(std::string("PRINT=") + kPrints[last.printChoice < 0 ? 0 : last.printChoice]);
  const std::string prefactor = GetText(it::kPrefactorField);
  if (prefactor.find_first_not_of(' ') != std::string::npos) optFields.push_back("PREFACTOR=" + prefactor);
  if (haveFactors) optFields.push_back("FACTORS=" + factors);
  if (haveAdjusted) optFields.push_back("ADJUSTED=" + adjusted);
  if (ButtonRead(it::kGraduateBox) == 0) {
    optFields.emplace_back("NOGRADUATE");
  } else {
    // A run that names no limits takes the defaults, not the last run's limits the fields
    // show: limits are written only where they differ from the defaults.
    double lower = 0, upper = 0;
    FieldValue(it::kLowerField, &lower, 0, kNoValueBound, TRUE);
    FieldValue(it::kUpperField, &upper, lower, kNoValueBound, TRUE);
    if (lower != kX11DefaultLowerSigma || upper != kX11DefaultUpperSigma) {
      optFields.push_back(WizardFormat("LOWER=%lg", lower));
      optFields.push_back(WizardFormat("UPPER=%lg", upper));
    }
  }
  if (ButtonRead(it::kTradeDayBox) != 0) optFields.emplace_back("TRADEDAY=APPLY");
  if (ButtonRead(it::kEasterBox) != 0) optFields.emplace_back("EASTER=21");
  if (ButtonRead(it::kLaborDayBox) != 0) optFields.emplace_back("LABORDAY=8");
  if (ButtonRead(it::kThanksgivingBox) != 0) optFields.emplace_back("THANKSGIVING=-1");
  double cv = 0;
  if (FieldValue(it::kCvField, &cv, 0, kNoValueBound, FALSE) == kFieldValid) {
    last.cv = cv;
    // X11 takes the critical value as CRITICAL; it has no CV option.
    optFields.push_back(WizardFormat("CRITICAL=%lg", cv));
  } else {
    last.cv = missing;
  }
  GlueInstruction("X11");
}

void X11Wizard(std::shared_ptr<const WizardWorkspace> space) { RunWizard<X11DialogClass>(std::move(space)); }

}  // namespace zota
