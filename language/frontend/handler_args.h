// What a handler reads and how it refuses: typed accessors over the current instruction's
// option and parameter slots (filled by the instruction reader before the handler runs) and
// over its supplementary cards, and the argument errors, so that every handler reads its
// arguments and fails on them in the same way. Interpreter thread only.
//
// Options are numbered from 0 in the order of the instruction's option table, parameters
// from 1 in the order of its parameter table.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "language/code/instruction_slots.h"

namespace zota {

class EQUATION;
class SERIES;
struct RANGEINFO;

// Options. A slot holds the value in force, written on the line or the default (from the
// table or DEFAULT); OptionGiven tells the two apart, for handlers that act only on what
// was written.
bool OptionGiven(int slot);
// A switch (0 or 1), an integer, or a choice (1 for the first word, 0 for none).
int64_t OptionInteger(int slot);
// A REAL option's value; fallback when it has none.
double OptionReal(int slot, double fallback);
// An option that counts (a degrees-of-freedom correction, a number of lags): its value, the
// fallback when not given; a negative value is refused with its bound (1502).
int64_t CountOption(int slot, const char* name);
double NonNegativeOption(int slot, double fallback, const char* name);
// A text, name or format option; null when it has none.
const char* OptionText(int slot);
// The type code of what an option that takes an integer or an integer array was given.
ETYPECODE OptionType(int slot);
// The variable, series or array an option names; null when it names none.
template <typename T>
T* OptionObject(int slot) {
  return CurrentOptions != nullptr ? static_cast<T*>(CurrentOptions[slot].object) : nullptr;
}

// Parameters.
long ParamCount();
bool ParamGiven(long slot);
// The type code of what was given; 0 when absent.
ETYPECODE ParamType(long slot);
// An INTEGER parameter, or fallback when it was not given.
int64_t ParamInteger(long slot, int64_t fallback);
// A REAL parameter (given as INTEGER or REAL), or fallback.
double ParamReal(long slot, double fallback);
// A COMPLEX parameter; zero when absent.
COMPLEX ParamComplex(long slot);
// A text parameter; null when absent.
const char* ParamText(long slot);
// A LABEL or text parameter, at most 16 characters and without its blank padding; empty
// when absent.
void ParamLabel(long slot, char (&label)[17]);
// The variable or array a parameter names; null when absent.
template <typename T>
T* ParamObject(long slot) {
  return ParamGiven(slot) ? static_cast<T*>(CurrentParms[slot].object) : nullptr;
}
// What an item of a paired list gave with it (GROUP's result series, USERMENU's text); null
// when nothing was.
template <typename T>
T* ParamResult(long slot) {
  if (slot < 1 || slot > ParamCount() || CurrentParms[slot].hasResult == 0) return nullptr;
  return static_cast<T*>(CurrentParms[slot].result);
}
// The type of what an item of a paired list gave with it, 0 when nothing; and that value
// taken as a REAL (an INTEGER converted), missing when nothing was given.
ETYPECODE ParamResultType(long slot);
double ParamResultReal(long slot);
// A series parameter; null when absent, empty or the keyword TO.
SERIES* ParamSeries(long slot);
// Every parameter taken as a list of series of the type (SERIES[REAL] or SERIES[COMPLEX]),
// "A TO B" expanded; the series go to a temporary array (through out), the count is
// returned. With no parameters, every series of the type's table.
long ParamSeriesList(ETYPECODE type, SERIES*** out);
// The count parameters from slot first on taken as a list of series, "A TO B" expanded,
// into a temporary array (through out); the number of series is returned. The paired form
// also gives each series' paired item (pairs, may be null).
long ParamSeriesFrom(long first, long count, SERIES*** out);
long ParamSeriesFromPaired(long first, long count, SERIES*** out, long** pairs);
// The same over the complex series table.
long ParamComplexSeriesFrom(long first, long count, SERIES*** out);
// The count parameters from slot first on taken as a list of equations, "A TO B" ranges of
// equation numbers expanded, into a temporary array (through out); pairs receives, for each
// equation, the slot (counted from first) that named it, or -1 for one a range produced.
long ParamEquationsFrom(long first, long count, EQUATION*** out, long** pairs);
// A start/end pair in slots first and first + 1; an end not given is kEntryNotGiven, for
// the range to complete.
struct ParamEntries {
  int64_t start;
  int64_t end;
};
ParamEntries ParamRange(long first);

// Supplementary cards: n values of the type's element type (0: as many as the card holds),
// in a temporary array of 8-byte elements (16 for COMPLEX and LABEL); unless checkCount is
// false, fewer than n values is error 703 and more warning 703. count (may be null)
// receives the number read.
void* CardValues(ETYPECODE type, long n, long* count, bool checkCount = true);
// The same with "a TO b" ranges expanded.
int64_t* CardList(ETYPECODE type, long n, long* count);

// Series a handler reads and writes.
// A real series' values for entry t at index t - lag; null for the constant (read as 1),
// and 705 for a series without real data.
double* LaggedData(SERIES* s, int64_t lag);
// Makes a result series' storage cover the range, before any data pointer is taken, so
// that no later write moves a series being read; 705 when it is not real; null stays null.
void ReserveSeries(SERIES* s, const RANGEINFO& range);
// Widens the defined range for writing and returns the data.
double* WriteSeries(SERIES* s, const RANGEINFO& range);
// The coefficients as a series, at entries 1..n (null or n <= 0: nothing).
void ReserveCoefficientSeries(SERIES* s, long n);
void WriteCoefficientSeries(SERIES* s, const double* b, long n);

// What the optimising handlers share.
// The HES option at slot: the first inverse Hessian of n parameters, n x n as given; null
// when the option names nothing; 601 for an array without data, 605 for other dimensions.
const double* StartHessian(int slot, long n);
// The DER option at slot: the per-entry derivatives with respect to each of n parameters
// (columns[i][t]) over the range, into the series its array names.
void WriteDerivatives(int slot, const double* const* columns, long n, const RANGEINFO& range);

// Argument errors, each with the one message its kind has everywhere.
// A required parameter or option is missing (403): ("USERMENU", "id").
[[noreturn]] void ArgumentMissing(const char* instruction, const char* what);
// A keyword is not one of the allowed words (404): ("XYZ", "MEMORY,SERIES,FILES").
[[noreturn]] void ArgumentNotOneOf(const char* word, const char* allowed);
// A count or size out of its range (1502): ("length", -1, ">0").
[[noreturn]] void ArgumentOutOfRange(const char* what, double value, const char* condition);

}  // namespace zota
