// SERIES: the command language's time-series variable, an array addressed by entry number
// (entry 1 is the first observation of the workspace calendar) whose storage grows on
// demand, and the numbered tables through which instructions, the evaluator and the data
// readers find every series.
#pragma once

#include <cstdint>

#include "base/object.h"
#include "base/rangeinfo.h"
#include "base/types.h"
#include "language/workspace/matrix_view.h"
#include "language/workspace/range.h"
#include "language/code/interpreter_state.h"

namespace zota {

class EMemoryHandle;
class SERIES;

constexpr int kSeriesNameBytes = 17;  // 16 characters and a terminator

// Reserved series numbers (kEntryNotGiven and kEntryEmpty are shared with ranges).
constexpr int64_t kSeriesMovingAverage = -32762;
constexpr int64_t kSeriesResiduals = -32761;
constexpr int64_t kSeriesGARCHVariance = -32760;

// A function giving the address of an entry's value for a series without storage of its
// own (computed results shown as series).
using SeriesReferenceFunction = void* (*)(SERIES* series, long entry);

class SERIES : public virtual EObject {
 public:
  ETYPECODE elementType = 0;         // 2 REAL, 3 COMPLEX, else the type of object entries
  ETYPECODE elementAddressType = 0;  // the type of a reference to one entry
  int64_t number = 0;                // slot in its table; 0 when in none
  int64_t elementSize = 0;
  int16_t registered = 0;
  int16_t computed = 0;  // values do not exist as data (the Constant, model placeholders)
  int16_t local = 0;     // a procedure's LOCAL, or an element of a local array
  int16_t deleted = 0;   // released: lookups by number treat it as absent
  // A series of arrays whose entry objects are not made yet: its values are in the block
  // of arrayValues and the entries storageStart..storageEnd are made, as views of it, on
  // the first read of Data() or Reference (a long filter's state series is often never
  // read entry by entry, and its entry objects cost more than the filter).
  int16_t entriesPending = 0;
  int64_t storageStart = 0;
  int64_t storageEnd = 0;
  int64_t definedStart = 0;  // covers every write through WriteCheck; 0: nothing written
  int64_t definedEnd = 0;
  // The address of entry 0: entry t is at storageData + t x elementSize. Read it through
  // Data(), which makes pending entries first; set only by the storage routines.
  char* storageData = nullptr;
  // The storage block, which the series owns and releases. Null while the series has no
  // storage, and also for a series whose values are a slice of a block that ALLOCATE or
  // SCRATCH made for many series: such a slice is never released or reallocated in place.
  void* block = nullptr;
  void* encoding = nullptr;  // ENCODE's record for the series it made
  // A series of arrays: the block of values its entries show as views (ArrayValues).
  void* arrayValues = nullptr;
  void* referenceBase = nullptr;                     // context of the reference function
  SeriesReferenceFunction referenceHook = nullptr;   // when set, it answers Reference
  char name[kSeriesNameBytes] = {};
  // The key under which views (a vector of the series, a matrix of a block of series) show
  // the current storage; retired when the storage moves or is freed. Not given until the
  // first view; the slices of one block share the block's key.
  VIEWKEY viewKey;

  // An empty series of element type 0: permanent for -1 (and -2), else temporary at the
  // calling thread's current level. The factory gives it its type and registers it.
  static SERIES* Create(MEMTYPE type);
  // The empty state of a series of the element type: type fields set, no data, empty
  // ranges, flags cleared. Storage it had is not released here.
  void Initialize(ETYPECODE element);

  // The address of entry 0 (null without storage), pending entries made first.
  char* Data() const {
    if (storageData == nullptr && entriesPending) const_cast<SERIES*>(this)->MakeEntries();
    return storageData;
  }

  // The number of a series, or kEntryEmpty for null.
  static int64_t Number(const SERIES* series) {
    return series != nullptr ? series->number : kEntryEmpty;
  }

  // The values of an entry while the entries are pending, read in place in the value block,
  // with the entry's dimensions: readers of single entries take them from here, so that
  // reading does not make the entries. Null once the entries are made, and for an entry
  // that shows no values (the caller then reads the entry Reference makes).
  double* PendingValues(long entry, long* rows, long* cols) const;

  // The address of an entry's value, or null when the entry has none. The checked
  // single-entry path; loops use Data() after one ExtendRange or WriteCheck.
  void* Reference(long entry);

