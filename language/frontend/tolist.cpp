// Expansion of lists with TO ranges. One state machine serves every kind of list; the
// kinds differ in how an item becomes a number, how a number in a range becomes an item,
// and which items are kept.
#include "language/frontend/tolist.h"

#include "base/memhandle.h"
#include "base/memory.h"
#include "base/messages.h"
#include "language/code/instruction_slots.h"
#include "language/workspace/equation.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

constexpr long kListStep = 50;
constexpr long kPairStep = 100;
constexpr int64_t kToItem = -1;  // the TO marker among object items

EMemoryHandle* NewList(long step) {
  EMemoryHandle* list = EMemoryHandle::Create(8, kTemporary, step);
  list->growthStep = step;
  return list;
}

EMemoryHandle* NewPairList() {
  EMemoryHandle* list = EMemoryHandle::Create(8, kTemporary);
  list->growthStep = kPairStep;
  return list;
}

void Append(EMemoryHandle* list, int64_t item) { list->AddOneStruct(&item); }

// A range is made one item at a time: one too long for memory is refused before the first,
// not after gigabytes of them. The list doubles as it grows (the old block and one twice
// the size live together at the last step) and is copied once by those who keep it.
void RequireRoomForRange(int64_t items) {
  constexpr uint64_t kCopies = 4;
  const double bytes = double(items) * double(sizeof(int64_t));
  if (bytes * kCopies >= 9.2e18 || !EMemoryManager::CanHold(uint64_t(bytes) * kCopies))
    error(msg::kNoMemory, bytes);
}

// The walk through a list's items: each item is taken (direct) or opens a range whose
// numbers after the first are produced one by one (ranged). Errors 508 and 509. Returns
// TRUE when the list ended with a TO that no range end followed.
template <typename NumberOf, typename Direct, typename Ranged>
bool WalkList(TOLIST& walk, long count, NumberOf numberOf, Direct direct, Ranged ranged) {
  long i = 0;
  while (i < count) {
    const int64_t a = numberOf(i);
    switch (walk.state) {
      case 1:
        if (a == kEntryNotGiven) error(msg::kMisplacedTo);
        if (a != kEntryEmpty) {
          walk.current = a;
          walk.state = 0;
        }
        direct(i);
        ++i;
        break;
      case 0:
        if (a == kEntryNotGiven) {
          walk.state = 2;
        } else {
          walk.current = a;
          direct(i);
        }
        ++i;
        break;
      case 2:
        if (a == kEntryNotGiven || a == kEntryEmpty) error(msg::kMisplacedTo);
        if (a < walk.current) error(msg::kRangeEndBeforeStart, walk.current, a);
        RequireRoomForRange(a - walk.current);
        walk.end = a;
        walk.state = 3;
        break;  // the same item again: it is produced by the range
      default:
        if (walk.current < walk.end) {
          ++walk.current;
          ranged(walk.current);
        } else {
          walk.state = 1;
          ++i;
        }
        break;
    }
  }
  return walk.state == 2;
}

// A series parameter as a number: the TO handle, an empty field, or the series' number.
int64_t ParameterNumber(const PARMSLOT& slot) {
  SERIES* series = static_cast<SERIES*>(slot.object);
  if (series == SeriesNotGiven()) return kEntryNotGiven;
  return SERIES::Number(series);
}

// A number produced by a range of real series; null for an empty slot or a released one.
SERIES* RealSeriesOfNumber(int64_t number) { return SERIES::GetHandle(number); }

// The same for complex series, whose table is not tested for released series.
SERIES* ComplexSeriesOfNumber(int64_t number) {
  if (complexSeries == nullptr) error(msg::kNoComplexSeries);
  if (number < 1) error(msg::kInvalidSeriesNumber, number);
  if (number > complexSeries->count)
    error(msg::kSeriesNumberOutOfRange, number, complexSeries->count);
  return complexSeries->As<SERIES*>()[number - 1];
}

// The shared body of the three series functions.
long ExpandSeries(long count, const PARMSLOT* params, SERIES* (*ofNumber)(int64_t),
                  SERIES*** out, long** pairs) {
  TOLIST walk;
  walk.list = NewList(kListStep);
  EMemoryHandle* pairList = pairs != nullptr ? NewPairList() : nullptr;
  auto keep = [&](SERIES* series, int64_t index) {
    if (series == nullptr) return;
    Append(walk.list, reinterpret_cast<int64_t>(series));
    if (pairList != nullptr) Append(pairList, index);
  };
  WalkList(
      walk, count, [&](long i) { return ParameterNumber(params[i]); },
      [&](long i) { keep(static_cast<SERIES*>(params[i].object), i); },
      [&](int64_t number) { keep(ofNumber(number), -1); });
  *out = walk.list->As<SERIES*>();
  if (pairs != nullptr) *pairs = pairList->As<long>();
  return long(walk.list->count);
}

// An equation parameter as a number: the TO handle, an empty field, or the equation's number.
int64_t EquationParameterNumber(const PARMSLOT& slot) {
  const auto* equation = static_cast<const EQUATION*>(slot.object);
  if (equation == EQUATION::kNotGiven) return kEntryNotGiven;
  return equation == nullptr ? kEntryEmpty : equation->number;
}

