// Statistics > Nonparametric Regression... and Density Estimation...: NPREG and DENSITY into a
// grid series and a value series, and the SCATTER that graphs the result. The two share the
// kernel, grid, bandwidth, grid-point and graph choices.
#include <algorithm>
#include <bit>
#include <initializer_list>

#include "base/types.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/stats_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace nr = item::NPRegDialog;
namespace dn = item::DensityDialog;

// The values are the entry positions of the method pop-up, whose strings Initialize adds in this
// order. What PopupBoxRead returns is compared with them directly, so the enum and the strings
// must change together.
enum Method : int32_t { kNadarayaWatson = 0, kLowess, kNearestNeighbor };
enum Grid : int32_t { kGridAutomatic = 0, kGridInput };

// The last choices, offered again for the rest of the session (GUI thread).
namespace {
// Both dialogs read and write this one record. A kernel, bandwidth, grid or graph choice made in
// one is therefore offered by the other, while the two smoothing factors are kept apart.
struct NPRegDensityChoices {
  int32_t method = kNadarayaWatson;
  int32_t window = 0;
  int32_t grid = kGridAutomatic;
  // Starts as missing so that ShowNumber leaves the bandwidth field alone until a bandwidth has
  // been typed.
  double bw = std::bit_cast<double>(kMissingBits);
  // Zero stands for no count yet, and SetupCommon then leaves the points field unfilled.
  int64_t points = 0;
  int16_t graph = 0;
  double frac = 0.5;
  double ndcSmoothing = 1.0;  // the regression's smoothing factor
  double smoothing = 1.0;     // the density's
};
}  // namespace

const char* const kKernels = "Epanechnikov\nTriangular\nGaussian\nLogistic\nFlat\nParzen";
// Runs parallel to the entries of kKernels, so entry 2, Gaussian, gives TYPE=GAUSSIAN. The null
// first entry makes AddKernel write no option for Epanechnikov.
const char* const kKernelOptions[] = {nullptr,       "TYPE=TRIANGULAR", "TYPE=GAUSSIAN",
                                      "TYPE=LOGISTIC", "TYPE=FLAT",      "TYPE=PARZEN"};
const char* const kGrids = "Generate automatically\nUse values already in series";

void ShowNumber(WizardDialogClass& dialog, short item, double value) {
  if (!IsMissing(value)) dialog.SetText(item, WizardNumber("%lg", value).c_str());
}

// The value of a field that holds a number, else missing.
double Typed(WizardDialogClass& dialog, short item, double min, double max) {
  // Any result other than kFieldValid comes back as missing, so callers cannot tell a blank field
  // from a bad one here. The dialogs' Verify methods refuse the bad ones beforehand through
  // FieldReads.
  double value = 0;
  return dialog.FieldValue(item, &value, min, max, FALSE) == kFieldValid ? value : missing;
}

void AddKernel(WizardDialogClass& dialog, short popup) {
  NPRegDensityChoices& last = WizardMemory<NPRegDensityChoices>();
  // A negative reading from the pop-up becomes entry 0, because the value indexes kKernelOptions
  // on the next line. There is no upper check: the pop-up must hold no more entries than that
  // table.
  last.window = std::max<int32_t>(dialog.PopupBoxRead(popup), 0);
  if (kKernelOptions[last.window] != nullptr) dialog.optFields.emplace_back(kKernelOptions[last.window]);
}

