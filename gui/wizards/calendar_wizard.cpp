// Data > Calendar...: the calendar dialog, then the CALENDAR instruction for the scheme chosen.
#include <cstdio>

#include "gui/dialogs/date_dialog.h"
#include "gui/wizards/data_wizards.h"
#include "gui/wizards/wizard_insert.h"
#include "gui/wizards/wizard_workspace.h"

namespace zota {

namespace {

std::string Format(const char* format, long a, long b = 0, long c = 0) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// The frequency option of a scheme's class and number; empty for none.
std::string FrequencyOption(const DATEINFO& s) {
  const long n = s.periods;
  switch (s.dateClass) {
    case kCalendarIrregular: return "I";
    case kCalendarPerYear: return n == 12 ? "M" : n == 4 ? "Q" : n == 1 ? "A" : Format("PPY=%ld", n);
    case kCalendarPerWeek: return n == 7 ? "7" : n == 5 ? "D" : n == 1 ? "W" : Format("PPW=%ld", n);
    case kCalendarDaysPer: return n == 14 ? "B" : n == 7 ? "W" : n == 1 ? "7" : Format("DPP=%ld", n);
    case kCalendarYearsPer: return Format("YPP=%ld", n);
    default: return "";
  }
}

}  // namespace

void CalendarInstructionFromDate(WizardText& text, const DATEINFO& s) {
  std::vector<std::string> options, params;
  if (s.panelForm == kPanelIndividuals) {
    options.push_back(Format("PANELOBS=%ld", long(s.block)));
  } else if (s.panelForm != kPanelNone) {
    options.push_back(Format("PPD=%ld", long(s.block)));
  }
  const std::string frequency = FrequencyOption(s);
  if (!frequency.empty()) options.push_back(frequency);
  switch (s.dateClass) {
    case kCalendarPerYear: params.push_back(Format("%ld:%ld", s.startYear, s.startPeriod)); break;
    case kCalendarPerWeek:
    case kCalendarDaysPer: params.push_back(Format("%ld:%ld:%ld", s.startYear, s.startPeriod, s.startDay)); break;
    case kCalendarYearsPer: params.push_back(Format("%ld", s.startYear)); break;
    default: break;
  }
  text.GlueInstruction("CALENDAR", &options, &params, 0);
}

void CalendarWizard(std::shared_ptr<const WizardWorkspace> space) {
  DATEINFO result;
  result.startYear = 2000;
  // The dialog opens on the workspace's own calendar, so that OK unchanged keeps its dates;
  // an undated workspace has none and starts from the calendar last entered.
  const DATEINFO* own = nullptr;
  if (space != nullptr && (!space->calendar.IsUndatedLike() || space->calendar.panelForm != kPanelNone))
    own = &space->calendar;
  if (!AskCalendar("Workspace", own, &result)) return;
  WizardText text;
  WizardTextSettings(text);
  CalendarInstructionFromDate(text, result);
  InsertWizardText(text, WizardInput());
}

}  // namespace zota
