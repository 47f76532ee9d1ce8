// Data > Native Data File...: the series selected in a native data-file window, read into
// one calendar all of them fit, over the range all of them cover.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/series_name_check.h"
#include "base/user_interface.h"
#include "datafiles/compaction.h"
#include "gui/data_windows/import_dialog.h"
#include "gui/data_windows/native_data_document.h"
#include "gui/dialogs/alerts.h"
#include "gui/dialogs/date_dialog.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/data_wizards.h"
#include "gui/wizards/import_wizards.h"
#include "gui/wizards/wizard_insert.h"
#include "gui/wizards/wizard_workspace.h"
#include "platform/files.h"

namespace zota {

namespace {

namespace it = item::ZOTAFileDialog;

// The rows follow the order of kCompactChoices. Row 2, Sum, becomes method 3 in OnAcceptance and
// is written as kCompactChoices[2], SUM.
const char kCompactLines[] = "Average\nGeometric Average\nSum\nMaximum\nMinimum\nFirst Subperiod\nLast Subperiod";

// The test for zero comes first because a remainder by zero is undefined.
bool Multiple(long a, long b) { return b != 0 && a % b == 0; }

// The calendar that series in calendars s and c can both be read into.
DATEINFO NextCombined(const DATEINFO& s, const DATEINFO& c) {
  // Starts from the calendar of s, so whatever is not changed below, such as its starting point,
  // is taken from s.
  DATEINFO n = s;
  if (s.dateClass == c.dateClass) {
    if (s.periods == c.periods) return n;
    const long big = std::max<long>(s.periods, c.periods), small = std::min<long>(s.periods, c.periods);
    // Here a larger number means a coarser calendar. Periods of 2 and 4 years give 4. When neither
    // divides the other the product is used, so 2 and 3 give 6.
    if (s.dateClass == kCalendarDaysPer || s.dateClass == kCalendarYearsPer) {
      n.periods = int16_t(Multiple(big, small) ? big : big * small);
    } else if (s.dateClass == kCalendarPerYear || s.dateClass == kCalendarPerWeek) {
      n.periods = int16_t(Multiple(big, small) ? small : 1);
    }
    return n;
  }
  // With different classes the coarser one wins, so the order of these tests matters: multi-year
  // calendars come before those with periods in a year. If neither side is of these kinds, the
  // result is a period of seven days.
  if (s.dateClass == kCalendarYearsPer) return s;
  if (c.dateClass == kCalendarYearsPer) return c;
  if (s.dateClass == kCalendarPerYear) return s;
  if (c.dateClass == kCalendarPerYear) return c;
  n.dateClass = kCalendarDaysPer;
  n.periods = 7;
  return n;
}

// Relies on the order of the calendar constants: those below kCalendarPerYear count as not set. A
// mapped calendar counts only when it really has its map.
bool WorkspaceDatesAreSet(const DATEINFO& d) {
  return d.dateClass >= kCalendarPerYear && (d.dateClass != kCalendarMapped || d.HasMap());
}

}  // namespace

// Folds the series one by one into a running calendar and range. The three input vectors run in
// parallel and must have the same length. On return the range is counted in the combined calendar
// and starts at 1; a last below 1 means that the series do not overlap. With no usable name the
// defaults stay, 1 to 0, which also reads as empty.
NativeSelection CombineNativeSeries(const std::vector<std::string>& names, const std::vector<DATEINFO>& dates,
                                    const std::vector<long>& counts, std::vector<std::string>& skipped) {
  NativeSelection out;
  DATEINFO& c = out.combined;
  for (size_t i = 0; i < names.size(); ++i) {
    // Names come from the file: only a series name may become program text.
    if (ZOTAVNAME::Check(names[i].c_str(), nullptr) != 0) {
      skipped.push_back(names[i]);
      continue;
    }
    const DATEINFO& s = dates[i];
    const long n = counts[i];
    // Tests the accepted names rather than the index, because the first names may have been
    // skipped and the calendar must come from the first series that is kept.
    if (out.names.empty()) {
      c = s;
      out.first = 1;
      out.last = n;
    } else {
      // Intersects the ranges in the running calendar: the later start and the earlier end are
      // kept. If the range so far is 1 to 40 and the new series covers 5 to 60, the result is 5 to
      // 40. The last argument is TRUE for a start and FALSE for an end throughout.
      out.first = std::max<long>(out.first, DATEINFO::EntryToEntry(1, &s, &c, TRUE));
      out.last = std::min<long>(out.last, DATEINFO::EntryToEntry(int32_t(n), &s, &c, FALSE));
      // Once two series have been found to differ in frequency the flag stays set, and later
      // series cannot clear it.
      if (!out.frequencyChange) {
        const int how = DatesExpandOrCompact(s, c);
        out.frequencyChange = how == kNeedsCompaction || how == kNeedsExpansion;
      }
      // The new calendar is held apart from c because the two conversions below still need the old
      // one. c may be replaced only after both ends have been moved over.
      const DATEINFO next = NextCombined(s, c);
      out.first = DATEINFO::EntryToEntry(int32_t(out.first), &c, &next, TRUE);
      out.last = DATEINFO::EntryToEntry(int32_t(out.last), &c, &next, FALSE);
      c = next;
    }
    out.names.push_back(names[i]);
  }
  if (!out.names.empty()) {
    // Moves the start of the calendar to the first common entry and renumbers the range from
    // there, so 5 to 40 becomes 1 to 36. The length must be worked out before first is
    // overwritten. Without overlap, 10 to 4 becomes 1 to -5, and the caller can still see that it
    // is empty.
    c.ResetDateInfo(int32_t(out.first));
    out.last = out.last - out.first + 1;
    out.first = 1;
  }
  return out;
}

// Lets the user settle the target calendar, the range and the compaction method. The public fields
// are the result and are to be read after Process has returned true.
class ZOTAWizardClass : public EDialog {
 public:
  ZOTAWizardClass(const NativeSelection& chosen, const DATEINFO& workspace)
      : EDialog("ZOTAFileDialog", it::kCount), chosen_(chosen), workspace_(workspace) {}

