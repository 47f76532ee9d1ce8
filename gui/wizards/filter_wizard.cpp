// Data > Filter...: one FILTER instruction (moving averages, Hodrick-Prescott, typed weights,
// trend or seasonal removal).
#include <charconv>
#include <cstring>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/timeseries_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::FilterDialog;

// The values are positions in the kFilterChoice list and, up to kCenteredWeights, indexes into
// kTypes. The enum, the popup strings and the table must be reordered together.
enum : int16_t {
  kFlat = 0,
  kNByM,
  kHP,
  kHPDetrend,
  kHenderson,
  kSpencer,
  kLagging,
  kLaggingWeights,
  kCenteredWeights,
  kRemoval,
};

// The last entries, offered again for the rest of the session (GUI thread).
namespace {
// A width of 0 means none has been used yet and is shown as an empty field, which Verify refuses
// for the averaging types until a number is entered.
struct FilterChoices {
  int16_t filter = 0;
  int16_t end = 0;
  long width = 0;
  long byWidth = 2;
};
}  // namespace

// There is no entry for kRemoval, which is written as a REMOVE option instead. The flat and
// typed-weight forms share a keyword, as with TYPE=LAGGING at 6 and 7; the WEIGHTS option tells
// them apart.
const char* const kTypes[] = {"TYPE=CENTERED", "TYPE=FLAT",    "TYPE=HP",      "TYPE=HPDETREND", "TYPE=HENDERSON",
                              "TYPE=SPENCER",  "TYPE=LAGGING", "TYPE=LAGGING", "TYPE=CENTERED"};
// Indexed by the position in kEndChoice. Entry 0, truncation, is never written, because BuildText
// adds an option only for positions above 0.
const char* const kEnds[] = {"", "EXTEND=ZEROS", "EXTEND=REPEAT", "EXTEND=RESCALE", "EXTEND=MSEREWEIGHT"};

// The types that take a width. This one test drives the visible fields, the width check in Verify
// and the WIDTH option, so a new moving average has to be added here.
bool Averaging(int16_t type) { return type == kFlat || type == kNByM || type == kHenderson || type == kSpencer || type == kLagging; }
// The types whose weights the user types; for these ReadWeights must succeed before BuildText
// runs.
bool Weighted(int16_t type) { return type == kLaggingWeights || type == kCenteredWeights; }

constexpr const char* kSeparators = " ,;\t\r\n";

}  // namespace

FilterDialogClass::FilterDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("FilterDialog", it::kCount, std::move(space), 1120, "dialogfiltersmoothwizard") {}

void FilterDialogClass::Initialize() {
  FilterChoices& last = WizardMemory<FilterChoices>();
  PopupBoxSetup(it::kSeriesChoice);
  PopupBoxFill(it::kSeriesChoice, SeriesListFnc, ListData());
  PreselectSeries(it::kSeriesChoice);
  ComboBoxFill(it::kNameField, SeriesListFnc, ListData());
  ComboBoxSet(it::kNameField, "");
  PopupBoxSetup(it::kFilterChoice);
  PopupBoxAddStrings(it::kFilterChoice,
                     "Centered (flat)\nCentered (n x m)\nHodrick-Prescott\nHP Detrending\nHenderson\nSpencer\n"
                     "Lagging (flat)\nLagging (input weights)\nCentered (input weights)\nOLS Trend/Seasonal Removal");
  PopupBoxSet(it::kFilterChoice, last.filter);
  PopupBoxSetup(it::kEndChoice);
  PopupBoxAddStrings(it::kEndChoice,
                     "Truncate output\nExtend data with zeros\nExtend data with last value\nRescale weights\n"
                     "Minimum MSE Reweighting");
  PopupBoxSet(it::kEndChoice, last.end);
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  rangeSeriesItem = it::kSeriesChoice;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  SetText(it::kWidthField, last.width > 0 ? WizardFormat("%ld", last.width).c_str() : "");
  SetText(it::kByField, last.byWidth > 0 ? WizardFormat("%ld", last.byWidth).c_str() : "");
  // With a series already chosen, the user starts at the filter type; a negative popup position
  // means no series is selected, so the focus goes there first.
  SetFocus(PopupBoxRead(it::kSeriesChoice) >= 0 ? it::kFilterChoice : it::kSeriesChoice);
  // Weights from an earlier use must not linger; the list is filled again by ReadWeights during
  // Verify.
  weights.clear();
  AdjustOptions();
}

