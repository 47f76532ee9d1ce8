// The control, pointer and symbol built-ins: %IF and %DO, which run their lazily evaluated
// arguments themselves, the % function, %DEFINED, %PTR, %DEREF, %LABEL, %CHECKNAME, %S, %L,
// %SERIESENTRY and %KEYS. Ends with the family's registration.
#include <cstring>

#include "base/messages.h"
#include "framework/application.h"
#include "functions/function_registry.h"
#include "language/eval/internal.h"
#include "language/workspace/hash_object.h"
#include "language/workspace/list_object.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/string_object.h"
#include "language/workspace/symbol_table.h"
#include "language/tables/function_opcodes.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

TYPETRIPLE RowOf(ETYPECODE code) {
  if (ttypes != nullptr) return ttypes->Row(code);
  if (code >= 0 && code < kBasicTypeCount) return BasicTypes[code];
  return TYPETRIPLE{kKindNone, 0, 0};
}

// The condition as IF reads it: non-zero or missing is true.
bool ConditionTrue(const EVALSTACKTYPE& c) {
  if (c.type == kTypeInteger) return c.integer != 0;
  return IsMissing(c.real) || c.real != 0.0;
}

// An argument compiled for lazy evaluation is run now; one already evaluated is its value.
EVALSTACKTYPE ValueOf(const EVALSTACKTYPE& argument) {
  return argument.type == kDeferredCode ? EvalRunDeferred(argument) : argument;
}

void IfFunction(int, EVALSTACKTYPE* args, int) {
  args[0] = ValueOf(ConditionTrue(args[0]) ? args[1] : args[2]);
}

// %DO(index, first, last, body): the body runs for index = first .. last by 1; the result
// is the body's value on the last pass (INTEGER 0 when there is none). As with DO, the
// index is set to first even when no pass runs.
void DoFunction(int, EVALSTACKTYPE* args, int) {
  auto* index = static_cast<int64_t*>(args[0].address);
  if (index == nullptr) error(msg::kStoreNullAddress);
  const int64_t first = args[1].integer, last = args[2].integer;
  EVALSTACKTYPE result{};
  result.type = kTypeInteger;
  result.integer = 0;
  *index = first;
  for (int64_t i = first; i <= last; ++i) {
    if (theAppl != nullptr && theAppl->BreakCheck() != 0) theAppl->AbortThread(0);
    *index = i;
    result = ValueOf(args[3]);
    if (i == INT64_MAX) break;
  }
  args[0] = result;
}

// % evaluates every argument and yields the first: the evaluator leaves args[0] on top.
void PercentFunction(int, EVALSTACKTYPE*, int) {}

bool HoldsAddress(ETYPECODE type) {
  return type != kTypeInteger && type != kTypeReal && type != kTypeComplex &&
         type != kTypeLabel && type != kTypeConstantInteger;
}

void DefinedFunction(int, EVALSTACKTYPE* args, int) {
  const EVALSTACKTYPE& a = args[0];
  const bool defined = a.type != 0 && (!HoldsAddress(a.type) || a.address != nullptr);
  args[0].type = kTypeInteger;
  args[0].integer = defined ? 1 : 0;
}

void SetLabel(EVALSTACKTYPE& e, const char* name) {
  char label[16];
  std::memset(label, ' ', sizeof label);
  if (name != nullptr) std::memcpy(label, name, strnlen(name, sizeof label));
  std::memcpy(e.label, label, sizeof label);
  e.type = kTypeLabel;
}

// The name of a series, array, list or hash; a series number names its series; a text is
// cut to a label; anything else gives the blank label.
void LabelFunction(int, EVALSTACKTYPE* args, int) {
  EVALSTACKTYPE& a = args[0];
  if (a.type == kTypeLabel) return;
  const char* name = nullptr;
  if (a.type == kTypeString) {
    name = static_cast<const char*>(a.address);
  } else if (a.type == kTypeInteger) {
    SERIES* s = SERIES::GetHandle(a.integer);
    if (s != nullptr && s != SeriesNotGiven()) name = s->name;
  } else if (a.address != nullptr) {
    switch (RowOf(a.type).kind) {
      case kKindSeries: name = static_cast<SERIES*>(a.address)->name; break;
      case kKindVector: case kKindRectangular: case kKindSymmetric: case kKindPacked:
        name = static_cast<MATRIX*>(a.address)->name;
        break;
      case kKindList: name = static_cast<LIST*>(a.address)->name; break;
      case kKindHash: name = static_cast<HASH*>(a.address)->name; break;
      default: break;
    }
  }
  SetLabel(a, name);
}