// A bandwidth, when typed, is written in the place of the smoothing factor; a factor of 1
// is the default and is not written.
void AddBandwidth(WizardDialogClass& dialog, short bandwidth, short smoothing, double& remembered) {
  NPRegDensityChoices& last = WizardMemory<NPRegDensityChoices>();
  // Stored even when missing, so clearing the field is remembered too and the field starts
  // unfilled next time.
  last.bw = Typed(dialog, bandwidth, 0, kNoValueBound);
  if (!IsMissing(last.bw)) {
    dialog.optFields.push_back(WizardNumber("BANDWIDTH=%lg", last.bw));
    // Returns before the smoothing field is read, so the remembered factor stays as it was while a
    // bandwidth is in force.
    return;
  }
  const double factor = Typed(dialog, smoothing, 0, kNoValueBound);
  if (IsMissing(factor)) return;
  // The factor is remembered before the test against 1. Typing 1 thus replaces an earlier 0.5
  // although no option is written, while a field without a number leaves the 0.5 in place.
  remembered = factor;
  if (factor != 1) dialog.optFields.push_back(WizardNumber("SMOOTHING=%lg", factor));
}

// Writes the grid choice explicitly in both cases, and the point count only for a generated grid.
// With GRID=INPUT the remembered count is untouched and is offered again later.
void AddGrid(WizardDialogClass& dialog, short popup, short points) {
  NPRegDensityChoices& last = WizardMemory<NPRegDensityChoices>();
  last.grid = std::max<int32_t>(dialog.PopupBoxRead(popup), 0);
  if (last.grid == kGridInput) {
    dialog.optFields.emplace_back("GRID=INPUT");
    return;
  }
  dialog.optFields.emplace_back("GRID=AUTOMATIC");
  const double count = Typed(dialog, points, 0, kNoValueBound);
  if (IsMissing(count)) return;
  last.points = WizardWhole(count);
  // The cast makes the argument match %ld, since int64_t is not long on every platform. A count of
  // 100 gives MAXGRID=100.
  dialog.optFields.push_back(WizardNumber("MAXGRID=%ld", long(last.points)));
}

// Adds nothing when the name is not valid, which would move the later parameters up one place. The
// output names must therefore have passed VerifyCommon before the text is built.
void AddName(WizardDialogClass& dialog, short item, std::vector<std::string>& params) {
  std::string name;
  if (dialog.FieldName(item, name, FALSE) == kFieldValid) params.push_back(name);
}

// What both dialogs check, in order: the range, the series, the two output names.
bool VerifyCommon(WizardDialogClass& dialog, short startStepper, std::initializer_list<short> popups,
                  std::initializer_list<short> outputs) {
  // The end stepper is taken to be two item numbers after the start stepper. SetupCommon assumes
  // the same, so renumbering the range items in either dialog affects both places.
  if (!dialog.DateFieldsVerify(startStepper, short(startStepper + 2))) return false;
  for (short popup : popups) {
    if (dialog.SelectedSeries(popup).empty()) {
      // The first failure ends the checks, so the user deals with one message at a time.
      dialog.Refuse(popup, "Please Select a Series");
      return false;
    }
  }
  for (short output : outputs) {
    if (!dialog.OutputSeriesVerify(output, 1)) return false;
  }
  return true;
}

// Tests a field without keeping its value. Only kFieldWrong fails, so an optional field left blank
// can pass and is later turned into missing by Typed.
bool FieldReads(WizardDialogClass& dialog, short item, double min, double max) {
  double value = 0;
  return dialog.FieldValue(item, &value, min, max, FALSE) != kFieldWrong;
}

// Fills the controls the two dialogs share and restores their last choices. The popups list must
// hold at least one item, because its first element is used without a check.
void SetupCommon(WizardDialogClass& dialog, std::initializer_list<short> popups, std::initializer_list<short> outputs,
                 short startStepper, short grid, short points, short graph) {
  NPRegDensityChoices& last = WizardMemory<NPRegDensityChoices>();
  // The first pop-up bounds the range steppers.
  SeriesRangeSetup(dialog, *popups.begin(), startStepper, short(startStepper + 2));
  // Starts at the second pop-up because SeriesRangeSetup has already been given the first. For the
  // density dialog, which passes a single pop-up, the loop does nothing.
  for (auto popup = popups.begin() + 1; popup != popups.end(); ++popup) {
    dialog.PopupBoxSetup(*popup);
    dialog.PopupBoxFill(*popup, WizardDialogClass::SeriesListFnc, dialog.ListData());
    dialog.PreselectSeries(*popup);
  }
  for (short output : outputs) {
    dialog.ComboBoxFill(output, WizardDialogClass::SeriesListFnc, dialog.ListData());
    dialog.ComboBoxSet(output, "");
  }
  dialog.PopupBoxSetup(grid);
  dialog.PopupBoxAddStrings(grid, kGrids);
  dialog.PopupBoxSet(grid, int16_t(last.grid));
  if (last.points > 0) dialog.SetText(points, WizardNumber("%ld", long(last.points)).c_str());
  dialog.ButtonSet(graph, last.graph);
}

