// MATRIX objects: creation in a storage class, dimensioning, the checked ways of reading
// an array's data, copies, views and the release of a permanent matrix's storage.
#include "language/workspace/matrix.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/memory.h"
#include "base/messages.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

bool IsPermanentClass(MEMTYPE type) { return type == kPermanent || type == kLocked; }

// A VECTOR asked for as one row is stored as one column; negative dimensions are refused.
void NormaliseDimensions(ETYPECODE shape, long* rows, long* cols) {
  if (*rows < 0 || *cols < 0) error(msg::kArrayUnusable);
  if (shape == kShapeVector && *rows == 1) {
    *rows = *cols;
    *cols = 1;
  }
}

// The bytes of count elements; a product past 63 bits is refused as storage that cannot be
// had, before anything is changed.
uint64_t StorageBytes(int64_t count, int64_t elementSize) {
  int64_t bytes = 0;
  if (count < 0 || __builtin_mul_overflow(count, elementSize, &bytes))
    error(msg::kNoMemory, 9.2e18);
  // Even an empty array gets a block, so that a dimensioned matrix always has data.
  return uint64_t(std::max<int64_t>(bytes, 8));
}

}  // namespace

int64_t MatrixElementCount(ETYPECODE shape, int64_t rows, int64_t cols) {
  int64_t n = 0;
  switch (shape) {
    case kShapeRectangular:
      if (__builtin_mul_overflow(rows, cols, &n)) return -1;
      return n;
    case kShapeVector:
      return (rows == 0 || cols == 0) ? 0 : std::max(rows, cols);
    default:
      if (__builtin_mul_overflow(rows, rows + 1, &n)) return -1;
      return n / 2;
  }
}

MATRIX* MATRIX::Create(MEMTYPE type) {
  if (!IsPermanentClass(type)) return new MATRIX_TEMP();
  MATRIX_PERM* matrix = new MATRIX_PERM();
  if (matrix == nullptr) error(msg::kNoMemory, double(sizeof(MATRIX_PERM)));
  if (type == kLocked) {
    matrix->memType = kLocked;
    matrix->allocFunction = EMemoryManager::AllocLocked;
    EMemoryManager::LockPerm(dynamic_cast<void*>(matrix));
  }
  return matrix;
}

MATRIX* MATRIX::TempOf(ETYPECODE type) {
  MATRIX* matrix = new MATRIX_TEMP();
  matrix->Initialize(ttypes->Kind(type), ttypes->Element(type));
  return matrix;
}

MATRIX* MATRIX::Place(void* where, MEMTYPE type) {
  if (IsPermanentClass(type)) {
    MATRIX_PERM* placed = ::new (where) MATRIX_PERM();
    if (type == kLocked) {
      // The container's block is locked already; the elements' storage must be too.
      placed->memType = kLocked;
      placed->allocFunction = EMemoryManager::AllocLocked;
    }
    return placed;
  }
  MATRIX_TEMP* placed = ::new (where) MATRIX_TEMP();
  // The container's level, not the current one: elements must live as long as it does.
  if (type < placed->memType) placed->memType = type;
  return placed;
}

void MATRIX::Initialize(ETYPECODE kind, ETYPECODE element) {
  if (storage != nullptr) ReleaseOwnKey();
  data = nullptr;
  storage = nullptr;
  elementType = element;
  shape = kind;
  elementSize = ElementSize(element);
  count = 0;
  rows = 0;
  columns = 0;
  transposed = 0;
  borrowed = 0;
  viewKey = VIEWKEY{};
}

namespace {

// Where the shape word sits in every matrix object, taken from a live one.
ptrdiff_t ShapeOffset() {
  static const ptrdiff_t offset = [] {
    MATRIX_PERM probe;
    const MATRIX& live = probe;
    return reinterpret_cast<const char*>(&live.shape) - reinterpret_cast<const char*>(&live);
  }();
  return offset;
}

}  // namespace