// Shows only the controls that belong to the selected type. Hidden controls keep their contents,
// which is why Verify and BuildText test the type again before reading them.
void FilterDialogClass::AdjustOptions() {
  const int16_t type = PopupBoxRead(it::kFilterChoice);
  const LOGICAL averaging = Averaging(type) ? TRUE : FALSE;
  MakeVisible(it::kWidthLabel, averaging);
  MakeVisible(it::kWidthField, averaging);
  MakeVisible(it::kByLabel, type == kNByM ? TRUE : FALSE);
  MakeVisible(it::kByField, type == kNByM ? TRUE : FALSE);
  MakeVisible(it::kTuningLabel, type == kHP || type == kHPDetrend ? TRUE : FALSE);
  MakeVisible(it::kTuningField, type == kHP || type == kHPDetrend ? TRUE : FALSE);
  MakeVisible(it::kEndLabel, averaging);
  MakeVisible(it::kEndChoice, averaging);
  MakeVisible(it::kTrendBox, type == kRemoval ? TRUE : FALSE);
  MakeVisible(it::kSeasonalBox, type == kRemoval ? TRUE : FALSE);
  const LOGICAL weighted = Weighted(type) ? TRUE : FALSE;
  MakeVisible(it::kWeightsLabel, weighted);
  MakeVisible(it::kWeightsField, weighted);
  MakeVisible(it::kUnitSumBox, weighted);
}

// Visibility depends on the filter type alone, so other items need no refresh.
LOGICAL FilterDialogClass::Command(short item, long, long) {
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 1);
  } else if (item == it::kFilterChoice) {
    AdjustOptions();
  }
  return TRUE;
}

// Each weight a whole number as the reader takes it (exponents too); anything else is
// refused with the offending item selected.
bool FilterDialogClass::ReadWeights() {
  const std::string text = GetText(it::kWeightsField);
  // Cleared before parsing so that a second attempt after a refusal does not append to the numbers
  // already read.
  weights.clear();
  // Runs of separators count as one, so "1, 2;1" gives three weights: the first piece spans
  // positions 0 to 1, and the search resumes at the 2.
  size_t i = text.find_first_not_of(kSeparators);
  while (i != std::string::npos) {
    size_t end = text.find_first_of(kSeparators, i);
    if (end == std::string::npos) end = text.size();
    // std::from_chars accepts a leading minus but not a plus, so a plus sign is stepped over
    // before parsing.
    const char* first = text.data() + i + (text[i] == '+' ? 1 : 0);
    double value = 0;
    const auto [stop, error] = std::from_chars(first, text.data() + end, value);
    // The number has to use up the whole piece. "1/3" parses as 1 but stops at the slash and is
    // refused; a value out of range, such as 1e999, is caught by the error code.
    if (error != std::errc() || stop != text.data() + end) {
      SelectItemText(it::kWeightsField, long(i), long(end) - 1);
      Refuse(it::kWeightsField, "Ill-Formatted Number. Note: you can't use expressions here");
      return false;
    }
    weights.push_back(value);
    i = text.find_first_not_of(kSeparators, end);
  }
  // FILTER has nothing to average with an empty list.
  if (weights.empty()) {
    Refuse(it::kWeightsField, "Value must be provided");
    return false;
  }
  return true;
}

