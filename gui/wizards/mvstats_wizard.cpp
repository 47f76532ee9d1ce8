// Data > Moving-Window Statistics...: one MVSTATS instruction for a series, its window and
// the series that take each statistic.
#include <algorithm>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/stats_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::MVStatsDialog;

// The last choices, offered again for the rest of the session (GUI thread).
namespace {
// A width of 0 means that none has been entered yet, and Initialize then leaves the field empty.
// centered is the position within the radio pair, and end is the row of the end popup.
struct MVStatsChoices {
  int64_t width = 0;
  int16_t centered = 0;
  int32_t end = 0;
};
}  // namespace

// Indexed by the row of the end popup. Row 0, truncation, has no keyword, and BuildText writes no
// option for it.
const char* const kEndOptions[] = {nullptr, "EXTEND=ZEROS", "EXTEND=REPEAT", "EXTEND=SHORTEN"};

// Pairs an output field with the option that names its series. Initialize and BuildText both walk
// the table, but Verify has its own list of the items, so a new statistic must be added there as
// well.
struct Output {
  short item;
  const char* option;
};
// In the order they are written.
const Output kOutputs[] = {
    {it::kMeansField, "MEANS"},       {it::kVariancesField, "VARIANCES"}, {it::kMinimumsField, "MINIMUMS"},
    {it::kMaximumsField, "MAXIMUMS"}, {it::kMediansField, "MEDIANS"},     {it::kIqrangesField, "IQRANGES"},
};

}  // namespace

MVStatsDialogClass::MVStatsDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("MVStatsDialog", it::kCount, std::move(space), 1910, "dialogmovingwindowstatswizard") {}

void MVStatsDialogClass::Initialize() {
  MVStatsChoices& last = WizardMemory<MVStatsChoices>();
  SeriesRangeSetup(*this, it::kSeriesChoice, it::kRangeStartStepper, it::kRangeEndStepper);
  for (const Output& output : kOutputs) {
    ComboBoxFill(output.item, SeriesListFnc, ListData());
    // The lists offer the existing series, but each box starts blank so that no statistic is
    // requested by default.
    ComboBoxSet(output.item, "");
  }
  PopupBoxSetup(it::kEndChoice);
  PopupBoxAddStrings(it::kEndChoice,
                     "Truncate output\nExtend data with zeros\nExtend data with last value\nShorten Window");
  PopupBoxSet(it::kEndChoice, int16_t(last.end));
  if (last.width > 0) SetText(it::kWidthField, WizardNumber("%ld", long(last.width)).c_str());
  RadioButtonSet(it::kEndingRadio, 2, last.centered);
  // When a series is already selected the width is the next thing to enter. A negative row means
  // that none is selected.
  SetFocus(PopupBoxRead(it::kSeriesChoice) >= 0 ? it::kWidthField : it::kSeriesChoice);
}

LOGICAL MVStatsDialogClass::Command(short item, long, long) {
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 1);
  }
  if (item == it::kEndingRadio || item == it::kCenteredRadio) {
    // The pair must have consecutive item numbers, with the ending button first: the difference is
    // then 0 for ending and 1 for centered, the same coding that last.centered uses.
    RadioButtonSet(it::kEndingRadio, 2, short(item - it::kEndingRadio));
  }
  return TRUE;
}

LOGICAL MVStatsDialogClass::Verify() {
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  if (SelectedSeries(it::kSeriesChoice).empty()) {
    Refuse(it::kSeriesChoice, "Please Select a Series");
    return FALSE;
  }
  // Checks the output names before the width, so a bad name is reported first.
  for (short item : {it::kMeansField, it::kVariancesField, it::kMaximumsField, it::kMinimumsField,
                     it::kMediansField, it::kIqrangesField}) {
    if (!OutputSeriesVerify(item, 0)) return FALSE;
  }
  double width = 0;
  // Unlike a test against kFieldWrong, this lets only a valid width of at least 1 through.
  // BuildText can therefore use the number without testing the result again.
  return FieldValue(it::kWidthField, &width, 1, kNoValueBound, TRUE) == kFieldValid ? TRUE : FALSE;
}

// Rebuilds the instruction from the fields and stores the choices as it goes. The series must be
// added ahead of the range, because both are appended to parFields and their order there is the
// order in the instruction.
void MVStatsDialogClass::BuildText() {
  MVStatsChoices& last = WizardMemory<MVStatsChoices>();
  ClearFields();
  text.clear();
  InputSeriesProcess(it::kSeriesChoice, parFields, false);
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  double width = 0;
  FieldValue(it::kWidthField, &width, 1, kNoValueBound, TRUE);
  last.width = WizardWhole(width);
  optFields.push_back(WizardNumber("WIDTH=%ld", long(last.width)));
  last.centered = ButtonRead(it::kCenteredRadio) ? 1 : 0;
  if (last.centered) optFields.emplace_back("CENTERED");
  // A popup with no row selected reads as a negative number. It is raised to 0, truncation, since
  // the value is used as an index on the next line.
  last.end = std::max<int32_t>(PopupBoxRead(it::kEndChoice), 0);
  if (kEndOptions[last.end] != nullptr) optFields.emplace_back(kEndOptions[last.end]);
  for (const Output& output : kOutputs) {
    std::string name;
    // A field without a valid name adds nothing. A field holding AVG in the means box adds
    // MEANS=AVG.
    if (FieldName(output.item, name, FALSE) == kFieldValid) optFields.push_back(std::string(output.option) + "=" + name);
  }
  GlueInstruction("MVStats");
}

void MVStatsWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<MVStatsDialogClass>(std::move(space));
}

}  // namespace zota
