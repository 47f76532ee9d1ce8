// The calendar dialog: presets and classes, which date fields show for a class, the weekday
// of a day-based start, spinners that carry into the next larger field, and the check and
// rewrite of the calendar on OK.
#include "gui/dialogs/date_dialog.h"

#include <cstdlib>
#include <string>

#include "gui/framework/gui_application.h"

namespace zota {

namespace {

// The calendar last accepted in a date dialog; later date dialogs start from it (GUI thread).
struct LastCalendar {
  // Written in OnAcceptance only, so a cancelled dialog leaves the remembered calendar alone.
  DATEINFO calendar;
};

using namespace item::StartDateDialog;

constexpr int kPresets = kPreset5 - kPreset0 + 1;
constexpr int kClasses = kClass5 - kClass0 + 1;
constexpr int kPanelClasses = kPanel2 - kPanel0 + 1;
// The position after the last preset: it stands for a class and period count set by hand, and is
// also the size of the preset table.
constexpr int kOtherPreset = 5;
constexpr long kHelpId = 170;

struct PRESET {
  int16_t dateClass;
  int32_t periods;
};
// Monthly, quarterly, annual, five-day weeks, seven-day weeks.
constexpr PRESET kPresetCalendars[kOtherPreset] = {
    {kCalendarPerYear, 12}, {kCalendarPerYear, 4}, {kCalendarPerYear, 1}, {kCalendarPerWeek, 5}, {kCalendarDaysPer, 7},
};

// Monday is at 0; WeekdayName's arithmetic depends on it.
const char* const kDayOfWeekLabels[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// The inverse of kPresetCalendars: the numbers returned are positions in that table, so the two
// must change together. Twelve periods per year gives 0, while six per year matches nothing and
// gives kOtherPreset.
int16_t PresetOf(int16_t dateClass, int32_t periods) {
  if (dateClass == kCalendarDaysPer && periods == 7) return 4;
  if (dateClass == kCalendarPerWeek && periods == 5) return 3;
  if (dateClass == kCalendarPerYear) {
    if (periods == 1) return 2;
    if (periods == 12) return 0;
    if (periods == 4) return 1;
  }
  return kOtherPreset;
}

}  // namespace

const char* WeekdayName(long year, long month, long day) {
  // Adding 6 steps back one day modulo 7 without going below zero at day 0: day number 1 gives 7 %
  // 7 = 0, Monday, and day number 7 gives 13 % 7 = 6, Sunday.
  return kDayOfWeekLabels[(DATEINFO::YMDToJulian(int16_t(year), int16_t(month), int16_t(day)) + 6) % 7];
}

// Loads the working copy into the members and the start fields. The periods and entries fields are
// filled by the closing call to OnFrequencyChange, whose TRUE forces both to be written.
void DateDialogClass::Initialize() {
  SetText(kTitleText, title);
  panelClass = calendar.panelForm;
  entries = calendar.block;
  dateClass = int16_t(calendar.dateClass);
  periods = calendar.periods;
  preset = PresetOf(dateClass, periods);
  SetTextFormatted(kYearField, "%ld", long(calendar.startYear));
  SetTextFormatted(kPeriodField, "%ld", long(calendar.startPeriod));
  SetTextFormatted(kDayField, "%ld", long(calendar.startDay));
  for (short spinner : {kYearStepper, kPeriodStepper, kDayStepper, kPeriodsStepper, kEntriesStepper}) {
    SpinButtonSetup(spinner);
  }
  liveUpdate = TRUE;
  OnFrequencyChange(TRUE);
}

// Brings the whole dialog in line with preset, dateClass, periods and panelClass. A real preset
// overrides the class and the periods; kOtherPreset leaves them as they are. It does not look for
// a matching preset, so a class picked by hand stays under "other" until the dialog is next
// opened.
void DateDialogClass::OnFrequencyChange(LOGICAL first) {
  bool periodsChanged = false;
  if (preset >= 0 && preset < kOtherPreset) {
    periodsChanged = periods != kPresetCalendars[preset].periods;
    dateClass = kPresetCalendars[preset].dateClass;
    periods = kPresetCalendars[preset].periods;
  }
  RadioButtonSet(kPreset0, kPresets, preset);
  RadioButtonSet(kClass0, kClasses, dateClass);
  RadioButtonSet(kPanel0, kPanelClasses, panelClass);
  // The field is rewritten only when a preset changed the number, as in going from monthly to
  // quarterly, 12 to 4. Otherwise the user's own text stays untouched.
  if (periodsChanged || first) SetTextFormatted(kPeriodsField, "%ld", long(periods));
  const LOGICAL periodic = dateClass >= kCalendarPerYear ? TRUE : FALSE;
  // The label goes with its field: alone it would name nothing.
  for (short item : {kPeriodsField, kPeriodsStepper, kPeriodsLabel}) MakeVisible(item, periodic);
  if (first) SetTextFormatted(kEntriesField, "%ld", long(entries));
  const LOGICAL panel = panelClass != kPanelNone ? TRUE : FALSE;
  for (short item : {kEntriesField, kEntriesStepper, kEntriesUnit}) MakeVisible(item, panel);
  if (panel) SetText(kEntriesUnit, panelClass == kPanelIndividuals ? "per individual" : "per day");

  bool year = false, period = false, day = false;
  switch (dateClass) {
    case kCalendarYearsPer: year = true; break;
    case kCalendarPerYear:
      year = true;
      // With one period a year there is no period to choose, so an annual calendar shows the year
      // alone.
      period = periods != 1;
      break;
    case kCalendarPerWeek:
    case kCalendarDaysPer: year = period = day = true; break;
    default: break;
  }
  const struct {
    short label, field, spinner;
    bool shown;
  } groups[] = {{kYearLabel, kYearField, kYearStepper, year},
                {kPeriodLabel, kPeriodField, kPeriodStepper, period},
                {kDayLabel, kDayField, kDayStepper, day}};
  for (const auto& group : groups) {
    for (short item : {group.label, group.field, group.spinner}) MakeVisible(item, group.shown ? TRUE : FALSE);
    // A hidden field still takes part in the reading; it must hold a number.
    if (!group.shown && GetText(group.field).empty()) SetText(group.field, "1");
  }
  ShowDOW();
}

void DateDialogClass::ShowDOW() {
  if (dateClass != kCalendarPerWeek && dateClass != kCalendarDaysPer) {
    MakeVisible(kWeekdayText, FALSE);
    return;
  }
  MakeVisible(kWeekdayText, TRUE);
  double year = 0, month = 0, day = 0;
  // The day is held only to 31 here; the month's real length is applied in Verify.
  if (FieldValue(kYearField, &year, 1, kNoValueBound, TRUE) != kFieldValid ||
      FieldValue(kPeriodField, &month, 1, 12, TRUE) != kFieldValid ||
      FieldValue(kDayField, &day, 1, 31, TRUE) != kFieldValid) {
    liveUpdate = FALSE;
    return;
  }
  SetTextFormatted(kWeekdayText, "(%s)", WeekdayName(long(year), long(month), long(day)));
}

// Turns a click or an edit into new member values, then lets OnFrequencyChange redraw. Radio
// positions are stored directly as preset, class and panel codes, so the item order must follow
// those codes. It returns TRUE throughout, since FALSE would make the base dialog stop as
// accepted.
LOGICAL DateDialogClass::Command(short item, long, long) {
  short refocus = 0;
  bool changed = false;
  if (item >= kPreset0 && item < kPreset0 + kPresets) {
    preset = int16_t(item - kPreset0);
    refocus = kYearField;
    changed = true;
  } else if (item >= kClass0 && item < kClass0 + kClasses) {
    preset = kOtherPreset;
    dateClass = int16_t(item - kClass0);
    changed = true;
  } else if (item == kPeriodsField) {
    const long typed = std::strtol(GetText(kPeriodsField).substr(0, 19).c_str(), nullptr, 10);
    // Return pressed on an unchanged number does nothing. Without this, confirming 12 under the
    // monthly preset would switch it to "other".
    if (typed == periods) return TRUE;
    preset = kOtherPreset;
    periods = int32_t(typed);
    changed = true;
  } else if (item == kPeriodsStepper) {
    SpinButtonAdjust(kPeriodsStepper, kPeriodsField, SpinButtonRead(kPeriodsStepper), 1, kNoDateBound, 0);
    changed = true;
  } else if (item >= kPanel0 && item < kPanel0 + kPanelClasses) {
    panelClass = int16_t(item - kPanel0);
    refocus = kEntriesField;
    changed = true;
  } else if (item == kEntriesStepper) {
    // The entry count affects nothing else on show, so no redraw is asked for.
    SpinButtonAdjust(kEntriesStepper, kEntriesField, SpinButtonRead(kEntriesStepper), 1, kNoDateBound, 0);
  } else if (item == kYearStepper || item == kPeriodStepper || item == kDayStepper) {
    const FIELDREQUEST which = item == kYearStepper ? kYear : item == kPeriodStepper ? kPeriod : kDay;
    FieldSpinner(which, SpinButtonRead(item));
    if (liveUpdate) ShowDOW();
  } else if (item == kYearField || item == kPeriodField || item == kDayField) {
    if (liveUpdate) ShowDOW();
  }
  if (changed) {
    if (liveUpdate) OnFrequencyChange(FALSE);
    // Tested after the redraw, which may have just hidden the field: choosing no panel hides the
    // entries field, and the focus then stays where it is.
    if (refocus != 0 && itemInfo[size_t(refocus)].visible) SetFocus(refocus);
  }
  return TRUE;
}

// Fills limits with the largest value the asked field may take: startPeriod for kPeriod, startDay
// for kDay. The caller must set defaults first, because a field that does not read as valid leaves
// its default standing. For a day-based calendar with year 2000 and month 2, startDay becomes 29.
void DateDialogClass::FieldLimit(FIELDREQUEST which, DATEINFO& limits) {
  limits.dateClass = uint16_t(dateClass);
  double typed = 0;
  if (FieldValue(kPeriodsField, &typed, 1, kNoValueBound, TRUE) == kFieldValid) limits.periods = int32_t(typed);
  // In the day-based classes the period field holds a month, hence 12.
  const int periodLimit = dateClass == kCalendarPerYear ? limits.periods : dateClass == kCalendarYearsPer ? 1 : 12;
  if (which == kPeriod) {
    limits.startPeriod = int16_t(periodLimit);
    return;
  }
  double year = limits.startYear, period = limits.startPeriod;
  if (FieldValue(kYearField, &year, 1, kNoValueBound, TRUE) == kFieldValid) limits.startYear = int16_t(year);
  if (FieldValue(kPeriodField, &period, 1, periodLimit, TRUE) == kFieldValid) limits.startPeriod = int16_t(period);
  const int month = std::clamp<int>(limits.startPeriod, 1, 12);
  limits.startDay = int16_t(DATEINFO::MonthLength(limits.startYear, month));
}

// Moves one date field by delta and carries into the next larger one by calling itself, day to
// period to year at most. Stepping up from 31 December 2000 overshoots the day, then the month, so
// the year becomes 2001 and both smaller fields become 1. However large the overshoot, the carry
// is a single unit.
void DateDialogClass::FieldSpinner(FIELDREQUEST which, short delta) {
  // What the fields allow, from 1 January 2000 with one period where they say nothing.
  auto limitsOf = [this](FIELDREQUEST field) {
    DATEINFO limits;
    limits.startYear = 2000;
    limits.startPeriod = 1;
    limits.startDay = 1;
    limits.periods = 1;
    FieldLimit(field, limits);
    return limits;
  };
  const DATEINFO limits = limitsOf(which);
  const long upper = which == kYear ? 0 : which == kPeriod ? limits.startPeriod : limits.startDay;
  const short field = which == kYear ? kYearField : which == kPeriod ? kPeriodField : kDayField;
  double value = 0;
  const int16_t read = FieldValue(field, &value, kNoValueBound, kNoValueBound, FALSE);
  if (read == kFieldWrong) return;
  long n = 0;
  int carry = 0;
  if (read == kFieldValid) {
    n = long(value) + delta;
    if (n < 1) {
      // Held at the edge for now; if a carry follows, the field is written again below.
      n = 1;
      carry = -1;
    } else if (which != kYear && n > upper) {
      n = upper;
      carry = 1;
    }
  }
  SetTextFormatted(field, "%ld", n);
  // The year has nothing larger to carry into, so it stops at 1.
  if (carry == 0 || which == kYear) return;
  const FIELDREQUEST larger = which == kDay ? kPeriod : kYear;
  FieldSpinner(larger, short(carry));
  if (carry < 0) {
    // The last day of the new month, or the last period of the new year.
    const DATEINFO again = limitsOf(which);
    SetTextFormatted(field, "%ld", long(which == kPeriod ? again.startPeriod : again.startDay));
  } else {
    SetText(field, "1");
  }
}

// Checks only the fields that the class and panel form use, then rebuilds the calendar from them.
// FALSE keeps the dialog open, because the base dialog accepts only after TRUE.
LOGICAL DateDialogClass::Verify() {
  double value = 0;
  const bool periodic = dateClass >= kCalendarPerYear && dateClass <= kCalendarYearsPer;
  if (periodic) {
    // The field is read afresh, so a number typed but not confirmed with Return, or set by the
    // spinner, counts too.
    if (FieldValue(kPeriodsField, &value, 1, kNoValueBound, TRUE) != kFieldValid) return FALSE;
    periods = int32_t(value);
  }
  if (panelClass != kPanelNone) {
    if (FieldValue(kEntriesField, &value, 1, kNoValueBound, TRUE) != kFieldValid) return FALSE;
    entries = int32_t(value);
  }
  // These stand for whatever the class does not ask: an undated or irregular calendar keeps base
  // day 1 and the start 2000, 1, 1.
  long baseDay = 1, year = 2000, period = 1, day = 1;
  if (!periodic) {
    periods = 1;
  } else {
    if (FieldValue(kYearField, &value, 1, kNoValueBound, TRUE) != kFieldValid) return FALSE;
    year = long(value);
    if (dateClass == kCalendarYearsPer) {
      baseDay = 0;
    } else {
      if (dateClass != kCalendarPerYear || periods != 1) {
        // A quarterly calendar accepts periods 1 to 4; day-based ones accept months 1 to 12.
        const double last = dateClass == kCalendarPerYear ? periods : 12;
        if (FieldValue(kPeriodField, &value, 1, last, TRUE) != kFieldValid) return FALSE;
        period = long(value);
      }
      if (dateClass == kCalendarPerYear) {
        baseDay = 0;
      } else {
        const double days = DATEINFO::MonthLength(int(year), int(std::clamp(period, 1L, 12L)));
        if (FieldValue(kDayField, &value, 1, days, TRUE) != kFieldValid) return FALSE;
        day = long(value);
        // Only day-based calendars store a real day number here; those counted in years use 0.
        // Quarterly from the third quarter of 1995 gives base day 0, periods 4, year 1995, period
        // 3 and day 1.
        baseDay = DATEINFO::YMDToJulian(int16_t(year), int16_t(period), int16_t(day));
      }
    }
  }
  DATEINFO rewritten;
  rewritten.baseDay = int32_t(baseDay);
  rewritten.panelForm = panelClass;
  rewritten.block = entries;
  rewritten.dateClass = uint16_t(dateClass);
  rewritten.periods = periods;
  rewritten.digits = 0;
  rewritten.startYear = int16_t(year);
  rewritten.startPeriod = int16_t(period);
  rewritten.startDay = int16_t(day);
  // Replaced in one step after all the checks, so a refused OK leaves the working calendar as it
  // was.
  calendar = rewritten;
  return TRUE;
}

// Runs after Verify has succeeded, so calendar already holds the checked values. The caller may
// pass no result and still have the calendar remembered.
void DateDialogClass::OnAcceptance() {
  if (result != nullptr) *result = calendar;
  SessionRecord<LastCalendar>().calendar = calendar;
}

LOGICAL DateDialogClass::HelpIDs(long& id, const char*& topic) {
  id = kHelpId;
  topic = "wizcalendarwizard";
  return TRUE;
}

// The members must be set before Process, which runs Initialize. The starting calendar is copied,
// so calendar and result may be the same object; on Cancel, result is not written. title is kept
// as a bare pointer and must outlive the call.
LOGICAL AskCalendar(const char* title, const DATEINFO* calendar, DATEINFO* result) {
  DateDialogClass dialog;
  dialog.liveUpdate = FALSE;
  dialog.calendar = calendar != nullptr ? *calendar : SessionRecord<LastCalendar>().calendar;
  dialog.result = result;
  dialog.title = title;
  return dialog.Process();
}

}  // namespace zota
