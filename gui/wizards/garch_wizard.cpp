// Time Series > GARCH (univariate)... and GARCH (multivariate)...: one GARCH instruction
// with its mean-model and variance-shift cards. Both wizards share their remembered choices.
#include <cstdio>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/procedure_wizards.h"
#include "gui/wizards/ts_wizards.h"
#include "gui/wizards/wizards.h"
#include "language/types/type_codes.h"

namespace zota {

// Where each wizard keeps its items; 0 for an item it does not have.
struct GARCHItems {
  // Both tables below fill this struct by position, so the fields and the two initializers must
  // keep the same order. A field added here without an entry in each table shifts every later item
  // onto the wrong control.
  short series, variables, variablesButton;
  short rangeStart, rangeStartStepper, rangeEnd, rangeEndStepper;
  short folders;
  short q, qStepper, p, pStepper, integrated, model, varianceLabel, variance, asymmetry, distrib, shapeLabel,
      shape;
  short mean, meanButton, shift, shiftButton;
  short method, iters, pmethod, pitersLabel, piters, robust, lagsLabel, lags, windowLabel, window;
  short resids, hseries, rvectors, hmatrices, stdresids, factor, print, vcv;
  // The first and last item of each page.
  short pages[5][2];
};

namespace {

namespace uv = item::GARCHUVDialog;
namespace mv = item::GARCHMVDialog;

// The univariate form has one series pop-up, so the variables list, the variance pop-up, the three
// multivariate output targets and the factor pop-up are 0. Code that uses one of those is guarded
// by multivariate_ or by a test for 0.
constexpr GARCHItems kUVItems = {
    uv::kSeriesChoice, 0, 0, uv::kRangeStart, uv::kRangeStartStepper, uv::kRangeEnd, uv::kRangeEndStepper,
    uv::kFolders, uv::kQField, uv::kQStepper, uv::kPField, uv::kPStepper, uv::kIntegratedChoice,
    uv::kModelChoice, 0, 0, uv::kAsymmetryBox, uv::kDistribChoice, uv::kShapeLabel, uv::kShapeField,
    uv::kMeanField, uv::kMeanButton, uv::kShiftField, uv::kShiftButton, uv::kMethodChoice, uv::kItersField,
    uv::kPmethodChoice, uv::kPitersLabel, uv::kPitersField, uv::kRobustBox, uv::kLagsLabel, uv::kLagsField,
    uv::kWindowLabel, uv::kWindowChoice, uv::kResidsField, uv::kHseriesField, 0, 0, 0, 0, uv::kPrintBox,
    uv::kVcvBox,
    {{uv::kQLabel, uv::kShapeField},
     {uv::kMeanLabel, uv::kMeanButton},
     {uv::kShiftLabel, uv::kShiftButton},
     {uv::kMethodLabel, uv::kWindowChoice},
     {uv::kResidsLabel, uv::kVcvBox}}};

// The multivariate form takes a list of variables, which leaves the single series and the RESIDS
// and HSERIES targets at 0.
constexpr GARCHItems kMVItems = {
    0, mv::kVariablesField, mv::kVariablesButton, mv::kRangeStart, mv::kRangeStartStepper, mv::kRangeEnd,
    mv::kRangeEndStepper, mv::kFolders, mv::kQField, mv::kQStepper, mv::kPField, mv::kPStepper,
    mv::kIntegratedChoice, mv::kModelChoice, mv::kVarianceLabel, mv::kVarianceChoice, mv::kAsymmetryBox,
    mv::kDistribChoice, mv::kShapeLabel, mv::kShapeField, mv::kMeanField, mv::kMeanButton, mv::kShiftField,
    mv::kShiftButton, mv::kMethodChoice, mv::kItersField, mv::kPmethodChoice, mv::kPitersLabel,
    mv::kPitersField, mv::kRobustBox, mv::kLagsLabel, mv::kLagsField, mv::kWindowLabel, mv::kWindowChoice, 0, 0,
    mv::kRvectorsField, mv::kHmatricesField, mv::kStdresidsField, mv::kFactorChoice, mv::kPrintBox, mv::kVcvBox,
    {{mv::kQLabel, mv::kShapeField},
     {mv::kMeanLabel, mv::kMeanButton},
     {mv::kShiftLabel, mv::kShiftButton},
     {mv::kMethodLabel, mv::kWindowChoice},
     {mv::kRvectorsLabel, mv::kVcvBox}}};

// Initialize pairs these with GARCHItems::pages by index, so a page moved in one must move in the
// other.
constexpr const char* kPageTitles[5] = {"GARCH Model", "Mean Model", "Variance Shifts", "Zezorotion", "Output"};
// Indexed by the position in the method pop-up. BuildText writes METHOD= only above position 0, so
// position 3, "Genetic", gives METHOD=GENETIC and BFGS is left unsaid.
constexpr const char* kMethods[] = {"BFGS", "BHHH", "SIMPLEX", "GENETIC", "ANNEALING", "GA"};
// The order differs from kMethods: "None" takes position 0, where the null entry is not read
// because BuildText tests for a position above 0. Position 4, "Genetic Annealing", gives
// PMETHOD=GA.
constexpr const char* kPMethods[] = {nullptr, "SIMPLEX", "GENETIC", "ANNEALING", "GA", "BFGS", "BHHH"};
// In the order of the multivariate model pop-up, with null for the simple model, which needs no
// option. TakesVariances tests these same positions: 2, 3, 4, 7 and 9 are CC, DCC, ADCC, Cholesky
// and DIAGONAL. Reordering the entries means changing that test and the pop-up text too.
constexpr const char* kMVModels[] = {nullptr,    "MV=BEKK",     "MV=CC",   "MV=DCC",      "MV=ADCC", "MV=TBEKK",
                                     "MV=DBEKK", "MV=Cholesky", "MV=VECH", "MV=DIAGONAL", "MV=EWMA"};
// Indexed by the variance pop-up; "Simple" at 0 writes nothing.
constexpr const char* kVariances[] = {nullptr, "VARIANCES=VARMA", "VARIANCES=EXPONENTIAL", "VARIANCES=SPILLOVER",
                                      "VARIANCES=KOUTMOS"};

// Multivariate models that take a univariate variance model.
bool TakesVariances(int16_t model) { return model == 2 || model == 3 || model == 4 || model == 7 || model == 9; }

// The types that Verify demands of the output fields: a real series for RESIDS and HSERIES, a
// series of vectors for RVECTORS, a series of symmetric matrices for HMATRICES and a vector of
// series for STDRESIDS.
constexpr int16_t kSeriesReal = kTypeSeriesReal, kVectorSeries = kTypeVectorSeriesReal,
                  kSeriesVector = kTypeSeriesVectorReal, kSeriesSymmetric = kTypeSeriesSymmetricReal;

// The remembered choices (GUI thread).
namespace {
// Initialize reads this record and BuildText writes it, so a cancelled dialog that never builds
// its text leaves the choices alone. The int16_t members are mostly pop-up positions, so
// reordering a pop-up's entries changes what a remembered value means.
struct GARCHChoices {
  long p = 1, q = 1;
  int16_t mean = 1;  // 0 no mean, 1 constant only, 2 other regressors
  long eIters = 200, pIters = 10;
  LOGICAL print = TRUE, asymmetry = FALSE, vcv = FALSE, robust = FALSE;
  int16_t lWindow = 0;
  // A shape of 0 stands for none given, and Initialize then shows an empty field.
  double rLags = 0, shape = 0;
  int16_t distrib = 0, integrate = 0, eMethod = 0, pMethod = 0;
  // The two model pop-ups have different entries, so each keeps its own position: 2 is "E-GARCH
  // w/o asymmetry" in one and "CC" in the other.
  int16_t uniModel = 0, mvModel = 0, uniVariance = 0, standard = 0;
};
}  // namespace

}  // namespace

// The base class is built first and takes over space, which is empty afterwards. The two regressor
// lists therefore get their workspace from Workspace() and not from the parameter.
GARCHDialogClass::GARCHDialogClass(const char* layout, short count, std::shared_ptr<const WizardWorkspace> space,
                                   const GARCHItems& items, bool multivariate)
    : TermsWizardDialog(layout, count, std::move(space), multivariate ? 50 : 12040,
                        multivariate ? "dialogarchgarchwizard" : "dialoggarchunivariate"),
      it_(items),
      multivariate_(multivariate),
      mean_(Workspace()),
      shifts_(Workspace()) {}

GARCHUVDialogClass::GARCHUVDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : GARCHDialogClass("GARCHUVDialog", uv::kCount, std::move(space), kUVItems, false) {}

GARCHMVDialogClass::GARCHMVDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : GARCHDialogClass("GARCHMVDialog", mv::kCount, std::move(space), kMVItems, true) {}

// Fills both forms through it_, branching on multivariate_ only where the forms differ.
// AdjustOptions has to come last, because it reads the current page, the pop-ups and the robust
// box to decide what is enabled or visible.
void GARCHDialogClass::Initialize() {
  GARCHChoices& last = WizardMemory<GARCHChoices>();
  if (multivariate_) {
    PresetEndogenous(*this, variables_, it_.variables);
  } else {
    PopupBoxSetup(it_.series);
    PopupBoxFill(it_.series, SeriesListFnc, ListData());
    PreselectSeries(it_.series);
    ComboBoxFill(it_.resids, SeriesListFnc, ListData());
    ComboBoxSet(it_.resids, "");
    ComboBoxFill(it_.hseries, SeriesListFnc, ListData());
    ComboBoxSet(it_.hseries, "");
  }
  // One row per pop-up: its item, its entries and the remembered position. The order of the
  // entries is what BuildText relies on when it turns a position into a keyword.
  const struct {
    short item;
    const char* entries;
    int16_t chosen;
  } popups[] = {
      {it_.integrated, "No\nWith Drift\nWithout Drift", last.integrate},
      {it_.distrib, "Normal\nStudent t\nGED", last.distrib},
      {it_.method, "BFGS\nBHHH\nSimplex\nGenetic\n(Simulated) Annealing\nGenetic Annealing", last.eMethod},
      {it_.pmethod, "None\nSimplex\nGenetic\n(Simulated) Annealing\nGenetic Annealing\nBFGS\nBHHH", last.pMethod},
      {it_.window, "Truncated\nNewey-West(Bartlett)\nParzen\nQuadratic Spectral", last.lWindow},
      {it_.model,
       multivariate_ ? "Simple (Diagonal VECH)\nBEKK\nCC (Constant Correlation)\nDCC (Dynamic Conditional)\n"
                       "Asymmetric DCC\nTriangular BEKK\nDiagonal BEKK\nCholesky\nFull VECH\nDiagonal\nEWMA"
                     : "Simple\nE-GARCH with asymmetry\nE-GARCH w/o asymmetry",
       multivariate_ ? last.mvModel : last.uniModel},
      {it_.variance, "Simple\nVARMA\nExponential\nSpillover\nKoutmos E-GARCH", last.uniVariance},
      {it_.factor, "Cholesky\nEigen", last.standard},
  };
  for (const auto& p : popups) {
    // The univariate form has no variance or factor pop-up, and those rows are skipped by their 0.
    if (p.item == 0) continue;
    PopupBoxSetup(p.item);
    PopupBoxAddStrings(p.item, p.entries);
    PopupBoxSet(p.item, p.chosen);
  }
  SetTextFormatted(it_.q, "%ld", last.q);
  SetTextFormatted(it_.p, "%ld", last.p);
  SetTextFormatted(it_.iters, "%ld", last.eIters);
  SetTextFormatted(it_.piters, "%ld", last.pIters);
  SetText(it_.lags, FormatNumber("%lg", last.rLags).c_str());
  SetText(it_.shape, last.shape > 0 ? FormatNumber("%lg", last.shape).c_str() : "");
  // Only the kind of mean model is remembered, not its regressors. A last run with other
  // regressors (2) therefore starts again from CONSTANT, as a constant-only one (1) does; no mean
  // (0) starts blank.
  SetText(it_.mean, last.mean != 0 ? "CONSTANT" : "");
  ButtonSet(it_.asymmetry, last.asymmetry);
  ButtonSet(it_.robust, last.robust);
  ButtonSet(it_.print, last.print);
  ButtonSet(it_.vcv, last.vcv);
  rangeStartItem = it_.rangeStartStepper;
  rangeEndItem = it_.rangeEndStepper;
  rangeSeriesItem = -1;
  for (short stepper : {it_.rangeStartStepper, it_.rangeEndStepper, it_.qStepper, it_.pStepper}) {
    SpinButtonSetup(stepper);
  }
  SetFocus(multivariate_ ? it_.variables : it_.series);
  for (int k = 0; k < 5; ++k) {
    std::snprintf(pages_[size_t(k)].title, sizeof pages_[0].title, "%s", kPageTitles[k]);
    pages_[size_t(k)].firstItem = it_.pages[k][0];
    pages_[size_t(k)].lastItem = it_.pages[k][1];
    hidden_[size_t(k)] = FALSE;
  }
  // The folder record points at the pages_ and hidden_ arrays, so both are filled before
  // FoldersSetup sees them.
  folders_.dialog = this;
  folders_.pages = pages_.data();
  folders_.hidden = hidden_.data();
  folders_.count = 5;
  FoldersSetup(it_.folders, &folders_);
  FolderSwitch(it_.folders, 0);
  AdjustOptions();
}

// Every action comes here, Cancel's included: the fields are checked by Verify alone.
void GARCHDialogClass::AdjustOptions() {
  // Pages count from 0 in the order of kPageTitles: 0 holds the model fields and 3 the estimation
  // method, robust, lags and window items.
  const short page = FolderRead(it_.folders);
  if (multivariate_) {
    const bool takes = TakesVariances(PopupBoxRead(it_.model));
    const bool integrated = page == 0 && takes;
    MakeEnabled(it_.integrated, integrated);
    if (!integrated) PopupBoxSet(it_.integrated, 0);
    MakeVisible(it_.varianceLabel, takes);
    MakeVisible(it_.variance, takes);
  }
  // Position 0 is the normal distribution, which has no shape parameter. Student t and GED show
  // the field.
  const LOGICAL shape = PopupBoxRead(it_.distrib) != 0 ? TRUE : FALSE;
  MakeVisible(it_.shapeLabel, shape);
  MakeVisible(it_.shape, shape);
  // The iteration count for the preliminary method means nothing while that pop-up stands at
  // "None".
  const LOGICAL preliminary = PopupBoxRead(it_.pmethod) != 0 ? TRUE : FALSE;
  MakeEnabled(it_.pitersLabel, preliminary);
  MakeEnabled(it_.piters, preliminary);
  const LOGICAL robust = ButtonRead(it_.robust) && (multivariate_ || page == 3) ? TRUE : FALSE;
  for (short item : {it_.lagsLabel, it_.lags, it_.windowLabel, it_.window}) MakeEnabled(item, robust);
}

// Handles the steppers and buttons. Any other item, such as a pop-up, a check box or a page tab,
// falls through to AdjustOptions so that dependent fields follow the change.
LOGICAL GARCHDialogClass::Command(short item, long, long) {
  if (item == it_.rangeStartStepper || item == it_.rangeEndStepper) {
    DateButtonsCommand(item, item == it_.rangeStartStepper, 0);
  } else if (item == it_.qStepper) {
    // The 1 here and the 0 for p are the same lower bounds that VerifyCommon applies to the typed
    // values.
    StepCount(item, 1);
  } else if (item == it_.pStepper) {
    StepCount(item, 0);
  } else if (item == it_.meanButton) {
    EditRegressors(it_.mean, mean_);
  } else if (item == it_.shiftButton) {
    EditRegressors(it_.shift, shifts_);
  } else if (multivariate_ && item == it_.variablesButton) {
    // The univariate table has 0 for this button, so without the multivariate_ test an action on
    // item 0 would match it.
    EditSeriesList(it_.variables, variables_);
  }
  AdjustOptions();
  return TRUE;
}

// Besides checking, this parses the text of the variables, mean and shift fields into variables_,
// mean_ and shifts_. BuildText uses those lists without parsing again, so it must run only after
// this has succeeded.
bool GARCHDialogClass::VerifyCommon() {
  double value = 0;
  // q must hold a number of at least 1, so anything but kFieldValid refuses. p may be left blank:
  // only kFieldWrong refuses, and BuildText then writes P=0.
  if (FieldValue(it_.q, &value, 1, kNoValueBound, TRUE) != kFieldValid) return false;
  if (FieldValue(it_.p, &value, 0, kNoValueBound, FALSE) == kFieldWrong) return false;
  if (multivariate_ && !variables_.FillFromTextField(Workspace(), GetText(it_.variables).substr(0, kListTextLimit))) {
    SelectItemText(it_.variables, 0, 0);
    return false;
  }
  return TextToRegList(it_.mean, mean_) && TextToRegList(it_.shift, shifts_);
}

// Stops at the first field that fails, so the user gets one complaint at a time. BuildText counts
// on these checks and ignores the result of FieldValue for q and the iteration counts.
LOGICAL GARCHDialogClass::Verify() {
  if (!multivariate_ && SelectedSeries(it_.series).empty()) {
    Refuse(it_.series, "Please Select a Series");
    return FALSE;
  }
  if (!VerifyCommon()) return FALSE;
  // This test has to follow VerifyCommon, which fills variables_ from the text field; before that
  // the count may not match what is typed.
  if (multivariate_ && variables_.count == 0) {
    Refuse(it_.variables, "You need at least one variable");
    return FALSE;
  }
  double value = 0;
  // Lags matter only with robust errors, so a bad value in the disabled field doesn't block the
  // dialog.
  if (ButtonRead(it_.robust) && FieldValue(it_.lags, &value, 0, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
  if (!DateFieldsVerify(it_.rangeStartStepper, it_.rangeEndStepper)) return FALSE;
  // The && chain ends at the first output field refused, so later ones are not checked until it is
  // corrected.
  const bool targets =
      multivariate_ ? OutputOptionVerify(it_.rvectors, kSeriesVector, 0) &&
                          OutputOptionVerify(it_.hmatrices, kSeriesSymmetric, 0) &&
                          OutputOptionVerify(it_.stdresids, kVectorSeries, 0)
                    : OutputOptionVerify(it_.resids, kSeriesReal, 0) && OutputOptionVerify(it_.hseries, kSeriesReal, 0);
  if (!targets) return FALSE;
  // A blank shape passes, and BuildText then writes no SHAPE=.
  if (PopupBoxRead(it_.distrib) != 0 && FieldValue(it_.shape, &value, 0, kNoValueBound, FALSE) == kFieldWrong) {
    return FALSE;
  }
  // Iteration counts can't be left blank, though 0 is accepted. The preliminary count is checked
  // only when a preliminary method is chosen.
  if (FieldValue(it_.iters, &value, 0, kNoValueBound, TRUE) != kFieldValid) return FALSE;
  if (PopupBoxRead(it_.pmethod) != 0 && FieldValue(it_.piters, &value, 0, kNoValueBound, TRUE) != kFieldValid) {
    return FALSE;
  }
  return TRUE;
}

// Turns the fields into options and parameters and records the choices on the way. Options are
// mostly written only when they differ from the plain case: p and q of 1, a normal distribution, a
// constant mean, printing on, BFGS and 200 iterations give just P=1 and Q=1.
void GARCHDialogClass::BuildText() {
  GARCHChoices& last = WizardMemory<GARCHChoices>();
  ClearFields();
  double value = 0;
  last.p = FieldValue(it_.p, &value, 0, kNoValueBound, FALSE) == kFieldValid ? long(value) : 0;
  FieldValue(it_.q, &value, 1, kNoValueBound, TRUE);
  last.q = long(value);
  optFields.push_back("P=" + std::to_string(last.p));
  optFields.push_back("Q=" + std::to_string(last.q));
  last.integrate = PopupBoxRead(it_.integrated);
  if (last.integrate == 1) optFields.emplace_back("I=DRIFT");
  if (last.integrate == 2) optFields.emplace_back("I=NODRIFT");
  std::string name;
  if (multivariate_) {
    last.mvModel = PopupBoxRead(it_.model);
    if (last.mvModel > 0) optFields.emplace_back(kMVModels[last.mvModel]);
    // The variance pop-up is hidden for the other models but still holds a position. The test
    // keeps that position out of the instruction and out of the remembered choices.
    if (TakesVariances(last.mvModel)) {
      last.uniVariance = PopupBoxRead(it_.variance);
      if (last.uniVariance > 0) optFields.emplace_back(kVariances[last.uniVariance]);
    }
  } else {
    last.uniModel = PopupBoxRead(it_.model);
    // A single entry carries two options here, the comma being part of its text.
    if (last.uniModel == 1) optFields.emplace_back("EXP,ASYMMETRIC");
    if (last.uniModel == 2) optFields.emplace_back("EXP");
    if (FieldName(it_.resids, name, FALSE) == kFieldValid) optFields.push_back("RESIDS=" + name);
    // The string is shared by successive reads, so it is emptied to keep the RESIDS name from
    // carrying over into HSERIES.
    name.clear();
    if (FieldName(it_.hseries, name, FALSE) == kFieldValid) optFields.push_back("HSERIES=" + name);
  }
  last.distrib = PopupBoxRead(it_.distrib);
  if (last.distrib != 0) {
    optFields.emplace_back(last.distrib == 1 ? "DIST=T" : "DIST=GED");
    if (FieldValue(it_.shape, &value, 0, kNoValueBound, FALSE) == kFieldValid) {
      last.shape = value;
      optFields.push_back(FormatNumber("SHAPE=%lg", value));
    }
  }
  last.asymmetry = ButtonRead(it_.asymmetry);
  if (last.asymmetry) optFields.emplace_back("ASYMMETRIC");
  if (multivariate_) {
    const struct {
      short item;
      const char* keyword;
    } targets[] = {{it_.rvectors, "RVECTORS="}, {it_.hmatrices, "HMATRICES="}, {it_.stdresids, "STDRESIDS="}};
    for (const auto& t : targets) {
      name.clear();
      if (FieldName(t.item, name, FALSE) != kFieldValid) continue;
      optFields.push_back(t.keyword + name);
      // The factorization applies to standardized residuals alone, so FACTORBY= is written, and
      // the choice remembered, only when a STDRESIDS name was given.
      if (t.item == it_.stdresids) {
        last.standard = PopupBoxRead(it_.factor);
        if (last.standard == 1) optFields.emplace_back("FACTORBY=EIGEN");
      }
    }
  }
  // XREGRESSORS announces a card of its own. The same test on shifts_.count guards the GlueCard
  // call below, and the two must stay in step.
  if (shifts_.count > 0) optFields.emplace_back("XREGRESSORS");
  // An empty list gives 0 and NOMEAN, a lone constant gives 1 and no option, and anything else
  // gives 2, REGRESSORS and a card.
  last.mean = mean_.count == 0 ? 0 : OnlyConstant(mean_) ? 1 : 2;
  if (last.mean == 0) optFields.emplace_back("NOMEAN");
  if (last.mean == 2) optFields.emplace_back("REGRESSORS");
  last.print = ButtonRead(it_.print);
  if (!last.print) optFields.emplace_back("NOPRINT");
  last.vcv = ButtonRead(it_.vcv);
  if (last.vcv) optFields.emplace_back("VCV");
  last.robust = ButtonRead(it_.robust);
  // The window is written only with a lag count above 0. Robust with 4 lags and Newey-West gives
  // ROBUST, LAGS=4, LWINDOW=NEWEY; with blank or zero lags it gives ROBUST alone.
  if (last.robust) {
    optFields.emplace_back("ROBUST");
    last.lWindow = PopupBoxRead(it_.window);
    last.rLags = FieldValue(it_.lags, &value, 0, kNoValueBound, FALSE) == kFieldValid ? value : 0;
    if (last.rLags > 0) {
      optFields.push_back(FormatNumber("LAGS=%lg", last.rLags));
      static const char* const kWindows[] = {nullptr, "LWINDOW=NEWEY", "LWINDOW=PARZEN", "LWINDOW=QUADRATIC"};
      if (last.lWindow > 0) optFields.emplace_back(kWindows[last.lWindow]);
    }
  }
  last.eMethod = PopupBoxRead(it_.method);
  if (last.eMethod > 0) optFields.push_back(std::string("METHOD=") + kMethods[last.eMethod]);
  FieldValue(it_.iters, &value, 0, kNoValueBound, TRUE);
  last.eIters = long(value);
  // 200 is the count the record starts with, and it is left out of the instruction.
  if (last.eIters != 200) optFields.push_back("ITERS=" + std::to_string(last.eIters));
  last.pMethod = PopupBoxRead(it_.pmethod);
  // PITERS= is written whatever its value, but only next to a PMETHOD=. Without one the remembered
  // count stays as it was.
  if (last.pMethod > 0) {
    FieldValue(it_.piters, &value, 0, kNoValueBound, TRUE);
    last.pIters = long(value);
    optFields.push_back(std::string("PMETHOD=") + kPMethods[last.pMethod]);
    optFields.push_back("PITERS=" + std::to_string(last.pIters));
  }
  // The range goes into parFields ahead of the series names, and that order is the order of the
  // instruction's parameters.
  GlueRange(ReadDate(it_.rangeStart), ReadDate(it_.rangeEnd), 0, *Calendar(), parFields);
  if (multivariate_) {
    variables_.GetFullList(Workspace(), parFields);
  } else {
    InputSeriesProcess(it_.series, parFields, false);
  }
  GlueInstruction("GARCH");
  // The range and the series belong to the GARCH line only, so they are dropped before any card is
  // glued.
  parFields.clear();
  // The cards follow the instruction, mean regressors first and variance shifts second. Each is
  // present exactly when its option, REGRESSORS or XREGRESSORS, was written above.
  if (last.mean == 2) GlueCard(mean_);
  if (shifts_.count > 0) GlueCard(shifts_);
  if (multivariate_) variables_.Save(Workspace());
}

void GARCHWizard(std::shared_ptr<const WizardWorkspace> space) { RunWizard<GARCHUVDialogClass>(std::move(space)); }

void GARCHMVWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<GARCHMVDialogClass>(std::move(space));
}

}  // namespace zota
