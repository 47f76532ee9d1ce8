// Statistics > Rolling Analysis...: the skeleton of a loop over the end entries of the
// windows of a rolling analysis, with a fixed start or a fixed span.
#include <cstdio>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/procedure_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::RollingWizardDialog;

// The values are the pop-up's positions, since Command stores what PopupBoxRead returns. A new
// kind needs its entry at the same place in the strings Initialize adds.
enum Kind : int16_t { kFixedStart = 0, kMovingWindow };

// The last entries, offered again for the rest of the session (GUI thread).
namespace {
struct RollingChoices {
  long span = 100;
  bool progress = false;
  std::string title;
};
}  // namespace

}  // namespace

RollingWizardDialogClass::RollingWizardDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("RollingWizardDialog", it::kCount, std::move(space), 14060, "dialogrollinganalysis") {}

void RollingWizardDialogClass::Initialize() {
  RollingChoices& last = WizardMemory<RollingChoices>();
  PopupBoxSetup(it::kKindChoice);
  PopupBoxAddStrings(it::kKindChoice, "Fixed start, moving end\nMoving window, fixed span");
  PopupBoxSet(it::kKindChoice, kFixedStart);
  kind = kFixedStart;
  SetText(it::kIndexName, "TIME");
  SetText(it::kSpanName, "SPAN");
  SetTextFormatted(it::kSpanField, "%ld", last.span);
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  ButtonSet(it::kProgressBox, last.progress ? TRUE : FALSE);
  SetFocus(it::kKindChoice);
  // This runs last because it reads both kind and the progress box, which must already be set.
  AdjustOptions();
}

// The title serves only the progress box, so it is enabled with it. The span's label changes
// because the same variable has two meanings: the entries held back from the end for a fixed
// start, the window's length for a moving one.
void RollingWizardDialogClass::AdjustOptions() {
  MakeEnabled(it::kTitleField, ButtonRead(it::kProgressBox));
  SetText(it::kSpanNameLabel, kind == kFixedStart ? "Hold Back Span Name" : "Span Variable Name");
}

LOGICAL RollingWizardDialogClass::Command(short item, long, long) {
  // The kind is stored before AdjustOptions runs, as the label is chosen from it.
  if (item == it::kKindChoice) kind = PopupBoxRead(it::kKindChoice);
  if (item == it::kKindChoice || item == it::kProgressBox) AdjustOptions();
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 2);
  }
  return TRUE;
}

LOGICAL RollingWizardDialogClass::Verify() {
  constexpr int16_t kInteger = 1;
  // All four names become targets of an assignment or the loop index in the written text, so each
  // is checked as an integer name.
  for (short item : {it::kIndexName, it::kSpanName, it::kStartName, it::kEndName}) {
    if (!OutputOptionVerify(item, kInteger, 1)) return FALSE;
  }
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  // Both ends are written as the values of the range variables: an empty date has none.
  const int first = ReadDate(it::kRangeStart), last = ReadDate(it::kRangeEnd);
  if (first == kEntryNotGiven || last == kEntryNotGiven) {
    const short item = first == kEntryNotGiven ? it::kRangeStart : it::kRangeEnd;
    Refuse(item, "Give the first and the last date of the range");
    return FALSE;
  }
  // The span may not exceed the number of entries in the range, both ends counted: a range from
  // entry 11 to entry 110 allows spans from 1 to 100.
  double span = 0;
  return FieldValue(it::kSpanField, &span, 1, double(last - first + 1), FALSE) != kFieldWrong;
}

void RollingWizardDialogClass::BuildText() {
  RollingChoices& last = WizardMemory<RollingChoices>();
  last.progress = ButtonRead(it::kProgressBox) != 0;
  if (last.progress) last.title = GetText(it::kTitleField).substr(0, 255);
  std::string t, s, r, e;
  FieldName(it::kIndexName, t, TRUE);
  FieldName(it::kSpanName, s, TRUE);
  double span = 0;
  last.span = FieldValue(it::kSpanField, &span, 0, kNoValueBound, FALSE) == kFieldValid ? long(span) : 0;
  FieldName(it::kStartName, r, TRUE);
  FieldName(it::kEndName, e, TRUE);
  const std::string d1 = DateText(*Calendar(), ReadDate(it::kRangeStart));
  const std::string d2 = DateText(*Calendar(), ReadDate(it::kRangeEnd));
  // This is the first end entry of the loop. With a range of 1 to 200 and a span of 100, a fixed
  // start gives END-SPAN, so entry 100, while a moving window gives START+SPAN-1, also entry 100,
  // the first entry at which a full window fits.
  const std::string lower = kind == kFixedStart ? e + "-" + s : r + "+" + s + "-1";
  // The fields are cleared each time so that a COMPUTE carries one assignment and nothing left
  // from the instruction before it.
  auto compute = [this](const std::string& assignment) {
    ClearFields();
    parFields.push_back(assignment);
    GlueInstruction("COMPUTE", 0);
  };
  // The three variables are set ahead of everything else because the INFOBOX bounds and the DO
  // limits refer to them by name, which lets the user change a value in one place.
  compute(s + "=" + std::to_string(last.span));
  compute(r + "=" + d1);
  compute(e + "=" + d2);
  InsertComments("\n", 0);
  InsertComments("Initialize anything needed for holding results", 0);
  InsertComments("\n", 0);
  if (last.progress) {
    ClearFields();
    // The progress box gets the same bounds as the DO loop below, so the CURRENT value given on
    // each pass runs from its lower to its upper end.
    optFields = {"ACTION=DEFINE,PROGRESS", "LOWER=" + lower, "UPPER=" + e};
    if (!last.title.empty()) parFields.push_back("\"" + last.title + "\"");
    GlueInstruction("INFOBOX", 0);
  }
  ClearFields();
  parFields.push_back(t + "=" + lower + "," + e);
  GlueInstruction("DO", 0);
  InsertComments("\n", 1);
  // The comment spells out the window for the user to copy. For a moving window with the index at
  // 100 and a span of 100 it is 100-(100-1) to 100, so entries 1 to 100; with a fixed start the
  // window grows from the start entry.
  InsertComments((kind == kFixedStart ? "Do calculation over range " + r + " to " + t
                                      : "Do calculation over range " + t + "-(" + s + "-1) to " + t)
                     .c_str(),
                 1);
  InsertComments("\n", 1);
  InsertComments(("\nDo bookkeeping here. Save results for entry " + t + "\n").c_str(), 1);
  InsertComments("\n", 1);
  if (last.progress) {
    ClearFields();
    // The update stands inside the loop, after the user's own work, so the box advances once a
    // pass is done.
    optFields.push_back("CURRENT=" + t);
    GlueInstruction("INFOBOX", 1);
    InsertComments("\n", 1);
  }
  ClearFields();
  parFields.push_back(t);
  GlueInstruction("END DO", 0);
  // The box is removed after END DO; inside the loop it would vanish on the first pass.
  if (last.progress) text += "INFOBOX(ACTION=REMOVE)\n";
}

void RollingAnalysisWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<RollingWizardDialogClass>(std::move(space));
}

}  // namespace zota
