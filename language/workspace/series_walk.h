// The walks over the series table that list the user's series, selection by name pattern,
// lookup of a series by name with creation on first use, and the element addresses of an
// array.
#pragma once

#include <cstdint>
#include <vector>

#include "language/code/interpreter_state.h"

namespace zota {

class EMemoryHandle;
class MATRIX;
class SERIES;

// Where the last walk stands (WalkInfo, WalkCount): language/code/interpreter_state.h.

// The listed series are the series of the real table in slot order, without the Constant,
// released series and procedures' LOCAL series. The n-th of them (from 0), or null; a
// series' position among them, or -1. Warning 501 when there is no table.
SERIES* SeriesBySequence(long n);
long SeriesToSequence(const SERIES* series);
// Every listed series in order, in one walk (asking for each by its position walks from the
// start each time).
std::vector<SERIES*> ListedSeries();
// A temporary growable array of the numbers of the listed series whose names match the
// pattern ("*" any run, "?" one character, "#" one digit; case ignored).
EMemoryHandle* SeriesLike(const char* pattern);
// The SERIES[REAL] variable of the name, made (permanent, registered) when the name is
// not known; error 101 when the name is something else.
SERIES* NameToSeriesHandle(const char* name);
// Whether name is taken by something other than a real series (a function, an integer...);
// what it is then goes into description (128 bytes).
bool NameTakenOtherwise(const char* name, char* description);
// Dimensions the array and returns a temporary array of the address of every element in
// storage order; null for a null array.
void** MatrixSeriesHandles(MATRIX* array, long rows, long columns);

}  // namespace zota
