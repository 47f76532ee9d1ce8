// The series object: its empty state, the growth of its storage over the ranges that are
// read and written, the span of its values, and its release.
#include "language/workspace/series.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/dateinfo.h"
#include "base/large_block.h"
#include "base/memory.h"
#include "base/messages.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/variable_factory.h"

namespace zota {

namespace {

// The address of entry 0 of a block whose first element is entry start. Computed on
// integers: entry 0 usually lies outside the block.
char* EntryZero(void* block, int64_t start, int64_t elementSize) {
  return reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(block) -
                                 uint64_t(start) * uint64_t(elementSize));
}

// Where storage for entries from start begins: storage starting at 2 to 9 starts at 1, as
// the first few entries are nearly always wanted later, and a later extension down to 1
// would copy everything again.
int64_t StorageStartFor(int64_t start) { return start >= 2 && start <= 9 ? 1 : start; }

// Bytes of count elements, or error 1504 when that does not fit in memory's addresses.
uint64_t BlockBytes(int64_t count, int64_t elementSize) {
  if (count < 1 || elementSize < 1 || count > INT64_MAX / elementSize) {
    error(msg::kNoMemory, double(count) * double(elementSize));
  }
  return uint64_t(count) * uint64_t(elementSize);
}

// The head of the block of values that the entries of a series of arrays show: entries
// start..end, stride values each, follow it.
struct ARRAYVALUES {
  int64_t start;
  int64_t end;
  int64_t stride;
  int64_t rows;  // the dimensions new entries show (ArrayStorage's)
  int64_t columns;
  VIEWKEY key;
  // The series' name when its entries were left pending: they are named as they would
  // have been then, whatever the series is called when they are made.
  char name[kSeriesNameBytes];
  double* Values() { return reinterpret_cast<double*>(this + 1); }
};

}  // namespace

SERIES* SERIES::Create(MEMTYPE type) {
  if (type == kPermanent || type == kLocked) {
    SERIES_PERM* series = new SERIES_PERM();
    if (series == nullptr) error(msg::kNoMemory, double(sizeof(SERIES_PERM)));
    return series;
  }
  return new SERIES_TEMP();
}

void SERIES::Initialize(ETYPECODE element) {
  elementType = element;
  elementAddressType = ttypes->Install(kKindAnnotated, 2, element);
  elementSize = ElementSize(element);
  number = 0;
  registered = computed = local = deleted = 0;
  entriesPending = 0;
  storageStart = storageEnd = 0;
  definedStart = definedEnd = 0;
  storageData = nullptr;
  block = nullptr;
  encoding = nullptr;
  arrayValues = nullptr;
  referenceBase = nullptr;
  referenceHook = nullptr;
}

void SERIES::ReleaseBlock() {
  ViewKeyRetire(viewKey);
  if (block != nullptr) KillSubObject(block);
  block = nullptr;
}

VIEWKEY SERIES::StorageKey() {
  if (!viewKey.Given() || !ViewKeyAlive(viewKey)) viewKey = ViewKeyIssue();
  return viewKey;
}

SERIES_PERM::~SERIES_PERM() {
  ReleaseArrayValues();
  ReleaseBlock();
}

void* SERIES_PERM::NewSubObject(unsigned long bytes) {
  if (memType == kLocked) return EMemoryManager::AllocLocked(1, bytes);
  return EPermObject::NewSubObject(bytes);
}

bool SeriesPanelBlocks(long entry) {
  if (BaseDate().panelForm != kPanelIndividuals || BaseDate().block <= 0) return false;
  const int64_t b = BaseDate().block;
  int64_t position = (evaltime - 1) % b;
  if (position < 0) position += b;
  position += entry - evaltime;
  return position < 0 || position >= b;
}

void SERIES::ExtendRange(SERIES* series, const RANGEINFO& range, const char* what) {
  CoverRange(series, range, what, true);
}

void SERIES::ExtendRangeForRewrite(SERIES* series, const RANGEINFO& range) {
  CoverRange(series, range, "Writing", false);
}

void SERIES::CoverRange(SERIES* series, const RANGEINFO& range, const char* what, bool keep) {
  if (series == nullptr) error(msg::kSeriesDoesNotExist);
  // The range is checked before the default length is fixed from it, so that a refused
  // range cannot leave the workspace with an empty default sample.
  if (range.start == kEntryEmpty) error(msg::kRangeForSeries, "Empty", series->name);
  if (range.start < 1)
    error(msg::kRangeBeforeFirstEntry, what, range.start, range.end, series->name);
  if (range.end < range.start) return;  // nothing to cover
  if (StandardEnd == kEntryNotGiven) StandardEndSet(range.end);
  if (series->Data() == nullptr) {
    series->NewStorage(range.start, range.end, keep);
  } else if (series->storageStart > range.start || series->storageEnd < range.end) {
    series->NewStorage(std::min(series->storageStart, range.start),
                       std::max(series->storageEnd, range.end), keep);
  }
  series->deleted = 0;
}