  DATEINFO target;
  long first = 1, last = 1;
  // True when the program must set the calendar itself: the workspace has none, or the user has
  // chosen or confirmed one here.
  bool writeCalendar = false;
  // 0 stands for no COMPACT option, 1 to 7 for a position in kCompactChoices counted from one.
  int method = 0;

  void Initialize() override {
    workspaceSet_ = WorkspaceDatesAreSet(workspace_);
    // A calendar already set in the workspace is kept as the target and its button is disabled.
    // Otherwise the calendar worked out from the series is proposed.
    target = workspaceSet_ ? workspace_ : chosen_.combined;
    writeCalendar = !workspaceSet_;
    MakeEnabled(it::kCalendarButton, workspaceSet_ ? FALSE : TRUE);
    PopupBoxSetup(it::kCompactChoice);
    PopupBoxAddStrings(it::kCompactChoice, kCompactLines);
    PopupBoxSet(it::kCompactChoice, short(std::clamp(ImportDialogClass::LastCompact(), 0, 6)));
    SpinButtonSetup(it::kRangeStartStepper);
    SpinButtonSetup(it::kRangeEndStepper);
    ShowTarget(DefaultEntry(true), DefaultEntry(false));
  }

  LOGICAL Command(short item, long, long) override {
    if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
      const bool start = item == it::kRangeStartStepper;
      // The date field must have the item number just before that of its stepper.
      DateSpinButton(item, short(item - 1), SpinButtonRead(item), &target, 1, kNoDateBound, int(DefaultEntry(start)));
    } else if (item == it::kCalendarButton) {
      // The entries are read in the old calendar before AskCalendar overwrites target. They start
      // at 1 in case a field cannot be read.
      int a = 1, b = 1;
      FieldDate(it::kRangeStart, &target, 1, kNoDateBound, &a, FALSE);
      FieldDate(it::kRangeEnd, &target, 1, kNoDateBound, &b, FALSE);
      const DATEINFO old = target;
      if (AskCalendar("Target", workspaceSet_ ? &target : nullptr, &target)) {
        writeCalendar = true;
        // Carries the range over by date: the old entry numbers mean something only in the old
        // calendar, which is why a copy of it was taken.
        ShowTarget(DATEINFO::EntryToEntry(a, &old, &target, TRUE), DATEINFO::EntryToEntry(b, &old, &target, FALSE));
      }
    }
    return TRUE;
  }

