// The calendar dialog ("StartDateDialog"): the class of a data set's calendar (undated,
// irregular, periods per year or week, days or years per period) with presets, the periods
// per unit, the start date and the panel or intraday form. It edits a working copy and, when
// accepted, writes it to the caller's calendar and remembers it: later date dialogs start from it.
#pragma once

#include "base/dateinfo.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"

namespace zota {

class DateDialogClass : public EDialog {
 public:
  enum FIELDREQUEST : int16_t { kYear = 0, kPeriod = 1, kDay = 2 };

  DateDialogClass() : EDialog("StartDateDialog", item::StartDateDialog::kCount) {}

  const char* title = nullptr;  // what is dated, shown in item 4
  DATEINFO calendar;            // the working copy, filled by the caller
  int16_t preset = 0;           // 0 monthly, 1 quarterly, 2 annual, 3 five-day, 4 daily, 5 other
  int16_t panelClass = 0;       // 0 none, 1 per individual, 2 per day
  int16_t dateClass = 0;
  int32_t periods = 1;
  int32_t entries = 0;
  DATEINFO* result = nullptr;
  LOGICAL liveUpdate = FALSE;

  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;

  void OnFrequencyChange(LOGICAL first);
  void FieldSpinner(FIELDREQUEST which, short delta);
  void FieldLimit(FIELDREQUEST which, DATEINFO& limits);
  void ShowDOW();
};

// The weekday name of a date (year below 100 taken as 1900 + year), "Monday" .. "Sunday".
const char* WeekdayName(long year, long month, long day);

// Asks for a calendar, starting from calendar (the last accepted one when null); TRUE when result holds it.
LOGICAL AskCalendar(const char* title, const DATEINFO* calendar, DATEINFO* result);

}  // namespace zota
