// The user's series as lists show them: walks over the real table, selection by a name
// pattern, and lookup by name with creation on first use.
#include <cstdio>

#include "base/memhandle.h"
#include "base/messages.h"
#include "base/strings.h"
#include "language/workspace/series.h"
#include "language/code/interpreter_state.h"
#include "language/workspace/symbol_table.h"
#include "language/workspace/series_walk.h"
#include "language/types/type_table.h"
#include "language/workspace/variable_factory.h"

namespace zota {


namespace {

// Starts a walk over the listed series; FALSE (with warning 501) when there is no table.
bool WalkStart() {
  if (realSeries == nullptr) {
    warn(msg::kNoSeriesTable);
    WalkInfo = nullptr;
    WalkCount = -1;
    return false;
  }
  WalkInfo = realSeries->As<SERIES*>();
  WalkCount = realSeries->count;
  return true;
}

SERIES* WalkNextLive() {
  while (WalkCount > 0) {
    SERIES* series = *WalkInfo++;
    --WalkCount;
    if (series != nullptr && !series->deleted) return series;
  }
  WalkCount = -1;
  return nullptr;
}

// The next listed series, or null at the end. The first series found is the Constant.
SERIES* WalkNext(bool first) {
  if (first) WalkNextLive();
  for (SERIES* series = WalkNextLive(); series != nullptr; series = WalkNextLive()) {
    if (!series->local) return series;
  }
  return nullptr;
}

bool IsVariableKind(ETYPECODE kind) {
  return kind == kSymbolVariable || (kind >= kSymbolParamAddress && kind <= kSymbolOption);
}

}  // namespace

SERIES* SeriesBySequence(long n) {
  if (!WalkStart()) return nullptr;
  long position = 0;
  for (SERIES* series = WalkNext(true); series != nullptr; series = WalkNext(false)) {
    if (position++ == n) return series;
  }
  return nullptr;
}

std::vector<SERIES*> ListedSeries() {
  std::vector<SERIES*> listed;
  if (!WalkStart()) return listed;
  for (SERIES* series = WalkNext(true); series != nullptr; series = WalkNext(false)) listed.push_back(series);
  return listed;
}

long SeriesToSequence(const SERIES* series) {
  if (!WalkStart()) return -1;
  long position = 0;
  for (SERIES* s = WalkNext(true); s != nullptr; s = WalkNext(false)) {
    if (s == series) return position;
    ++position;
  }
  return -1;
}

EMemoryHandle* SeriesLike(const char* pattern) {
  EMemoryHandle* numbers = EMemoryHandle::Create(8, kTemporary);
  numbers->growthStep = 100;
  if (!WalkStart()) return numbers;
  char name[kSeriesNameBytes + 8];
  for (SERIES* series = WalkNext(true); series != nullptr; series = WalkNext(false)) {
    if (CharStringMatchPattern(series->NameForExpression(name), pattern, 16)) {
      int64_t number = series->number;
      numbers->AddOneStruct(&number);
    }
  }
  return numbers;
}

bool NameTakenOtherwise(const char* name, char* description) {
  HASHENTRY entry;
  if (!HashTableOut(name, &entry, 0) || (IsVariableKind(entry.kind) && entry.type == kTypeSeriesReal)) return false;
  HashTypeDescriptor(HASHTYPE{entry.kind, entry.type}, description);
  return true;
}

SERIES* NameToSeriesHandle(const char* name) {
  HASHENTRY entry;
  if (HashTableOut(name, &entry, 0)) {
    if (IsVariableKind(entry.kind) && entry.type == kTypeSeriesReal) {
      // A procedure's own names hold the offset of their data slot, whose value word is
      // the series.
      if (entry.kind == kSymbolVariable) return static_cast<SERIES*>(entry.value);
      if (ExecuteData == nullptr) return nullptr;
      return reinterpret_cast<SERIES*>(ExecuteData[entry.word + 1]);
    }
    char description[128];
    error(msg::kNameInUse, name, HashTypeDescriptor(HASHTYPE{entry.kind, entry.type}, description));
  }
  SERIES* series = static_cast<SERIES*>(Datum(kTypeSeriesReal, kPermanent));
  std::snprintf(series->name, sizeof series->name, "%.16s", name);
  HashTableIn(name, kSymbolVariable, kTypeSeriesReal, series, 1);
  return series;
}

}  // namespace zota