  LOGICAL Verify() override {
    if (target.dateClass == kCalendarUndated && target.panelForm == kPanelNone) {
      if (!YesNoBox("No dates are set for target. Is that correct?", FALSE)) return FALSE;
      writeCalendar = true;
      // Entry numbers of the range worked out from the series.
      first = 1;
      last = chosen_.last;
      return TRUE;
    }
    int a = 0, b = 0;
    if (FieldDate(it::kRangeStart, &target, 1, kNoDateBound, &a, TRUE) != kFieldValid) return FALSE;
    if (FieldDate(it::kRangeEnd, &target, 1, kNoDateBound, &b, TRUE) != kFieldValid) return FALSE;
    // Both ends are entries of the same target calendar, so they can be compared as numbers. Equal
    // ends are accepted as a range of one entry.
    if (b < a) {
      ShowAlert("The range ends before it starts");
      SelectItemText(it::kRangeEnd, 0, 32767);
      return FALSE;
    }
    first = a;
    last = b;
    return TRUE;
  }

  // When no compaction applies, method stays 0 and the remembered choice is left alone. That
  // choice is shared with the import dialog, so a change made here is also offered there.
  void OnAcceptance() override {
    method = 0;
    if (!compactAllowed_) return;
    ImportDialogClass::LastCompact() = PopupBoxRead(it::kCompactChoice);
    method = ImportDialogClass::LastCompact() + 1;
  }

  LOGICAL HelpIDs(long& id, const char*& topic) override {
    id = 500;
    topic = "dialogdatazotawizard";
    return TRUE;
  }

 private:
  // Held by reference, so the selection must outlive the dialog. ZOTADataWizard keeps it in a
  // local variable declared before the dialog.
  const NativeSelection& chosen_;
  DATEINFO workspace_;
  bool workspaceSet_ = false;
  bool compactAllowed_ = false;

  // The range's ends in the target calendar.
  long DefaultEntry(bool start) const {
    const long e = start ? DATEINFO::EntryToEntry(1, &chosen_.combined, &target, TRUE)
                         : DATEINFO::EntryToEntry(int32_t(chosen_.last), &chosen_.combined, &target, FALSE);
    // A target calendar that starts after the series would give an entry below 1, so the range is
    // moved up to the first entry.
    return std::max(1L, e);
  }

  // Must run after each change of target, since it refreshes the calendar text and both dates and
  // also decides compactAllowed_, which OnAcceptance relies on.
  void ShowTarget(long a, long b) {
    SetText(it::kCalendarText, DateSchemeText(target).c_str());
    SetText(it::kRangeStart, WizardText::DateText(target, std::max(1L, a)).c_str());
    SetText(it::kRangeEnd, WizardText::DateText(target, std::max(1L, b)).c_str());
    // A method is needed if the series differ in frequency among themselves, or if their common
    // calendar is finer than the target.
    compactAllowed_ = chosen_.frequencyChange || DatesExpandOrCompact(chosen_.combined, target) == kNeedsCompaction;
    MakeEnabled(it::kCompactLabel, compactAllowed_ ? TRUE : FALSE);
    MakeEnabled(it::kCompactChoice, compactAllowed_ ? TRUE : FALSE);
  }
};