char* SERIES::WriteCheck(SERIES* series, const RANGEINFO& range) {
  if (series == nullptr) return nullptr;
  ExtendRange(series, range, "Writing");
  if (range.end < range.start) return series->Data();
  if (series->definedStart == 0 || series->definedStart > range.start) {
    series->definedStart = range.start;
  }
  if (series->definedEnd == 0 || series->definedEnd < range.end) series->definedEnd = range.end;
  return series->Data();
}

char* SERIES::ResetBlock(int64_t start, int64_t end) {
  Data();  // pending entries are made first: the new storage carries them over
  return NewStorage(start, end, true);
}

double* SERIES::PendingValues(long entry, long* rows, long* cols) const {
  auto* values = static_cast<ARRAYVALUES*>(arrayValues);
  if (!entriesPending || storageData != nullptr || values == nullptr) return nullptr;
  if (entry < values->start || entry > values->end || values->rows < 1) return nullptr;
  if (SeriesTFunction != 0 && SeriesPanelBlocks(entry)) return nullptr;
  *rows = long(values->rows);
  *cols = long(values->columns);
  return values->Values() + (entry - values->start) * values->stride;
}

void SERIES::MakeEntries() {
  // The flag goes only once the storage is made: a refused allocation leaves the series
  // pending, its values kept.
  NewStorage(storageStart, storageEnd, true, arrayValues);
  entriesPending = 0;
}

char* SERIES::NewStorage(int64_t start, int64_t end, bool keep, const void* views) {
  start = StorageStartFor(start);
  const int64_t count = end - start + 1;
  const uint64_t bytes = BlockBytes(count, elementSize);
  void* newBlock = NewSubObject(bytes);
  if (newBlock == nullptr) error(msg::kNoMemory, double(bytes));
  char* newData = EntryZero(newBlock, start, elementSize);
  // On long series the first touch of the block's pages cost more than building the entry
  // objects, and about as much as drawing or reading the values.
  PreferLargePages(newBlock, size_t(bytes));
  if (elementType != kTypeReal) {
    // Each entry object is built in place.
    MoveObjectEntries(newData, start, end, views);
  } else if (keep) {
    double* values = reinterpret_cast<double*>(newBlock);
    std::fill(values, values + count, missing);
    // The old values are read through data, not block: a slice of a shared block has
    // values but no block of its own.
    if (storageData != nullptr) {
      const int64_t first = std::max(storageStart, start);
      const int64_t last = std::min(storageEnd, end);
      if (last >= first) {
        std::memcpy(newData + first * elementSize, storageData + first * elementSize,
                    size_t(last - first + 1) * size_t(elementSize));
      }
    }
  }
  // Not keeping, the caller sets every entry: filling them here would write them twice.
  ReleaseBlock();
  storageStart = start;
  storageEnd = end;
  block = newBlock;
  storageData = newData;
  return storageData;
}

bool SERIES::AdoptStorage(void* newBlock, double* values, int64_t start, int64_t end) {
  if (elementType != kTypeReal || (memType != kPermanent && memType != kLocked)) return false;
  if (computed || referenceHook != nullptr) return false;
  if (start < 1 || end < start) return false;
  if (storageData != nullptr && (storageStart < start || storageEnd > end)) return false;
  if (StandardEnd == kEntryNotGiven) StandardEndSet(end);
  EMemoryManager::AdoptLoose(newBlock, memType == kLocked ? TRUE : FALSE);
  ReleaseBlock();
  storageStart = start;
  storageEnd = end;
  block = newBlock;
  storageData = EntryZero(values, start, elementSize);
  deleted = 0;
  if (definedStart == 0 || definedStart > start) definedStart = start;
  if (definedEnd == 0 || definedEnd < end) definedEnd = end;
  return true;
}

