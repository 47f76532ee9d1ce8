// Data > X11...: one X11 instruction. The graduation, limits, trading-day and holiday boxes
// open on the settings the last X11 run took, as the workspace copy carries them.
#include <cstdio>

#include "base/types.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/timeseries_wizards.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace it = item::X11Dialog;

// The last entries, offered again until the program ends (GUI thread).
int16_t lastModeChoice = 0;
int16_t lastPrintChoice = 0;
double lastCV = missing;

const char* const kModes[] = {"MULT", "ADDITIVE", "LOGADD", "PSEUDOADD"};
const char* const kPrints[] = {"NONE", "SHORT", "STANDARD", "LONG", "FULL"};

// The sample option's type: what a prior-factor expression compiles as.
constexpr int16_t kSampleType = kTypeRealFormula;

}  // namespace

X11DialogClass::X11DialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("X11Dialog", it::kCount, std::move(space), 3320, "dialogx11wizard") {}

void X11DialogClass::Initialize() {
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
  PopupBoxSet(it::kModeChoice, lastModeChoice);
  PopupBoxSetup(it::kPrintChoice);
  PopupBoxAddStrings(it::kPrintChoice, "None\nShort\nStandard\nLong\nFull");
  PopupBoxSet(it::kPrintChoice, lastPrintChoice);
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  rangeSeriesItem = it::kSeriesChoice;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  const X11SettingsSnapshot& last = Workspace().x11;
  ButtonSet(it::kGraduateBox, last.graduate != 0 ? TRUE : FALSE);
  SetText(it::kLowerField, WizardFormat("%4.1lf", last.lowerSigma).c_str());
  SetText(it::kUpperField, WizardFormat("%4.1lf", last.upperSigma).c_str());
  ButtonSet(it::kTradeDayBox, last.applyTradeDay != 0 ? TRUE : FALSE);
  ButtonSet(it::kEasterBox, last.easter != 0 ? TRUE : FALSE);
  ButtonSet(it::kLaborDayBox, last.laborDay != 0 ? TRUE : FALSE);
  ButtonSet(it::kThanksgivingBox, last.thanksgiving != 0 ? TRUE : FALSE);
  SetText(it::kCvField, IsMissing(lastCV) ? "" : WizardFormat("%4.1lf", lastCV).c_str());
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
  ClearFields();
  std::string adjusted, factors;
  const bool haveAdjusted = FieldName(it::kAdjustedField, adjusted, FALSE) == kFieldValid && !adjusted.empty();
  const bool haveFactors = FieldName(it::kFactorsField, factors, FALSE) == kFieldValid && !factors.empty();
  InputSeriesProcess(it::kSeriesChoice, parFields, true);
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  lastModeChoice = PopupBoxRead(it::kModeChoice);
  lastPrintChoice = PopupBoxRead(it::kPrintChoice);
  optFields.push_back(std::string("MODE=") + kModes[lastModeChoice < 0 ? 0 : lastModeChoice]);
  optFields.push_back(std::string("PRINT=") + kPrints[lastPrintChoice < 0 ? 0 : lastPrintChoice]);
  const std::string prefactor = GetText(it::kPrefactorField);
  if (prefactor.find_first_not_of(' ') != std::string::npos) optFields.push_back("PREFACTOR=" + prefactor);
  if (haveFactors) optFields.push_back("FACTORS=" + factors);
  if (haveAdjusted) optFields.push_back("ADJUSTED=" + adjusted);
  if (ButtonRead(it::kGraduateBox) == 0) {
    optFields.emplace_back("NOGRADUATE");
  } else {
    // The limits checked are the limits the run takes.
    double lower = 0, upper = 0;
    FieldValue(it::kLowerField, &lower, 0, kNoValueBound, TRUE);
    FieldValue(it::kUpperField, &upper, lower, kNoValueBound, TRUE);
    optFields.push_back(WizardFormat("LOWER=%lg", lower));
    optFields.push_back(WizardFormat("UPPER=%lg", upper));
  }
  if (ButtonRead(it::kTradeDayBox) != 0) optFields.emplace_back("TRADEDAY=APPLY");
  if (ButtonRead(it::kEasterBox) != 0) optFields.emplace_back("EASTER=21");
  if (ButtonRead(it::kLaborDayBox) != 0) optFields.emplace_back("LABORDAY=8");
  if (ButtonRead(it::kThanksgivingBox) != 0) optFields.emplace_back("THANKSGIVING=-1");
  double cv = 0;
  if (FieldValue(it::kCvField, &cv, 0, kNoValueBound, FALSE) == kFieldValid) {
    lastCV = cv;
    // X11 takes the critical value as CRITICAL; it has no CV option.
    optFields.push_back(WizardFormat("CRITICAL=%lg", cv));
  } else {
    lastCV = missing;
  }
  GlueInstruction("X11");
}

void X11Wizard(std::shared_ptr<const WizardWorkspace> space) { RunWizard<X11DialogClass>(std::move(space)); }

}  // namespace zota