// Runs in stages: collect the selected rows, combine their calendars, ask the user, then write the
// text. Each refusal returns before any text is inserted.
LOGICAL ZOTADataWizard(bool inProject, std::shared_ptr<const WizardWorkspace> space) {
  ZOTADataDocument* doc = ProgramRun().dataWindow;
  if (doc == nullptr) {
    ShowAlert("Open the file with File-Open\nSelect the series you want to read\nThen choose this wizard");
    return FALSE;
  }
  if (doc->selected.empty()) {
    ShowAlert("In the ZOTA Data File Window, select the series you want to read\nThen choose this wizard");
    return FALSE;
  }
  std::vector<std::string> names, skipped;
  std::vector<DATEINFO> dates;
  std::vector<long> counts;
  for (long row : doc->selected) {
    // A selected row is an index into shown, which in turn holds the index of the directory entry.
    // Rows outside the list shown are passed over.
    if (row < 0 || size_t(row) >= doc->shown.size()) continue;
    const DATALISTELEMENT& e = doc->directory.entries[size_t(doc->shown[size_t(row)])];
    names.emplace_back(e.name);
    dates.push_back(e.dates);
    counts.push_back(long(e.count));
  }
  NativeSelection chosen;
  try {
    chosen = CombineNativeSeries(names, dates, counts, skipped);
  } catch (int) {
    return FALSE;  // calendars that cannot be compared (said where found)
  }
  if (!skipped.empty()) {
    std::string text = "These names are not series names and are left out:";
    for (const std::string& s : skipped) text += " " + s;
    ShowAlert(text.c_str());
  }
  if (chosen.names.empty()) return FALSE;
  // Relies on CombineNativeSeries leaving last below first when the ranges do not meet.
  if (chosen.last < chosen.first) {
    ShowAlert("The series selected have no entries in common");
    return FALSE;
  }
  // Within a project only the name after the last slash is written. Without a slash rfind returns
  // npos, and adding 1 wraps to 0, so the whole name is kept.
  const std::string path = inProject ? doc->fileName.substr(doc->fileName.rfind('/') + 1) : doc->fileName;
  if (!QuotableText(path)) {
    ShowAlert("The file's path holds a quote or a control character: it cannot be written into the program");
    return FALSE;
  }
  ZOTAWizardClass dialog(chosen, space != nullptr ? space->calendar : DATEINFO());
  if (!dialog.Process()) return FALSE;
  // Remembers the full path even when the program gets only the short name. snprintf cuts it to
  // the size given.
  std::snprintf(LastFileName, kPathMax, "%s", doc->fileName.c_str());
  WizardText text;
  WizardTextSettings(text);
  text.text = "OPEN DATA \"" + path + "\"\n";
  // The calendar has to stand ahead of DATA, because the range on that instruction is written as
  // dates of the target calendar.
  if (dialog.writeCalendar) CalendarInstructionFromDate(text, dialog.target);
  // DATA takes its parameters in this order: start, end, then the series names.
  text.parFields = {WizardText::DateText(dialog.target, dialog.first), WizardText::DateText(dialog.target, dialog.last)};
  for (const std::string& n : chosen.names) text.parFields.push_back(n);
  text.optFields.emplace_back("FORMAT=ZOTA");
  if (dialog.method > 0) text.optFields.push_back(std::string("COMPACT=") + kCompactChoices[dialog.method - 1]);
  text.GlueInstruction("DATA");
  // In a project the program goes on with a TABLE instruction, so that the user can check the data
  // read.
  if (inProject) {
    text.InsertComments("\n", 0);
    text.InsertComments("Check data", 0);
    text.InsertComments("\n", 0);
    text.text += "TABLE\n";
  }
  return InsertWizardText(text, WizardInput()) ? TRUE : FALSE;
}

void NativeFileWizard(std::shared_ptr<const WizardWorkspace> space) { ZOTADataWizard(false, std::move(space)); }

}  // namespace zota