// A temporary copy of a table's slots.
EMemoryHandle* TableCopy(EMemoryHandle* table) { return EMemoryHandle::Create(table, kTemporary); }

}  // namespace

void TOLIST::Process(const int64_t* items, long count, ItemToNumber toNumber,
                     NumberToItem toItem, LOGICAL keepNulls) {
  if (list == nullptr) list = NewList(kListStep);
  const bool objects = toNumber != nullptr && toItem != nullptr;
  auto numberOf = [&](long i) -> int64_t {
    if (!objects) return items[i];
    return items[i] == kToItem ? kEntryNotGiven : toNumber(items[i]);
  };
  auto keep = [&](int64_t item) {
    if (item == 0 && objects && !keepNulls) return;
    Append(list, item);
  };
  const bool trailingTo = WalkList(
      *this, count, numberOf, [&](long i) { keep(items[i]); },
      [&](int64_t number) { keep(objects ? toItem(number) : number); });
  if (trailingTo) error(msg::kMisplacedTo);
}

long EquationExpandListPaired(long count, const PARMSLOT* params, EQUATION*** out, long** pairs) {
  TOLIST walk;
  walk.list = NewList(kListStep);
  EMemoryHandle* pairList = NewPairList();
  auto keep = [&](EQUATION* equation, int64_t index) {
    if (equation == nullptr) return;
    Append(walk.list, reinterpret_cast<int64_t>(equation));
    Append(pairList, index);
  };
  const bool trailingTo = WalkList(
      walk, count, [&](long i) { return EquationParameterNumber(params[i]); },
      [&](long i) { keep(static_cast<EQUATION*>(params[i].object), i); },
      [&](int64_t number) { keep(EQUATION::GetHandle(number), -1); });
  // Unlike a series list, an equation list has no use for a TO that ends it.
  if (trailingTo) error(msg::kMisplacedTo);
  *out = walk.list->As<EQUATION*>();
  *pairs = pairList->As<long>();
  return long(walk.list->count);
}

long SeriesExpandList(long count, const PARMSLOT* params, SERIES*** out) {
  if (realSeries == nullptr) error(msg::kNoSeriesTable);
  if (count > 0) return ExpandSeries(count, params, RealSeriesOfNumber, out, nullptr);
  EMemoryHandle* copy = TableCopy(realSeries);
  SERIES** slots = copy->As<SERIES*>();
  long kept = 0;
  for (int64_t i = 1; i < copy->count; ++i) {
    if (slots[i] != nullptr && !slots[i]->deleted) slots[kept++] = slots[i];
  }
  *out = slots;
  return kept;
}

long SeriesExpandListPaired(long count, const PARMSLOT* params, SERIES*** out, long** pairs) {
  return ExpandSeries(count > 0 ? count : 0, params, RealSeriesOfNumber, out, pairs);
}

long CSeriesExpandList(long count, const PARMSLOT* params, SERIES*** out) {
  if (complexSeries == nullptr) error(msg::kNoComplexSeries);
  if (count > 0) return ExpandSeries(count, params, ComplexSeriesOfNumber, out, nullptr);
  EMemoryHandle* copy = TableCopy(complexSeries);
  *out = copy->As<SERIES*>();
  return long(copy->count);
}

int64_t* TOListExpand(ETYPECODE type, const int64_t* items, long count, long* countOut,
                      LOGICAL keepNulls) {
  while (ttypes->Kind(type) == kKindAnnotated) type = ttypes->Extra(type);
  TOLIST walk;
  switch (type) {
    case kTypeEquation: {
      // Ranges run over the equation table: "E1 TO E3" is every equation numbered between.
      auto toNumber = [](int64_t item) {
        const auto* e = reinterpret_cast<const EQUATION*>(item);
        return e == nullptr || e == EQUATION::kNotGiven ? kEntryEmpty : e->number;
      };
      auto toItem = [](int64_t n) { return reinterpret_cast<int64_t>(EQUATION::GetHandle(n)); };
      walk.Process(items, count, toNumber, toItem, keepNulls);
      break;
    }
    case kTypeSeriesReal:
    case kTypeSeriesComplex: {
      auto toNumber = [](int64_t item) { return SERIES::Number(reinterpret_cast<SERIES*>(item)); };
      auto toItem = type == kTypeSeriesReal
                        ? TOLIST::NumberToItem([](int64_t n) {
                            return reinterpret_cast<int64_t>(SERIES::GetHandle(n));
                          })
                        : TOLIST::NumberToItem([](int64_t n) {
                            return reinterpret_cast<int64_t>(CSeriesGetHandle(n));
                          });
      walk.Process(items, count, toNumber, toItem, keepNulls);
      break;
    }
    default:
      walk.Process(items, count, nullptr, nullptr, keepNulls);
      break;
  }
  if (countOut != nullptr) *countOut = long(walk.list->count);
  return walk.list->As<int64_t>();
}

}  // namespace zota
