// Which individual and period each entry of a panel sample belongs to: the layout record
// and its callbacks for panels stored as blocks of consecutive entries, groupings by the
// distinct values of a series, the sorted distinct-value table and its search object, the
// grouping classes cross-tabulations walk, and the one-cluster filter of clustered
// covariances. Entries are 1-based; individual, period and group indices 0-based.
#pragma once

#include <cstdint>

#include "base/memhandle.h"
#include "base/rangeinfo.h"
#include "base/types.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

// End mark of an entry walk.
constexpr long kEndOfEntries = 2147483647;

// One distinct value of a grouping series.
struct GROUPRECORD {
  double value;
  long count;    // entries holding the value
  long lookups;  // times the value was looked up
  long first;    // first and last entry holding it
  long last;
};

// PANELEFFECTS
enum PANELEFFECTS : int32_t {
  kEffectsIndividual = 1,
  kEffectsTime = 2,
  kEffectsBoth = 3,
  kEffectsBlock = 4,
};
// PGLSDIRECTION: kGlsBackward runs from the end of the range to its start.
using PGLSDIRECTION = int32_t;
constexpr PGLSDIRECTION kGlsForward = 1;
constexpr PGLSDIRECTION kGlsBackward = 2;

// The table's records, in ascending order of value.
inline GROUPRECORD* GroupRecords(EMemoryHandle* table) { return table->As<GROUPRECORD>(); }

// Sorted distinct values with a one-record cache of the last hit.
class GROUPSEARCH : public ETempObject {
 public:
  explicit GROUPSEARCH(EMemoryHandle* table);
  ~GROUPSEARCH() override {}

  // Adds x; returns the count of x's record (0 for a missing x).
  long AddValue(double x);
  // Index of x's record, -1 for a missing value or one not in the table.
  long Lookup(double x);

  EMemoryHandle* table;
  double lastValue = 0;
  double largest = 0;
  long lastIndex = -1;
  GROUPRECORD* lastRecord = nullptr;
  int16_t nonEmpty = 0;
};

struct PANELINFO;
using PanelMapFn = long (*)(long, PANELINFO*);

// A plain record owned by the calling instruction; it owns none of its arrays.
struct PANELINFO {
  PGLSDIRECTION direction = kGlsForward;
  double* finiteCov = nullptr;    // P*
  double* diffuseCov = nullptr;   // P-infinity
  double* states = nullptr;       // k vectors of the state size
  double* gain = nullptr;
  double* gainWork = nullptr;
  double* extracted = nullptr;
  double* singleSeries = nullptr;
  double* transformed = nullptr;
  double* crossProducts = nullptr;  // packed k, or null
  double* output = nullptr;         // transformed first series by entry, or null
  double** outputSeries = nullptr;  // every series transformed by entry (0 on a diffuse step), or null
  double overallMean = 0;
  double errorVariance = 0;
  double logDet = 0;
  double* means = nullptr;          // N + T + 1 each, allocated by the caller
  double* counts = nullptr;
  double* fingerprints = nullptr;
  EXTRACTFUNC* extraction = nullptr;
  LOGICAL blocksAreIndividuals = TRUE;
  long blockLength = 0;             // P
  long blockCount = 0;
  long N = 0;
  long T = 0;
  long individualsWithData = 0;
  long periodsWithData = 0;
  double* groupSeries = nullptr;
  EMemoryHandle* groupTable = nullptr;
  GROUPSEARCH* groupSearch = nullptr;
  GROUPRECORD* currentGroup = nullptr;
  double* crossGroupSeries = nullptr;
  EMemoryHandle* crossGroupTable = nullptr;
  GROUPSEARCH* crossGroupSearch = nullptr;
  GROUPRECORD* currentCrossGroup = nullptr;
  PanelMapFn individualOf = nullptr;
  PanelMapFn periodOf = nullptr;
  PanelMapFn firstOfIndividual = nullptr;
  PanelMapFn firstOfPeriod = nullptr;
  PanelMapFn nextInIndividual = nullptr;
  PanelMapFn nextInPeriod = nullptr;
  long endOfIndividual = 0;
  int16_t balanced = 0;
  int32_t effects = kEffectsIndividual;
  long k = 0;
  long stateSize = 0;
  long diffuseSteps = 0;
  long covSize = 0;
  long blockStateSize = 0;
  int16_t diffuse = 0;
};

