// Time Series > Unit Root Tests...: one call of a unit-root or stationarity test procedure
// on one series, chosen from a list three pop-ups filter.
#include <cstdio>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/procedure_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::UnitRootDialog;

// Writes one call of a test procedure picked from a filtered list. These values are indexes into
// kProcedures, so the enumerators and the table rows must stay in the same order; the list, the
// filters, AdjustOptions, Verify and BuildText all pass the same index around. AdjustOptions fits
// the fields to the chosen procedure, and BuildText repeats those distinctions when it decides
// which options to write. BuildText also stores the choices that the next opening starts from.
enum Procedure { kDickeyFuller = 0, kPhillipsPerron, kERS, kKPSS, kSchmidtPhillips, kZivot, kLeeStrazicich, kLumsdaine };

// The lists differ in length and each ends in -1. The other values are positions in
// kDeterministics, so {1, 2, -1} stands for "Constant" and "Trend (Linear)".
const int kNoneConstantTrend[] = {0, 1, 2, -1};
const int kConstantTrend[] = {1, 2, -1};
const int kPolynomials[] = {1, 2, 3, 4, 5, -1};
const int kTrendOnly[] = {2, -1};

// kind: 1 unit root, 2 stationarity; test type: 1 Wald, 2 LM, 3 fluctuation; breaks: 1 none,
// 2 one or more.
const ProcedureRow kProcedures[] = {
    {"Dickey-Fuller (augmented)", "@DFUNIT", kNoneConstantTrend, true, 1, 1, 1, nullptr},
    {"Phillips-Perron", "@PPUNIT", kConstantTrend, false, 1, 1, 1, nullptr},
    {"ERS (Elliot-Rothenberg-Stock)", "@ERSTEST", kNoneConstantTrend, true, 1, 1, 1, nullptr},
    {"KPSS (Kwiatkowski, etc.)", "@KPSS", kConstantTrend, false, 2, 3, 1, nullptr},
    {"Schmidt-Phillips", "@SPUNIT", kPolynomials, false, 1, 2, 1, nullptr},
    {"Zivot-Andrews", "@ZIVOT", kTrendOnly, true, 1, 1, 2, nullptr},
    {"Lee-Strazicich", "@LSUNIT", kTrendOnly, true, 1, 2, 2, nullptr},
    {"Lumsdaine-Papell", "@LPUNIT", kTrendOnly, true, 1, 1, 2, nullptr},
};
// Follows the table by itself, but a new row also needs its enumerator at the same position.
constexpr int kProcedureCount = int(sizeof kProcedures / sizeof kProcedures[0]);

// The position is the code that kProcedures' lists and BuildText use: 0 is none, 2 the linear
// trend, 5 the fourth degree. Reordering the texts would change the options written.
const char* const kDeterministics[] = {"None", "Constant", "Trend (Linear)", "Quadratic Trend", "3rd Degree Poly",
                                       "4th Degree Poly"};

// The last choices, offered again for the rest of the session (GUI thread).
namespace {
// det holds a position in kDeterministics rather than a pop-up row, because the rows offered
// differ from one procedure to the next.
struct UnitRootChoices {
  int procedure = 0;
  int det = 1;
  int16_t method = 0;
  long lags = 0;
  long breaks = 0;
  double signif = 0.1;
};
}  // namespace

// The same three procedures have 2 in the breaks column of kProcedures, so a new break test must
// be added in both places.
bool HasBreakType(int p) { return p == kZivot || p == kLeeStrazicich || p == kLumsdaine; }

}  // namespace

UnitRootDialogClass::UnitRootDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : ProcedureTableDialog("UnitRootDialog", it::kCount, std::move(space), 3110, "dialogunitrootswizard",
                           {kProcedures, kProcedureCount, kDeterministics, it::kProcedureList, it::kDetChoice}) {}