bool MATRIX::IsFreed(const void* matrix) {
  ETYPECODE word;
  std::memcpy(&word, static_cast<const char*>(matrix) + ShapeOffset(), sizeof word);
  return word == kFreedMatrixShape;
}

MATRIX* MATRIX::Check(MATRIX* matrix) {
  if (matrix == nullptr || IsFreed(matrix)) error(msg::kArrayUnusable);
  return matrix;
}

void MATRIX::CheckLive() const {
  if (shape == kFreedMatrixShape) error(msg::kArrayUnusable);
}

// A view whose owner has released the elements becomes an undimensioned matrix, so that
// nothing reads or writes through its old address.
void MATRIX::DropDeadView() {
  if (storage != nullptr || data == nullptr || ViewKeyAlive(viewKey)) return;
  data = nullptr;
  borrowed = 0;
  viewKey = VIEWKEY{};
}

void MATRIX::CheckData() {
  CheckLive();
  DropDeadView();
  if (data == nullptr) error(msg::kArrayNotDimensioned, name);
}

void MATRIX::ReleaseOwnKey() { ViewKeyRetire(viewKey); }

VIEWKEY MATRIX::StorageKey() const {
  if (storage != nullptr && !viewKey.Given()) viewKey = ViewKeyIssue();
  return viewKey;
}

int64_t MATRIX::Size() const {
  const int64_t n = MatrixElementCount(shape, rows, columns);
  return n < 0 ? count : n;
}

void* MATRIX::Write(long newRows, long newCols) {
  CheckLive();
  NormaliseDimensions(shape, &newRows, &newCols);
  const int64_t newCount = MatrixElementCount(shape, newRows, newCols);
  DropDeadView();
  // Permanent storage, and a live view of caller storage, are kept when the count stays:
  // the elements keep their values and only the dimensions change.
  const bool reusable = (storage != nullptr && memType < 0) || (borrowed && data != nullptr);
  if (reusable && newCount == count) {
    rows = newRows;
    columns = newCols;
  } else {
    const uint64_t bytes = StorageBytes(newCount, elementSize);
    void* block = NewSubObject(bytes);
    if (block == nullptr) error(msg::kNoMemory, double(bytes));
    KillStorage();
    if (storage != nullptr) ReleaseOwnKey();  // temporary storage stays with its level
    rows = newRows;
    columns = newCols;
    data = storage = block;
    borrowed = 0;
    viewKey = VIEWKEY{};
    count = newCount;
    // Object elements start as zero bytes, so that a release after a failure part way
    // through finds only empty objects beyond the last one made. Numbers are filled below.
    if (elementType != kTypeReal && elementType != kTypeInteger && elementType != kTypeComplex) {
      std::memset(block, 0, bytes);
    }
    ElementsInitialize((unsigned long)newCount);
  }
  transposed = 0;
  count = newCount;
  return data;
}

bool MATRIX::KeepsValues(int64_t newCount) const {
  if (shape == kFreedMatrixShape || data == nullptr || !ViewAlive()) return false;
  const bool reusable = (storage != nullptr && memType < 0) || borrowed;
  return reusable && newCount == count;
}

void MATRIX::OwnElements() {
  if (storage != nullptr || data == nullptr || !ViewAlive()) return;
  const uint64_t bytes = StorageBytes(Size(), elementSize);
  void* block = NewSubObject(bytes);
  if (block == nullptr) error(msg::kNoMemory, double(bytes));
  std::memcpy(block, data, size_t(Size() * elementSize));
  data = storage = block;
  borrowed = 0;
  viewKey = VIEWKEY{};
}

void* MATRIX::Use(long* outRows, long* outCols) {
  CheckData();
  if (outRows != nullptr && outCols != nullptr) {
    *outRows = long(rows);
    *outCols = long(columns);
  } else if (outRows != nullptr) {
    *outRows = long(rows == 1 ? columns : rows);
  }
  return data;
}