  // Makes the storage cover the range; what ("Writing", "Using") is reported by error 505.
  static void ExtendRange(SERIES* series, const RANGEINFO& range, const char* what);
  // Extends for writing and widens the defined range; the data address (null series: null).
  static char* WriteCheck(SERIES* series, const RANGEINFO& range);
  // ExtendRange for writing, for a caller that then sets every entry of a REAL series'
  // storage itself: when the storage grows, the old values are not carried over and the
  // new storage is not filled with missing values. Other element types extend as
  // ExtendRange does.
  static void ExtendRangeForRewrite(SERIES* series, const RANGEINFO& range);
  // Dimensions entries start..end of a permanent series of arrays of REAL, within the
  // storage, as rows x cols views of one block the series owns, and
  // returns their values: entry start first, the element count (stride) apart. Values an entry had
  // stay when its count matches (as a Write keeps them), else they start missing. Null,
  // changing nothing, for other series (computed, hooked, temporary, other element types)
  // and under a panel calendar, whose entries Reference may refuse one by one.
  double* ArrayValues(int64_t start, int64_t end, long rows, long cols, int64_t* stride = nullptr);
  // WriteCheck over the range, then ArrayValues over it. A series with no storage yet gets
  // the value block alone, its entries pending (entriesPending); they are then built as
  // views of the block as they are made, so the entry objects and the values are each
  // written once.
  double* ArrayStorage(const RANGEINFO& range, long rows, long cols, int64_t* stride = nullptr);
  // Reallocates the storage to exactly start..end, which must contain the old storage.
  char* ResetBlock(int64_t start, int64_t end);
  // Takes over values already in memory as the entries start..end written, in place of its
  // storage: values lie in block, made by EMemoryManager::AllocLoose, which is the series'
  // from then on. False, taking nothing, where copying is the only sound road: a series not
  // permanent or not real, or storage reaching outside start..end.
  bool AdoptStorage(void* block, double* values, int64_t start, int64_t end);
  // The name and the span of non-missing values: data, count and range (start and end
  // kEntryEmpty, null data and count 0 when there is none).
  void GetInfo(char* nameOut, char** dataOut, long* countOut, RANGEINFO* rangeOut);
  // Gives the series a slot in its table and returns its number.
  int64_t Register();
  // Releases a series that goes away with the array holding it: its storage is freed, it is
  // marked deleted and its slot gets the dropped placeholder.
  void Drop();
  // The key for a new view of the current storage, issued when the series has none alive.
  VIEWKEY StorageKey();
  // The name used in expressions: "%GARCHV" and "%MVGAVGE" for the placeholders.
  char* NameForExpression(char* out) const;

  // The series of a number. Errors 501, 503, 504; null for an empty slot or a released
  // series; the not-given number gives SeriesNotGiven().
  static SERIES* GetHandle(int64_t number);
  // Whether GetHandle would accept the number (without raising anything).
  static bool NumberValid(int64_t number);
  // Makes count permanent numbered series of the element type in one block; returns the
  // table length before, and the first new series through first when given.
  static int64_t GenerateHandles(long count, ETYPECODE element, SERIES** first = nullptr);

 protected:
  SERIES() = default;
  // Frees the storage block the series owns.
  void ReleaseBlock();
  // Frees the block of values the entries show; views of it go stale.
  void ReleaseArrayValues();

 private:
  // ExtendRange; keep false as for ExtendRangeForRewrite.
  static void CoverRange(SERIES* series, const RANGEINFO& range, const char* what, bool keep);
  // Makes the pending entries: the storage as ArrayStorage would have left it.
  void MakeEntries();
  // ResetBlock; keep false leaves a REAL series' new storage unset. New entries of a
  // series of arrays inside the span of views (a value block's head) show its values.
  char* NewStorage(int64_t start, int64_t end, bool keep, const void* views = nullptr);
  void MoveObjectEntries(char* newData, int64_t start, int64_t end, const void* views);
  // The element count of a rows x cols entry when ArrayValues can serve the series, else 0.
  int64_t ArrayStride(long rows, long cols) const;
  // A value block for entries start..end, stride values each, not yet shown by any entry.
  void* NewArrayValues(int64_t start, int64_t end, int64_t stride);
};

class SERIES_PERM : public SERIES, public virtual EPermObject {
 public:
  SERIES_PERM() = default;
  ~SERIES_PERM() override;
  // A locked series (made by the factory with -2) takes locked storage for its values.
  void* NewSubObject(unsigned long bytes) override;
};

class SERIES_TEMP : public SERIES, public virtual ETempObject {
 public:
  SERIES_TEMP() = default;
  ~SERIES_TEMP() override = default;
};

// The bytes a series variable takes inside a container.
constexpr int64_t kSeriesSlotBytes =
    int64_t(sizeof(SERIES_PERM) > sizeof(SERIES_TEMP) ? sizeof(SERIES_PERM) : sizeof(SERIES_TEMP));

// The handle standing for "not given" (all bits set), which is also the keyword TO in a
// series parameter.
inline SERIES* SeriesNotGiven() { return reinterpret_cast<SERIES*>(~uintptr_t(0)); }

// The series tables, the fixed series, evaltime and SeriesTFunction:
// language/code/interpreter_state.h.

// The series of a complex number: errors 502, 503, 504.
SERIES* CSeriesGetHandle(int64_t number);

// (Re)creates the series workspace: a new real table holding the Constant in slot 0 and
// the fixed series; the windows are told.
void SeriesBlockInitialize();
// The reinitialisation's step for series: tables forgotten (their storage has just been
// released), no default length and no workspace sample, then SeriesBlockInitialize.
void SeriesWorkspaceReset();
// Tells the windows that the set of series changed (special function 516).
void SeriesChangeNotice();

// TRUE when a panel calendar is in force and the entry lies outside the individual of the
// current entry T, which SeriesTFunction asks Reference to refuse.
bool SeriesPanelBlocks(long entry);

inline void* SERIES::Reference(long entry) {
  if (referenceHook != nullptr) return referenceHook(this, entry);
  // The Constant. Only its computed flag tells it from a series in no table (number 0 too).
  if (number == 0 && computed && elementType == 2) {
    static double one = 1.0;
    return &one;
  }
  if (storageData == nullptr) {
    if (!entriesPending) return nullptr;
    MakeEntries();
  }
  if (entry < storageStart || entry > storageEnd) return nullptr;
  if (SeriesTFunction != 0 && SeriesPanelBlocks(entry)) return nullptr;
  return storageData + entry * elementSize;
}

}  // namespace zota
