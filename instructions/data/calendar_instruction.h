// CALENDAR, which sets the workspace calendar from options and a start date, restores one
// saved in a 9-element integer vector, or saves the one it builds into such a vector.
#pragma once

#include <cstdint>

#include "base/dateinfo.h"

namespace zota {

// The mark in element 0 of a saved calendar vector.
constexpr int64_t kCalendarVectorMark = 52719;
constexpr int kCalendarVectorLength = 9;

void CalendarInstruction();

// Copies elements 1..8 of a saved vector into the calendar after checking them: a class
// outside 0..6, fewer than 1 period or a panel with fewer than 1 entry is error 1502 and
// leaves the calendar as it was. Shared with the data readers' CAL option.
void CalendarFromVector(const int64_t* vector, DATEINFO& calendar);
// The eight fields after the mark, as CALENDAR(SAV) stores them.
void CalendarToVector(const DATEINFO& calendar, int64_t* vector);

}  // namespace zota