void* MATRIX::Requires(long wantRows, long wantCols) {
  CheckData();
  if (wantCols == 0) {
    if ((rows == wantRows && columns == 1) || (rows == 1 && columns == wantRows)) return data;
    error(msg::kWrongDimensions, wantRows, 1L, rows, columns);
  }
  if (rows != wantRows || (columns != wantCols && columns != 0)) {
    error(msg::kWrongDimensions, wantRows, wantCols, rows, columns);
  }
  return data;
}

void* MATRIX::InputOptional(long wantRows, long wantCols) {
  CheckData();
  int64_t actualRows = rows;
  int64_t actualCols = columns;
  if (shape == kShapeSymmetric || shape == kShapePacked) {
    actualCols = rows;
  } else if (shape == kShapeVector) {
    actualRows = Size();
    actualCols = 1;
  }
  if (wantCols == 0 && actualRows == 1) {
    actualRows = actualCols;
    actualCols = 1;
  }
  const long wantedCols = wantCols == 0 ? 1 : wantCols;
  if (actualRows != wantRows || actualCols != wantedCols) {
    error(msg::kWrongDimensions, wantRows, wantedCols, actualRows, actualCols);
  }
  return data;
}

MATRIX* MATRIX::CloneOf(const MATRIX* source, LOGICAL headerOnly) {
  return source == nullptr ? nullptr : source->Clone(headerOnly);
}

MATRIX* MATRIX::Clone(LOGICAL headerOnly) const {
  CheckLive();
  MATRIX* copy = new MATRIX_TEMP();
  std::memcpy(copy->name, name, sizeof name);
  copy->elementType = elementType;
  copy->shape = shape;
  copy->elementSize = elementSize;
  copy->count = count;
  copy->rows = rows;
  copy->columns = columns;
  copy->transposed = transposed;
  copy->borrowed = borrowed;
  copy->local = local;
  const bool alive = ViewAlive();
  if (data == nullptr || !alive) return copy;
  if (headerOnly) {
    // The copy shows the source's elements and owns none of them. Permanent storage may
    // be released while the copy lives, so the copy holds its key; temporary storage
    // lives at least as long as a copy made at the current level.
    copy->data = data;
    if (storage == nullptr) {
      copy->viewKey = viewKey;
    } else if (memType < 0) {
      copy->viewKey = StorageKey();
    }
    return copy;
  }
  const uint64_t bytes = StorageBytes(Size(), elementSize);
  void* block = copy->NewSubObject(bytes);
  if (block == nullptr) error(msg::kNoMemory, double(bytes));
  std::memcpy(block, data, size_t(Size() * elementSize));
  copy->data = copy->storage = block;
  copy->borrowed = 0;
  return copy;
}

void MATRIX::KillStorage() {
  if (storage == nullptr || memType >= 0) return;
  ReleaseElements();
  ReleaseOwnKey();
  KillSubObject(storage);
  data = nullptr;
  storage = nullptr;
}

void MATRIX::SetView(long newRows, long newCols, void* elements, VIEWKEY key) {
  CheckLive();
  NormaliseDimensions(shape, &newRows, &newCols);
  KillStorage();
  if (storage != nullptr) ReleaseOwnKey();
  rows = newRows;
  columns = newCols;
  count = MatrixElementCount(shape, newRows, newCols);
  data = elements;
  storage = nullptr;
  transposed = 0;
  borrowed = 1;
  viewKey = key;
}

void MATRIX::MarkFreed() {
  // The object's lifetime ends here, so a plain store could be dropped as dead.
  *static_cast<volatile ETYPECODE*>(&shape) = kFreedMatrixShape;
}

MATRIX_PERM::~MATRIX_PERM() {
  KillStorage();
  MarkFreed();
}

void* MATRIX_PERM::NewSubObject(unsigned long bytes) {
  if (memType == kLocked) return EMemoryManager::AllocLocked(1, bytes);
  return EMemoryManager::AllocPerm(1, bytes);
}

MATRIX_TEMP::~MATRIX_TEMP() {
  KillStorage();
  if (storage != nullptr) ReleaseOwnKey();
  MarkFreed();
}

}  // namespace zota