void KernelSetup(WizardDialogClass& dialog, short popup) {
  NPRegDensityChoices& last = WizardMemory<NPRegDensityChoices>();
  dialog.PopupBoxSetup(popup);
  dialog.PopupBoxAddStrings(popup, kKernels);
  dialog.PopupBoxSet(popup, int16_t(last.window));
}

}  // namespace

NPRegDialogClass::NPRegDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("NPRegDialog", nr::kCount, std::move(space), 2040, "dialognpregwizard") {}

// AdjustOptions comes last because it reads the method and grid pop-ups, which must already show
// the remembered entries.
void NPRegDialogClass::Initialize() {
  NPRegDensityChoices& last = WizardMemory<NPRegDensityChoices>();
  SetupCommon(*this, {nr::kDependentChoice, nr::kExplanatoryChoice}, {nr::kFittedField, nr::kGridField},
              nr::kRangeStartStepper, nr::kGridChoice, nr::kPointsField, nr::kGraphBox);
  PopupBoxSetup(nr::kMethodChoice);
  PopupBoxAddStrings(nr::kMethodChoice, "Nadaraya-Watson\nLOWESS\nNearest Neighbor");
  PopupBoxSet(nr::kMethodChoice, int16_t(last.method));
  KernelSetup(*this, nr::kKernelChoice);
  ShowNumber(*this, nr::kFractionField, last.frac);
  ShowNumber(*this, nr::kSmoothingField, last.ndcSmoothing);
  ShowNumber(*this, nr::kBandwidthField, last.bw);
  SetFocus(nr::kDependentChoice);
  AdjustOptions();
}

// Shows the kernel, smoothing and bandwidth items for Nadaraya-Watson and the fraction items for
// the other two methods, so one group or the other is visible. The points field depends on the
// grid choice alone.
void NPRegDialogClass::AdjustOptions() {
  const LOGICAL kernel = PopupBoxRead(nr::kMethodChoice) == kNadarayaWatson ? TRUE : FALSE;
  for (short item : {nr::kKernelLabel, nr::kKernelChoice, nr::kSmoothingLabel, nr::kSmoothingField,
                     nr::kBandwidthLabel, nr::kBandwidthField}) {
    MakeVisible(item, kernel);
  }
  MakeVisible(nr::kFractionLabel, !kernel);
  MakeVisible(nr::kFractionField, !kernel);
  const LOGICAL generated = PopupBoxRead(nr::kGridChoice) == kGridAutomatic ? TRUE : FALSE;
  MakeVisible(nr::kPointsLabel, generated);
  MakeVisible(nr::kPointsField, generated);
}

LOGICAL NPRegDialogClass::Command(short item, long, long) {
  if (item == nr::kRangeStartStepper || item == nr::kRangeEndStepper) {
    DateButtonsCommand(item, item == nr::kRangeStartStepper, 1);
  }
  if (item == nr::kGridChoice || item == nr::kMethodChoice || item == nr::kKernelChoice) AdjustOptions();
  return TRUE;
}