void UnitRootDialogClass::Initialize() {
  UnitRootChoices& last = WizardMemory<UnitRootChoices>();
  PopupBoxSetup(it::kSeriesChoice);
  PopupBoxFill(it::kSeriesChoice, SeriesListFnc, ListData());
  PreselectSeries(it::kSeriesChoice);
  PrepareProcedures(last.procedure, last.det, it::kRangeStartStepper, it::kRangeEndStepper, it::kSeriesChoice);
  PopupBoxSetup(it::kKindFilter);
  PopupBoxAddStrings(it::kKindFilter, "Any\nUnit Root\nStationarity");
  PopupBoxSet(it::kKindFilter, 0);
  PopupBoxSetup(it::kTypeFilter);
  PopupBoxAddStrings(it::kTypeFilter, "Any\nWald\nLM\nFluctuation");
  PopupBoxSet(it::kTypeFilter, 0);
  PopupBoxSetup(it::kBreaksFilter);
  PopupBoxAddStrings(it::kBreaksFilter, "Either\nNo Breaks\nOne or More Breaks");
  PopupBoxSet(it::kBreaksFilter, 0);
  SetTextFormatted(it::kLagsField, "%ld", last.lags);
  PopupBoxSetup(it::kMethodChoice);
  PopupBoxAddStrings(it::kMethodChoice, kLagMethods);
  PopupBoxSet(it::kMethodChoice, last.method);
  SetTextFormatted(it::kSignifField, "%lg", last.signif);
  SpinButtonSetup(it::kLagsStepper);
  // Left without rows here, since they depend on the procedure; AdjustOptions below adds them.
  PopupBoxSetup(it::kBreakTypeChoice);
  SetTextFormatted(it::kBreaksField, "%ld", last.breaks);
  SpinButtonSetup(it::kBreaksStepper);
  SetFocus(it::kSeriesChoice);
  AdjustOptions();
}

void UnitRootDialogClass::AdjustOptions() {
  const int p = RefillForChosen();
  // With no procedure selected the fields stay as they were, and kProcedures is not indexed with a
  // negative number.
  if (p < 0) return;
  // Zivot-Andrews has a break type but no number of breaks to set, so this is narrower than
  // HasBreakType.
  const bool breaks = p == kLeeStrazicich || p == kLumsdaine;
  for (short item : {it::kBreaksLabel, it::kBreaksField, it::kBreaksStepper}) MakeEnabled(item, breaks);
  MakeEnabled(it::kBreakTypeLabel, HasBreakType(p));
  MakeEnabled(it::kBreakTypeChoice, HasBreakType(p));
  // Read before the pop-up is cleared, so that Zivot-Andrews and Lumsdaine-Papell, which share one
  // list, can get the same row back. With nothing selected before, they start on row 0.
  const int16_t before = PopupBoxRead(it::kBreakTypeChoice);
  if (p == kLeeStrazicich) {
    PopupBoxClear(it::kBreakTypeChoice);
    PopupBoxAddStrings(it::kBreakTypeChoice, "Crash (Intercept Only)\nBreak (Intercept & Trend)");
    PopupBoxSet(it::kBreakTypeChoice, 1);
  } else if (p == kZivot || p == kLumsdaine) {
    PopupBoxClear(it::kBreakTypeChoice);
    PopupBoxAddStrings(it::kBreakTypeChoice, "Intercept\nTrend\nBoth Intercept & Trend");
    PopupBoxSet(it::kBreakTypeChoice, before < 0 ? 0 : before);
  }
  // These are the five procedures marked true for a lag method in kProcedures. Phillips-Perron and
  // KPSS count window lags instead, and Schmidt-Phillips takes no lags, so its field is disabled.
  const bool augmenting = p == kDickeyFuller || p == kERS || HasBreakType(p);
  MakeEnabled(it::kLagsLabel, p != kSchmidtPhillips);
  MakeEnabled(it::kLagsField, p != kSchmidtPhillips);
  if (p != kSchmidtPhillips) {
    SetText(it::kLagsLabel, augmenting ? "Number of (Augmenting) Lags" : "Number of (Window) Lags");
  }
  EnableLagMethod(kProcedures[p].lagMethod, it::kMethodLabel, it::kMethodChoice, it::kSignifLabel, it::kSignifField);
}

LOGICAL UnitRootDialogClass::Command(short item, long, long) {
  switch (item) {
    case it::kRangeStartStepper:
    case it::kRangeEndStepper: DateButtonsCommand(item, item == it::kRangeStartStepper, 1); break;
    case it::kProcedureList:
    case it::kMethodChoice: AdjustOptions(); break;
    case it::kKindFilter:
    case it::kTypeFilter:
    case it::kBreaksFilter: {
      const int kind = PopupBoxRead(it::kKindFilter), type = PopupBoxRead(it::kTypeFilter),
                breaks = PopupBoxRead(it::kBreaksFilter);
      // Row 0 of each filter lets everything through, and the other rows equal the codes in the
      // table. Unit Root with One or More Breaks keeps Zivot-Andrews, Lee-Strazicich and
      // Lumsdaine-Papell; Stationarity with Wald keeps nothing.
      list->Rebuild([&](int p) {
        const ProcedureRow& r = kProcedures[p];
        return (kind <= 0 || r.kind == kind) && (type <= 0 || r.testType == type) &&
               (breaks <= 0 || r.breaks == breaks);
      });
      SetFocus(it::kProcedureList);
      break;
    }
    case it::kLagsStepper: SpinButtonAdjust(item, it::kLagsField, SpinButtonRead(item), 0, kNoDateBound, 0); break;
    case it::kBreaksStepper: SpinButtonAdjust(item, it::kBreaksField, SpinButtonRead(item), 0, 3, 1); break;
    default: break;
  }
  return TRUE;
}

