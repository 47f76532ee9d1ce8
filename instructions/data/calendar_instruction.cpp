// The CALENDAR handler: periodic, weekly and daily, mapped, undated and irregular schemes,
// each optionally split into panel individuals or intraday entries.
#include "instructions/data/calendar_instruction.h"

#include <cmath>
#include <cstring>

#include "base/calendar_internal.h"
#include "base/memory.h"
#include "base/messages.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series_generate.h"
#include "language/code/interpreter_state.h"

namespace zota {

namespace {

int16_t PanelDigits(int16_t panelForm, int32_t block) {
  if (panelForm == kPanelNone || block < 1) return 0;
  return int16_t(std::log10(double(block)) + 1.00001);
}

void RestoreFromVector(MATRIX* vector) {
  long rows = 0, cols = 0;
  const auto* data = static_cast<const int64_t*>(vector->Use(&rows, &cols));
  if (data == nullptr) error(msg::kArrayNotDimensioned, vector->name);
  const bool shapeOk = (rows == 1 && cols == kCalendarVectorLength) ||
                       (rows == kCalendarVectorLength && cols <= 1);
  if (!shapeOk) error(msg::kWrongDimensions, kCalendarVectorLength, 1, int(rows), int(cols));
  if (data[0] == kCalendarVectorMark) CalendarFromVector(data, BaseDate());
  BaseDate().setMark = 1;
}

// The day map of a mapped calendar: the formula's value at every entry of the sample.
void BuildJulianMap(int64_t* formula, DATEINFO& calendar) {
  const int64_t start = Held(GlobalSMPL).start != kEntryNotGiven ? Held(GlobalSMPL).start : 1;
  int64_t end = Held(GlobalSMPL).end != kEntryNotGiven ? Held(GlobalSMPL).end : int64_t(StandardEnd);
  if (end == kEntryNotGiven) error(msg::kRangeHasNoEnd);
  if (StandardEnd == kEntryNotGiven) StandardEnd = end;
  calendar.dateClass = kCalendarUndated;
  calendar.startYear = 2000;
  calendar.startPeriod = 1;
  calendar.startDay = 1;
  calendar.baseDay = 1;
  calendar.periods = 1;
  if (end < 1 || !FormulaPrepare(formula)) return;
  // Entry t's day number is map[t]; entry 0 is unused, as in every series.
  auto* map = static_cast<double*>(EMemoryManager::AllocPerm(uint64_t(end + 1), sizeof(double)));
  if (map == nullptr) return;
  for (int64_t t = 0; t <= end; ++t) map[t] = missing;
  {
    EvalTimeScope keep;
    for (int64_t t = start; t <= end; ++t) FormulaValueAt(formula, t, &map[t]);
  }
  calendar.dateClass = kCalendarMapped;
  calendar.map = map;
  calendar.mapCount = end;
}

void DailyScheme(DATEINFO& c, long params, int64_t year, int64_t month, int64_t day,
                 int64_t fourth) {
  if (params < 3) error(msg::kDailyCalendarIncomplete);
  c.baseDay = int32_t(DayNumber(year, month, day));
  c.startYear = int16_t(year);
  c.startPeriod = int16_t(month);
  c.startDay = int16_t(day);
  const bool daily = OptionInteger(kCalendarOptD) != 0;
  const bool fourthGiven = params >= 4;
  const int64_t ppw = OptionGiven(kCalendarOptPpw) ? OptionInteger(kCalendarOptPpw) : 0;
  if (ppw >= 1) {
    c.dateClass = kCalendarPerWeek;
    c.periods = daily && !fourthGiven ? 5 : int32_t(ppw);
  } else if (daily) {
    c.dateClass = kCalendarPerWeek;
    c.periods = fourthGiven ? int32_t(fourth) : 5;
  } else {
    c.dateClass = kCalendarDaysPer;
    const bool biweekly = OptionInteger(kCalendarOptB) != 0;
    const bool seven = OptionInteger(kCalendarOpt7) != 0;
    if (OptionInteger(kCalendarOptW) != 0) {
      c.periods = 7;
    } else if (!biweekly && !seven) {
      c.periods = OptionGiven(kCalendarOptDpp) ? int32_t(OptionInteger(kCalendarOptDpp))
                                                 : int32_t(fourth);
    } else {
      c.periods = biweekly ? 14 : 1;
    }
  }
  // A period of no days would divide by zero in every date routine.
  if (c.periods < 1) ArgumentOutOfRange("periods", double(c.periods), ">=1");
}

void PeriodicScheme(DATEINFO& c, long params, int64_t first, int64_t second, int64_t third) {
  const int64_t ypp = OptionGiven(kCalendarOptYpp) ? OptionInteger(kCalendarOptYpp) : 0;
  if (ypp >= 2) {
    c.dateClass = kCalendarYearsPer;
    c.periods = int32_t(ypp);
  } else {
    c.dateClass = kCalendarPerYear;
    int64_t periods;
    if (OptionInteger(kCalendarOptQ) != 0) {
      periods = 4;
    } else if (OptionInteger(kCalendarOptM) != 0) {
      periods = 12;
    } else if (OptionInteger(kCalendarOptA) != 0) {
      periods = 1;
    } else if (OptionGiven(kCalendarOptPpy)) {
      periods = OptionInteger(kCalendarOptPpy);
    } else {
      periods = params >= 3 ? third : 1;
    }
    c.periods = int32_t(periods < 1 ? 1 : periods);
  }
  c.startYear = int16_t(first);
  c.startPeriod = int16_t(params >= 2 && second >= 2 ? second : 1);
  c.startDay = 1;
  c.baseDay = 1;
  if (c.periods == 1 && c.startYear == 1 && c.startPeriod == 1) warn(msg::kAnnualCalendarStart);
}

}  // namespace

void CalendarFromVector(const int64_t* v, DATEINFO& calendar) {
  // The vector comes from a program or a file: refuse what would break date arithmetic.
  if (v[4] < kCalendarUndated || v[4] > kCalendarMapped) {
    ArgumentOutOfRange("calendar class", double(v[4]), "0..6");
  }
  if (v[5] < 1) ArgumentOutOfRange("calendar periods", double(v[5]), ">=1");
  if (v[2] < kPanelNone || v[2] > kPanelIntraday) {
    ArgumentOutOfRange("calendar panel class", double(v[2]), "0..2");
  }
  if (v[2] != kPanelNone && v[3] < 1) {
    ArgumentOutOfRange("calendar entries", double(v[3]), ">=1");
  }
  calendar.baseDay = int32_t(v[1]);
  calendar.panelForm = int16_t(v[2]);
  calendar.block = int32_t(v[3]);
  calendar.dateClass = uint16_t(v[4]);
  calendar.periods = int32_t(v[5]);
  calendar.startYear = int16_t(v[6]);
  calendar.startPeriod = int16_t(v[7]);
  calendar.startDay = int16_t(v[8]);
  calendar.digits = PanelDigits(calendar.panelForm, calendar.block);
  // A restored mapped calendar has no day map: its dates are plain entry numbers.
  if (calendar.dateClass == kCalendarMapped && calendar.map == nullptr) {
    calendar.dateClass = kCalendarUndated;
  }
}

void CalendarToVector(const DATEINFO& c, int64_t* v) {
  v[0] = kCalendarVectorMark;
  v[1] = c.baseDay;
  v[2] = c.panelForm;
  v[3] = c.block;
  v[4] = c.dateClass;
  v[5] = c.periods;
  v[6] = c.startYear;
  v[7] = c.startPeriod;
  v[8] = c.startDay;
}

void CalendarInstruction() {
  if (MATRIX* recall = OptionObject<MATRIX>(kCalendarOptRec)) {
    RestoreFromVector(recall);
    return;
  }
  DATEINFO c;
  c.map = nullptr;
  c.mapCount = 0;
  long params = 0;
  while (params < 4 && ParamGiven(params + 1)) ++params;
  const int64_t p1 = ParamInteger(1, 0), p2 = ParamInteger(2, 0);
  const int64_t p3 = ParamInteger(3, 0), p4 = ParamInteger(4, 0);
  const bool annualLike = OptionInteger(kCalendarOptA) != 0 || OptionInteger(kCalendarOptQ) != 0 ||
                          OptionInteger(kCalendarOptM) != 0;
  const bool daily = OptionInteger(kCalendarOptD) != 0 || OptionInteger(kCalendarOptW) != 0 ||
                     OptionInteger(kCalendarOpt7) != 0 || OptionInteger(kCalendarOptB) != 0 ||
                     OptionGiven(kCalendarOptPpw) || OptionGiven(kCalendarOptDpp) ||
                     (params == 4 && !annualLike);
  const bool saving = OptionObject<MATRIX>(kCalendarOptSav) != nullptr;
  if (OptionGiven(kCalendarOptJul) && OptionObject<int64_t>(kCalendarOptJul) != nullptr) {
    BuildJulianMap(OptionObject<int64_t>(kCalendarOptJul), c);
  } else if (daily) {
    DailyScheme(c, params, p1, p2, p3, p4);
  } else if (params == 0) {
    const bool irregular = OptionInteger(kCalendarOptI) != 0 || OptionGiven(kCalendarOptPpd) ||
                           OptionGiven(kCalendarOptPan);
    c.dateClass = irregular ? kCalendarIrregular : kCalendarUndated;
    c.startYear = 1;
    c.startPeriod = 1;
    c.startDay = 1;
    c.baseDay = 1;
    c.periods = 1;
  } else {
    PeriodicScheme(c, params, p1, p2, p3);
  }
  if (OptionGiven(kCalendarOptPan)) {
    c.panelForm = kPanelIndividuals;
    c.block = int32_t(OptionInteger(kCalendarOptPan));
  } else if (OptionGiven(kCalendarOptPpd)) {
    c.panelForm = kPanelIntraday;
    c.block = int32_t(OptionInteger(kCalendarOptPpd));
  }
  // A panel of no entries per individual would take the log of 0 and divide by 0 later.
  if (c.panelForm != kPanelNone && c.block < 1) {
    EMemoryManager::FreePerm(c.map);
    ArgumentOutOfRange("entries", double(c.block), ">=1");
  }
  c.digits = PanelDigits(c.panelForm, c.block);
  if (saving) {
    EMemoryManager::FreePerm(c.map);
    auto* v = static_cast<int64_t*>(OptionObject<MATRIX>(kCalendarOptSav)->Write(kCalendarVectorLength, 1));
    CalendarToVector(c, v);
    return;
  }
  c.setMark = 1;
  c.reversed = 0;
  BaseDate() = c;
}

}  // namespace zota