// Checks only the number fields that the current method and grid use, following the same
// conditions as AdjustOptions. Bad text left in a hidden field therefore does not stop the user.
LOGICAL NPRegDialogClass::Verify() {
  if (!VerifyCommon(*this, nr::kRangeStartStepper, {nr::kDependentChoice, nr::kExplanatoryChoice},
                    {nr::kFittedField, nr::kGridField})) {
    return FALSE;
  }
  if (PopupBoxRead(nr::kMethodChoice) != kNadarayaWatson) {
    // LOWESS and Nearest Neighbor share this field, and the fraction is held to the range 0 to 1.
    if (!FieldReads(*this, nr::kFractionField, 0, 1)) return FALSE;
  } else if (!FieldReads(*this, nr::kSmoothingField, 0, kNoValueBound) ||
             !FieldReads(*this, nr::kBandwidthField, 0, kNoValueBound)) {
    return FALSE;
  }
  if (PopupBoxRead(nr::kGridChoice) == kGridAutomatic && !FieldReads(*this, nr::kPointsField, 0, kNoValueBound)) {
    return FALSE;
  }
  return TRUE;
}

// Builds the NPREG line and, when the graph box is checked, a SCATTER with its two # lines. Each
// choice is stored in the session record as it is read. The order of the calls that fill parFields
// is the order of the parameters: dependent, explanatory, range, grid, fitted.
void NPRegDialogClass::BuildText() {
  NPRegDensityChoices& last = WizardMemory<NPRegDensityChoices>();
  ClearFields();
  text.clear();
  InputSeriesProcess(nr::kDependentChoice, parFields, false);
  InputSeriesProcess(nr::kExplanatoryChoice, parFields, false);
  GlueRange(ReadDate(nr::kRangeStart), ReadDate(nr::kRangeEnd), 0, *Calendar(), parFields);
  AddName(*this, nr::kGridField, parFields);
  AddName(*this, nr::kFittedField, parFields);
  last.method = std::max<int32_t>(PopupBoxRead(nr::kMethodChoice), 0);
  if (last.method != kNadarayaWatson) {
    // Nadaraya-Watson is excluded by the test above, so anything that is not LOWESS here is
    // Nearest Neighbor.
    optFields.emplace_back(last.method == kLowess ? "METHOD=LOWESS" : "METHOD=NN");
    last.frac = Typed(*this, nr::kFractionField, 0, 1);
    if (!IsMissing(last.frac)) optFields.push_back(WizardNumber("FRACTION=%lg", last.frac));
  } else {
    AddKernel(*this, nr::kKernelChoice);
    // The regression's own factor is passed by reference, so AddBandwidth updates it and leaves
    // the density's factor alone.
    AddBandwidth(*this, nr::kBandwidthField, nr::kSmoothingField, last.ndcSmoothing);
  }
  AddGrid(*this, nr::kGridChoice, nr::kPointsField);
  GlueInstruction("NPREG");
  last.graph = ButtonRead(nr::kGraphBox);
  // The graph choice is stored before this return, so an unchecked box is remembered as well.
  if (!last.graph) return;
  ClearFields();
  optFields = {"OVERLAY=LINE", "OVSAME"};
  // The 2 matches the two # lines that follow, one for the data and one for the fitted curve.
  // Adding or dropping a pair means changing this count too.
  parFields = {"2"};
  GlueInstruction("SCATTER");
  ClearFields();
  // The explanatory series goes first here, the reverse of the NPREG line. That puts it in the
  // same position as the grid series in the second pair, so the points and the curve share their
  // axes.
  InputSeriesProcess(nr::kExplanatoryChoice, parFields, false);
  InputSeriesProcess(nr::kDependentChoice, parFields, false);
  GlueInstruction("#", nullptr, &parFields, 0);
  parFields.clear();
  AddName(*this, nr::kGridField, parFields);
  AddName(*this, nr::kFittedField, parFields);
  GlueInstruction("#", nullptr, &parFields, 0);
}

DensityDialogClass::DensityDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("DensityDialog", dn::kCount, std::move(space), 630, "dialogdensitywizard") {}