// Entries of a series of objects: those in the old storage are moved bitwise, the others
// are new empty objects, named after the series and the entry when their type has names.
// New arrays inside the span of views show their slice of its values, as ArrayValues
// leaves them.
void SERIES::MoveObjectEntries(char* newData, int64_t start, int64_t end, const void* views) {
  const bool named = IsNamedObjectType(elementType) != 0;
  // New empty arrays are alike byte for byte until named: the first one built is copied
  // into the others, which costs a fraction of building each on long series of arrays.
  const ETYPECODE kind = ttypes->Kind(elementType);
  const bool alike = kind >= kShapeVector && kind <= kShapePacked && elementSize == kMatrixSlotBytes;
  alignas(std::max_align_t) unsigned char blank[kMatrixSlotBytes];
  bool haveBlank = false;
  const auto* shown = static_cast<const ARRAYVALUES*>(views);
  if (!alike) shown = nullptr;
  // The empty entry as a view of the block's first slice: the others differ from it only
  // in the address of their slice (and their names, written below).
  alignas(std::max_align_t) unsigned char viewBlank[kMatrixSlotBytes];
  bool haveViewBlank = false;
  // "NAME(t)" cut to 32 characters, written by hand: a formatted print per entry cost more
  // than the entry itself on long series of arrays. The series' part is written once.
  char text[64];
  const char* label = views != nullptr ? static_cast<const ARRAYVALUES*>(views)->name : name;
  const size_t length = strnlen(label, kSeriesNameBytes - 1);
  std::memcpy(text, label, length);
  text[length] = '(';
  for (int64_t t = start; t <= end; ++t) {
    char* element = newData + t * elementSize;
    if (storageData != nullptr && t >= storageStart && t <= storageEnd) {
      std::memcpy(element, storageData + t * elementSize, size_t(elementSize));
      continue;
    }
    if (shown != nullptr && t >= shown->start && t <= shown->end) {
      if (!haveViewBlank) {
        if (haveBlank) {
          std::memcpy(element, blank, sizeof blank);
        } else {
          VariablePlace(element, elementType, memType);
          std::memcpy(blank, element, sizeof blank);
          haveBlank = true;
        }
        auto* m = reinterpret_cast<MATRIX*>(element);
        m->SetView(long(shown->rows), long(shown->columns),
                   const_cast<ARRAYVALUES*>(shown)->Values(), shown->key);
        m->borrowed = kBorrowedSlice;
        std::memcpy(viewBlank, element, sizeof viewBlank);
        haveViewBlank = true;
      }
      std::memcpy(element, viewBlank, sizeof viewBlank);
      reinterpret_cast<MATRIX*>(element)->data =
          const_cast<ARRAYVALUES*>(shown)->Values() + (t - shown->start) * shown->stride;
    } else if (haveBlank) {
      std::memcpy(element, blank, sizeof blank);
    } else {
      VariablePlace(element, elementType, memType);
      if (alike) {
        std::memcpy(blank, element, sizeof blank);
        haveBlank = true;
      }
    }
    if (named) {
      char* at = std::to_chars(text + length + 1, text + sizeof text - 2, long(t)).ptr;
      *at++ = ')';
      const size_t cut = std::min<size_t>(size_t(at - text), 32);
      if (alike) {
        // An array keeps its name in place, as LabelTransfer writes it.
        char* out = reinterpret_cast<MATRIX*>(element)->name;
        const size_t kept = std::min<size_t>(cut, kObjectNameLength);
        std::memcpy(out, text, kept);
        out[kept] = '\0';
      } else {
        text[cut] = '\0';
        LabelTransfer(element, elementType, text);
      }
    }
  }
}

int64_t SERIES::ArrayStride(long rows, long cols) const {
  if (memType != kPermanent && memType != kLocked) return 0;
  if (computed || referenceHook != nullptr) return 0;
  if (BaseDate().panelForm == kPanelIndividuals && BaseDate().block > 0) return 0;
  const ETYPECODE shape = ttypes->Kind(elementType);
  if (shape < kShapeVector || shape > kShapePacked) return 0;
  if (ttypes->Element(elementType) != kTypeReal) return 0;
  if (rows < 1 || cols < 1) return 0;
  const int64_t stride = MatrixElementCount(shape, rows, cols);
  return stride < 1 ? 0 : stride;
}

void* SERIES::NewArrayValues(int64_t start, int64_t end, int64_t stride) {
  const uint64_t bytes = BlockBytes(end - start + 1, BlockBytes(stride, sizeof(double)));
  auto* fresh = static_cast<ARRAYVALUES*>(NewSubObject(sizeof(ARRAYVALUES) + bytes));
  if (fresh == nullptr) error(msg::kNoMemory, double(bytes));
  PreferLargePages(fresh, sizeof(ARRAYVALUES) + size_t(bytes));
  fresh->start = start;
  fresh->end = end;
  fresh->stride = stride;
  fresh->rows = fresh->columns = 0;
  std::memcpy(fresh->name, name, sizeof fresh->name);
  fresh->key = ViewKeyIssue();
  return fresh;
}