// 1 when the text is a name the symbol tables know, else 0.
void CheckNameFunction(int, EVALSTACKTYPE* args, int) {
  const char* text = static_cast<const char*>(args[0].address);
  HASHENTRY entry;
  const bool known = text != nullptr && text[0] != 0 && HashTableOut(text, &entry, 0) != 0;
  args[0].type = kTypeInteger;
  args[0].integer = known ? 1 : 0;
}

// A pointer is the variable's address with the type POINTER[its type].
void PtrFunction(int, EVALSTACKTYPE* args, int) {
  if (args[0].address == nullptr) error(msg::kArrayUnusable);
  if (ttypes != nullptr) args[0].type = ttypes->Install(kKindPointer, args[0].type, 0);
}

void DerefFunction(int, EVALSTACKTYPE* args, int) {
  TYPETRIPLE row = RowOf(args[0].type);
  if (args[0].address == nullptr) error(msg::kArrayUnusable);
  if (row.kind == kKindAnnotated && RowOf(row.extra).kind == kKindPointer) {
    // A POINTER variable: its cell holds the pointer.
    void* target = nullptr;
    std::memcpy(&target, args[0].address, sizeof target);
    if (target == nullptr) error(msg::kArrayUnusable);
    args[0].address = target;
    row = RowOf(row.extra);
  }
  if (row.kind != kKindPointer) return;
  // A number, label or string pointed at is handed on as its cell, like a variable.
  const TYPETRIPLE target = RowOf(row.element);
  const bool cell = target.kind == kKindBasic && ttypes != nullptr;
  args[0].type = cell ? ttypes->Install(kKindAnnotated, 2, row.element) : row.element;
}

// The label without its trailing blanks, as a name.
void LabelName(const EVALSTACKTYPE& e, char* name) {
  size_t n = sizeof e.label;
  while (n > 0 && (e.label[n - 1] == ' ' || e.label[n - 1] == 0)) --n;
  std::memcpy(name, e.label, n);
  name[n] = 0;
}

// The series of that name, made as a new global series when the name is free.
void SFunction(int, EVALSTACKTYPE* args, int) {
  char name[17];
  LabelName(args[0], name);
  if (name[0] == 0) error(msg::kArrayUnusable);
  args[0].address = HashTableAddGlobal(name, kTypeSeriesReal);
  args[0].type = kTypeSeriesReal;
}

void LFunction(int, EVALSTACKTYPE* args, int) {
  SERIES* s = SERIES::GetHandle(args[0].integer);
  SetLabel(args[0], s != nullptr && s != SeriesNotGiven() ? s->name : nullptr);
}

// The value of a series at an entry, outside the panel rule.
void SeriesEntryFunction(int, EVALSTACKTYPE* args, int) {
  auto* s = args[0].type == kTypeInteger ? SERIES::GetHandle(args[0].integer)
                                         : static_cast<SERIES*>(args[0].address);
  if (s == nullptr || s == SeriesNotGiven()) error(msg::kArrayUnusable);
  const int16_t saved = SeriesTFunction;
  SeriesTFunction = 0;
  const void* p = s->Reference(long(args[1].integer));
  SeriesTFunction = saved;
  args[0].element = {s, args[1].integer, 0};
  args[0].type = kTypeReal;
  args[0].real = p != nullptr ? *static_cast<const double*>(p) : missing;
}

// The keys of a hash in the order they were made, as a new VECTOR[STRING].
void KeysFunction(int, EVALSTACKTYPE* args, int) {
  auto* hash = static_cast<HASH*>(args[0].address);
  if (hash == nullptr) error(msg::kArrayUnusable);
  const int64_t n = hash->Count();
  MATRIX* keys = MATRIX::TempOf(kTypeVectorString);
  auto* data = static_cast<char*>(keys->Write(long(n), 1));
  for (int64_t i = 0; i < n; ++i) {
    EvalCopyText(data + i * keys->elementSize, hash->Key(i));
  }
  args[0].type = kTypeVectorString;
  args[0].address = keys;
}

}  // namespace

BuiltinFamily ControlFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kIf, IfFunction},
      {op::kDo, DoFunction},
      {op::kPercent, PercentFunction},
      {op::kLabel, LabelFunction},
      {op::kDefined, DefinedFunction},
      {op::kCheckname, CheckNameFunction},
      {op::kPtr, PtrFunction},
      {op::kDeref, DerefFunction},
      {op::kS, SFunction},
      {op::kL, LFunction},
      {op::kSeriesEntry, SeriesEntryFunction},
      {op::kKeys, KeysFunction},
  };
  return rows;
}

}  // namespace zota