// Checks common to all types come first, then those of the selected type. Besides answering, it
// fills weights for the typed-weight filters, so BuildText depends on this having run.
LOGICAL FilterDialogClass::Verify() {
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  if (SelectedSeries(it::kSeriesChoice).empty()) {
    Refuse(it::kSeriesChoice, "Please Select a Series");
    return FALSE;
  }
  if (!OutputSeriesVerify(it::kNameField, 1)) return FALSE;
  const int16_t type = PopupBoxRead(it::kFilterChoice);
  double value = 0;
  if (Averaging(type)) {
    if (FieldValue(it::kWidthField, &value, 1, kNoValueBound, TRUE) != kFieldValid) return FALSE;
    const long width = long(value);
    if (type == kSpencer && width != 15 && width != 21) {
      Refuse(it::kWidthField, "Spencer MA must be width 15 or 21");
      return FALSE;
    }
    // Returns the verdict directly, since none of the checks below concerns this type.
    if (type == kNByM) return FieldValue(it::kByField, &value, 1, kNoValueBound, TRUE) == kFieldValid ? TRUE : FALSE;
    // A width of 5 or 7 passes, while 3 is too short and 6 is even.
    if (type == kHenderson && (width < 5 || width % 2 == 0)) {
      Refuse(it::kWidthField, "Henderson MA must have odd width >= 5");
      return FALSE;
    }
  }
  // The tuning value is optional: an entry that is not wrong passes, and BuildText writes TUNING
  // only when it reads a valid number.
  if ((type == kHP || type == kHPDetrend) && FieldValue(it::kTuningField, &value, 1, kNoValueBound, FALSE) == kFieldWrong) {
    return FALSE;
  }
  if (type == kRemoval && ButtonRead(it::kTrendBox) == 0 && ButtonRead(it::kSeasonalBox) == 0) {
    Refuse(it::kTrendBox, "Choose Component(s) to Remove");
    return FALSE;
  }
  if (Weighted(type) && !ReadWeights()) return FALSE;
  return TRUE;
}

void FilterDialogClass::BuildText() {
  FilterChoices& last = WizardMemory<FilterChoices>();
  ClearFields();
  const int16_t type = PopupBoxRead(it::kFilterChoice);
  last.filter = type;
  InputSeriesProcess(it::kSeriesChoice, parFields, false);
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  std::string name;
  // Parameters are positional: series, range, then the output name, so this must stay after
  // GlueRange.
  if (FieldName(it::kNameField, name, FALSE) == kFieldValid && !name.empty()) parFields.push_back(name);
  if (type == kRemoval) {
    const bool trend = ButtonRead(it::kTrendBox) != 0, seasonal = ButtonRead(it::kSeasonalBox) != 0;
    // Verify has made sure that at least one box is checked, so with trend off the remaining case
    // can only be seasonal.
    optFields.emplace_back(trend && seasonal ? "REMOVE=BOTH" : trend ? "REMOVE=TREND" : "REMOVE=SEASONAL");
  } else if (type >= 0) {
    // The guard above keeps a negative popup position, meaning no selection, from indexing the
    // table.
    optFields.emplace_back(kTypes[type]);
  }
  double value = 0;
  if ((type == kHP || type == kHPDetrend) && FieldValue(it::kTuningField, &value, 1, kNoValueBound, FALSE) == kFieldValid &&
      value > 0) {
    optFields.push_back(WizardFormat("TUNING=%lg", value));
  }
  if (Averaging(type)) {
    // The result is not tested, because Verify accepted the field with the same bounds. Without
    // that, value would still be whatever was read before.
    FieldValue(it::kWidthField, &value, 1, kNoValueBound, TRUE);
    last.width = long(value);
    optFields.push_back(WizardFormat("WIDTH=%ld", last.width));
    if (type == kNByM) {
      FieldValue(it::kByField, &value, 1, kNoValueBound, TRUE);
      last.byWidth = long(value);
      optFields.push_back(WizardFormat("BY=%ld", last.byWidth));
    }
  }
  if (Weighted(type)) {
    // The in-line matrix form the WEIGHTS option reads.
    std::string list = "WEIGHTS=||";
    // The comma goes before each weight but the first, so 1, 2 and 1 become WEIGHTS=||1,2,1||.
    for (size_t i = 0; i < weights.size(); ++i) list += (i > 0 ? "," : "") + WizardFormat("%lg", weights[i]);
    optFields.push_back(list + "||");
    if (ButtonRead(it::kUnitSumBox) != 0) optFields.emplace_back("UNITSUM");
  }
  if (type != kHP && type != kHPDetrend && type != kRemoval) {
    last.end = PopupBoxRead(it::kEndChoice);
    if (last.end > 0) optFields.emplace_back(kEnds[last.end]);
  }
  GlueInstruction("FILTER");
}

void FilterWizard(std::shared_ptr<const WizardWorkspace> space) { RunWizard<FilterDialogClass>(std::move(space)); }

}  // namespace zota