double* SERIES::ArrayStorage(const RANGEINFO& range, long rows, long cols, int64_t* strideOut) {
  const int64_t stride = ArrayStride(rows, cols);
  Data();  // pending entries from an earlier call are made: they keep their values
  if (storageData != nullptr || stride == 0 || elementSize != kMatrixSlotBytes || range.start < 1 ||
      range.end < range.start) {
    WriteCheck(this, range);
    return ArrayValues(range.start, range.end, rows, cols, strideOut);
  }
  if (StandardEnd == kEntryNotGiven) StandardEndSet(range.end);
  auto* fresh = static_cast<ARRAYVALUES*>(NewArrayValues(range.start, range.end, stride));
  // A fresh entry keeps no values: each starts missing, as ArrayValues fills it.
  std::fill_n(fresh->Values(), (range.end - range.start + 1) * stride, missing);
  fresh->rows = rows;
  fresh->columns = cols;
  // Without storage no entry showed the previous block.
  ReleaseArrayValues();
  arrayValues = fresh;
  // The span NewStorage would give, entries made when first read.
  storageStart = StorageStartFor(range.start);
  storageEnd = range.end;
  entriesPending = 1;
  deleted = 0;
  if (definedStart == 0 || definedStart > range.start) definedStart = range.start;
  if (definedEnd == 0 || definedEnd < range.end) definedEnd = range.end;
  if (strideOut != nullptr) *strideOut = stride;
  return fresh->Values();
}

double* SERIES::ArrayValues(int64_t start, int64_t end, long rows, long cols,
                            int64_t* strideOut) {
  const int64_t stride = ArrayStride(rows, cols);
  if (stride == 0) return nullptr;
  if (Data() == nullptr || end < start || start < storageStart || end > storageEnd) return nullptr;
  auto entry = [&](int64_t t) { return reinterpret_cast<MATRIX*>(storageData + t * elementSize); };
  auto* fresh = static_cast<ARRAYVALUES*>(NewArrayValues(start, end, stride));
  // One block at a time: entries that keep showing the old one past the new span take
  // their values with them before it goes.
  auto* old = static_cast<ARRAYVALUES*>(arrayValues);
  if (old != nullptr) {
    const double* first = old->Values();
    const double* last = first + (old->end - old->start + 1) * old->stride;
    for (int64_t t = old->start; t <= old->end; ++t) {
      if (t >= start && t <= end) continue;
      MATRIX* m = entry(t);
      if (MATRIX::IsFreed(m) || m->storage != nullptr) continue;
      const auto* at = static_cast<const double*>(m->data);
      if (at >= first && at < last) m->OwnElements();
    }
  }
  double* slice = fresh->Values();
  for (int64_t t = start; t <= end; ++t, slice += stride) {
    // A destroyed entry is refused as a Write refuses it; the entries before it keep
    // showing the new block, which then stays for good.
    MATRIX* m = MATRIX::Check(entry(t));
    if (m->KeepsValues(stride)) {
      std::memcpy(slice, m->data, size_t(stride) * sizeof(double));
    } else {
      std::fill_n(slice, stride, missing);
    }
    m->SetView(rows, cols, slice, fresh->key);
    m->borrowed = kBorrowedSlice;
  }
  ReleaseArrayValues();
  arrayValues = fresh;
  if (strideOut != nullptr) *strideOut = stride;
  return fresh->Values();
}

void SERIES::ReleaseArrayValues() {
  auto* values = static_cast<ARRAYVALUES*>(arrayValues);
  if (values == nullptr) return;
  // Pending entries go with the values they would show (the series is being released).
  entriesPending = 0;
  ViewKeyRetire(values->key);
  KillSubObject(values);
  arrayValues = nullptr;
}

void SERIES::GetInfo(char* nameOut, char** dataOut, long* countOut, RANGEINFO* rangeOut) {
  if (nameOut != nullptr) {
    std::memcpy(nameOut, name, kSeriesNameBytes - 1);
    nameOut[kSeriesNameBytes - 1] = '\0';
  }
  rangeOut->spread = nullptr;
  rangeOut->weights = nullptr;
  Data();  // pending entries are made: the caller is given the entries' address
  int64_t first = storageStart;
  int64_t last = storageEnd;
  if (storageData != nullptr && elementType == kTypeReal) {
    const double* values = reinterpret_cast<const double*>(storageData);
    while (last >= first && IsMissing(values[last])) --last;
    while (first <= last && IsMissing(values[first])) ++first;
  }
  if (storageData == nullptr || last < first) {
    rangeOut->start = rangeOut->end = kEntryEmpty;
    if (dataOut != nullptr) *dataOut = nullptr;
    if (countOut != nullptr) *countOut = 0;
    return;
  }
  rangeOut->start = first;
  rangeOut->end = last;
  ExtendRange(this, *rangeOut, "Using");
  if (dataOut != nullptr) *dataOut = storageData;
  if (countOut != nullptr) *countOut = long(last - first + 1);
}

char* SERIES::NameForExpression(char* out) const {
  if (this == GARCHVariance) {
    std::strcpy(out, "%GARCHV");
  } else if (this == movingAverage) {
    std::strcpy(out, "%MVGAVGE");
  } else {
    std::memcpy(out, name, kSeriesNameBytes - 1);
    out[kSeriesNameBytes - 1] = '\0';
  }
  return out;
}

}  // namespace zota
