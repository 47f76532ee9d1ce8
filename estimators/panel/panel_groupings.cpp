// Panel layouts and groupings by series values. The distinct-value tables stay sorted so a
// search stops at the first greater value, and a cached last hit makes runs of equal values
// cost one comparison.
#include "estimators/panel/panel_groupings.h"

#include <cstring>

#include "numerics/optimisers/extraction.h"

namespace zota {

namespace {

EMemoryHandle* NewGroupTable() {
  EMemoryHandle* table = EMemoryHandle::Create(sizeof(GROUPRECORD), kTemporary);
  table->growthStep = 100;
  return table;
}

// Inserts a record before position at (at = count appends); returns it.
GROUPRECORD* InsertRecord(EMemoryHandle* table, long at, double value, long entry) {
  // n is the number of records before the insertion, and the records are fetched only after
  // AllowFor so that the pointer addresses the storage as grown. With at equal to n the move
  // covers no bytes and the record is simply appended.
  const long n = long(table->count);
  table->AllowFor(n + 1);
  GROUPRECORD* r = GroupRecords(table);
  std::memmove(r + at + 1, r + at, sizeof(GROUPRECORD) * size_t(n - at));
  r[at] = GROUPRECORD{value, 1, 0, entry, entry};
  return r + at;
}

// Adds value v at entry e to a sorted table; cache holds the index of the last record touched.
void AddToTable(EMemoryHandle* table, double v, long e, long& cache) {
  // Entries must arrive in ascending order, because first is set once on insertion and last is
  // overwritten on every hit. The values 5, 3, 5 at entries 1 to 3 give 3 (count 1, first 2, last
  // 2) followed by 5 (count 2, first 1, last 3).
  const long n = long(table->count);
  GROUPRECORD* r = GroupRecords(table);
  if (n > 0 && cache >= 0 && r[cache].value == v) {
    r[cache].count += 1, r[cache].last = e;
    return;
  }
  // A value above the last record is appended without a search, so a series that is already sorted
  // is grouped in linear time.
  if (n == 0 || v > r[n - 1].value) {
    InsertRecord(table, n, v, e);
    cache = n;
    return;
  }
  for (long i = 0; i < n; ++i) {
    if (r[i].value == v) {
      r[i].count += 1, r[i].last = e;
      cache = i;
      return;
    }
    if (r[i].value > v) {
      InsertRecord(table, i, v, e);
      // The insertion shifted the later records up by one, so the cache must move to the new
      // record's index.
      cache = i;
      return;
    }
  }
}

long LookupGroup(GROUPSEARCH* search, double v) {
  return search ? search->Lookup(v) : -1;
}

}  // namespace

EMemoryHandle* DataGroup(double* values, const RANGEINFO& range) {
  EMemoryHandle* table = NewGroupTable();
  long cache = -1;
  for (int64_t e = range.start; e <= range.end; ++e) {
    if (!range.InSample(e)) continue;
    const double v = values[DataIndex(range, e)];
    if (IsMissing(v)) continue;
    AddToTable(table, v, long(e), cache);
  }
  return table;
}

EMemoryHandle* PanelBlockMakeGroup(const RANGEINFO& range, PANELINFO* info, int32_t effects) {
  EMemoryHandle* table = NewGroupTable();
  long cache = -1;
  for (int64_t e = range.start; e <= range.end; ++e) {
    if (!range.InSample(e)) continue;
    // Only the pure time code groups by period; individual, both and block codes group by
    // individual.
    const long key = effects == kEffectsTime ? info->periodOf(long(e), info)
                                             : info->individualOf(long(e), info);
    if (key < 0) continue;  // no individual or period: not a group
    // Keys are 0-based but the stored values 1-based: with individuals in blocks of 4, entry 6 has
    // key (6 - 1) / 4 = 1 and is recorded under the value 2.
    AddToTable(table, double(key + 1), long(e), cache);
  }
  return table;
}

// The table must already be in ascending order, since its last record is taken as the largest
// value. The object works on the table itself, so the lookup counts of that table are reset here.
GROUPSEARCH::GROUPSEARCH(EMemoryHandle* table) : table(table) {
  nonEmpty = table->count > 0;
  if (nonEmpty) largest = GroupRecords(table)[table->count - 1].value;
  for (int64_t i = 0; i < table->count; ++i) GroupRecords(table)[i].lookups = 0;
}

long GROUPSEARCH::AddValue(double x) {
  if (IsMissing(x)) return 0;
  GROUPRECORD* r = GroupRecords(table);
  const long n = long(table->count);
  if (!nonEmpty || n == 0) {
    // No entry number is known here, so records inserted by AddValue carry 0 as first and last and
    // cannot start an entry walk.
    lastRecord = InsertRecord(table, 0, x, 0);
    lastIndex = 0, largest = x, nonEmpty = 1;
    return 1;
  }
  if (lastRecord && lastRecord->value == x) return ++lastRecord->count;
  if (x > largest) {
    lastRecord = InsertRecord(table, n, x, 0);
    lastIndex = n, largest = x;
    return 1;
  }
  for (long i = 0; i < n; ++i) {
    if (r[i].value == x) {
      lastIndex = i, lastRecord = r + i;
      return ++r[i].count;
    }
    if (r[i].value > x) {
      lastRecord = InsertRecord(table, i, x, 0);
      lastIndex = i;
      return 1;
    }
  }
  return 0;
}

long GROUPSEARCH::Lookup(double x) {
  if (IsMissing(x)) return -1;
  GROUPRECORD* r = GroupRecords(table);
  if (lastIndex >= 0 && lastIndex < table->count && x == lastValue) {
    r[lastIndex].lookups += 1;
    return lastIndex;
  }
  for (long i = 0; i < table->count; ++i) {
    if (r[i].value == x) {
      lastValue = x, lastIndex = i, lastRecord = r + i;
      r[i].lookups += 1;
      return i;
    }
    // The ascending order means x cannot appear further on. A miss leaves the cached hit as it
    // was.
    if (r[i].value > x) break;
  }
  return -1;
}

// Block layout.
long StdPanelIndiv(long e, PANELINFO* info) { return (e - 1) / info->blockLength; }
long StdPanelTime(long e, PANELINFO* info) { return (e - 1) % info->blockLength; }
// Stores the block's end for StdPanelIndivNext, so it must be called before each walk, and one
// PANELINFO supports only one block walk at a time. With blocks of 4, i = 1 starts at entry 5 and
// ends at 8.
long StdPanelIndivEntry(long i, PANELINFO* info) {
  info->endOfIndividual = (i + 1) * info->blockLength;
  return i * info->blockLength + 1;
}
long StdPanelIndivNext(long e, PANELINFO* info) {
  return e < info->endOfIndividual ? e + 1 : kEndOfEntries;
}
long StdPanelTimeEntry(long t, PANELINFO*) { return t + 1; }
// There is no end mark in this direction: the walk steps over whole blocks, as in 2, 6, 10 for
// blocks of 4, and the caller must stop at the end of its range.
long StdPanelTimeNext(long e, PANELINFO* info) { return e + info->blockLength; }
long StdPanelEntry(long e, PANELINFO*) { return e; }
long StdPanelNext(long e, PANELINFO*) { return e + 1; }

void PanelBlockStructInit(PANELINFO* info, long blockLength, long blockCount,
                          LOGICAL blocksAreIndividuals) {
  info->blockLength = blockLength, info->blockCount = blockCount;
  info->blocksAreIndividuals = blocksAreIndividuals;
  if (blocksAreIndividuals) {
    info->N = blockCount, info->T = blockLength;
    info->individualOf = StdPanelIndiv, info->periodOf = StdPanelTime;
    info->firstOfIndividual = StdPanelIndivEntry, info->firstOfPeriod = StdPanelTimeEntry;
    info->nextInIndividual = StdPanelIndivNext, info->nextInPeriod = StdPanelTimeNext;
  } else {
    // The position within a block is now the individual, so the same callbacks swap roles. With 5
    // blocks of 3, N = 3 and T = 5, and individual 2 is walked as entries 3, 6, 9, 12, 15.
    info->N = blockLength, info->T = blockCount;
    info->individualOf = StdPanelTime, info->periodOf = StdPanelIndiv;
    info->firstOfIndividual = StdPanelTimeEntry, info->firstOfPeriod = StdPanelIndivEntry;
    info->nextInIndividual = StdPanelTimeNext, info->nextInPeriod = StdPanelIndivNext;
  }
}

// Groupings by series.
long StdGroupIndiv(long e, PANELINFO* info) { return LookupGroup(info->groupSearch, info->groupSeries[e]); }
long StdXGroupIndiv(long e, PANELINFO* info) {
  return LookupGroup(info->crossGroupSearch, info->crossGroupSeries[e]);
}
long StdGroupTime(long, PANELINFO*) { return -1; }

long StdGroupIndivEntry(long g, PANELINFO* info) {
  if (g < 0 || g >= info->groupTable->count) return kEndOfEntries;
  // The walk's state: StdGroupIndivNext takes the value to match and the last entry from this
  // record. An index out of range leaves the previous record in place.
  info->currentGroup = GroupRecords(info->groupTable) + g;
  return info->currentGroup->first;
}
long StdXGroupIndivEntry(long g, PANELINFO* info) {
  if (g < 0 || g >= info->crossGroupTable->count) return kEndOfEntries;
  // Kept apart from currentGroup, so a walk over a period does not disturb one over an individual.
  info->currentCrossGroup = GroupRecords(info->crossGroupTable) + g;
  return info->currentCrossGroup->first;
}

namespace {
// Scans forward for the next equal value, bounded by the group's last entry. For 7, 2, 7, 2 the
// group of 7 goes from entry 1 to 3 and then ends. The sample is not tested, so an entry that
// DataGroup left out can be returned if it lies between first and last; callers must filter.
long NextInGroup(long e, const GROUPRECORD* group, const double* values) {
  if (group == nullptr) return kEndOfEntries;
  for (long next = e + 1; next <= group->last; ++next)
    if (values[next] == group->value) return next;
  return kEndOfEntries;
}
}  // namespace

long StdGroupIndivNext(long e, PANELINFO* info) {
  return NextInGroup(e, info->currentGroup, info->groupSeries);
}
long StdXGroupIndivNext(long e, PANELINFO* info) {
  return NextInGroup(e, info->currentCrossGroup, info->crossGroupSeries);
}

// Lookup's index is also the group number that StdGroupIndivEntry expects, so the table must not
// gain records once N is set.
void PanelGroupStructInit(const RANGEINFO& range, PANELINFO* info) {
  info->groupTable = DataGroup(info->groupSeries, range);
  info->N = long(info->groupTable->count), info->T = 0;
  info->groupSearch = new GROUPSEARCH(info->groupTable);
  info->individualOf = StdGroupIndiv, info->periodOf = StdGroupTime;
  info->firstOfIndividual = StdGroupIndivEntry, info->nextInIndividual = StdGroupIndivNext;
}

// Must follow PanelGroupStructInit when both are used, because that call sets T to 0 and installs
// a periodOf that returns -1.
void PanelXGroupStructInit(const RANGEINFO& range, PANELINFO* info) {
  info->crossGroupTable = DataGroup(info->crossGroupSeries, range);
  info->T = long(info->crossGroupTable->count);
  info->crossGroupSearch = new GROUPSEARCH(info->crossGroupTable);
  info->periodOf = StdXGroupIndiv;
  info->firstOfPeriod = StdXGroupIndivEntry, info->nextInPeriod = StdXGroupIndivNext;
}

LOGICAL StdGroupFunc(long entry, void* filter) {
  const auto* f = static_cast<const GROUPFILTER*>(filter);
  if (f->values == nullptr) return FALSE;
  const double v = f->values[entry];
  return !(v == f->current);  // a NaN always differs
}

// The layout is not consulted: entry - 1 is used whichever individual it belongs to, so entry must
// be at least 1 and the caller decides which entries have a valid predecessor.
double PanelFirstDiffExtract(long entry, long i, double** series, void*) {
  if (series[i] == nullptr) return 0;
  return series[i][entry] - series[i][entry - 1];
}

long STDINDIVGROUPING::firstEntry(long g) {
  blockEnd = (g + 1) * periods;
  return g * periods + 1;
}

// Only the walk along a block needs blockEnd; the walk across blocks has no end mark and relies on
// the caller's bound.
long STDBLOCKGROUPING::firstEntry(long g) {
  if (!byIndividual) return g + 1;
  blockEnd = (g + 1) * length;
  return g * length + 1;
}

long STDBLOCKGROUPING::nextEntry(long e) {
  if (!byIndividual) return e + length;
  return e < blockEnd ? e + 1 : kEndOfEntries;
}

// The search is built from the table, which relies on table being declared before search in the
// class.
STDRANDOMGROUPING::STDRANDOMGROUPING(const RANGEINFO& range, double* values)
    : values(values), table(DataGroup(values, range)), search(new GROUPSEARCH(table)) {
  groupCount = long(table->count);
}

long STDRANDOMGROUPING::mapping(long e) { return search->Lookup(values[e]); }

long STDRANDOMGROUPING::firstEntry(long g) {
  if (g < 0 || g >= table->count) return kEndOfEntries;
  current = GroupRecords(table) + g;
  return current->first;
}

// Before a successful firstEntry, current is null and the walk ends at once.
long STDRANDOMGROUPING::nextEntry(long e) { return NextInGroup(e, current, values); }

}  // namespace zota
