// The handler interface over the option and parameter slots and the cards.
#include "language/frontend/handler_args.h"

#include <cstring>

#include "base/messages.h"
#include "language/frontend/supp_cards.h"
#include "language/frontend/tolist.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_walk.h"

namespace zota {

// Gives instruction handlers typed access to the current instruction's options, parameters and
// cards. Options are read by slot and parameters by number from 1; when an array or a value is
// absent, the simple readers return zero, null, missing or the caller's fallback. Output series
// are reserved over a range and then written through pointers indexed by entry number. Values out
// of bounds are reported through the shared Argument functions.
bool OptionGiven(int slot) { return CurrentOptions != nullptr && CurrentOptions[slot].given != 0; }

int64_t OptionInteger(int slot) { return CurrentOptions != nullptr ? CurrentOptions[slot].integer : 0; }

double OptionReal(int slot, double fallback) {
  // A real option is reached through a pointer, unlike an integer one, which sits in the slot, so
  // a null pointer is what selects the fallback.
  const auto* value = OptionObject<const double>(slot);
  return value != nullptr ? *value : fallback;
}

const char* OptionText(int slot) { return OptionObject<const char>(slot); }

ETYPECODE OptionType(int slot) { return CurrentOptions != nullptr ? ETYPECODE(CurrentOptions[slot].type) : 0; }

// The count is 0 without a parameter array, so a slot test against it also protects the reads of
// CurrentParms that follow.
long ParamCount() { return CurrentParms != nullptr ? numberParms : 0; }

bool ParamGiven(long slot) {
  // Type 0 marks a parameter left out between others. With three parameters, slots 0 and 4 are
  // refused before the array is touched.
  return slot >= 1 && slot <= ParamCount() && CurrentParms[slot].type != 0;
}

ETYPECODE ParamType(long slot) { return ParamGiven(slot) ? ETYPECODE(CurrentParms[slot].type) : 0; }

ETYPECODE ParamResultType(long slot) {
  // Despite its name, hasResult holds the type code of the result, with 0 for none.
  return slot >= 1 && slot <= ParamCount() ? ETYPECODE(CurrentParms[slot].hasResult) : 0;
}

double ParamResultReal(long slot) {
  const ETYPECODE type = ParamResultType(slot);
  if (type == 0) return missing;
  const PARMSLOT& p = CurrentParms[slot];
  // The result word holds raw bits: an integer result is converted to double, and a result of
  // another type is copied as the bits of a double.
  if (type == kTypeInteger) return double(reinterpret_cast<const int64_t&>(p.result));
  double value = 0;
  std::memcpy(&value, &p.result, sizeof value);
  return value;
}

int64_t ParamInteger(long slot, int64_t fallback) {
  return ParamGiven(slot) ? CurrentParms[slot].integer : fallback;
}

double ParamReal(long slot, double fallback) {
  if (!ParamGiven(slot)) return fallback;
  const PARMSLOT& p = CurrentParms[slot];
  // An integer 3 becomes 3.0 here; copying its bits as below would give a different number.
  if (p.type == kTypeInteger) return double(p.integer);
  // A REAL value is kept in the slot's value word itself.
  double value;
  std::memcpy(&value, &p.integer, sizeof value);
  return value;
}

const char* ParamText(long slot) { return ParamObject<const char>(slot); }

COMPLEX ParamComplex(long slot) {
  // The value lies in the slot's two value words, as a LABEL does.
  COMPLEX value{0, 0};
  // A parameter that is omitted or of another type gives 0 + 0i, with no error.
  if (ParamType(slot) != kTypeComplex) return value;
  std::memcpy(&value.re, &CurrentParms[slot].integer, sizeof value.re);
  std::memcpy(&value.im, &CurrentParms[slot].reserved, sizeof value.im);
  return value;
}

// A LABEL value lies in the slot's two value words; a text lies behind the value word.
void ParamLabel(long slot, char (&label)[17]) {
  // n ends as the length without trailing blanks, so "GDP   " gives 3. An omitted parameter or
  // null text leaves it 0 and the label empty; longer text is cut at 16 characters, leaving the
  // last byte for the terminator.
  size_t n = 0;
  if (ParamGiven(slot)) {
    const PARMSLOT& p = CurrentParms[slot];
    // For a LABEL the address of the object word is itself the text, running on into the next
    // word. It may fill all 16 bytes with no terminator, which is why the length is bounded.
    const char* text = p.type == kTypeLabel ? reinterpret_cast<const char*>(&p.object)
                                            : static_cast<const char*>(p.object);
    n = text != nullptr ? strnlen(text, 16) : 0;
    while (n > 0 && text[n - 1] == ' ') --n;
    if (n > 0) std::memcpy(label, text, n);
  }
  label[n] = '\0';
}

SERIES* ParamSeries(long slot) {
  SERIES* series = ParamObject<SERIES>(slot);
  // The placeholder for a series left out becomes null, so handlers have one case to test.
  return series == SeriesNotGiven() ? nullptr : series;
}

long ParamSeriesList(ETYPECODE type, SERIES*** out) {
  const long count = ParamCount();
  // Slot 0 is not a parameter, so the list starts at the second element.
  const PARMSLOT* first = CurrentParms != nullptr ? CurrentParms + 1 : nullptr;
  return type == kTypeSeriesComplex ? CSeriesExpandList(count, first, out)
                                    : SeriesExpandList(count, first, out);
}

long ParamComplexSeriesFrom(long first, long count, SERIES*** out) {
  // first and count are passed on unchecked; the caller must keep first + count - 1 within
  // ParamCount.
  return CSeriesExpandList(count, CurrentParms != nullptr ? CurrentParms + first : nullptr, out);
}

long ParamEquationsFrom(long first, long count, EQUATION*** out, long** pairs) {
  return EquationExpandListPaired(count, CurrentParms != nullptr ? CurrentParms + first : nullptr,
                                  out, pairs);
}

long ParamSeriesFrom(long first, long count, SERIES*** out) {
  return SeriesExpandList(count, CurrentParms != nullptr ? CurrentParms + first : nullptr, out);
}

long ParamSeriesFromPaired(long first, long count, SERIES*** out, long** pairs) {
  return SeriesExpandListPaired(count, CurrentParms != nullptr ? CurrentParms + first : nullptr,
                                out, pairs);
}

ParamEntries ParamRange(long first) {
  // Each end is looked up separately, so a start without an end gives the start and
  // kEntryNotGiven.
  return {ParamInteger(first, kEntryNotGiven), ParamInteger(first + 1, kEntryNotGiven)};
}

void* CardValues(ETYPECODE type, long n, long* count, bool checkCount) {
  // The flag is inverted on the way: checkCount true passes FALSE.
  return SuppCardStandard(type, n, count, checkCount ? FALSE : TRUE);
}

int64_t* CardList(ETYPECODE type, long n, long* count) {
  return SuppCardList(type, n, count, FALSE);
}

double* LaggedData(SERIES* s, int64_t lag) {
  // Null covers both no series and a computed one, so callers must be ready to get the values
  // another way.
  if (s == nullptr || s->computed) return nullptr;
  if (s->Data() == nullptr || s->elementType != kTypeReal) error(msg::kSeriesDoesNotExist);
  // Shifting the pointer back makes index t read entry t - lag: with lag 2, index 10 reads entry
  // 8. Callers must keep t - lag inside the series.
  return reinterpret_cast<double*>(s->Data()) - lag;
}

void ReserveSeries(SERIES* s, const RANGEINFO& range) {
  if (s == nullptr) return;
  if (s->elementType != kTypeReal) error(msg::kSeriesDoesNotExist);
  SERIES::ExtendRange(s, range, "Writing");
}

double* WriteSeries(SERIES* s, const RANGEINFO& range) {
  return reinterpret_cast<double*>(SERIES::WriteCheck(s, range));
}

namespace {

// Coefficients occupy entries 1 to n, whatever range the instruction itself works on.
RANGEINFO CoefficientSpan(long n) {
  RANGEINFO span;
  span.start = 1;
  span.end = n;
  return span;
}

}  // namespace

void ReserveCoefficientSeries(SERIES* s, long n) {
  if (s != nullptr && n > 0) ReserveSeries(s, CoefficientSpan(n));
}

void WriteCoefficientSeries(SERIES* s, const double* b, long n) {
  if (s == nullptr || n <= 0) return;
  double* d = WriteSeries(s, CoefficientSpan(n));
  // The array counts from 0 and the series from 1, so b[0] lands in entry 1.
  for (long i = 0; i < n; ++i) d[i + 1] = b[i];
}

const double* StartHessian(int slot, long n) {
  auto* m = OptionObject<MATRIX>(slot);
  if (m == nullptr) return nullptr;
  MATRIX::Check(m);
  if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
  // For n = 3, a 3 x 3 matrix passes, as does one with 3 rows and a column count of 0; 3 x 2 is an
  // error.
  if (m->rows != n || (m->columns != n && m->columns != 0))
    error(msg::kWrongDimensions, n, n, long(m->rows), long(m->columns));
  // This points into the option's own matrix, not a copy, so it is valid only while that storage
  // stays in place.
  return static_cast<const double*>(m->data);
}

void WriteDerivatives(int slot, const double* const* columns, long n, const RANGEINFO& range) {
  auto* der = OptionObject<MATRIX>(slot);
  if (der == nullptr || n <= 0 || columns == nullptr) return;
  // The option's matrix holds series handles, arranged here as n rows by one column, one for each
  // derivative.
  auto** series = reinterpret_cast<SERIES**>(MatrixSeriesHandles(der, n, 1));
  for (long i = 0; i < n; ++i) {
    double* out = WriteSeries(series[i], range);
    // A series that gives no data pointer is skipped and the rest are still written.
    if (out == nullptr) continue;
    // Both sides are indexed by entry number, so columns[i] must be addressable from range.start
    // to range.end, not from 0.
    for (int64_t t = range.start; t <= range.end; ++t) out[t] = columns[i][t];
  }
}

void ArgumentMissing(const char* instruction, const char* what) { error(msg::kMissingItem, instruction, what); }

void ArgumentNotOneOf(const char* word, const char* allowed) { error(msg::kNotOneOf, word, allowed); }

int64_t CountOption(int slot, const char* name) {
  const int64_t value = OptionInteger(slot);
  // Only a value the user gave is checked; a negative default passes through, so a handler can use
  // one to mean not set.
  if (OptionGiven(slot) && value < 0) ArgumentOutOfRange(name, double(value), "0 or above");
  return value;
}

double NonNegativeOption(int slot, double fallback, const char* name) {
  const double value = OptionReal(slot, fallback);
  // A missing value is let through even when given, and the caller has to deal with it.
  if (OptionGiven(slot) && !IsMissing(value) && value < 0) ArgumentOutOfRange(name, value, "0 or above");
  return value;
}

void ArgumentOutOfRange(const char* what, double value, const char* condition) {
  error(msg::kInvalidValue, what, value, condition);
}

}  // namespace zota