// Distinct values of values[data index] over the range's admitted entries, missing values
// skipped; records sorted by value (temporary storage, growth step 100).
EMemoryHandle* DataGroup(double* values, const RANGEINFO& range);
// One record per individual (effects other than 2) or period of the layout.
EMemoryHandle* PanelBlockMakeGroup(const RANGEINFO& range, PANELINFO* info, int32_t effects);

// Installs the grouping by groupSeries (N groups, T = 0) or the cross grouping by
// crossGroupSeries (T groups).
void PanelGroupStructInit(const RANGEINFO& range, PANELINFO* info);
void PanelXGroupStructInit(const RANGEINFO& range, PANELINFO* info);
// Installs the block layout: blocks of blockLength entries are individuals or periods.
void PanelBlockStructInit(PANELINFO* info, long blockLength, long blockCount,
                          LOGICAL blocksAreIndividuals);

// Layout callbacks for blocks of P = blockLength consecutive entries.
long StdPanelIndiv(long e, PANELINFO* info);
long StdPanelTime(long e, PANELINFO* info);
long StdPanelIndivEntry(long i, PANELINFO* info);
long StdPanelIndivNext(long e, PANELINFO* info);
long StdPanelTimeEntry(long t, PANELINFO* info);
long StdPanelTimeNext(long e, PANELINFO* info);
long StdPanelEntry(long e, PANELINFO* info);
long StdPanelNext(long e, PANELINFO* info);
// Callbacks of the groupings by series.
long StdGroupIndiv(long e, PANELINFO* info);
long StdXGroupIndiv(long e, PANELINFO* info);
long StdGroupTime(long e, PANELINFO* info);
long StdGroupIndivEntry(long g, PANELINFO* info);
long StdXGroupIndivEntry(long g, PANELINFO* info);
long StdGroupIndivNext(long e, PANELINFO* info);
long StdXGroupIndivNext(long e, PANELINFO* info);

// Filter of one cluster at a time.
struct GROUPFILTER {
  double* values = nullptr;  // grouping value by entry; null: no grouping
  double current = 0;        // the group being processed
};
// TRUE (leave the entry out) when its grouping value differs from the current group.
LOGICAL StdGroupFunc(long entry, void* filter);

// series[i][entry] - series[i][entry - 1]; 0 for a null series.
double PanelFirstDiffExtract(long entry, long i, double** series, void* data);

// Groupings walked by cross-tabulations.
class PANELGROUPING {
 public:
  virtual ~PANELGROUPING() = default;
  virtual long mapping(long) { return -1; }
  virtual long firstEntry(long) { return kEndOfEntries; }
  virtual long nextEntry(long) { return kEndOfEntries; }
  long groupCount = 0;
};

// A grouping without groups.
class STDDUMMYGROUPING : public PANELGROUPING {};

class STDINDIVGROUPING : public PANELGROUPING {
 public:
  explicit STDINDIVGROUPING(long periods) : periods(periods) {}
  long mapping(long e) override { return (e - 1) / periods; }
  long firstEntry(long g) override;
  long nextEntry(long e) override { return e < blockEnd ? e + 1 : kEndOfEntries; }
  long periods;
  long blockEnd = 0;
};

class STDTIMEGROUPING : public PANELGROUPING {
 public:
  explicit STDTIMEGROUPING(long periods) : periods(periods) {}
  long mapping(long e) override { return (e - 1) % periods; }
  long firstEntry(long g) override { return g + 1; }
  long nextEntry(long e) override { return e + periods; }
  long periods;
};

class STDBLOCKGROUPING : public PANELGROUPING {
 public:
  STDBLOCKGROUPING(long length, LOGICAL byIndividual) : length(length), byIndividual(byIndividual) {}
  long mapping(long e) override { return byIndividual ? (e - 1) / length : (e - 1) % length; }
  long firstEntry(long g) override;
  long nextEntry(long e) override;
  long length;
  LOGICAL byIndividual;
  long blockEnd = 0;
};

class STDRANDOMGROUPING : public PANELGROUPING {
 public:
  STDRANDOMGROUPING(const RANGEINFO& range, double* values);
  long mapping(long e) override;
  long firstEntry(long g) override;
  long nextEntry(long e) override;
  double* values;
  EMemoryHandle* table;
  GROUPSEARCH* search;
  GROUPRECORD* current = nullptr;
};

}  // namespace zota