void DensityDialogClass::Initialize() {
  NPRegDensityChoices& last = WizardMemory<NPRegDensityChoices>();
  SetupCommon(*this, {dn::kSeriesChoice}, {dn::kDensityField, dn::kGridField}, dn::kRangeStartStepper,
              dn::kGridChoice, dn::kPointsField, dn::kGraphBox);
  KernelSetup(*this, dn::kKernelChoice);
  ShowNumber(*this, dn::kSmoothingField, last.smoothing);
  ShowNumber(*this, dn::kBandwidthField, last.bw);
  SetFocus(dn::kSeriesChoice);
  AdjustOptions();
}

// There is no method to choose here, so only the point count appears and disappears, with the grid
// choice.
void DensityDialogClass::AdjustOptions() {
  const LOGICAL generated = PopupBoxRead(dn::kGridChoice) == kGridAutomatic ? TRUE : FALSE;
  MakeVisible(dn::kPointsLabel, generated);
  MakeVisible(dn::kPointsField, generated);
}

LOGICAL DensityDialogClass::Command(short item, long, long) {
  if (item == dn::kRangeStartStepper || item == dn::kRangeEndStepper) {
    DateButtonsCommand(item, item == dn::kRangeStartStepper, 1);
  }
  if (item == dn::kGridChoice || item == dn::kKernelChoice) AdjustOptions();
  return TRUE;
}

// The smoothing and bandwidth fields are both checked whichever is used, since both stay visible.
// The points field is checked only while the grid is generated.
LOGICAL DensityDialogClass::Verify() {
  if (!VerifyCommon(*this, dn::kRangeStartStepper, {dn::kSeriesChoice}, {dn::kDensityField, dn::kGridField})) {
    return FALSE;
  }
  if (!FieldReads(*this, dn::kSmoothingField, 0, kNoValueBound) ||
      !FieldReads(*this, dn::kBandwidthField, 0, kNoValueBound)) {
    return FALSE;
  }
  if (PopupBoxRead(dn::kGridChoice) == kGridAutomatic && !FieldReads(*this, dn::kPointsField, 0, kNoValueBound)) {
    return FALSE;
  }
  return TRUE;
}

// Writes DENSITY with the series, range, grid and density names in that order, then an optional
// SCATTER of the density against the grid. Verify should have passed first, because the names and
// numbers are read again here without any message on failure.
void DensityDialogClass::BuildText() {
  NPRegDensityChoices& last = WizardMemory<NPRegDensityChoices>();
  ClearFields();
  text.clear();
  InputSeriesProcess(dn::kSeriesChoice, parFields, false);
  GlueRange(ReadDate(dn::kRangeStart), ReadDate(dn::kRangeEnd), 0, *Calendar(), parFields);
  AddName(*this, dn::kGridField, parFields);
  AddName(*this, dn::kDensityField, parFields);
  AddKernel(*this, dn::kKernelChoice);
  AddBandwidth(*this, dn::kBandwidthField, dn::kSmoothingField, last.smoothing);
  AddGrid(*this, dn::kGridChoice, dn::kPointsField);
  GlueInstruction("DENSITY");
  // Empties the options and parameters of DENSITY before the graph test, so they cannot carry over
  // into the SCATTER and # lines.
  ClearFields();
  last.graph = ButtonRead(dn::kGraphBox);
  if (!last.graph) return;
  optFields = {"STYLE=LINE", "VMIN=0.0"};
  // Passes the options alone, with no parameters. The # line below does the opposite, so STYLE and
  // VMIN are not repeated on it.
  GlueInstruction("SCATTER", &optFields, nullptr, 0);
  AddName(*this, dn::kGridField, parFields);
  AddName(*this, dn::kDensityField, parFields);
  GlueInstruction("#", nullptr, &parFields, 0);
}

void NPRegWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<NPRegDialogClass>(std::move(space));
}

void DensityWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<DensityDialogClass>(std::move(space));
}

}  // namespace zota
