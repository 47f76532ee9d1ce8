/*
 * Turns a name, a range and one of four kinds of series into a single SET or SEASONAL line.
 * Initialize fills the items and restores the last kind, and AdjustOptions shows the span dates
 * just for the time-based dummy. Verify has to accept the entries before BuildText runs, since
 * BuildText counts on a dummy having at least one span date. The kind is the one choice kept
 * between openings; it lives in the session's CreateChoices.
 */
#include "gui/wizards/create_wizard.h"

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::CreateDialog;

// The values are positions in the popup filled by Initialize, so the two must keep the same order.
enum Choice : int16_t { kTrend = 0, kSeasonal = 1, kDummy = 2, kRandom = 3 };

// The last choice made, offered again at the next opening for the rest of the session (GUI thread).
namespace {
struct CreateChoices {
  int16_t choice = kTrend;
};
}  // namespace

}  // namespace

CreateDialogClass::CreateDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("CreateDialog", it::kCount, std::move(space), 3050, "dialogtrendsseasonalwizard") {}

void CreateDialogClass::Initialize() {
  CreateChoices& last = WizardMemory<CreateChoices>();
  ComboBoxFill(it::kNameField, SeriesListFnc, ListData());
  ComboBoxSet(it::kNameField, "");
  PopupBoxSetup(it::kCreateChoice);
  PopupBoxAddStrings(it::kCreateChoice, "Trend\nSeasonal\nTime-based Dummy\nRandom N(0,1)");
  PopupBoxSet(it::kCreateChoice, last.choice);
  for (short stepper : {it::kSpanFromStepper, it::kSpanToStepper, it::kRangeStartStepper, it::kRangeEndStepper}) {
    SpinButtonSetup(stepper);
  }
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  // No input series is chosen here, so there is no item number to give; -1 takes its place.
  rangeSeriesItem = -1;
  AdjustOptions();
  SetFocus(it::kNameField);
}

// The loop walks item numbers, so everything from kSpanFromLabel to kSpanToStepper must stay
// numbered in one unbroken run that holds the span items alone.
void CreateDialogClass::AdjustOptions() {
  const LOGICAL span = PopupBoxRead(it::kCreateChoice) == kDummy ? TRUE : FALSE;
  for (short item = it::kSpanFromLabel; item <= it::kSpanToStepper; ++item) MakeVisible(item, span);
}

LOGICAL CreateDialogClass::Command(short item, long, long) {
  switch (item) {
    case it::kCreateChoice: AdjustOptions(); break;
    // Two pairs of date steppers share the handler; the second argument tells it whether the start
    // or the end of the pair was pressed.
    case it::kRangeStartStepper:
    case it::kRangeEndStepper: DateButtonsCommand(item, item == it::kRangeStartStepper, 2); break;
    case it::kSpanFromStepper:
    case it::kSpanToStepper: DateButtonsCommand(item, item == it::kSpanFromStepper, 0); break;
    default: break;
  }
  return TRUE;
}

LOGICAL CreateDialogClass::Verify() {
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  if (!OutputSeriesVerify(it::kNameField, 1)) return FALSE;
  const int16_t choice = PopupBoxRead(it::kCreateChoice);
  // A seasonal dummy needs a period from the workspace calendar, so the choice is refused until
  // one is set.
  if (choice == kSeasonal && !Workspace().Seasonal()) {
    Refuse(it::kCreateChoice,
           "Wizard can't create a seasonal dummy unless the work space\nis set for a 'years per period' "
           "seasonal. If you haven't done so yet,\nrun the Calendar wizard to set this");
    return FALSE;
  }
  // The span is checked for a dummy alone, because its fields are hidden for the other kinds.
  if (choice == kDummy) {
    if (!DateFieldsVerify(it::kSpanFromStepper, it::kSpanToStepper)) return FALSE;
    // A dummy over no span would be "SET D =": an instruction that cannot run.
    if (ReadDate(it::kSpanFrom) == kEntryNotGiven && ReadDate(it::kSpanTo) == kEntryNotGiven) {
      Refuse(it::kSpanFrom, "Give the first or the last date of the dummy's span");
      return FALSE;
    }
  }
  return TRUE;
}

void CreateDialogClass::BuildText() {
  CreateChoices& last = WizardMemory<CreateChoices>();
  ClearFields();
  const int16_t choice = PopupBoxRead(it::kCreateChoice);
  last.choice = choice;
  std::string name;
  if (FieldName(it::kNameField, name, FALSE) == kFieldValid) parFields.push_back(name);
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  // SEASONAL takes just the name and the range, so it is finished before the equals sign and
  // expression that SET needs.
  if (choice == kSeasonal) {
    GlueInstruction("SEASONAL");
    return;
  }
  parFields.emplace_back("=");
  std::string expression;
  if (choice == kTrend) {
    expression = "T";
  } else if (choice == kRandom) {
    expression = "%RAN(1.0)";
  } else {
    // One date gives half a condition, "T>=" or "T<=" with that date. With both, the halves are
    // joined by ".AND.", which is added only when the first half is there.
    const int from = ReadDate(it::kSpanFrom), to = ReadDate(it::kSpanTo);
    if (from != kEntryNotGiven) expression = "T>=" + DateText(*Calendar(), from);
    if (to != kEntryNotGiven) {
      if (!expression.empty()) expression += ".AND.";
      expression += "T<=" + DateText(*Calendar(), to);
    }
  }
  parFields.push_back(expression);
  GlueInstruction("SET");
}

void CreateWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<CreateDialogClass>(std::move(space));
}

}  // namespace zota