LOGICAL UnitRootDialogClass::Verify() {
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  if (SelectedSeries(it::kSeriesChoice).empty()) {
    Refuse(it::kSeriesChoice, "Please Select a Series");
    return FALSE;
  }
  // An index into kProcedures, not a row of the list as filtered.
  const int p = list->Selected();
  if (p < 0) {
    Refuse(it::kProcedureList, "Please choose a testing procedure");
    return FALSE;
  }
  double value = 0;
  if (FieldValue(it::kLagsField, &value, 0, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
  // Only Lee-Strazicich writes BREAKS=, so a bad number left in the field does not stop the other
  // procedures.
  if (p == kLeeStrazicich && FieldValue(it::kBreaksField, &value, 0, kNoValueBound, FALSE) == kFieldWrong) {
    return FALSE;
  }
  if (!SignificanceVerify(*this, it::kMethodChoice, it::kSignifField)) return FALSE;
  // The + 1 skips the "@", so "@DFUNIT" is checked as "DFUNIT".
  return ProcedureVerify(kProcedures[p].written + 1, "", it::kProcedureList) ? TRUE : FALSE;
}

void UnitRootDialogClass::BuildText() {
  UnitRootChoices& last = WizardMemory<UnitRootChoices>();
  ClearFields();
  InputSeriesProcess(it::kSeriesChoice, parFields, true);
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  const int p = list->Selected();
  const int d = ChosenDeterministic();
  last.procedure = p;
  last.det = d;
  char text[64];
  // The polynomial degree is one less than the code: Constant (1) gives P=0, Trend (2) gives P=1
  // and the fourth degree (5) gives P=4.
  if (p == kSchmidtPhillips) {
    std::snprintf(text, sizeof text, "P=%d", d - 1);
    optFields.emplace_back(text);
  } else if (!HasBreakType(p)) {
    if (d == 0) optFields.emplace_back("DET=NONE");
    if (d == 2) optFields.emplace_back("DET=TREND");
  }
  double value = 0;
  // An entry that is not valid counts as 0, and 0 writes no LAGS= below; 4 gives LAGS=4.
  last.lags = FieldValue(it::kLagsField, &value, 0, kNoValueBound, FALSE) == kFieldValid ? long(value) : 0;
  if (p != kSchmidtPhillips && last.lags > 0) {
    std::snprintf(text, sizeof text, "LAGS=%ld", last.lags);
    optFields.emplace_back(text);
  }
  const int16_t breakType = PopupBoxRead(it::kBreakTypeChoice);
  if (p == kZivot || p == kLumsdaine) {
    // The rows are those AdjustOptions added: 0 intercept, 1 trend, and anything else both.
    optFields.emplace_back(breakType == 0 ? "BREAK=INTERCEPT" : breakType == 1 ? "BREAK=TREND" : "BREAK=BOTH");
  }
  if (p == kLeeStrazicich) {
    optFields.emplace_back(breakType == 0 ? "MODEL=CRASH" : "MODEL=BREAK");
    // Unlike the lags, the number of breaks is written even when it is 0.
    last.breaks = FieldValue(it::kBreaksField, &value, 0, kNoValueBound, FALSE) == kFieldValid ? long(value) : 0;
    std::snprintf(text, sizeof text, "BREAKS=%ld", last.breaks);
    optFields.emplace_back(text);
  }
  // Tests the same table flag that AdjustOptions passes to EnableLagMethod, so a disabled method
  // adds no options.
  if (kProcedures[p].lagMethod) {
    LagMethodOptions(*this, it::kMethodChoice, it::kSignifField, last.method, last.signif, optFields);
  }
  GlueInstruction(kProcedures[p].written, 0);
}

void UnitRootWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<UnitRootDialogClass>(std::move(space));
}

}  // namespace zota
